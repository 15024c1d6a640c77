/*
 * Keeps a memo's text as a list of lines and mirrors it into a QPlainTextEdit, which is made only
 * when a view is needed. Changes made through Lines or Text go to linesChanged. It cuts the text
 * to MaxLength, rewrites the view with showing_ set so that the view's textChanged is not taken as
 * typing, and fires the events. Typing goes through userEdited, which stores the view's text in
 * the lines without writing it back to the view. Selection is kept in script terms, where a line
 * break counts two, and converted to and from the view's one-character breaks.
 */
#include "toolkit/controls/memo.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace toolkit {

namespace {
// Text() joins lines with CR LF, while the view is always given lines joined with a bare '\n'.
const QString kLineBreak = QStringLiteral("\r\n");
}

TMemoLines::TMemoLines(TCustomMemo *memo) : memo_(memo) { setPartOf(memo); }

// Every change made through Lines or Text arrives here, so the view and the events follow it.
void TMemoLines::Changed() { memo_->linesChanged(); }

TCustomMemo::TCustomMemo(TComponent *AOwner)
    : TPresentedControl(AOwner), TTextLook(this, [this] { applyTextLook(); })
{
    SetBounds(0, 0, 100, 100);
    SetCanFocus(true);
    lines_ = std::make_unique<TMemoLines>(this);
}

TCustomMemo::~TCustomMemo()
{
    // The viewport reports to this control; it goes before the control does.
    if (QPlainTextEdit *view = textEdit())
        view->viewport()->removeEventFilter(this);
}

QPlainTextEdit *TCustomMemo::textEdit() const { return static_cast<QPlainTextEdit *>(existingView()); }

QString TCustomMemo::Text() const { return lines_->toStringList().join(kLineBreak); }

