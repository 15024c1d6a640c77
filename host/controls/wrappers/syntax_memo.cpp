/*
 * Colours script source in a plain text memo and shows HTML text in a label. TScriptHighlighter
 * first marks keywords and numbers over the whole line, then walks the line once from left to
 * right for strings and comments, whose formats overwrite the earlier ones. The block state it
 * leaves tells the next line which block comment is still open. TMvSyntaxMemo attaches the
 * highlighter when its view is made, unless a language was chosen through Highlighter. TMvHTMLText
 * copies its stored text and wrap flag to the label whenever one exists.
 */
#include "host/controls/wrappers/syntax_memo.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace host::controls {

namespace {

// Words of both languages; the check ignores case, as the base language
// does (Kestrel's words are lower case).
const QRegularExpression &keywords()
{
    // Built once and shared by every highlighter; the \b anchors leave words inside longer names
    // uncoloured, so "endless" gets no keyword colour.
    static const QRegularExpression pattern(
        QStringLiteral("\\b(and|array|as|begin|break|case|catch|class|const|continue|default|div|do|downto|else|end|"
                       "except|exit|false|finally|for|function|if|in|inherited|is|mod|new|nil|not|null|of|or|"
                       "procedure|program|raise|record|repeat|return|shl|shr|string|switch|then|throw|to|true|try|"
                       "type|unit|until|uses|var|void|while|with|xor)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Each value but Plain is one more than the index of its marks in kBlockComments, so state 2 reads
// the "(*" pair; Plain is -1, the value previousBlockState() gives for the first line.
enum BlockState { Plain = -1, InBrace = 1, InParenStar = 2, InSlashStar = 3 };

struct CommentMarks {
    BlockState state;
    QString open;
    QString close;
};

const CommentMarks kBlockComments[] = {
    {InBrace, QStringLiteral("{"), QStringLiteral("}")},
    {InParenStar, QStringLiteral("(*"), QStringLiteral("*)")},
    {InSlashStar, QStringLiteral("/*"), QStringLiteral("*/")},
};

} // namespace

TScriptHighlighter::TScriptHighlighter(QTextDocument *document, TIsSource isSource)
    : QSyntaxHighlighter(document), isSource_(std::move(isSource))
{
}

QColor TScriptHighlighter::colorOf(Kind kind)
{
    switch (kind) {
    case Keyword:
        return QColor(0x00, 0x33, 0x99);
    case Number:
        return QColor(0x99, 0x33, 0x00);
    case String:
        return QColor(0x00, 0x80, 0x00);
    case Comment:
        return QColor(0x80, 0x80, 0x80);
    }
    return QColor();
}

QTextCharFormat TScriptHighlighter::format(Kind kind) const
{
    QTextCharFormat result;
    result.setForeground(colorOf(kind));
    if (kind == Keyword)
        result.setFontWeight(QFont::Bold);
    if (kind == Comment)
        result.setFontItalic(true);
    return result;
}

void TScriptHighlighter::highlightBlock(const QString &text)
{
    // With no source test every line is coloured. A rejected line reports Plain, so a block
    // comment open above it does not carry past it.
    if (isSource_ && !isSource_(currentBlock())) {
        // Not source: no colour, and no comment running on from here.
        setCurrentBlockState(Plain);
        return;
    }
    // Keywords and numbers are marked over the whole line, even inside strings and comments; the
    // left-to-right pass below overwrites those spans, so "end" inside quotes ends up in the
    // string colour.
    for (auto it = keywords().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), format(Keyword));
    }
    static const QRegularExpression numbers(QStringLiteral("\\b(\\d+(\\.\\d+)?|\\$[0-9A-Fa-f]+)\\b"));
    for (auto it = numbers.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), format(Number));
    }

    // Strings, line comments and block comments, left to right, so that a
    // comment mark inside a string stays text and the other way round.
    setCurrentBlockState(Plain);
    int pos = 0;
    // A line that starts inside a comment first runs to that comment's close; the Plain set above
    // holds unless the close search runs off the line's end.
    int state = previousBlockState();
    while (pos < text.size()) {
        if (state > 0) {
            const CommentMarks &marks = kBlockComments[state - 1];
            const qsizetype end = text.indexOf(marks.close, pos);
            // One past the closing mark, or the line's end when it does not close here: "*)" found
            // at 10 gives a stop of 12.
            const int stop = end < 0 ? int(text.size()) : int(end + marks.close.size());
            setFormat(pos, stop - pos, format(Comment));
            if (end < 0) {
                setCurrentBlockState(state);
                return;
            }
            pos = stop;
            state = Plain;
            continue;
        }
        const QChar c = text[pos];
        // A string runs to the next copy of the same quote with no escapes, so 'it''s' reads as
        // two strings back to back, all coloured; an unclosed quote colours the rest of the line,
        // and strings never carry to the next line.
        if (c == u'\'' || c == u'"') {
            const qsizetype end = text.indexOf(c, pos + 1);
            const int stop = end < 0 ? int(text.size()) : int(end + 1);
            setFormat(pos, stop - pos, format(String));
            pos = stop;
            continue;
        }
        if (QStringView(text).mid(pos).startsWith(u"//")) {
            setFormat(pos, int(text.size()) - pos, format(Comment));
            return;
        }
        bool opened = false;
        for (const CommentMarks &marks : kBlockComments) {
            if (QStringView(text).mid(pos).startsWith(marks.open)) {
                state = marks.state;
                setFormat(pos, int(marks.open.size()), format(Comment));
                pos += int(marks.open.size());
                opened = true;
                break;
            }
        }
        if (!opened)
            ++pos;
    }
}

