// The control factories: for each, the class made, its owner, parent and
// name, its first settings, and the handlers hooked, each fired and shown
// to run its registered text.

#include "host/forms/basis/basis_form.h"

#include "host/app/testsupport/script_host_fixture.h"
#include "host/forms/basis/testsupport/event_trace.h"
#include "host/controls/charts/mv_chart.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/lists/mv_pro_grid.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/messaging/mv_mqtt.h"
#include "platform/scripted_dialogs.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/list_view_appearance.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/timer.h"
#include "toolkit/errors.h"

#include <QTest>

#include <functional>

namespace {

using host::TBasisEvent;
using host::TFrmMorvaneBasisForm;
using toolkit::TAlignLayout;

using basistest::appendTrace;
using basistest::trace;

// The control handlers a factory hooks, one bit each.
enum Hook : unsigned {
    // One bit per handler. The loop in the first Factories test walks bits from 1 up to kMouseUp,
    // so kMouseUp must stay the highest bit or the bits above it are never fired.
    kClick = 1u << 0, kEnter = 1u << 1, kExit = 1u << 2, kResize = 1u << 3, kTap = 1u << 4,
    kGesture = 1u << 5, kKeyDown = 1u << 6, kKeyUp = 1u << 7, kMouseDown = 1u << 8, kMouseMove = 1u << 9,
    kMouseUp = 1u << 10,
};
// kClick | kFocus | kPointer covers all eleven bits, the set most factories in the table hook.
constexpr unsigned kFocus = kEnter | kExit | kResize | kTap;
constexpr unsigned kPointer = kGesture | kKeyDown | kKeyUp | kMouseDown | kMouseMove | kMouseUp;

// Builds the mask of handler slots that currently hold a handler, to compare with a case's
// expected hooks. For example, a control with only OnGesture assigned gives 32.
unsigned hooksOf(toolkit::TControl &c)
{
    unsigned hooks = 0;
    const std::pair<const toolkit::TEventSlotBase *, Hook> eventSlots[] = {
        {&c.OnClick, kClick},         {&c.OnEnter, kEnter},         {&c.OnExit, kExit},
        {&c.OnResize, kResize},       {&c.OnTap, kTap},             {&c.OnGesture, kGesture},
        {&c.OnKeyDown, kKeyDown},     {&c.OnKeyUp, kKeyUp},         {&c.OnMouseDown, kMouseDown},
        {&c.OnMouseMove, kMouseMove}, {&c.OnMouseUp, kMouseUp},
    };
    // Each pair ties a slot to its bit; only slots reporting assigned() add their bit.
    for (const auto &[slot, hook] : eventSlots)
        if (slot->assigned())
            hooks |= hook;
    return hooks;
}

// Fires the control's handler of that hook as the toolkit does; the kind
// of event text it looks up (none for resize and tap).
std::optional<TBasisEvent> fire(toolkit::TControl &c, Hook hook)
{
    // The key, character and handled flag are locals because the handlers take them by reference.
    quint16 key = 13;
    QChar keyChar;
    bool handled = false;
    switch (hook) {
    // Each case fires with fixed arguments. The mouse cases pass x = 5 and y = 6, which the test
    // reads back as mvSenderMousePosX.
    case kClick: (void)c.OnClick.fire(&c); return TBasisEvent::tbeOnClick;
    case kEnter: (void)c.OnEnter.fire(&c); return TBasisEvent::tbeOnEnter;
    case kExit: (void)c.OnExit.fire(&c); return TBasisEvent::tbeOnExit;
    // Resize and tap are still fired, but they return no event kind, so the caller registers no
    // text for them.
    case kResize: (void)c.OnResize.fire(&c); return std::nullopt;
    case kTap: (void)c.OnTap.fire(&c, toolkit::TPointF{1, 2}); return std::nullopt;
    case kGesture: (void)c.OnGesture.fire(&c, toolkit::TGestureEventInfo{}, handled); return TBasisEvent::tbeOnGesture;
    case kKeyDown: (void)c.OnKeyDown.fire(&c, key, keyChar, toolkit::TShiftState()); return TBasisEvent::tbeOnKeyDown;
    case kKeyUp: (void)c.OnKeyUp.fire(&c, key, keyChar, toolkit::TShiftState()); return TBasisEvent::tbeOnKeyUp;
    case kMouseDown:
        (void)c.OnMouseDown.fire(&c, toolkit::TMouseButton::mbLeft, toolkit::TShiftState(), 5.f, 6.f);
        return TBasisEvent::tbeOnMouseDown;
    case kMouseMove: (void)c.OnMouseMove.fire(&c, toolkit::TShiftState(), 5.f, 6.f); return TBasisEvent::tbeOnMouseMove;
    case kMouseUp:
        (void)c.OnMouseUp.fire(&c, toolkit::TMouseButton::mbLeft, toolkit::TShiftState(), 5.f, 6.f);
        return TBasisEvent::tbeOnMouseUp;
    }
    // Reached only for a value outside the enum's cases.
    return std::nullopt;
}

using Make = std::function<toolkit::TComponent *(TFrmMorvaneBasisForm &, toolkit::TComponent *owner, const QString &)>;
// The notify slot a factory hooks besides the control handlers, with the
// kind of text it runs.
using ExtraSlot = std::function<toolkit::TEventSlot<toolkit::TNotifyEvent> *(toolkit::TComponent &)>;

// One row of the factory table, read by both Factories tests.
struct FactoryCase {
    // The factory's name, used only in SCOPED_TRACE to label failures.
    const char *factory;
    // Calls the factory with the form, an owner and a name.
    Make make;
    // Compared with ClassName() of the made component.
    const char *className;
    float height;          // 0: not fixed by the factory
    // Expected Align() of a made control.
    TAlignLayout align;
    // The exact mask hooksOf must return; bits outside it must be unassigned.
    unsigned hooks;
    // When true, NamesFollowTheirRules skips the duplicate-name check for this factory.
    bool nameWhenEmpty = false;
    // When false, the made component's parent is not checked.
    bool placed = true;
    // Optional getter for one more notify slot. When set, the slot must be assigned, and firing it
    // must run text registered under extraKind.
    ExtraSlot extra = {};
    TBasisEvent extraKind = TBasisEvent::tbeOnChange;
    // Optional extra checks on the made component, run after the common ones.
    std::function<void(toolkit::TComponent &)> check = {};
};

// Wraps a pointer-to-member slot of T as an ExtraSlot. The component is cast to T unchecked, so
// each row's class must match T.
template <class T>
ExtraSlot slotOf(toolkit::TEventSlot<toolkit::TNotifyEvent> T::*slot)
{
    return [slot](toolkit::TComponent &c) { return &(static_cast<T &>(c).*slot); };
}

std::vector<FactoryCase> factoryCases()
{
    using F = TFrmMorvaneBasisForm;
    // Adapts a two-argument factory returning TComponent* to Make.
    const auto two = [](toolkit::TComponent *(F::*m)(toolkit::TComponent *, const QString &)) {
        return Make([m](F &f, toolkit::TComponent *o, const QString &n) { return (f.*m)(o, n); });
    };
    // The same adaptation for two-argument factories that return TControl*.
    const auto twoControl = [](toolkit::TControl *(F::*m)(toolkit::TComponent *, const QString &)) {
        return Make([m](F &f, toolkit::TComponent *o, const QString &n) { return (f.*m)(o, n); });
    };
    // Binds a fixed third argument, the caption or text, so three-argument factories fit Make too.
    const auto three = [](toolkit::TControl *(F::*m)(toolkit::TComponent *, const QString &, const QString &),
                          const char *third) {
        return Make([m, third](F &f, toolkit::TComponent *o, const QString &n) { return (f.*m)(o, n, QLatin1String(third)); });
    };
    // Reads "Text" through Qt's property system, so it works on any class that exposes that
    // property; the class name labels any failure.
    const auto textIs = [](const char *expected) {
        return [expected](toolkit::TComponent &c) {
            EXPECT_EQ(c.property("Text").toString(), QLatin1String(expected)) << qPrintable(c.ClassName());
        };
    };
    using namespace host::controls;
    // Rows that pass an empty ExtraSlot still give tbeOnChange only to reach the check field,
    // which comes after extraKind.
    return {
        {"AddNewPanel", three(&F::AddNewPanel, "ignored"), "TMvPanel", 30, TAlignLayout::Top, kClick | kFocus | kPointer,
         false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) { EXPECT_FALSE(c.property("Text").isValid()); }},
        {"AddNewLabel", three(&F::AddNewLabel, "Hello"), "TMvLabel", 0, TAlignLayout::Center, kClick | kFocus | kPointer,
         false, true, {}, TBasisEvent::tbeOnChange, textIs("Hello")},
        {"AddNewChart", three(&F::AddNewChart, "Sales"), "TMvChart", 300, TAlignLayout::Center, kGesture, false, true,
         {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // The chart's title comes from the third argument, and its width is fixed at 300.
             EXPECT_EQ(static_cast<host::TMvChart &>(c).ChartTitle, QStringLiteral("Sales"));
             EXPECT_EQ(static_cast<toolkit::TControl &>(c).Width(), 300);
         }},
        {"AddNewCheckBox", three(&F::AddNewCheckBox, "Agree"), "TMvCheckBox", 30, TAlignLayout::None,
         kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange, textIs("Agree")},
        {"AddNewComboBox", twoControl(&F::AddNewComboBox), "TMvComboBox", 30, TAlignLayout::None,
         kClick | kFocus | kPointer, false, true, slotOf(&TMvComboBox::OnChange)},
        {"AddNewMemo", three(&F::AddNewMemo, "Notes"), "TMemo", 30, TAlignLayout::None, kClick | kFocus | kPointer,
         false, true, slotOf(&toolkit::TMemo::OnChange), TBasisEvent::tbeOnChange, textIs("Notes")},
        {"AddNewQRCodeGenerator", three(&F::AddNewQRCodeGenerator, "pay me"), "TMvQRCodeGenerator", 30,
         TAlignLayout::None, kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             auto &code = static_cast<TMvQRCodeGenerator &>(c);
             EXPECT_EQ(code.Text(), QStringLiteral("pay me"));
             // The code generator's tag string is set to its own name.
             EXPECT_EQ(code.TagString(), code.Name());
             EXPECT_TRUE(code.OnGetQRCode.assigned());
         }},
        {"AddNewTimer",
         Make([](F &f, toolkit::TComponent *o, const QString &n) { return f.AddNewTimer(o, n, 250); }), "TMvTimer", 0,
         TAlignLayout::None, 0, false, false, slotOf(&toolkit::TTimer::OnTimer), TBasisEvent::tbeOnTimer,
         [](toolkit::TComponent &c) {
             // The timer is made disabled, with the interval taken from the factory's third
             // argument, 250.
             EXPECT_FALSE(static_cast<toolkit::TTimer &>(c).Enabled());
             EXPECT_EQ(static_cast<toolkit::TTimer &>(c).Interval(), 250);
         }},
        {"AddNewBitmapListAnimation", two(&F::AddNewBitmapListAnimation), "TMvBitMapListAnimation", 0,
         TAlignLayout::None, 0, false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // The animation targets the property path shown, not a control handler, so its hook
             // mask is 0.
             EXPECT_EQ(static_cast<TMvBitMapListAnimation &>(c).PropertyName, QStringLiteral("Fill.Bitmap.Bitmap"));
         }},
        {"AddNewSensorsMotion", two(&F::AddNewSensorsMotion), "TMvMotionSensor", 0, TAlignLayout::None, 0, false,
         false, slotOf(&toolkit::TSensorComponent::OnStateChanged), TBasisEvent::tbeOnMotionSensorStateChanged},
        {"AddNewSwitch", twoControl(&F::AddNewSwitch), "TMvSwitch", 30, TAlignLayout::Center, kClick | kFocus | kPointer},
        {"AddNewWebBrowser", twoControl(&F::AddNewWebBrowser), "TMvWebBrowser", 0, TAlignLayout::None, kGesture},
        {"AddNewRadioGroup", three(&F::AddNewRadioGroup, "Pick"), "TMvRadioGroup", 0, TAlignLayout::None, kGesture,
         false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // For a radio group, the third argument becomes the title's text.
             EXPECT_EQ(static_cast<TMvRadioGroup &>(c).Title()->Text(), QStringLiteral("Pick"));
         }},
        {"AddNewExpander", three(&F::AddNewExpander, "More"), "TMvExpander", 0, TAlignLayout::None,
         kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange, textIs("More")},
        {"AddNewMenuFrame", twoControl(&F::AddNewMenuFrame), "TMvMenuFrame", 400, TAlignLayout::Center, kGesture},
        {"AddNewNumberBox", twoControl(&F::AddNewNumberBox), "TMvNumberBox", 0, TAlignLayout::Center,
         kClick | kEnter | kExit | kGesture, false, true, slotOf(&toolkit::TCustomEditBox::OnChange),
         TBasisEvent::tbeOnChange, textIs("0")},
        {"AddNewEdit", three(&F::AddNewEdit, "Your name"), "TMvEdit", 0, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, slotOf(&toolkit::TEdit::OnChange), TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // For a plain edit, the third argument becomes the prompt, not the text.
             EXPECT_EQ(static_cast<toolkit::TEdit &>(c).TextPrompt(), QStringLiteral("Your name"));
         }},
        {"AddNewDateEdit", twoControl(&F::AddNewDateEdit), "TMvDateEdit", 0, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, slotOf(&toolkit::TCustomDateTimeEdit::OnChange)},
        {"AddNewProButton", three(&F::AddNewProButton, "Buy"), "TMvProButton", 30, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) { EXPECT_EQ(static_cast<TMvProButton &>(c).Caption(), QStringLiteral("Buy")); }},
        {"AddNewProComboBox", twoControl(&F::AddNewProComboBox), "TMvProComboBox", 30, TAlignLayout::None,
         kClick | kFocus | kPointer},
        {"AddNewProDateEdit", twoControl(&F::AddNewProDateEdit), "TMvProDateEdit", 0, TAlignLayout::Center, kPointer,
         false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // The styled date edit gets an opaque material with a border width of 1.
             EXPECT_FALSE(static_cast<TMvProDateEdit &>(c).SelfOwnMaterial()->IsTransparent());
             EXPECT_EQ(static_cast<TMvProDateEdit &>(c).SelfOwnMaterial()->BackColor()->BorderWidth(), 1);
         }},
        {"AddNewProSearchEdit", three(&F::AddNewProSearchEdit, "Search"), "TMvProSearchEdit", 0, TAlignLayout::None,
         kPointer},
        {"AddNewRadioButton", three(&F::AddNewRadioButton, "One"), "TMvRadioButton", 30, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange, textIs("One")},
        {"AddNewProEdit", three(&F::AddNewProEdit, "Amount"), "TMvProEdit", 0, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, slotOf(&toolkit::TEdit::OnChange)},
        {"AddNewProImage", twoControl(&F::AddNewProImage), "TMvProImage", 30, TAlignLayout::Center,
         kClick | kResize | kTap | kPointer, true},
        {"AddNewProLabel", three(&F::AddNewProLabel, "Total"), "TMvProLabel", 0, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) { EXPECT_EQ(static_cast<TMvProLabel &>(c).Caption(), QStringLiteral("Total")); }},
        {"AddNewStringGrid", twoControl(&F::AddNewStringGrid), "TStringGrid", 300, TAlignLayout::Center,
         kGesture | kKeyDown | kKeyUp | kMouseDown | kMouseMove | kMouseUp, false, true, {},
         TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // The string grid's row gives height 300 but expects width 200. A cell click handler
             // is assigned, and the draw handler is the named default.
             auto &grid = static_cast<toolkit::TStringGrid &>(c);
             EXPECT_EQ(grid.Width(), 200);
             EXPECT_TRUE(grid.OnCellClick.assigned());
             EXPECT_EQ(grid.OnDrawColumnCell.handler().name(), QStringLiteral("StringGridDefaultDrawColumnCell"));
         }},
        {"AddNewProGrid", twoControl(&F::AddNewProGrid), "TMVProGrid", 300, TAlignLayout::Center, kPointer, false,
         true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // Both cell handlers are the named basis-event handlers, which the styled-grid test
             // below fires.
             auto &grid = static_cast<host::TMVProGrid &>(c);
             EXPECT_EQ(grid.Width(), 200);
             EXPECT_EQ(grid.OnCellClick.handler().name(), QStringLiteral("TBasisEventOnProGridCellClick"));
             EXPECT_EQ(grid.OnCellDblClick.handler().name(), QStringLiteral("TBasisEventOnProGridCellDblClick"));
         }},
        {"AddNewProListView", twoControl(&F::AddNewProListView), "TMvProListView", 300, TAlignLayout::Center,
         kPointer, false, true, {}, TBasisEvent::tbeOnChange,
         [](toolkit::TComponent &c) {
             // The styled list starts in list view with an item-click handler assigned.
             auto &list = static_cast<host::TMvProListView &>(c);
             EXPECT_EQ(list.Width(), 200);
             EXPECT_EQ(list.ViewType(), host::controls::lvtList);
             EXPECT_TRUE(list.OnClickItem.assigned());
         }},
        {"AddNewProPanel", twoControl(&F::AddNewProPanel), "TMvProPanel", 30, TAlignLayout::Center, kClick | kPointer},
        {"AddNewRectangle", twoControl(&F::AddNewRectangle), "TMvRecTangle", 30, TAlignLayout::Center,
         kClick | kFocus | kPointer},
        {"AddNewCircle", twoControl(&F::AddNewCircle), "TMvCircle", 30, TAlignLayout::Center, kClick | kFocus | kPointer},
        {"AddNewLayout", twoControl(&F::AddNewLayout), "TMvLayout", 30, TAlignLayout::Top, kClick | kFocus | kPointer},
        {"AddNewHorzScrollBox", twoControl(&F::AddNewHorzScrollBox), "TMvHorzScrollBox", 30, TAlignLayout::Center,
         kPointer, true},
        {"AddNewVertScrollBox", twoControl(&F::AddNewVertScrollBox), "TMvVertScrollBox", 30, TAlignLayout::Center,
         kPointer, true},
        {"AddNewButton", three(&F::AddNewButton, "Go"), "TMvButton", 30, TAlignLayout::Center,
         kClick | kFocus | kPointer, false, true, {}, TBasisEvent::tbeOnChange, textIs("Go")},
        {"AddNewImage", twoControl(&F::AddNewImage), "TMvImage", 30, TAlignLayout::Center,
         kClick | kResize | kTap | kPointer, true},
    };
}