QWidget *TCustomMemo::createView()
{
    auto *view = new QPlainTextEdit;
    view->setPlainText(lines_->toStringList().join(u'\n'));
    view->setReadOnly(readOnly_);
    view->setLineWrapMode(wordWrap_ ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    connect(view, &QPlainTextEdit::textChanged, this, [this] {
        // The memo sets showing_ while it writes the view itself, so only real typing reaches
        // userEdited.
        if (!showing_)
            DispatchGuarded([this] { userEdited(); });
    });
    connect(view, &QPlainTextEdit::selectionChanged, this, [this, view] {
        // The view counts a line break as one character, scripts as two.
        const QString shown = view->toPlainText();
        // Example: the view shows "ab\ncd" and the position is 4; "ab\nc" holds one '\n', so the
        // result is 5, the same place in "ab\r\ncd".
        auto fromView = [&shown](int position) { return position + int(shown.left(position).count(u'\n')); };
        const QTextCursor cursor = view->textCursor();
        selStart_ = fromView(cursor.selectionStart());
        selLength_ = fromView(cursor.selectionEnd()) - selStart_;
    });
    return view;
}

QWidget *TCustomMemo::inputWidget()
{
    QPlainTextEdit *view = textEdit();
    return view ? view->viewport() : nullptr;
}

void TCustomMemo::applyViewState()
{
    TPresentedControl::applyViewState();
    applyTextLook();
    applySelection();
}

bool TCustomMemo::eventFilter(QObject *watched, QEvent *event)
{
    // Editing ends when the focus leaves.
    if (watched == existingView() && event->type() == QEvent::FocusOut && Text() != lastChange_) {
        // lastChange_ is set before OnChange fires, so the next focus-out compares against this
        // text. When DispatchGuarded returns false, the filter returns at once and skips the base
        // filter.
        const bool alive = DispatchGuarded(this, [this] {
            lastChange_ = Text();
            return OnChange.fire(this);
        });
        if (!alive)
            return false;
    }
    return TPresentedControl::eventFilter(watched, event);
}

void TCustomMemo::linesChanged()
{
    // The limit is checked against Text(), so each line break uses two characters of MaxLength.
    if (maxLength_ > 0 && Text().size() > maxLength_) {
        // Cut back to the limit, as typing could not have gone past it.
        const QString cut = Text().left(maxLength_);
        // takeFromView does not call Changed, so this cut does not come back into linesChanged.
        lines_->takeFromView(cut.split(kLineBreak));
    }
    if (QPlainTextEdit *view = textEdit()) {
        showing_ = true;
        view->setPlainText(lines_->toStringList().join(u'\n'));
        showing_ = false;
    }
    // While the control is loading, the view is updated but no events fire.
    if (IsLoading())
        return;
    // If OnChangeTracking's fire returns false, OnChange does not fire and lastChange_ stays as it
    // was.
    if (!OnChangeTracking.fire(this))
        return;
    lastChange_ = Text();
    (void)OnChange.fire(this);
}

void TCustomMemo::userEdited()
{
    QPlainTextEdit *view = textEdit();
    QString typed = view->toPlainText();
    if (maxLength_ > 0 && typed.size() > maxLength_) {
        typed.truncate(maxLength_);
        showing_ = true;
        view->setPlainText(typed);
        view->moveCursor(QTextCursor::End);
        showing_ = false;
    }
    // The lines take the typed text quietly, without rewriting the view under the caret. OnChange
    // waits for the focus to leave.
    lines_->takeFromView(typed.split(u'\n'));
    (void)OnChangeTracking.fire(this);
}

void TCustomMemo::SetWordWrap(bool value)
{
    wordWrap_ = value;
    if (QPlainTextEdit *view = textEdit())
        view->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetReadOnly(bool value)
{
    readOnly_ = value;
    if (QPlainTextEdit *view = textEdit())
        view->setReadOnly(value);
}

void TCustomMemo::SetMaxLength(int value)
{
    // A negative value becomes 0, which means no limit. A current text longer than the new limit
    // is cut at once.
    maxLength_ = std::max(0, value);
    if (maxLength_ > 0 && Text().size() > maxLength_)
        linesChanged();
}

void TCustomMemo::applyTextLook()
{
    ApplyTextLook(textEdit(), styledFont(), styledFontColor(styleTheme()));
}

void TCustomMemo::SetSelStart(int value)
{
    // Moving the start clamps it into the text and collapses the selection to a caret.
    selStart_ = std::clamp(value, 0, int(Text().size()));
    selLength_ = 0;
    applySelection();
}

void TCustomMemo::SetSelLength(int value)
{
    // Example: the text has 10 characters and SelStart is 7, so SetSelLength(5) gives 3.
    selLength_ = std::clamp(value, 0, int(Text().size()) - selStart_);
    applySelection();
}

void TCustomMemo::applySelection()
{
    QPlainTextEdit *view = textEdit();
    if (!view)
        return;
    // The view counts a line break as one character, scripts as two.
    const QString text = Text();
    auto toView = [&text](int position) {
        // Example: Text is "ab\r\ncd" and the position is 5; "ab\r\nc" holds one CR LF, so the
        // view position is 4.
        return position - int(text.left(position).count(kLineBreak));
    };
    QTextCursor cursor = view->textCursor();
    // setTextCursor fires selectionChanged, and its handler rewrites selStart_ and selLength_ from
    // the view, so the script values are saved here and put back afterwards.
    const int start = selStart_, length = selLength_;
    cursor.setPosition(toView(start));
    cursor.setPosition(toView(start + length), QTextCursor::KeepAnchor);
    view->setTextCursor(cursor);
    selStart_ = start;
    selLength_ = length;
}

void TCustomMemo::GoToTextEnd()
{
    // SetSelStart stores the caret position and sets the view's cursor; the view then also scrolls
    // to the end.
    SetSelStart(int(Text().size()));
    if (QPlainTextEdit *view = textEdit()) {
        view->moveCursor(QTextCursor::End);
        view->ensureCursorVisible();
    }
}

void TCustomMemo::GoToTextBegin()
{
    SetSelStart(0);
    if (QPlainTextEdit *view = textEdit())
        view->moveCursor(QTextCursor::Start);
}

void TCustomMemo::SelectAll()
{
    selStart_ = 0;
    // The length is in script terms, with line breaks counting two.
    selLength_ = int(Text().size());
    applySelection();
}

TMemo::TMemo(TComponent *AOwner) : TCustomMemo(AOwner) {}

} // namespace toolkit
