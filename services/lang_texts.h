#pragma once
// Bilingual texts: "English|Türkçe", reduced to the half of the UI language.

#include <QString>

namespace services {

// The UI language id ("tr", "en"...): the override when one is installed,
// else the first UI language of the system locale.
QString GetUILanguage();
bool IsTurkishUI();
// The text after the first "|" on a Turkish UI, before it otherwise; a text
// without a bar unchanged.
QString PickLangText(const QString &text);
// On a Turkish UI the template words ("Item", "Customer"...) become Turkish,
// also inside longer words; unchanged otherwise.
QString TranslateTemplateWords(const QString &text);

// Fixes the UI language for its lifetime (tests run both languages).
class ScopedUILanguage {
public:
    explicit ScopedUILanguage(const QString &languageId);
    ~ScopedUILanguage();
    ScopedUILanguage(const ScopedUILanguage &) = delete;
    ScopedUILanguage &operator=(const ScopedUILanguage &) = delete;

private:
    bool hadOverride_;
    QString previous_;
};

} // namespace services