// Each test gets a new form with no owner and a layout, LytHost, which serves as the parent for
// everything made.
class Factories : public hosttest::ScriptHostTest {
protected:
    Factories()
    {
        form = new TFrmMorvaneBasisForm(nullptr);
        host = form->AddNewLayout(form, QStringLiteral("LytHost"));
    }
    // Deleting through the QPointer's data is a no-op if the form is already gone, since deleting
    // null does nothing.
    ~Factories() override { delete form.data(); }

    QPointer<TFrmMorvaneBasisForm> form;
    toolkit::TControl *host = nullptr;
};

// One pass over every table row, all made on the same form.
TEST_F(Factories, EachMakesItsClassPlacedNamedSetAndHooked)
{
    int serial = 0;
    for (const FactoryCase &c : factoryCases()) {
        SCOPED_TRACE(c.factory);
        // Names run Made1, Made2 and so on, so no two cases clash on the shared form.
        const QString name = QStringLiteral("Made%1").arg(++serial);
        toolkit::TComponent *made = c.make(*form, host, name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->ClassName(), QLatin1String(c.className));
        // The owner is always the form, even though host is passed as the owner argument.
        EXPECT_EQ(made->Owner(), form.data());
        EXPECT_EQ(made->Name(), name);
        auto *control = qobject_cast<toolkit::TControl *>(made);
        // A component that is not a control has no parent to check, nor height, alignment or
        // hooks.
        if (c.placed && control) {
            EXPECT_EQ(control->Parent(), host);
        }
        if (control) {
            // Height 0 in the table means the factory does not fix a height, so none is checked.
            if (c.height > 0) {
                EXPECT_EQ(control->Height(), c.height);
            }
            EXPECT_EQ(control->Align(), c.align);
            EXPECT_EQ(hooksOf(*control), c.hooks);
        }
        if (c.check)
            c.check(*made);

        // Every hooked handler runs the text registered for it.
        app().fGlobalVariableString.clear();
        // Grows by one entry for each hook whose event kind gets text registered.
        QString expected;
        // Visits bits 1, 2, 4 and so on up to 1024, eleven in all, in the order of the enum.
        for (unsigned bit = 1; bit <= kMouseUp; bit <<= 1) {
            if (!(c.hooks & bit))
                continue;
            // The entry is the bit's decimal value; kKeyDown, for example, adds "64;".
            const QString letter = QString::number(bit);
            // The first fire runs the handler with no text registered and yields the event kind.
            // The text is then registered and fired again, so only the second fire appends. Resize
            // and tap register nothing, but their first fire still has to set mvSender.
            if (std::optional<TBasisEvent> kind = fire(*control, Hook(bit)); kind) {
                form->AddNewEvent(made, *kind, appendTrace(letter + QLatin1Char(';')));
                fire(*control, Hook(bit));
                expected += letter + QLatin1Char(';');
            }
            // Checked after every bit, so a wrong or doubled append shows up at the hook that
            // caused it.
            EXPECT_EQ(trace(app()), expected) << "hook " << bit << qPrintable(consoleText());
            EXPECT_EQ(form->mvSender, made);
        }
        // 5 is the x value that fire passes to the mouse handlers.
        if (c.hooks & kMouseDown) {
            EXPECT_EQ(form->mvSenderMousePosX, 5.f);
        }
        if (c.extra) {
            toolkit::TEventSlot<toolkit::TNotifyEvent> *slot = c.extra(*made);
            ASSERT_TRUE(slot->assigned());
            form->AddNewEvent(made, c.extraKind, appendTrace(QStringLiteral("x")));
            (void)slot->fire(made);
            // Earlier hook entries come before it, so only the end is compared.
            EXPECT_TRUE(trace(app()).endsWith(QLatin1Char('x'))) << qPrintable(consoleText());
        }
    }
}

