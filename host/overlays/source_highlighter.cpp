/*
 * Colours source code one block at a time for a QSyntaxHighlighter, using keyword, comment and
 * quote rules picked by language. Each block is coloured in two passes. Keywords and numbers are
 * painted first, then a left-to-right scan paints strings and comments over them. A block comment
 * still open at the end of a block is stored as the block state, which is that comment's index in
 * the language's pair list, or -1 for none. The next block reads that state to continue the
 * comment.
 */
#include "host/overlays/source_highlighter.h"

#include <QRegularExpression>
#include <QTextCharFormat>

#include <vector>

namespace host {

namespace {

// The position of each pair in blockComments is what gets stored as block state, so reordering the
// pairs changes what saved states mean.
struct LanguageRules {
    QRegularExpression keywords;
    QStringList lineComments;
    // Pairs of opening and closing block-comment marks.
    std::vector<std::pair<QString, QString>> blockComments;
    QString quotes;
};

// Each word list is wrapped in \b…\b so a keyword only matches as a whole word: "int" does not
// match inside "print". Only Pascal passes ignoreCase.
QRegularExpression wordsOf(const char *words, bool ignoreCase)
{
    return QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(QLatin1String(words)),
                              ignoreCase ? QRegularExpression::CaseInsensitiveOption
                                         : QRegularExpression::NoPatternOption);
}

// The rules are built on the first call and shared after that. A value outside the switch falls
// back to Pascal. Python has no block comments, so it never carries state from one block to the
// next.
const LanguageRules &rulesOf(TSourceLanguage language)
{
    static const LanguageRules pascal{
        wordsOf("and|array|as|begin|case|class|const|div|do|downto|else|end|except|finally|for|function|if|in|is|"
                "mod|nil|not|of|or|procedure|program|record|repeat|shl|shr|then|to|try|type|until|uses|var|while|"
                "with|xor|true|false",
                true),
        {QStringLiteral("//")},
        {{QStringLiteral("{"), QStringLiteral("}")}, {QStringLiteral("(*"), QStringLiteral("*)")}},
        QStringLiteral("'")};
    static const LanguageRules cpp{
        wordsOf("auto|bool|break|case|catch|char|class|const|continue|default|delete|do|double|else|enum|false|"
                "float|for|if|int|long|namespace|new|nullptr|private|protected|public|return|short|static|struct|"
                "switch|template|this|throw|true|try|typedef|unsigned|using|virtual|void|while",
                false),
        {QStringLiteral("//")},
        {{QStringLiteral("/*"), QStringLiteral("*/")}},
        QStringLiteral("\"'")};
    static const LanguageRules csharp{
        wordsOf("abstract|as|base|bool|break|case|catch|class|const|continue|decimal|default|do|double|else|enum|"
                "false|finally|float|for|foreach|if|in|int|interface|is|long|namespace|new|null|object|override|"
                "private|protected|public|readonly|return|static|string|struct|switch|this|throw|true|try|using|var|"
                "virtual|void|while",
                false),
        {QStringLiteral("//")},
        {{QStringLiteral("/*"), QStringLiteral("*/")}},
        QStringLiteral("\"'")};
    static const LanguageRules kotlin{
        wordsOf("as|break|class|continue|data|do|else|false|for|fun|if|import|in|interface|is|null|object|"
                "override|package|private|public|return|super|this|throw|true|try|val|var|when|while",
                false),
        {QStringLiteral("//")},
        {{QStringLiteral("/*"), QStringLiteral("*/")}},
        QStringLiteral("\"'")};
    static const LanguageRules python{
        wordsOf("and|as|assert|break|class|continue|def|del|elif|else|except|False|finally|for|from|global|if|"
                "import|in|is|lambda|None|nonlocal|not|or|pass|raise|return|True|try|while|with|yield",
                false),
        {QStringLiteral("#")},
        {},
        QStringLiteral("\"'")};
    static const LanguageRules swift{
        wordsOf("as|break|case|class|continue|default|defer|do|else|enum|extension|false|for|func|guard|if|import|"
                "in|init|let|nil|private|protocol|public|return|self|static|struct|switch|throw|true|try|var|while",
                false),
        {QStringLiteral("//")},
        {{QStringLiteral("/*"), QStringLiteral("*/")}},
        QStringLiteral("\"")};
    switch (language) {
    case TSourceLanguage::Pascal: return pascal;
    case TSourceLanguage::Cpp: return cpp;
    case TSourceLanguage::CSharp: return csharp;
    case TSourceLanguage::Kotlin: return kotlin;
    case TSourceLanguage::Python: return python;
    case TSourceLanguage::Swift: return swift;
    }
    return pascal;
}

} // namespace

