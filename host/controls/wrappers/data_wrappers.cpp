/*
 * Gives behaviour to the wrappers declared alongside: the combo box keeps a values list parallel
 * to its items, the number box builds its two step buttons and routes their clicks to step, and
 * the date edit, grid, page control and motion sensor adapt toolkit calls. Combo box lookups raise
 * only for negative indexes, and the number box relies on NumberBoxStep to work out the new text
 * from its bounds.
 */
#include "host/controls/wrappers/data_wrappers.h"

#include "host/controls/wrappers/input_steps.h"
#include "rtl/date_time.h"
#include "toolkit/errors.h"

namespace host::controls {

// ---- combo box --------------------------------------------------------------------------------

void TMvComboBox::AddItem(const QString &keyStr, const QString &valueStr)
{
    // Key and value are appended at the same index, keeping both lists parallel as long as items
    // go through AddItem and ClearItems; each add reselects index 0.
    Items()->Add(keyStr.trimmed());
    values_.append(valueStr.trimmed());
    SetItemIndex(0);
}

QString TMvComboBox::GetItemIndex(int selectedIndex) const
{
    if (selectedIndex < 0)
        throw toolkit::EListError(QStringLiteral("List index out of bounds (%1)").arg(selectedIndex));
    // An index at or past the end gives an empty string instead of raising.
    return selectedIndex < Items()->Count() ? Items()->Strings(selectedIndex) : QString();
}

QString TMvComboBox::GetValueIndex(int selectedIndex) const
{
    if (selectedIndex < 0)
        throw toolkit::EListError(QStringLiteral("List index out of bounds (%1)").arg(selectedIndex));
    return selectedIndex < values_.size() ? values_[selectedIndex] : QString();
}

void TMvComboBox::ClearItems()
{
    Items()->Clear();
    values_.clear();
    // Index -1 leaves nothing selected once both lists are empty.
    SetItemIndex(-1);
}

// ---- number box -------------------------------------------------------------------------------

namespace {

TMvProButton *stepButton(TMvNumberBox &box, const QString &caption, toolkit::TAlignLayout align, int tag)
{
    // Parented to the box, so it is destroyed with it; the QPointer fields then read null.
    auto *button = new TMvProButton(&box);  // owned by the box's owner list
    button->SetParent(&box);
    button->SetCaption(caption);
    button->SetAlign(align);
    button->SetWidth(20);
    // The tag tells the shared click handler which way to step: 1 for increase, 0 for decrease.
    button->SetTag(tag);
    TSkinMaterial &material = *button->SelfOwnMaterial();
    material.DrawCaptionParam()->SetFontSize(16);
    material.BackColor()->SetBorderColor(toolkit::claBlack);
    material.BackColor()->SetBorderWidth(1);
    material.BackColor()->SetIsFill(true);
    // The button gets an opaque material with a filled, black-bordered background.
    material.SetIsTransparent(false);
    return button;
}

} // namespace

TMvNumberBox::TMvNumberBox(toolkit::TComponent *AOwner) : TNumberBox(AOwner)
{
    // MostRight keeps "+" at the far right edge while "-" sits at the left.
    increase_ = stepButton(*this, QStringLiteral("+"), toolkit::TAlignLayout::MostRight, 1);
    decrease_ = stepButton(*this, QStringLiteral("-"), toolkit::TAlignLayout::Left, 0);
    // Both buttons share one handler that reads the sender's tag, so any tag other than 1 steps
    // down.
    for (TMvProButton *button : {increase_.data(), decrease_.data()})
        button->OnClick = toolkit::TNotifyEvent(
            [this](QObject *sender) { step(static_cast<TMvProButton *>(sender)->Tag() == 1); }, this,
            QStringLiteral("StepClick"));
    // The range 0 to 100 and the text "0" are set after the buttons exist.
    SetMax(100);
    SetMin(0);
    SetText(QStringLiteral("0"));
    SetKeyboardType(toolkit::TVirtualKeyboardType::NumberPad);
    // Hit testing is off on the box itself, so clicks reach only the buttons.
    SetHitTest(false);
    SetTextAlign(toolkit::TTextAlign::Center);
    SetVertTextAlign(toolkit::TTextAlign::Center);
}

void TMvNumberBox::step(bool increase)
{
    // Min and Max are truncated to int before stepping.
    SetText(NumberBoxStep(Text(), increase, int(Min()), int(Max())));
}

// ---- date edit, grid, pages, sensor -----------------------------------------------------------

QString TMvDateEdit::GetDateStr() const
{
    // The date is taken at the start of its day, so any time part is zero before formatting with
    // the global settings.
    return rtl::DateTimeToStr(rtl::DateTimeFromQDateTime(Date().startOfDay()));
}

TMvStringGrid::TMvStringGrid(toolkit::TComponent *AOwner) : TStringGrid(AOwner)
{
    // Prefixes the inherited style lookup name with "Grid-".
    SetStyleLookup(QStringLiteral("Grid-") + StyleLookup());
}

TMvPageControl::TMvPageControl(toolkit::TComponent *AOwner) : TUxPageControl(AOwner)
{
    TabSize()->Margins()->SetTop(15);
}

void TMvPageControl::AddContainer(TMvPageControlContainer *AContainer)
{
    // A null container still adds a page, with an empty caption.
    Pages()->AddPage(AContainer ? AContainer->Name() : QString(), AContainer);
}

// Returns 0 when no sensor object exists.
double TMvMotionSensor::SensorAccelerationX() const { return Sensor() ? Sensor()->AccelerationX() : 0; }

double TMvMotionSensor::SensorAccelerationY() const { return Sensor() ? Sensor()->AccelerationY() : 0; }

// With no sensor, MotionDirectionX receives the fallback acceleration of 0.
int TMvMotionSensor::GetDirectionX() const { return MotionDirectionX(SensorAccelerationX()); }

int TMvMotionSensor::GetDirectionY() const { return MotionDirectionY(SensorAccelerationY()); }

} // namespace host::controls