TEST_F(Factories, NamesFollowTheirRules)
{
    for (const FactoryCase &c : factoryCases()) {
        SCOPED_TRACE(c.factory);
        // An empty name is always accepted and left empty.
        toolkit::TComponent *unnamed = c.make(*form, host, QString());
        EXPECT_EQ(unnamed->Name(), QString());
        if (c.nameWhenEmpty)
            continue;
        // A name taken already fails with the owner's error and leaves
        // nothing behind.
        const int before = form->ComponentCount();
        // The first call takes the name; the second must throw. The count rising by exactly one
        // shows the failed call left nothing behind.
        c.make(*form, host, QStringLiteral("Twice"));
        EXPECT_THROW(c.make(*form, host, QStringLiteral("Twice")), toolkit::EComponentError);
        EXPECT_EQ(form->ComponentCount(), before + 1);
        // Frees "Twice" so the next case can take it.
        delete form->FindComponent(QStringLiteral("Twice"));
    }
}

TEST_F(Factories, TheFormsOneListViewMovesAndIsRenamed)
{
    // The first call makes the form's single list view and parents it on the form.
    toolkit::TControl *first = form->AddNewListView(form, QStringLiteral("LvFirst"));
    EXPECT_EQ(first, form->FormMvListView);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->Parent(), form.data());
    // A second call with another parent and an empty name returns the same view. It moves that
    // view to the new parent and keeps the first name.
    toolkit::TControl *second = form->AddNewListView(host, QString());
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->Parent(), host);
    EXPECT_EQ(second->Name(), QStringLiteral("LvFirst"));
    toolkit::TItemAppearanceObjects *objects = form->FormMvListView->ItemAppearanceObjects()->ItemObjects();
    EXPECT_FALSE(objects->FindObject(QStringLiteral("BTN_EDIT"))->Visible());
    EXPECT_EQ(objects->FindObject(QStringLiteral("MAIN_TEXT"))->PlaceOffset()->X(), 0);
    QStringList names;
    // Collects visible item objects, plus BTN_EDIT and CheckItem whether visible or not, in the
    // collection's own order.
    for (int i = 0; i < objects->Count(); ++i)
        if (objects->Objects(i)->Visible() || objects->Objects(i)->Name() == QStringLiteral("BTN_EDIT") ||
            objects->Objects(i)->Name() == QStringLiteral("CheckItem"))
            names.append(objects->Objects(i)->Name());
    EXPECT_EQ(names, QStringList({"IMG_SYMBOL", "MAIN_TEXT", "SUB_TEXT", "SIDE_TEXT_TOP", "SIDE_TEXT_CENTER",
                                  "SIDE_TEXT_BOTTOM", "IMG_CONTENT", "FOOTER_TEXT", "BTN_EDIT", "CheckItem"}));
}