QWidget *TMvSyntaxMemo::createView()
{
    QWidget *view = TUxMemo::createView();
    // Attached when the view is made, because only then is there an editor document to own the
    // highlighter; a view that is not a plain text editor gets none.
    colourSource(qobject_cast<QPlainTextEdit *>(view));
    return view;
}

void TMvSyntaxMemo::SetSourceLines(TScriptHighlighter::TIsSource isSource)
{
    isSource_ = std::move(isSource);
    if (auto *editor = qobject_cast<QPlainTextEdit *>(existingView())) {
        // Swapped quietly: the memo would read the change of colouring as
        // an edit of its text.
        const QSignalBlocker quiet(editor);
        // findChild gives null when a chosen language does the colouring, and deleting null does
        // nothing; colourSource then adds no highlighter either.
        delete editor->document()->findChild<TScriptHighlighter *>();
        colourSource(editor);
    }
}

void TMvSyntaxMemo::colourSource(QPlainTextEdit *editor)
{
    // The document owns the highlighter, which colours the text already
    // there from the event loop (the view may not be in place yet).
    if (editor && Highlighter().isEmpty())
        new TScriptHighlighter(editor->document(), isSource_);
}

// ---- HTML text --------------------------------------------------------------------------------

TMvHTMLText::TMvHTMLText(toolkit::TComponent *AOwner) : TControl(AOwner) { SetBounds(0, 0, 200, 60); }

// Built from the stored text and wrap flag, so values set before the view existed still show.
QWidget *TMvHTMLText::createView()
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::RichText);
    label->setOpenExternalLinks(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wordWrap_);
    label->setText(text_);
    return label;
}

void TMvHTMLText::applyText()
{
    // Without a view the setters only store; createView applies the values later.
    if (auto *label = qobject_cast<QLabel *>(existingView())) {
        label->setWordWrap(wordWrap_);
        label->setText(text_);
    }
}

void TMvHTMLText::SetText(const QString &value)
{
    text_ = value;
    applyText();
}

void TMvHTMLText::SetWordWrap(bool value)
{
    wordWrap_ = value;
    applyText();
}

} // namespace host::controls