// The comparisons are case-sensitive. Anything unmatched, including an empty item, gives Pascal.
TSourceLanguage SourceLanguageOfItem(const QString &item)
{
    if (item == QLatin1String("C"))
        return TSourceLanguage::Cpp;
    if (item == QLatin1String("csharp"))
        return TSourceLanguage::CSharp;
    if (item == QLatin1String("kotlin"))
        return TSourceLanguage::Kotlin;
    if (item == QLatin1String("python"))
        return TSourceLanguage::Python;
    if (item == QLatin1String("swift"))
        return TSourceLanguage::Swift;
    return TSourceLanguage::Pascal;
}

TSourceHighlighter::TSourceHighlighter(QTextDocument *document, TSourceLanguage language)
    : QSyntaxHighlighter(document), language_(language)
{
}

// A value outside the enum gets a default-constructed, invalid colour.
QColor TSourceHighlighter::colorOf(Kind kind)
{
    switch (kind) {
    case Keyword: return QColor(0x00, 0x00, 0xA0);
    case Number: return QColor(0x80, 0x00, 0x80);
    case String: return QColor(0xA0, 0x30, 0x00);
    case Comment: return QColor(0x00, 0x80, 0x00);
    }
    return {};
}

// A later call over the same range replaces the earlier format. The comment and string pass
// depends on this to override keyword and number colours.
void TSourceHighlighter::colour(int start, int length, Kind kind)
{
    QTextCharFormat format;
    format.setForeground(colorOf(kind));
    if (kind == Keyword)
        format.setFontWeight(QFont::Bold);
    setFormat(start, length, format);
}

// Words and numbers first; strings and comments, scanned left to right,
// then colour over them.
void TSourceHighlighter::highlightBlock(const QString &text)
{
    const LanguageRules &rules = rulesOf(language_);
    // Keywords are matched everywhere, including inside strings and comments. The scan further
    // down repaints those spans.
    for (auto match = rules.keywords.globalMatch(text); match.hasNext();) {
        const auto word = match.next();
        colour(int(word.capturedStart()), int(word.capturedLength()), Keyword);
    }
    // "3.14" matches as a single number. The "1" in "x1" does not match, because there is no word
    // boundary between "x" and "1".
    static const QRegularExpression number(QStringLiteral("\\b\\d+(\\.\\d+)?\\b"));
    for (auto match = number.globalMatch(text); match.hasNext();) {
        const auto digits = match.next();
        colour(int(digits.capturedStart()), int(digits.capturedLength()), Number);
    }

    int pos = 0;
    // The state is reset first so that a block which closes its comment, or has none, stops the
    // previous state from spreading. A change in state makes Qt rehighlight the following block.
    setCurrentBlockState(-1);
    const int open = previousBlockState();
    // The bounds check ensures the stored state is a valid index into this language's pairs.
    if (open >= 0 && std::size_t(open) < rules.blockComments.size()) {
        const QString &close = rules.blockComments[std::size_t(open)].second;
        // The search for the closing mark starts at column 0. If it is not found, the whole line
        // is comment and the same state passes on.
        const int end = int(text.indexOf(close));
        if (end < 0) {
            colour(0, int(text.size()), Comment);
            setCurrentBlockState(open);
            return;
        }
        // If "*)" is found at column 5, the comment covers columns 0 to 6 and scanning resumes at
        // 7.
        pos = end + int(close.size());
        colour(0, pos, Comment);
    }
    while (pos < text.size()) {
        bool matched = false;
        // A line comment colours the rest of the line and ends the scan, leaving the state at -1.
        for (const QString &line : rules.lineComments)
            if (text.mid(pos).startsWith(line)) {
                colour(pos, int(text.size()) - pos, Comment);
                return;
            }
        // The first pair whose opening mark matches wins, in list order, so for Pascal "{" is
        // tried before "(*". The search for the closing mark starts after the opening mark, so
        // "(*)" stays open, because "*)" at column 1 overlaps the opening.
        for (std::size_t i = 0; i < rules.blockComments.size() && !matched; ++i) {
            const auto &[opening, closing] = rules.blockComments[i];
            if (!text.mid(pos).startsWith(opening))
                continue;
            matched = true;
            const int end = int(text.indexOf(closing, pos + opening.size()));
            if (end < 0) {
                colour(pos, int(text.size()) - pos, Comment);
                // The pair index is stored so that the next block looks for this pair's closing
                // mark.
                setCurrentBlockState(int(i));
                return;
            }
            colour(pos, end + int(closing.size()) - pos, Comment);
            pos = end + int(closing.size());
        }
        if (matched)
            continue;
        // A string ends at the next occurrence of the same quote character. An unclosed string
        // runs to the end of the line: for 'ab at position 0, end becomes 2 and three characters
        // are coloured.
        if (rules.quotes.contains(text[pos])) {
            const QChar quote = text[pos];
            int end = int(text.indexOf(quote, pos + 1));
            if (end < 0)
                end = int(text.size()) - 1;
            colour(pos, end - pos + 1, String);
            pos = end + 1;
            continue;
        }
        // Any other character is stepped over one at a time.
        ++pos;
    }
}

} // namespace host