TEST_F(Factories, TheMessagingChannelBelongsToTheFormAndRunsItsStatusText)
{
    // The project and user identifiers are set before the connection is made.
    app().Project_GUID = QStringLiteral("P1");
    app().fAppUserGUID = QStringLiteral("U1");
    platform::ScriptedDialogs dialogs;
    // The scripted dialogs stay installed until this scope ends, so messages raised during the
    // test are recorded in dialogs.
    platform::ScopedDialogs installedDialogs{dialogs};
    auto *mqtt = qobject_cast<host::TmvMQTT *>(form->AddNewMQTTConnection(host, QStringLiteral("Mqtt1")));
    ASSERT_NE(mqtt, nullptr);
    // As with the other factories, the owner is the form although host was passed.
    EXPECT_EQ(mqtt->Owner(), form);
    EXPECT_EQ(mqtt->Name(), QStringLiteral("Mqtt1"));
    form->AddNewEvent(mqtt, TBasisEvent::tbeOnMQTTStatusChanged, appendTrace(QStringLiteral("s")));
    // No broker is configured here: the failed connection is reported and
    // the status text still runs, so a script learns it is not connected.
    mqtt->Connect();
    EXPECT_FALSE(mqtt->Connected());
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(trace(app()), QStringLiteral("s")) << qPrintable(consoleText());
}

