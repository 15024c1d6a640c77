// The control factories of the base form: each makes one control owned by
// the form, places it under xOwner, names it, gives it its first settings
// and hooks its events to the form's handlers, so a script only registers
// texts in the form's event table.

#include "host/forms/basis/basis_form.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/charts/mv_chart.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/lists/mv_pro_grid.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/skin/skin_material.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/layout_wrappers.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/forms/basis/search_filter.h"
#include "host/messaging/mv_mqtt.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/list_view_appearance.h"
#include "toolkit/controls/memo.h"
#include "toolkit/errors.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/value_record.h"

#include <memory>

namespace host {

namespace {

using Form = TFrmMorvaneBasisForm;
using controls::TMvButton;

// Wraps a Form member that takes the sender into a TNotifyEvent. The lambda holds the bare form
// and method pointers, and the event also carries the form and the handler's name as a Latin-1
// string. Every call below passes the member's own name, so the two match.
toolkit::TNotifyEvent notify(Form *form, void (Form::*method)(QObject *), const char *name)
{
    return toolkit::TNotifyEvent([form, method](QObject *sender) { (form->*method)(sender); }, form,
                                 QLatin1String(name));
}

// Assigning OnClick replaces any click handler the control already had; the same holds for every
// hook below.
void hookClick(Form *form, toolkit::TControl *control)
{
    control->OnClick = notify(form, &Form::TBasisEventOnClick, "TBasisEventOnClick");
}

// Enter and exit each go to their own form method, not to a shared handler.
void hookEnterExit(Form *form, toolkit::TControl *control)
{
    control->OnEnter = notify(form, &Form::TBasisEventOnEnter, "TBasisEventOnEnter");
    control->OnExit = notify(form, &Form::TBasisEventOnExit, "TBasisEventOnExit");
}

// Resize uses the plain notify wrapper. Tap needs its own TTapEvent because its handler also takes
// the tapped point, which is forwarded unchanged.
void hookResizeTap(Form *form, toolkit::TControl *control)
{
    control->OnResize = notify(form, &Form::TBasisEventOnResize, "TBasisEventOnResize");
    control->OnTap = toolkit::TTapEvent(
        [form](QObject *sender, const toolkit::TPointF &point) { form->TBasisEventOnTap(sender, point); }, form,
        QStringLiteral("TBasisEventOnTap"));
}

// Enter, exit, resize and tap.
void hookFocus(Form *form, toolkit::TControl *control)
{
    hookEnterExit(form, control);
    hookResizeTap(form, control);
}

void hookGesture(Form *form, toolkit::TControl *control)
{
    // The handled flag is passed by reference, so whatever TBasisEventOnGesture writes to it
    // reaches the code that fired the event.
    control->OnGesture = toolkit::TGestureEvent(
        [form](QObject *sender, const toolkit::TGestureEventInfo &info, bool &handled) {
            form->TBasisEventOnGesture(sender, info, handled);
        },
        form, QStringLiteral("TBasisEventOnGesture"));
}

void hookKeys(Form *form, toolkit::TControl *control)
{
    // Key and key character are references in both events, so the form's handlers may rewrite them
    // before the firing code reads them back. Shift state is passed by value.
    control->OnKeyDown = toolkit::TKeyEvent(
        [form](QObject *sender, quint16 &key, QChar &keyChar, toolkit::TShiftState shift) {
            form->TBasisEventOnKeyDown(sender, key, keyChar, shift);
        },
        form, QStringLiteral("TBasisEventOnKeyDown"));
    control->OnKeyUp = toolkit::TKeyEvent(
        [form](QObject *sender, quint16 &key, QChar &keyChar, toolkit::TShiftState shift) {
            form->TBasisEventOnKeyUp(sender, key, keyChar, shift);
        },
        form, QStringLiteral("TBasisEventOnKeyUp"));
}

void hookMouse(Form *form, toolkit::TControl *control)
{
    // Down and up share the TMouseEvent signature with button, shift and float coordinates. Move
    // has no button, so it needs TMouseMoveEvent.
    control->OnMouseDown = toolkit::TMouseEvent(
        [form](QObject *sender, toolkit::TMouseButton button, toolkit::TShiftState shift, float x, float y) {
            form->TBasisEventOnMouseDown(sender, button, shift, x, y);
        },
        form, QStringLiteral("TBasisEventOnMouseDown"));
    control->OnMouseMove = toolkit::TMouseMoveEvent(
        [form](QObject *sender, toolkit::TShiftState shift, float x, float y) {
            form->TBasisEventOnMouseMove(sender, shift, x, y);
        },
        form, QStringLiteral("TBasisEventOnMouseMove"));
    control->OnMouseUp = toolkit::TMouseEvent(
        [form](QObject *sender, toolkit::TMouseButton button, toolkit::TShiftState shift, float x, float y) {
            form->TBasisEventOnMouseUp(sender, button, shift, x, y);
        },
        form, QStringLiteral("TBasisEventOnMouseUp"));
}

// Gesture, key down and up, mouse down, move and up.
void hookPointer(Form *form, toolkit::TControl *control)
{
    hookGesture(form, control);
    hookKeys(form, control);
    hookMouse(form, control);
}

// What most controls take: click, focus and pointer.
void hookClickFocusPointer(Form *form, toolkit::TControl *control)
{
    hookClick(form, control);
    hookFocus(form, control);
    hookPointer(form, control);
}

// Templated on the slot so that any control's OnChange field that accepts a TNotifyEvent can be
// bound to the single TBasisEventOnChange handler.
template <class Slot>
void hookChange(Form *form, Slot &slot)
{
    slot = notify(form, &Form::TBasisEventOnChange, "TBasisEventOnChange");
}

// A component owned by the form, named xName (also when empty, where
// `nameWhenEmpty`), placed under xOwner when it is a control's or form's
// place. A name taken already raises the owner's duplicate-name error, and
// nothing is left behind.
// How deep controls may nest: drawing, aligning and freeing a control tree
// recurse once per level, and a script looping over AddNewLayout would
// otherwise exhaust the stack.
constexpr int kMaxControlNesting = 200;

// Counts the parent and each of its ancestors. Example: a parent with 199 ancestors gives a depth
// of 200 and passes, putting the new control at level 201. One more ancestor makes the depth 201,
// and the call throws. A null parent counts 0 and never throws.
void checkNestingUnder(const toolkit::TFmxObject *parent)
{
    int depth = 0;
    for (const toolkit::TFmxObject *level = parent; level; level = level->Parent())
        if (++depth >= kMaxControlNesting + 1)
            throw toolkit::EInvalidOperation(
                QStringLiteral("Controls cannot be nested more than %1 deep").arg(kMaxControlNesting));
}

// The nesting check runs before construction, so a too-deep owner throws with nothing made. The
// unique_ptr deletes the control if SetName or SetParent throws, and it is released to the caller
// only after both succeed. A type not derived from TFmxObject is named but gets neither the check
// nor a parent.
template <class T>
T *made(Form *form, toolkit::TComponent *xOwner, const QString &xName, bool nameWhenEmpty = false,
        bool placed = true)
{
    // qobject_cast yields null when xOwner is not a TFmxObject. The check then counts no levels,
    // and SetParent receives null.
    if constexpr (std::is_base_of_v<toolkit::TFmxObject, T>)
        if (placed)
            checkNestingUnder(qobject_cast<toolkit::TFmxObject *>(xOwner));
    auto control = std::make_unique<T>(form);
    // Naming comes before parenting, so a duplicate-name throw happens while the new control has
    // no parent yet.
    if (!xName.isEmpty() || nameWhenEmpty)
        control->SetName(xName);
    if constexpr (std::is_base_of_v<toolkit::TFmxObject, T>)
        if (placed)
            control->SetParent(qobject_cast<toolkit::TFmxObject *>(xOwner));
    return control.release();
}

// A height of 0 or less keeps the control's own height, and TAlignLayout::None keeps its
// alignment. AddNewLabel passes 0 with kCenter, so only the alignment changes; AddNewCheckBox
// passes 30 with no alignment, so only the height changes.
template <class T>
void sized(T *control, float height, toolkit::TAlignLayout align = toolkit::TAlignLayout::None)
{
    if (height > 0)
        control->SetHeight(height);
    if (align != toolkit::TAlignLayout::None)
        control->SetAlign(align);
}

// Returns an empty path when no application object exists, so styled buttons and images then get
// an empty picture source path.
QString filesPath()
{
    const TMrvApp *app = MrvApp();
    return app ? app->fAppFilesPath : QString();
}

constexpr auto kTop = toolkit::TAlignLayout::Top;
constexpr auto kCenter = toolkit::TAlignLayout::Center;

} // namespace

// The third argument is ignored. The panel is 30 high and docked to the top, the same as
// AddNewLayout.
toolkit::TControl *Form::AddNewPanel(toolkit::TComponent *xOwner, const QString &xName, const QString &)
{
    auto *panel = made<controls::TMvPanel>(this, xOwner, xName);
    sized(panel, 30, kTop);
    hookClickFocusPointer(this, panel);
    return panel;
}

toolkit::TControl *Form::AddNewLabel(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *label = made<controls::TMvLabel>(this, xOwner, xName);
    label->SetText(xCaption);
    // Height 0 keeps the label's default height; the label is only centred.
    sized(label, 0, kCenter);
    hookClickFocusPointer(this, label);
    return label;
}

toolkit::TControl *Form::AddNewChart(toolkit::TComponent *xOwner, const QString &xName, const QString &xTitle)
{
    auto *chart = made<TMvChart>(this, xOwner, xName);
    chart->ChartTitle = xTitle;
    chart->SetHeight(300);
    chart->SetWidth(300);
    chart->SetAlign(kCenter);
    // Only gestures are hooked: a chart gets no click, focus, key or mouse handlers. Its size is
    // fixed at 300 by 300, centred.
    hookGesture(this, chart);
    return chart;
}

toolkit::TControl *Form::AddNewCheckBox(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *box = made<controls::TMvCheckBox>(this, xOwner, xName);
    box->SetText(xCaption);
    // Height 30 but no alignment change, unlike most factories here.
    sized(box, 30);
    hookClickFocusPointer(this, box);
    return box;
}

toolkit::TControl *Form::AddNewComboBox(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *box = made<controls::TMvComboBox>(this, xOwner, xName);
    sized(box, 30);
    hookClickFocusPointer(this, box);
    // Bound after the common hooks to a combo-box-specific handler instead of TBasisEventOnChange.
    box->OnChange = notify(this, &Form::TBasisEventOnComboBoxChange, "TBasisEventOnComboBoxChange");
    return box;
}

toolkit::TControl *Form::AddNewMemo(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *memo = made<toolkit::TMemo>(this, xOwner, xName);
    memo->SetText(xCaption);
    sized(memo, 30);
    hookClickFocusPointer(this, memo);
    hookChange(this, memo->OnChange);
    return memo;
}

toolkit::TControl *Form::AddNewQRCodeGenerator(toolkit::TComponent *xOwner, const QString &xName,
                                               const QString &xQRText)
{
    auto *code = made<controls::TMvQRCodeGenerator>(this, xOwner, xName);
    // The tag string mirrors the component name.
    code->SetTagString(xName);
    sized(code, 30);
    code->OnGetQRCode = toolkit::THandler<QObject *, const QImage &>(
        [this](QObject *sender, const QImage &picture) { TBasisEventOnGetQRCode(sender, picture); }, this,
        QStringLiteral("TBasisEventOnGetQRCode"));
    hookClickFocusPointer(this, code);
    // The text is set last, after OnGetQRCode is bound, so any code image that setting the text
    // produces reaches TBasisEventOnGetQRCode.
    code->SetText(xQRText);
    return code;
}

toolkit::TComponent *Form::AddNewTimer(toolkit::TComponent *xOwner, const QString &xName, int xInterval)
{
    auto *timer = made<controls::TMvTimer>(this, xOwner, xName);
    // Made disabled, so the timer fires only after a script enables it. The interval is passed on
    // as given.
    timer->SetEnabled(false);
    timer->SetInterval(xInterval);
    timer->OnTimer = notify(this, &Form::TBasisEventOnTimer, "TBasisEventOnTimer");
    return timer;
}

toolkit::TComponent *Form::AddNewSensorsMotion(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *sensor = made<controls::TMvMotionSensor>(this, xOwner, xName);
    // The state change is the only hooked event. The sensor gets a parent only if its type derives
    // from TFmxObject, as made decides.
    sensor->OnStateChanged =
        notify(this, &Form::TBasisEventOnMotionSensorStateChanged, "TBasisEventOnMotionSensorStateChanged");
    return sensor;
}

toolkit::TControl *Form::AddNewSwitch(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *control = made<controls::TMvSwitch>(this, xOwner, xName);
    sized(control, 30, kCenter);
    hookClickFocusPointer(this, control);
    return control;
}

toolkit::TControl *Form::AddNewWebBrowser(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *browser = made<controls::TMvWebBrowser>(this, xOwner, xName);
    // No size or alignment is set, and only gestures are hooked.
    hookGesture(this, browser);
    return browser;
}

toolkit::TControl *Form::AddNewRadioGroup(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *group = made<controls::TMvRadioGroup>(this, xOwner, xName);
    // The caption goes to the group's title sub-control rather than to the group itself.
    group->Title()->SetText(xCaption);
    hookGesture(this, group);
    return group;
}

toolkit::TControl *Form::AddNewExpander(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *expander = made<controls::TMvExpander>(this, xOwner, xName);
    expander->SetText(xCaption);
    hookClickFocusPointer(this, expander);
    return expander;
}

toolkit::TControl *Form::AddNewMenuFrame(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *menu = made<controls::TMvMenuFrame>(this, xOwner, xName);
    // Centred and 400 by 400, with gestures as the only hooked event.
    menu->SetAlign(kCenter);
    menu->SetWidth(400);
    menu->SetHeight(400);
    hookGesture(this, menu);
    return menu;
}

toolkit::TControl *Form::AddNewNumberBox(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *box = made<controls::TMvNumberBox>(this, xOwner, xName);
    // Starts out showing 0. Key, mouse, resize and tap are not hooked; only click, enter and exit,
    // change and gesture are.
    box->SetText(QStringLiteral("0"));
    box->SetVisible(true);
    box->SetAlign(kCenter);
    hookClick(this, box);
    hookEnterExit(this, box);
    hookChange(this, box->OnChange);
    hookGesture(this, box);
    return box;
}

toolkit::TControl *Form::AddNewEdit(toolkit::TComponent *xOwner, const QString &xName, const QString &xPromptText)
{
    auto *edit = made<controls::TMvEdit>(this, xOwner, xName);
    // xPromptText becomes the empty-field prompt, not the edit's text; AddNewProEdit and
    // AddNewProSearchEdit do the same.
    edit->SetTextPrompt(xPromptText);
    edit->SetVisible(true);
    edit->SetAlign(kCenter);
    hookClickFocusPointer(this, edit);
    hookChange(this, edit->OnChange);
    return edit;
}

toolkit::TControl *Form::AddNewDateEdit(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *edit = made<controls::TMvDateEdit>(this, xOwner, xName);
    edit->SetVisible(true);
    edit->SetAlign(kCenter);
    hookClickFocusPointer(this, edit);
    // Date changes go to the same TBasisEventOnChange handler that text edits use.
    hookChange(this, edit->OnChange);
    return edit;
}

toolkit::TControl *Form::AddNewProButton(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *button = made<controls::TMvProButton>(this, xOwner, xName);
    // Uses the same application files path as AddNewProImage for looking up pictures.
    button->PictureSourcePath = filesPath();
    // Styles the button's own material: caption and picture are centred both ways, the picture is
    // auto-fitted, and a press combines the offset and alpha effects.
    controls::TSkinMaterial *material = button->SelfOwnMaterial();
    material->DrawCaptionParam()->SetFontHorzAlign(controls::TSkinAlign::skaCenter);
    material->DrawCaptionParam()->SetFontVertAlign(controls::TSkinAlign::skaCenter);
    material->DrawPicParam()->SetMouseDownEffect(controls::sdeOffset | controls::sdeAlpha);
    material->DrawPicParam()->SetIsAutoFit(true);
    material->DrawPicParam()->SetPictureHorzAlign(controls::TSkinAlign::skaCenter);
    material->DrawPicParam()->SetPictureVertAlign(controls::TSkinAlign::skaCenter);
    button->SetCaption(xCaption);
    sized(button, 30, kCenter);
    hookClickFocusPointer(this, button);
    return button;
}

toolkit::TControl *Form::AddNewProComboBox(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *box = made<controls::TMvProComboBox>(this, xOwner, xName);
    // No change handler is hooked, unlike AddNewComboBox.
    sized(box, 30);
    hookClickFocusPointer(this, box);
    return box;
}

toolkit::TControl *Form::AddNewProDateEdit(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *edit = made<controls::TMvProDateEdit>(this, xOwner, xName);
    controls::TSkinMaterial *material = edit->SelfOwnMaterial();
    // The material is made opaque with a filled background and a border 1 wide. Only gesture, key
    // and mouse events are hooked below, with no click or focus.
    material->SetIsTransparent(false);
    material->BackColor()->SetIsFill(true);
    material->BackColor()->SetBorderWidth(1);
    edit->SetVisible(true);
    edit->SetAlign(kCenter);
    hookPointer(this, edit);
    return edit;
}

toolkit::TControl *Form::AddNewProSearchEdit(toolkit::TComponent *xOwner, const QString &xName,
                                             const QString &xPromptText)
{
    auto *edit = made<controls::TMvProSearchEdit>(this, xOwner, xName);
    edit->SetTextPrompt(xPromptText);
    // SearchIcon may be null, in which case the icon gets no click handler.
    if (edit->SearchIcon)
        edit->SearchIcon->OnClick = toolkit::TNotifyEvent(
            [edit](QObject *) {
                // The barcode reader is called only when mvBarcodeReader() returns true. The form
                // is reached through the edit's Owner() rather than a captured pointer.
                if (edit->mvBarcodeReader())
                    qobject_cast<Form *>(edit->Owner())->CallBarcodeReader(edit);
            },
            this, QStringLiteral("SearchIconClick"));
    // One handler serves both OnChange and OnChangeTracking, so FilterTargetList reruns on each
    // tracked keystroke as well as on a committed change. The script's change handler is not
    // hooked for this edit.
    const auto filter = toolkit::TNotifyEvent([edit](QObject *) { FilterTargetList(*edit); }, this,
                                              QStringLiteral("ProSearchEditChange"));
    edit->OnChange = filter;
    edit->OnChangeTracking = filter;
    hookPointer(this, edit);
    return edit;
}

toolkit::TControl *Form::AddNewRadioButton(toolkit::TComponent *xOwner, const QString &xName,
                                           const QString &xCaption)
{
    auto *button = made<controls::TMvRadioButton>(this, xOwner, xName);
    button->SetText(xCaption);
    sized(button, 30, kCenter);
    hookClickFocusPointer(this, button);
    return button;
}

toolkit::TControl *Form::AddNewProEdit(toolkit::TComponent *xOwner, const QString &xName, const QString &xPromptText)
{
    auto *edit = made<controls::TMvProEdit>(this, xOwner, xName);
    edit->SetTextPrompt(xPromptText);
    edit->SetVisible(true);
    edit->SetAlign(kCenter);
    hookClickFocusPointer(this, edit);
    hookChange(this, edit->OnChange);
    return edit;
}

toolkit::TControl *Form::AddNewProImage(toolkit::TComponent *xOwner, const QString &xName)
{
    // Named even when xName is empty. Click, resize, tap and pointer events are hooked, but enter
    // and exit are not.
    auto *image = made<controls::TMvProImage>(this, xOwner, xName, true);
    image->PictureSourcePath = filesPath();
    image->SelfOwnMaterial()->DrawPicParam()->SetIsAutoFit(true);
    sized(image, 30, kCenter);
    hookClick(this, image);
    hookResizeTap(this, image);
    hookPointer(this, image);
    return image;
}

toolkit::TControl *Form::AddNewProLabel(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *label = made<controls::TMvProLabel>(this, xOwner, xName);
    label->SetCaption(xCaption);
    // No size is set; the label is only centred.
    label->SetAlign(kCenter);
    hookClickFocusPointer(this, label);
    return label;
}

toolkit::TControl *Form::AddNewStringGrid(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *grid = made<toolkit::TStringGrid>(this, xOwner, xName);
    grid->SetAlign(kCenter);
    grid->SetWidth(200);
    grid->SetHeight(300);
    // Cells are drawn by the form's StringGridDefaultDrawColumnCell, which receives each call's
    // canvas, column, bounds, row, value and state unchanged.
    grid->OnDrawColumnCell = toolkit::TDrawColumnCellEvent(
        [this](QObject *sender, toolkit::TCanvas *canvas, toolkit::TColumn *column, const toolkit::TRectF &bounds,
               int row, const toolkit::TValue &value,
               int state) { StringGridDefaultDrawColumnCell(sender, canvas, column, bounds, row, value, state); },
        this, QStringLiteral("StringGridDefaultDrawColumnCell"));
    // Cell clicks pass only the column and row, with no sender.
    grid->OnCellClick = toolkit::TCellClick(
        [this](toolkit::TColumn *column, int row) { TBasisEventOnGridCellClick(column, row); }, this,
        QStringLiteral("TBasisEventOnGridCellClick"));
    hookPointer(this, grid);
    return grid;
}

toolkit::TControl *Form::AddNewProPanel(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *panel = made<controls::TMvProPanel>(this, xOwner, xName);
    sized(panel, 30, kCenter);
    // Click and pointer events only: no enter, exit, resize or tap.
    hookClick(this, panel);
    hookPointer(this, panel);
    return panel;
}

toolkit::TControl *Form::AddNewRectangle(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *shape = made<controls::TMvRecTangle>(this, xOwner, xName);
    sized(shape, 30, kCenter);
    hookClickFocusPointer(this, shape);
    return shape;
}

toolkit::TControl *Form::AddNewCircle(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *shape = made<controls::TMvCircle>(this, xOwner, xName);
    sized(shape, 30, kCenter);
    hookClickFocusPointer(this, shape);
    return shape;
}

toolkit::TControl *Form::AddNewLayout(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *layout = made<controls::TMvLayout>(this, xOwner, xName);
    // Top-docked and 30 high. Layouts nested by repeated calls are what kMaxControlNesting bounds.
    sized(layout, 30, kTop);
    hookClickFocusPointer(this, layout);
    return layout;
}

toolkit::TControl *Form::AddNewHorzScrollBox(toolkit::TComponent *xOwner, const QString &xName)
{
    // Named even when xName is empty. Only pointer events are hooked, as for the vertical scroll
    // box below.
    auto *box = made<controls::TMvHorzScrollBox>(this, xOwner, xName, true);
    sized(box, 30, kCenter);
    hookPointer(this, box);
    return box;
}

toolkit::TControl *Form::AddNewVertScrollBox(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *box = made<controls::TMvVertScrollBox>(this, xOwner, xName, true);
    sized(box, 30, kCenter);
    hookPointer(this, box);
    return box;
}

toolkit::TControl *Form::AddNewListView(toolkit::TComponent *xOwner, const QString &xName)
{
    // The form's one list view, moved and renamed on every call.
    if (!FormMvListView)
        throw toolkit::EInvalidOperation(QStringLiteral("AddNewListView: the form's list view was freed"));
    // The nesting check runs before reparenting, so a too-deep owner throws while the list view
    // stays where it was.
    checkNestingUnder(qobject_cast<toolkit::TFmxObject *>(xOwner));
    FormMvListView->SetVisible(true);
    FormMvListView->SetParent(qobject_cast<toolkit::TFmxObject *>(xOwner));
    // Unlike made, an empty name keeps the previous name.
    if (!xName.isEmpty())
        FormMvListView->SetName(xName);
    // The item appearance is adjusted on every call: the edit button object is hidden, and the
    // main and sub text are moved to horizontal offset 0.
    toolkit::TItemAppearanceObjects *objects = FormMvListView->ItemAppearanceObjects()->ItemObjects();
    objects->FindObject(QStringLiteral("BTN_EDIT"))->SetVisible(false);
    objects->FindObject(QStringLiteral("MAIN_TEXT"))->PlaceOffset()->SetX(0);
    objects->FindObject(QStringLiteral("SUB_TEXT"))->PlaceOffset()->SetX(0);
    // The hooks are reassigned on every call. The same pointer is returned each time, so a control
    // a script got earlier is the one just moved.
    hookPointer(this, FormMvListView);
    return FormMvListView.data();
}

toolkit::TControl *Form::AddNewButton(toolkit::TComponent *xOwner, const QString &xName, const QString &xCaption)
{
    auto *button = made<TMvButton>(this, xOwner, xName);
    button->SetText(xCaption);
    sized(button, 30, kCenter);
    hookClickFocusPointer(this, button);
    return button;
}

toolkit::TControl *Form::AddNewImage(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *image = made<controls::TMvImage>(this, xOwner, xName, true);
    sized(image, 30, kCenter);
    hookClick(this, image);
    // Sets every hook that hookClickFocusPointer sets except enter and exit.
    hookMouse(this, image);
    hookKeys(this, image);
    hookResizeTap(this, image);
    hookGesture(this, image);
    return image;
}

toolkit::TControl *Form::AddNewProGrid(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *grid = made<TMVProGrid>(this, xOwner, xName);
    grid->SetAlign(kCenter);
    grid->SetWidth(200);
    grid->SetHeight(300);
    // Click and double click go to separate form handlers, and both receive the column and row.
    grid->OnCellClick = toolkit::TCellClick(
        [this](toolkit::TColumn *column, int row) { TBasisEventOnProGridCellClick(column, row); }, this,
        QStringLiteral("TBasisEventOnProGridCellClick"));
    grid->OnCellDblClick = toolkit::TCellClick(
        [this](toolkit::TColumn *column, int row) { TBasisEventOnProGridCellDblClick(column, row); }, this,
        QStringLiteral("TBasisEventOnProGridCellDblClick"));
    hookPointer(this, grid);
    return grid;
}

toolkit::TControl *Form::AddNewProListView(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *list = made<TMvProListView>(this, xOwner, xName);
    list->SetAlign(kCenter);
    list->SetWidth(200);
    list->SetHeight(300);
    // Lists vertically by default. Item clicks pass the clicked skin item to the form.
    list->SetListType(QStringLiteral("vertical"));
    list->OnClickItem = TSkinItemEvent(
        [this](QObject *sender, TSkinItem *item) { TBasisEventOnProListViewItemClick(sender, item); }, this,
        QStringLiteral("TBasisEventOnProListViewItemClick"));
    hookPointer(this, list);
    return list;
}

toolkit::TControl *Form::AddNewProListViewDesignerPanel(toolkit::TComponent *xOwner, const QString &xName)
{
    // Only a styled list view takes a designer panel; any other owner gets
    // nil, and nothing is made.
    auto *list = qobject_cast<TMvProListView *>(xOwner);
    // qobject_cast also accepts subclasses, so the class-name check narrows this to exactly
    // TMvProListView.
    if (!list || list->ClassName() != QStringLiteral("TMvProListView"))
        return nullptr;
    // The panel is constructed with the list rather than the form and bypasses made, so there is
    // no nesting check, and SetName is skipped when xName is empty.
    auto panel = std::make_unique<TMvProListViewDesignerPanel>(list);
    if (!xName.isEmpty())
        panel->SetName(xName);
    panel->SetParent(list);
    panel->SetAlign(kTop);
    panel->SetHeight(60);
    // Registered with the list before the hook is set. The unique_ptr deletes the panel if
    // anything before the release throws.
    list->SetDesignerPanel(panel.get());
    hookGesture(this, panel.get());
    return panel.release();
}

toolkit::TComponent *Form::AddNewBitmapListAnimation(toolkit::TComponent *xOwner, const QString &xName)
{
    auto *animation = made<controls::TMvBitMapListAnimation>(this, xOwner, xName);
    // Only the animated property path is set; no events are hooked.
    animation->PropertyName = QStringLiteral("Fill.Bitmap.Bitmap");
    return animation;
}

toolkit::TComponent *Form::AddNewMQTTConnection(toolkit::TComponent *, const QString &xName)
{
    // xOwner is ignored: the connection is constructed with the form and is never parented. The
    // project and user GUIDs come from the application object, or are empty when there is none.
    const TMrvApp *app = MrvApp();
    auto mqtt = std::make_unique<TmvMQTT>(this, app ? app->Project_GUID : QString(),
                                          app ? app->fAppUserGUID : QString());
    if (!xName.isEmpty())
        mqtt->SetName(xName);
    // The handlers go on the connection's inner MQTT client, not on the component, so that
    // client's status changes and received publishes reach the form.
    TUxMQTTClient &client = *mqtt->mvMQTTClient();
    client.OnStatusChanged = toolkit::TNotifyEvent([this](QObject *sender) { TBasisEventOnMQTTStatusChanged(sender); },
                                                   this, QStringLiteral("TBasisEventOnMQTTStatusChanged"));
    client.OnPublishReceived = toolkit::TNotifyEvent(
        [this](QObject *sender) { TBasisEventOnMQTTPublishReceived(sender); }, this,
        QStringLiteral("TBasisEventOnMQTTPublishReceived"));
    return mqtt.release();
}

} // namespace host
