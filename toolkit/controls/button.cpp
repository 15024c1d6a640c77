/*
 * Turns the button properties into a Qt button view and routes its clicks back into Click.
 * createView builds the view through the virtual createButton (a push button here, a flat tool
 * button for speed buttons) and copies text, checkable and checked state and text look into it;
 * later setters touch the view only when it already exists. Click toggles IsPressed on
 * StaysPressed buttons, then passes a non-zero ModalResult to the parent form, while DialogKey
 * lets Return and Escape click Default and Cancel buttons. Pressing a speed button releases the
 * siblings GroupSiblings finds by group name.
 */
#include "toolkit/controls/button.h"

#include "toolkit/controls/group_members.h"
#include "toolkit/forms/form.h"

#include <QPushButton>
#include <QToolButton>

namespace toolkit {

TCustomButton::TCustomButton(TComponent *AOwner) : TTextControl(AOwner)
{
    SetBounds(0, 0, 80, 22);
    SetCanFocus(true);
    setDefaultHorzAlign(TTextAlign::Center);
}

QAbstractButton *TCustomButton::createButton() { return new QPushButton; }

QWidget *TCustomButton::createView()
{
    QAbstractButton *view = createButton();
    view->setText(Text());
    view->setCheckable(staysPressed_);
    view->setChecked(isPressed_);
    ApplyTextLook(view, effectiveFont(), effectiveFontColor());
    // View clicks enter Click through DispatchGuarded, the same Click that DialogKey calls for
    // keys.
    connect(view, &QAbstractButton::clicked, this, [this] { DispatchGuarded([this] { Click(); }); });
    return view;
}

QAbstractButton *TCustomButton::button() const { return static_cast<QAbstractButton *>(existingView()); }

void TCustomButton::TextChanged()
{
    if (QAbstractButton *view = button())
        view->setText(Text());
}

void TCustomButton::textLookChanged() { ApplyTextLook(button(), effectiveFont(), effectiveFontColor()); }

void TCustomButton::SetStaysPressed(bool value)
{
    staysPressed_ = value;
    if (QAbstractButton *view = button())
        view->setCheckable(value);
}

void TCustomButton::SetIsPressed(bool value)
{
    // An unchanged state returns at once, so releasing a sibling that is already up does nothing
    // more.
    if (value == isPressed_)
        return;
    isPressed_ = value;
    if (QAbstractButton *view = button()) {
        const QSignalBlocker quiet(view);
        view->setChecked(value);
    }
    // Only pressing releases others, and only siblings whose GroupName is not empty are released;
    // releasing never presses anything.
    if (auto *speed = qobject_cast<TSpeedButton *>(this); speed && value)
        for (TSpeedButton *other :
             GroupSiblings<TSpeedButton>(speed, [](const TSpeedButton *b) { return b->GroupName(); }))
            if (!other->GroupName().isEmpty())
                other->SetIsPressed(false);
}

void TCustomButton::Click()
{
    if (staysPressed_)
        SetIsPressed(!isPressed_);
    // A toggle flips before the modal result is handed over; a zero ModalResult, or clickEvent()
    // returning false, ends the click at the button.
    if (!clickEvent() || modalResult_ == 0)
        return;
    if (TCommonCustomForm *form = ParentFormOf(this))
        form->SetModalResult(modalResult_);
}

bool TCustomButton::DialogKey(quint16 key)
{
    if ((key == 13 && default_) || (key == 27 && cancel_)) {
        Click();
        return true;
    }
    return TTextControl::DialogKey(key);
}

TButton::TButton(TComponent *AOwner) : TCustomButton(AOwner) {}

TSpeedButton::TSpeedButton(TComponent *AOwner) : TCustomButton(AOwner) { SetCanFocus(false); }

QAbstractButton *TSpeedButton::createButton()
{
    auto *button = new QToolButton;
    // A flat tool button showing text only; with SetCanFocus(false) in the constructor, speed
    // buttons don't take focus.
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace toolkit
