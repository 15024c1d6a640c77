/*
 * Script-facing wrappers over toolkit and skinned controls, each carrying MvTagInt and MvTagStr
 * for scripts. Button, label, edit and panel route Left, Top and mvSetPosition through a
 * TIntegerPosition bound to the control, so the control's own Position moves too. Caption reads
 * the shown text and writes through SetText, and MvTag is a second name for BtTag, so both names
 * read one value. Focus targets and the guide button are held by QPointer, which reads null once
 * the control it names is destroyed.
 */
#pragma once
// Wrappers with a little behaviour of their own: captions that read back
// what is shown, integer positions, typed edits, a switch, and the skinned
// edit, button and label of the same kind.

#include "host/controls/control_types.h"
#include "host/controls/integer_position.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/skin/skin_edit.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/panel.h"

#include <QPointer>

namespace host::controls {

// Caption and MvTag add no storage: Caption is the button's text and MvTag is BtTag, as the tests
// read back.
class TMvButton : public toolkit::TButton {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString Caption READ Text WRITE SetCaption)
    Q_PROPERTY(QString BtTag MEMBER BtTag)
    Q_PROPERTY(QString MvTag READ BtTagText WRITE SetBtTagText)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)

public:
    Q_INVOKABLE explicit TMvButton(toolkit::TComponent *AOwner = nullptr) : TButton(AOwner) {}

    // The caption is the text shown, however it was set.
    Q_INVOKABLE void SetCaption(const QString &Value) { SetText(Value); }
    QString BtTagText() const { return BtTag; }
    void SetBtTagText(const QString &value) { BtTag = value; }
    // The test sets 3, 4 through mvSetPosition and reads 3 here and 4 from Position()->Y().
    int Left() const { return position_.left(); }
    int Top() const { return position_.top(); }
    Q_INVOKABLE void SetLeft(int Value) { position_.setLeft(Value); }
    Q_INVOKABLE void SetTop(int Value) { position_.setTop(Value); }
    Q_INVOKABLE void mvSetPosition(int PosLeft, int PosTop) { position_.set(PosLeft, PosTop); }

    int MvTagInt = 0;
    QString MvTagStr;
    QString BtTag;

private:
    // Bound to this control, so its setters move the control itself.
    TIntegerPosition position_{*this};
};

// Keeps BtFocusControl and MvFocusControl as two separate targets; setting one leaves the other as
// it was.
class TMvLabel : public toolkit::TLabel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString Caption READ Text WRITE SetCaption)
    Q_PROPERTY(QString BtTag MEMBER BtTag)
    Q_PROPERTY(QString MvTag READ BtTagText WRITE SetBtTagText)
    Q_PROPERTY(toolkit::TControl *BtFocusControl READ BtFocusControl WRITE SetBtFocusControl)
    Q_PROPERTY(toolkit::TControl *MvFocusControl READ MvFocusControl WRITE SetMvFocusControl)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)

public:
    Q_INVOKABLE explicit TMvLabel(toolkit::TComponent *AOwner = nullptr) : TLabel(AOwner) {}

    // As on the button, the caption is whatever text is shown.
    Q_INVOKABLE void SetCaption(const QString &Value) { SetText(Value); }
    QString BtTagText() const { return BtTag; }
    void SetBtTagText(const QString &value) { BtTag = value; }
    // Null once the named control is destroyed, since QPointer clears itself.
    toolkit::TControl *BtFocusControl() const { return btFocus_.data(); }
    void SetBtFocusControl(toolkit::TControl *value) { btFocus_ = value; }
    toolkit::TControl *MvFocusControl() const { return mvFocus_.data(); }
    void SetMvFocusControl(toolkit::TControl *value) { mvFocus_ = value; }
    int Left() const { return position_.left(); }
    int Top() const { return position_.top(); }
    Q_INVOKABLE void SetLeft(int Value) { position_.setLeft(Value); }
    Q_INVOKABLE void SetTop(int Value) { position_.setTop(Value); }
    Q_INVOKABLE void mvSetPosition(int PosLeft, int PosTop) { position_.set(PosLeft, PosTop); }

    int MvTagInt = 0;
    QString MvTagStr;
    QString BtTag;

private:
    QPointer<toolkit::TControl> btFocus_;
    QPointer<toolkit::TControl> mvFocus_;
    TIntegerPosition position_{*this};
};

// The kind picks the character filter and keyboard; the filter is kept here so a view made after
// the kind was set still gets it.
class TMvEdit : public toolkit::TEdit {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TTypeOfField MvTypeOfField READ MvTypeOfField WRITE SetMvTypeOfField)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)

