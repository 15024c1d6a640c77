#pragma once
// TMvSyntaxMemo: a memo that colours script source as it is typed (words of
// the base language and of Kestrel, numbers, strings, comments), and
// TMvHTMLText: a read-only text shown as simple HTML (no outside resources
// are fetched).

#include "toolkit/controls/memo.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/graphics/alpha_color.h"

#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

#include <functional>

class QPlainTextEdit;

namespace host::controls {

// The colouring of script source, one block (line) at a time; comments in
// braces, "(* *)" and "/* */" may run over several lines. A document that
// holds other text besides source says which lines are source.
class TScriptHighlighter final : public QSyntaxHighlighter {
public:
    using TIsSource = std::function<bool(const QTextBlock &)>;
    // Every line is source when isSource is empty.
    explicit TScriptHighlighter(QTextDocument *document, TIsSource isSource = {});

    enum Kind { Keyword, Number, String, Comment };
    static QColor colorOf(Kind kind);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat format(Kind kind) const;

    TIsSource isSource_;
};

// On the pack's syntax memo: a memo given a Highlighter colours that
// language instead.
class TMvSyntaxMemo : public toolkit::TUxMemo {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvSyntaxMemo(toolkit::TComponent *AOwner = nullptr) : TUxMemo(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;

    // Which lines are script source, for a memo that shows other text too;
    // the others keep no colour.
    void SetSourceLines(TScriptHighlighter::TIsSource isSource);

protected:
    QWidget *createView() override;

private:
    void colourSource(QPlainTextEdit *editor);

    TScriptHighlighter::TIsSource isSource_;
};

class TMvHTMLText : public toolkit::TControl {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)

public:
    Q_INVOKABLE explicit TMvHTMLText(toolkit::TComponent *AOwner = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString &value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);

    int MvTagInt = 0;
    QString MvTagStr;

protected:
    QWidget *createView() override;

private:
    void applyText();

    QString text_;
    bool wordWrap_ = true;
};

} // namespace host::controls
