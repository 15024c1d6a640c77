/*
 * Resolves a UI language id, either from a process-wide override guarded by a mutex or from the
 * system locale, and uses it to choose one half of a bilingual "English|Turkish" text or to swap
 * template words for Turkish ones. ScopedUILanguage installs the override and puts back what was
 * there before, so every function here sees it through GetUILanguage.
 */
#include "services/lang_texts.h"

#include <QLocale>
#include <QMutex>

#include <array>
#include <utility>

namespace services {

namespace {

QMutex overrideMutex;
bool hasOverride = false;
QString overrideLanguage;

} // namespace

QString GetUILanguage()
{
    {
        QMutexLocker lock(&overrideMutex);
        if (hasOverride)
            return overrideLanguage;
    }
    // Only the first language counts, cut at the first '-' and then at '_' and lowercased: "en-US"
    // gives "en" and "pt_BR" gives "pt"; an empty list gives an empty id, which is not Turkish.
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty())
        return QString();
    return languages.first().section(u'-', 0, 0).section(u'_', 0, 0).toLower();
}

bool IsTurkishUI()
{
    const QString id = GetUILanguage();
    return id == u"tr" || id == u"tu";
}

QString PickLangText(const QString &text)
{
    const int bar = text.indexOf(u'|');
    if (bar < 0)
        return text;
    return IsTurkishUI() ? text.mid(bar + 1) : text.left(bar);
}

QString TranslateTemplateWords(const QString &text)
{
    if (!IsTurkishUI())
        return text;
    static const std::array<std::pair<QString, QString>, 12> words{{
        {QStringLiteral("Item"), QStringLiteral("Öğe")},
        {QStringLiteral("Product"), QStringLiteral("Ürün")},
        {QStringLiteral("Customer"), QStringLiteral("Müşteri")},
        {QStringLiteral("Task"), QStringLiteral("Görev")},
        {QStringLiteral("Employee"), QStringLiteral("Çalışan")},
        {QStringLiteral("Member"), QStringLiteral("Üye")},
        {QStringLiteral("TType"), QStringLiteral("Tip")},
        {QStringLiteral("Group"), QStringLiteral("Grup")},
        {QStringLiteral("Master"), QStringLiteral("Belge")},
        {QStringLiteral("Activity"), QStringLiteral("Aktivite")},
        {QStringLiteral("Custom"), QStringLiteral("Özel")},
        {QStringLiteral("Pollex"), QStringLiteral("Soru")},
    }};
    QString result = text;
    // Replaced in array order, case-sensitively and also inside longer words, each pass working on
    // the result of the one before.
    for (const auto &[english, turkish] : words)
        result.replace(english, turkish, Qt::CaseSensitive);
    return result;
}

ScopedUILanguage::ScopedUILanguage(const QString &languageId)
{
    QMutexLocker lock(&overrideMutex);
    // The previous state is kept so the destructor can restore it, which means scopes have to end
    // in the reverse order of their creation.
    hadOverride_ = hasOverride;
    previous_ = overrideLanguage;
    hasOverride = true;
    overrideLanguage = languageId;
}

ScopedUILanguage::~ScopedUILanguage()
{
    QMutexLocker lock(&overrideMutex);
    hasOverride = hadOverride_;
    overrideLanguage = previous_;
}

} // namespace services
