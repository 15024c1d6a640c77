#pragma once
// The colouring of the syntax form's editor for the languages its language
// box offers: keywords, numbers, strings and comments in each language's
// own notation. Comments that span lines ("{ }", "(* *)", "/* */") carry
// over from one line to the next.

#include <QColor>
#include <QSyntaxHighlighter>

namespace host {

enum class TSourceLanguage { Pascal, Cpp, CSharp, Kotlin, Python, Swift };

// The language box's item ("Kestrel", "Base", "C", "csharp", "kotlin",
// "python", "swift") as the language it colours; Pascal for anything else.
TSourceLanguage SourceLanguageOfItem(const QString &item);

class TSourceHighlighter final : public QSyntaxHighlighter {
public:
    TSourceHighlighter(QTextDocument *document, TSourceLanguage language);

    TSourceLanguage language() const { return language_; }
    enum Kind { Keyword, Number, String, Comment };
    static QColor colorOf(Kind kind);

protected:
    void highlightBlock(const QString &text) override;

private:
    void colour(int start, int length, Kind kind);

    TSourceLanguage language_;
};

} // namespace host
