/*
 * Walks every component the form owns, picks out the input controls and changes whether they are
 * enabled, whether they are shown, or what they contain. Each change also reaches the control's
 * input layout and, for a styled edit, its guide button. Whether a control is listed comes from
 * NameOccursIn against the names text.
 */
#include "host/binding/input_controls_state.h"

#include "host/binding/control_kinds.h"
#include "host/binding/control_values.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "rtl/date_time.h"

#include <functional>

namespace host {

using controls::TMvSkinFMXEdit;
using controls::TSkinFMXEdit;

namespace {

void forEachControl(toolkit::TComponent &form, const std::function<void(toolkit::TControl &)> &use)
{
    // Components that are not controls are skipped.
    for (int index = 0; index < form.ComponentCount(); ++index)
        if (auto *control = qobject_cast<toolkit::TControl *>(form.Components(index)))
            use(*control);
}

toolkit::TControl *layoutParentOf(const toolkit::TControl &control)
{
    toolkit::TControl *parent = control.ParentControl();
    // Only a parent that IsInputLayout accepts is returned, so a control in any other parent is
    // treated alone.
    return IsInputLayout(parent) ? parent : nullptr;
}

// The control and what goes with it: its layout and, for a styled edit,
// its guide button.
void withCompanions(toolkit::TControl &control, const std::function<void(toolkit::TControl &)> &treat)
{
    // The order is the layout, then the guide button when one is set, then the control itself.
    if (toolkit::TControl *layout = layoutParentOf(control))
        treat(*layout);
    if (auto *edit = qobject_cast<TMvSkinFMXEdit *>(&control); edit && edit->BtGuideButton())
        treat(*edit->BtGuideButton());
    treat(control);
}

bool isInputControl(const toolkit::TControl &control)
{
    return qobject_cast<const TMvSkinFMXEdit *>(&control) || IsStateInputClass(&control);
}

} // namespace

void SetInputControlsState(toolkit::TComponent &form, const QString &names, int mode, bool flag)
{
    // Any other mode returns before anything is touched, labels included.
    if (mode != 0 && mode != 1)
        return;
    forEachControl(form, [&](toolkit::TControl &control) {
        // A control is skipped when its being listed differs from mode 1, so mode 1 treats only
        // listed controls and mode 0 only unlisted ones. For example, with "Item_CodeX;Item_Kind"
        // the upper-cased name ITEM_CODE occurs in the text, so mode 1 treats that edit.
        if (!isInputControl(control) || NameOccursIn(control.Name(), names) != (mode == 1))
            return;
        withCompanions(control, [&](toolkit::TControl &treated) {
            // In mode 0 the flag is unused: treated controls are only hidden, never shown.
            if (mode == 1)
                treated.SetEnabled(flag);
            else
                treated.SetVisible(false);
        });
    });
    // This runs after the hide pass so that each label copies its control's final visibility. In
    // mode 1 the labels are left as they were.
    if (mode == 0)
        ForEachVisibleLinkedLabel(form, [](controls::TMvLabel &label, toolkit::TControl &linked) {
            label.SetVisible(linked.Visible());
        });
}

void EnableInputControls(toolkit::TComponent &form, const QString &names)
{
    SetInputControlsState(form, names, 1, true);
}

void DisableInputControls(toolkit::TComponent &form, const QString &names)
{
    SetInputControlsState(form, names, 1, false);
}

void ShowAllInputControls(toolkit::TComponent &form)
{
    forEachControl(form, [](toolkit::TControl &control) {
        // This uses IsShowInputClass, not the test that hiding uses, so a control hidden by mode 0
        // can stay hidden. Labels are not shown again here.
        if (qobject_cast<TMvSkinFMXEdit *>(&control) || IsShowInputClass(&control))
            withCompanions(control, [](toolkit::TControl &shown) { shown.SetVisible(true); });
    });
}

void ClearInputControls(toolkit::TComponent &form)
{
    forEachControl(form, [](toolkit::TControl &control) {
        switch (InputKindOf(&control)) {
        case TInputKind::Edit: {
            // The cast relies on InputKindOf giving Edit only for a TSkinFMXEdit.
            auto &edit = static_cast<TSkinFMXEdit &>(control);
            edit.SetText(QString());
            // A guid edit loses its tag string as well as its text. A numeric edit gets its filter
            // reset to digits plus both decimal marks. Any other edit keeps its filter.
            if (IsGuidName(edit.Name()))
                edit.SetTagString(QString());
            else if (IsNumericEdit(edit))
                edit.SetFilterChar(QStringLiteral("0123456789.,"));
            break;
        }
        case TInputKind::Memo:
            SetControlText(control, QString());
            break;
        case TInputKind::DateEdit:
        case TInputKind::DatePicker:
            SetControlDateTime(control, rtl::Now());
            break;
        // A combo box keeps its selected item.
        case TInputKind::ComboBox:
        case TInputKind::None:
            break;
        }
    });
}

} // namespace host
