/*
 * Implements a single-line text edit on a QLineEdit. Text, limits, flags and the selection live in
 * fields, so scripts can set them before a view exists: createView copies them in and each setter
 * also pushes to the view when there is one. Script text goes through SetText, which truncates and
 * fires OnChangeTracking, then OnChange. Typing goes through userEdited, firing OnTyping, then
 * OnChangeTracking, and OnChange comes only when editing finishes with text different from the
 * last reported. The view's selection and cursor signals copy the user's selection back into the
 * fields.
 */
#include "toolkit/controls/edit.h"

#include <QLineEdit>

namespace toolkit {

namespace {

// Keyboard types not listed map to no hint.
Qt::InputMethodHints hintsOf(TVirtualKeyboardType type)
{
    switch (type) {
    case TVirtualKeyboardType::NumberPad: return Qt::ImhDigitsOnly;
    case TVirtualKeyboardType::DecimalNumberPad:
    case TVirtualKeyboardType::NumbersAndPunctuation: return Qt::ImhFormattedNumbersOnly;
    case TVirtualKeyboardType::PhonePad:
    case TVirtualKeyboardType::NamePhonePad: return Qt::ImhDialableCharactersOnly;
    case TVirtualKeyboardType::URL: return Qt::ImhUrlCharactersOnly;
    case TVirtualKeyboardType::EmailAddress: return Qt::ImhEmailCharactersOnly;
    default: return Qt::ImhNone;
    }
}

} // namespace

TCustomEdit::TCustomEdit(TComponent *AOwner)
    : TPresentedControl(AOwner), TTextLook(this, [this] { applyTextLook(); })
{
    SetBounds(0, 0, 100, 22);
    SetCanFocus(true);
}

TCustomEdit::~TCustomEdit() = default;

QLineEdit *TCustomEdit::lineEdit() const { return static_cast<QLineEdit *>(existingView()); }

QWidget *TCustomEdit::createView()
{
    auto *view = new QLineEdit;
    // A MaxLength of 0 means no limit, passed to the view as QLineEdit's own default of 32767.
    view->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    view->setText(text_);
    view->setEchoMode(password_ ? QLineEdit::Password : QLineEdit::Normal);
    view->setReadOnly(readOnly_);
    view->setPlaceholderText(textPrompt_);
    view->setInputMethodHints(hintsOf(keyboardType_));
    connect(view, &QLineEdit::textEdited, this,
            [this](const QString &text) { DispatchGuarded([&] { userEdited(text); }); });
    connect(view, &QLineEdit::editingFinished, this, [this] { DispatchGuarded([this] { editingFinished(); }); });
    connect(view, &QLineEdit::selectionChanged, this, [this, view] {
        // Without a selection the start follows the cursor and the length is 0.
        selStart_ = view->hasSelectedText() ? view->selectionStart() : view->cursorPosition();
        selLength_ = int(view->selectedText().size());
    });
    // A cursor move that leaves no selection collapses the stored selection at the new position.
    connect(view, &QLineEdit::cursorPositionChanged, this, [this, view](int, int now) {
        caret_ = now;
        if (!view->hasSelectedText()) {
            selStart_ = now;
            selLength_ = 0;
        }
    });
    return view;
}

void TCustomEdit::applyViewState()
{
    TPresentedControl::applyViewState();
    applyTextLook();
    applySelection();
}

void TCustomEdit::applyTextLook()
{
    if (QLineEdit *view = lineEdit()) {
        ApplyTextLook(view, styledFont(), styledFontColor(styleTheme()));
        view->setAlignment(ToQtAlignment(TextAlign(), VertTextAlign()));
    }
}

void TCustomEdit::SetText(const QString &value)
{
    // "abcdef" under MaxLength 4 becomes "abcd"; text equal to the current one returns early,
    // firing nothing.
    const QString text = maxLength_ > 0 ? value.left(maxLength_) : value;
    if (text == text_)
        return;
    text_ = text;
    // The old start is clamped to the new length, the selection emptied and the caret put at the
    // end.
    selStart_ = std::min(selStart_, int(text_.size()));
    selLength_ = 0;
    caret_ = int(text_.size());
    if (QLineEdit *view = lineEdit()) {
        // Blocks the view's signals so its cursor and selection handlers don't rewrite the fields
        // just set.
        const QSignalBlocker quiet(view);
        view->setText(text_);
    }
    if (IsLoading())
        return;
    // When OnChangeTracking's fire returns false, OnChange is skipped and lastChange_ stays as it
    // was.
    if (!OnChangeTracking.fire(this))
        return;
    lastChange_ = text_;
    (void)OnChange.fire(this);
}

void TCustomEdit::userEdited(const QString &text)
{
    // The view already enforces the length limit, so the typed text is stored as it is.
    text_ = text;
    if (OnTyping.fire(this))
        (void)OnChangeTracking.fire(this);
}

void TCustomEdit::editingFinished()
{
    // Fires OnChange only if the text differs from what was last reported, so text already
    // reported by SetText is not reported again.
    if (text_ == lastChange_)
        return;
    lastChange_ = text_;
    (void)OnChange.fire(this);
}

void TCustomEdit::SetMaxLength(int value)
{
    // A negative limit becomes 0, no limit; a shorter limit truncates the text through SetText,
    // which fires the change events.
    maxLength_ = std::max(0, value);
    if (maxLength_ > 0 && text_.size() > maxLength_)
        SetText(text_.left(maxLength_));
    if (QLineEdit *view = lineEdit())
        view->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
}

void TCustomEdit::SetPassword(bool value)
{
    password_ = value;
    if (QLineEdit *view = lineEdit())
        view->setEchoMode(value ? QLineEdit::Password : QLineEdit::Normal);
}

void TCustomEdit::SetReadOnly(bool value)
{
    readOnly_ = value;
    if (QLineEdit *view = lineEdit())
        view->setReadOnly(value);
}

void TCustomEdit::SetTextPrompt(const QString &value)
{
    textPrompt_ = value;
    if (QLineEdit *view = lineEdit())
        view->setPlaceholderText(value);
}

void TCustomEdit::SetKeyboardType(TVirtualKeyboardType value)
{
    keyboardType_ = value;
    if (QLineEdit *view = lineEdit())
        view->setInputMethodHints(hintsOf(value));
}

void TCustomEdit::SetSelStart(int value)
{
    // Clamped to the text, so on "abcd" a start of 9 becomes 4; the length is reset to 0.
    selStart_ = std::clamp(value, 0, int(text_.size()));
    selLength_ = 0;
    caret_ = selStart_;
    applySelection();
}

void TCustomEdit::SetSelLength(int value)
{
    // The length can't run past the end: from start 1 in "abcd" at most 3.
    selLength_ = std::clamp(value, 0, int(text_.size()) - selStart_);
    applySelection();
}

void TCustomEdit::SetCaretPosition(int value)
{
    SetSelStart(value);
}

void TCustomEdit::SelectAll()
{
    selStart_ = 0;
    selLength_ = int(text_.size());
    applySelection();
}

void TCustomEdit::ClearSelection()
{
    selLength_ = 0;
    applySelection();
}

void TCustomEdit::applySelection()
{
    QLineEdit *view = lineEdit();
    if (!view)
        return;
    // Setting the view's selection or cursor emits its signals, whose handlers rewrite selStart_
    // and selLength_; the values are kept here and written back afterwards.
    const int start = selStart_, length = selLength_;
    if (length > 0)
        view->setSelection(start, length);
    else
        view->setCursorPosition(start);
    selStart_ = start;
    selLength_ = length;
}

TEdit::TEdit(TComponent *AOwner) : TCustomEdit(AOwner) {}

} // namespace toolkit
