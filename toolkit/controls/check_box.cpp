/*
 * Keeps on/off state in step between the controls and their Qt views. TCheckBox builds its view
 * through the virtual createButton, copies text, state and text look into it, and sends each view
 * click through userClicked, which sets IsChecked, and then Click. TRadioButton swaps in a radio
 * button without Qt's own exclusivity, unchecks its group siblings when checked, and is never
 * turned off by a click. TSwitch draws its track and knob in paintContent. The setters fire
 * OnChange or OnSwitch only when the value changes and the control isn't loading.
 */
#include "toolkit/controls/check_box.h"

#include "toolkit/controls/group_members.h"
#include "toolkit/controls/style_book.h"

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>

namespace toolkit {

// ---- TCheckBox -------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent *AOwner) : TTextControl(AOwner)
{
    SetBounds(0, 0, 120, 19);
    SetCanFocus(true);
}

QAbstractButton *TCheckBox::createButton() { return new QCheckBox; }

QAbstractButton *TCheckBox::button() const { return static_cast<QAbstractButton *>(existingView()); }

QWidget *TCheckBox::createView()
{
    QAbstractButton *view = createButton();
    view->setText(Text());
    view->setChecked(checked_);
    ApplyTextLook(view, effectiveFont(), effectiveFontColor());
    connect(view, &QAbstractButton::clicked, this, [this](bool checked) {
        DispatchGuarded([this, checked] {
            // OnChange, fired from userClicked, may destroy the control; the pointer keeps Click
            // from running on a destroyed one.
            QPointer<TCheckBox> alive(this);
            userClicked(checked);
            if (alive)
                Click();
        });
    });
    return view;
}

void TCheckBox::SetIsChecked(bool value)
{
    // The view is set before the early return: a click on a checked radio button unchecks the
    // view, userClicked asks for true, checked_ is already true, and only this step puts the mark
    // back.
    if (QAbstractButton *view = button(); view && view->isChecked() != value) {
        const QSignalBlocker quiet(view);
        view->setChecked(value);
    }
    if (value == checked_)
        return;
    checked_ = value;
    // No OnChange while loading, and none for a value it already had.
    if (!IsLoading())
        (void)OnChange.fire(this);
}

void TCheckBox::userClicked(bool checked) { SetIsChecked(checked); }

void TCheckBox::TextChanged()
{
    if (QAbstractButton *view = button())
        view->setText(Text());
}

void TCheckBox::textLookChanged() { ApplyTextLook(button(), effectiveFont(), effectiveFontColor()); }

// ---- TRadioButton -----------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent *AOwner) : TCheckBox(AOwner) {}

QAbstractButton *TRadioButton::createButton()
{
    auto *button = new QRadioButton;
    // Groups are ours: by name across the form, not by Qt parent.
    button->setAutoExclusive(false);
    return button;
}

void TRadioButton::userClicked(bool)
{
    // A click on a checked radio button leaves it checked.
    SetIsChecked(true);
}

void TRadioButton::SetIsChecked(bool value)
{
    // Only a change from off to on clears the group, and the siblings are unchecked (each firing
    // its own OnChange) before this one is checked.
    if (value && !IsChecked())
        for (TRadioButton *other :
             GroupSiblings<TRadioButton>(this, [](const TRadioButton *b) { return b->GroupName(); }))
            other->SetIsChecked(false);
    TCheckBox::SetIsChecked(value);
}

// ---- TSwitch -------------------------------------------------------------------------------------------

TSwitch::TSwitch(TComponent *AOwner) : TPresentedControl(AOwner)
{
    SetBounds(0, 0, 78, 27);
    SetCanFocus(true);
}

void TSwitch::SetIsChecked(bool value)
{
    if (value == checked_)
        return;
    checked_ = value;
    Repaint();
    if (!IsLoading())
        (void)OnSwitch.fire(this);
}

void TSwitch::Click()
{
    QPointer<TSwitch> alive(this);
    // OnSwitch may destroy the switch; the base Click runs only if it survived.
    SetIsChecked(!checked_);
    if (alive)
        TPresentedControl::Click();
}

void TSwitch::paintContent(QPainter &painter)
{
    // For the default 78 by 27 switch: the track is 76 by 25 at (1,1) with radius 12.5, so its
    // ends are round, and the knob is 21; its left edge is 3 when off and 77 − 2 − 21 = 54 when
    // on.
    const QRectF track = QRectF(0, 0, Width(), Height()).adjusted(1, 1, -1, -1);
    const double radius = track.height() / 2;
    const bool dark = styleTheme() == TStyleTheme::Dark;
    painter.setPen(Qt::NoPen);
    painter.setBrush(checked_ ? QColor(0x4a, 0x88, 0xc7) : (dark ? QColor(0x5e, 0x61, 0x64) : QColor(0xc8, 0xc8, 0xc8)));
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 4;
    const double left = checked_ ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(left, track.top() + 2, knob, knob));
}

} // namespace toolkit