TEST_F(Factories, StyledGridAndListEventsRunTheirTexts)
{
    auto *grid = static_cast<host::TMVProGrid *>(form->AddNewProGrid(host, QStringLiteral("GrdPro")));
    // Column 0 and column 1 are used to show how mvSenderCol is derived from the column fired.
    toolkit::TColumn *column = grid->Columns(0);
    toolkit::TColumn *second = grid->Columns(1);
    form->AddNewEvent(grid, TBasisEvent::tbeOnProGridCellClick, appendTrace(QStringLiteral("c")));
    form->AddNewEvent(grid, TBasisEvent::tbeOnProGridCellDblClick, appendTrace(QStringLiteral("d")));
    (void)grid->OnCellClick.fire(second, 4);
    EXPECT_EQ(form->mvSender, grid);
    EXPECT_EQ(form->mvSenderRow, 4);
    EXPECT_EQ(form->mvSenderCol, 1);
    (void)grid->OnCellDblClick.fire(column, 2);
    EXPECT_EQ(form->mvSenderCol, 0);

    auto *list = static_cast<host::TMvProListView *>(form->AddNewProListView(host, QStringLiteral("LvPro")));
    form->AddNewEvent(list, TBasisEvent::tbeOnItemClick, appendTrace(QStringLiteral("i")));
    (void)list->OnClickItem.fire(list, list->AddItem());
    // c, d and i are appended in the order their handlers fired.
    EXPECT_EQ(trace(app()), QStringLiteral("cdi")) << qPrintable(consoleText());

    // A designer panel belongs to its styled list; any other owner gives
    // nil, no panel and no message.
    const int count = form->ComponentCount();
    // A non-list owner yields null and adds no component.
    EXPECT_EQ(form->AddNewProListViewDesignerPanel(host, QStringLiteral("PnlNone")), nullptr);
    EXPECT_EQ(form->ComponentCount(), count);
    auto *panel = form->AddNewProListViewDesignerPanel(list, QStringLiteral("PnlCard"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->ClassName(), QStringLiteral("TMvProListViewDesignerPanel"));
    // The panel's owner is the list, and the list records it as its item designer panel.
    EXPECT_EQ(panel->Owner(), list);
    EXPECT_EQ(list->ItemDesignerPanel(), panel);
    EXPECT_EQ(panel->Height(), 60);
    EXPECT_EQ(panel->Align(), TAlignLayout::Top);
    EXPECT_EQ(panel->OnGesture.handler().name(), QStringLiteral("TBasisEventOnGesture"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Factories, ClicksAndKeysFromTheUserRunTheTexts)
{
    // Shown first so the widgets can receive real mouse and key events.
    form->Show();
    auto *button = form->AddNewButton(form, QStringLiteral("BtnUser"), QStringLiteral("Press"));
    auto *edit = form->AddNewEdit(form, QStringLiteral("EdtUser"), QString());
    edit->SetAlign(TAlignLayout::Bottom);
    form->AddNewEvent(button, TBasisEvent::tbeOnClick, appendTrace(QStringLiteral("C")));
    form->AddNewEvent(edit, TBasisEvent::tbeOnKeyDown, appendTrace(QStringLiteral("K")));
    QTest::mouseClick(button->view(), Qt::LeftButton);
    // The edit takes focus before the key is sent.
    edit->SetFocus();
    QTest::keyClick(edit->view(), Qt::Key_X);
    EXPECT_EQ(trace(app()), QStringLiteral("CK")) << qPrintable(consoleText());
    // 88 is the value of Qt::Key_X, so mvSenderKey holds the Qt key code of the key pressed.
    EXPECT_EQ(form->mvSenderKey, quint16(88));
}

} // namespace