public:
    Q_INVOKABLE explicit TMvEdit(toolkit::TComponent *AOwner = nullptr) : TEdit(AOwner) {}

    TTypeOfField MvTypeOfField() const { return typeOfField_; }
    // The keyboard goes back to the default, then the kind's filter and
    // keyboard apply (a float field takes both decimal marks).
    void SetMvTypeOfField(TTypeOfField value);
    // The characters the user may type; empty: all.
    QString filterChar() const { return filterChar_; }
    int Left() const { return position_.left(); }
    int Top() const { return position_.top(); }
    Q_INVOKABLE void SetLeft(int Value) { position_.setLeft(Value); }
    Q_INVOKABLE void SetTop(int Value) { position_.setTop(Value); }
    Q_INVOKABLE void mvSetPosition(int PosLeft, int PosTop) { position_.set(PosLeft, PosTop); }

    int MvTagInt = 0;
    QString MvTagStr;

protected:
    QWidget *createView() override;

private:
    // A new edit starts with an empty filter, which lets any character through.
    TTypeOfField typeOfField_ = taString;
    QString filterChar_;
    TIntegerPosition position_{*this};
};

// Adds only the tags and the integer position to the panel.
class TMvPanel : public toolkit::TPanel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)

public:
    Q_INVOKABLE explicit TMvPanel(toolkit::TComponent *AOwner = nullptr) : TPanel(AOwner) {}

    int Left() const { return position_.left(); }
    int Top() const { return position_.top(); }
    Q_INVOKABLE void SetLeft(int Value) { position_.setLeft(Value); }
    Q_INVOKABLE void SetTop(int Value) { position_.setTop(Value); }
    Q_INVOKABLE void mvSetPosition(int PosLeft, int PosTop) { position_.set(PosLeft, PosTop); }

    int MvTagInt = 0;
    QString MvTagStr;

private:
    TIntegerPosition position_{*this};
};

class TMvSwitch : public toolkit::TSwitch {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvSwitch(toolkit::TComponent *AOwner = nullptr) : TSwitch(AOwner)
    {
        // Every switch looks up "Switch-style" from the start, so a form need not set it.
        SetStyleLookup(QStringLiteral("Switch-style"));
    }

    int MvTagInt = 0;
    QString MvTagStr;
};

// A skinned edit whose kind is only stored; it reads as the styled edit
// does.
class TMvSkinFMXEdit : public TSkinFMXEdit {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TTypeOfField BtTypeOfField MEMBER BtTypeOfField)
    Q_PROPERTY(host::controls::TSkinFMXButton *BtGuideButton READ BtGuideButton WRITE SetBtGuideButton)

public:
    Q_INVOKABLE explicit TMvSkinFMXEdit(toolkit::TComponent *AOwner = nullptr) : TSkinFMXEdit(AOwner) {}

    TSkinFMXButton *BtGuideButton() const { return guideButton_.data(); }
    void SetBtGuideButton(TSkinFMXButton *value) { guideButton_ = value; }
    // Reads the text through the stored kind: for a float kind " 0 " is null and "2,5" is not,
    // while an empty text of an integer kind is not null.
    Q_INVOKABLE bool IsNull() const;
    // Converts the text without looking at the kind; "2,5" gives 2.5.
    Q_INVOKABLE double GetAsFloat() const;

    int MvTagInt = 0;
    QString MvTagStr;
    // Only stored: it sets no filter, so FilterChar stays empty whatever the kind.
    TTypeOfField BtTypeOfField = taString;

private:
    // Null after the guide button is destroyed.
    QPointer<TSkinFMXButton> guideButton_;
};

// A skinned button with the tags and BtTag; unlike TMvButton it has no Caption alias and no
// integer position.
class TMvOrButton : public TSkinFMXButton {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString BtTag MEMBER BtTag)

public:
    Q_INVOKABLE explicit TMvOrButton(toolkit::TComponent *AOwner = nullptr) : TSkinFMXButton(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
    QString BtTag;
};

// A skinned label with one focus target, held the same way as TMvLabel's.
class TMvOrLabel : public TSkinFMXLabel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(toolkit::TControl *BtFocusControl READ BtFocusControl WRITE SetBtFocusControl)

public:
    Q_INVOKABLE explicit TMvOrLabel(toolkit::TComponent *AOwner = nullptr) : TSkinFMXLabel(AOwner) {}

    toolkit::TControl *BtFocusControl() const { return focus_.data(); }
    void SetBtFocusControl(toolkit::TControl *value) { focus_ = value; }

    int MvTagInt = 0;
    QString MvTagStr;

private:
    QPointer<toolkit::TControl> focus_;
};

} // namespace host::controls
