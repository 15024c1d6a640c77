/*
 * Declares an editable one-line text control whose view is a QLineEdit, with TEdit as the concrete
 * class. The control keeps its own copy of the text, selection, caret and settings in fields, so
 * the properties can be read and set whether or not a view exists. createView and applyViewState
 * override the presented-control hooks, and userEdited and editingFinished take the view's edits
 * back into the control. lastChange_ sits beside text_ so that the end of an edit can be compared
 * with the last OnChange.
 */
#pragma once
// TEdit: one line of text. OnChangeTracking fires on every change, OnTyping
// when the user types, OnChange when editing ends (Return, focus leaving)
// with a text that differs from the last OnChange, and when a script sets
// Text.

#include "toolkit/controls/styled_control.h"

// Only declared here, so the Qt widget header stays out of this one; lineEdit() hands back the
// view as this type.
class QLineEdit;

namespace toolkit {

// Properties marked STORED false are the selection, caret, selected text, font, font colour and
// alignment; Qt's meta-object system reports them as not to be stored with the rest.
class TCustomEdit : public TPresentedControl, public TTextLook {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(bool Password READ Password WRITE SetPassword)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(QString TextPrompt READ TextPrompt WRITE SetTextPrompt)
    Q_PROPERTY(toolkit::TVirtualKeyboardType KeyboardType READ KeyboardType WRITE SetKeyboardType)
    Q_PROPERTY(int SelStart READ SelStart WRITE SetSelStart STORED false)
    Q_PROPERTY(int SelLength READ SelLength WRITE SetSelLength STORED false)
    Q_PROPERTY(QString SelText READ SelText STORED false)
    Q_PROPERTY(int CaretPosition READ CaretPosition WRITE SetCaretPosition STORED false)
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(toolkit::TStyledSettings StyledSettings READ StyledSettings WRITE SetStyledSettings)
    Q_PROPERTY(toolkit::TFont *Font READ Font STORED false)
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor STORED false)
    Q_PROPERTY(toolkit::TTextAlign TextAlign READ TextAlign WRITE SetTextAlign STORED false)

public:
    Q_INVOKABLE explicit TCustomEdit(toolkit::TComponent *AOwner = nullptr);
    ~TCustomEdit() override;

    QString Text() const { return text_; }
    void SetText(const QString &value);
    // 0: no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    bool Password() const { return password_; }
    void SetPassword(bool value);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    QString TextPrompt() const { return textPrompt_; }
    void SetTextPrompt(const QString &value);
    TVirtualKeyboardType KeyboardType() const { return keyboardType_; }
    void SetKeyboardType(TVirtualKeyboardType value);
    int SelStart() const { return selStart_; }
    void SetSelStart(int value);
    int SelLength() const { return selLength_; }
    void SetSelLength(int value);
    // Worked out from text_ alone: with text "hello", selStart_ 1 and selLength_ 3 it gives "ell".
    // QString::mid keeps only what lies inside the string, so a range that runs past the end is
    // cut short.
    QString SelText() const { return text_.mid(selStart_, selLength_); }
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int value);

    Q_INVOKABLE void SelectAll();
    Q_INVOKABLE void ClearSelection();

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};
    TEventSlot<TNotifyEvent> OnChangeTracking{this, "OnChangeTracking"};
    TEventSlot<TNotifyEvent> OnTyping{this, "OnTyping"};

    // Re-applies the text look when the theme changes, so the view takes up the new style.
    void StyleThemeChanged() override { applyTextLook(); }

protected:
    QWidget *createView() override;
    void applyViewState() override;
    QLineEdit *lineEdit() const;
    void applySelection();
    void applyTextLook();
    void userEdited(const QString &text);
    void editingFinished();

private:
    QString text_;
    // Text at the last OnChange. In the tests, typing "hi" and then pressing Return twice fires
    // OnChange only once.
    QString lastChange_;
    int maxLength_ = 0;
    bool password_ = false;
    bool readOnly_ = false;
    QString textPrompt_;
    TVirtualKeyboardType keyboardType_ = TVirtualKeyboardType::Default;
    int selStart_ = 0;
    int selLength_ = 0;
    int caret_ = 0;
};

class TEdit : public TCustomEdit {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TEdit(toolkit::TComponent *AOwner = nullptr);
};

} // namespace toolkit
