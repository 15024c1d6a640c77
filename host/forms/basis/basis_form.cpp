// TFrmMorvaneBasisForm: its components, the event table, the dispatch of
// event texts and the event handlers.

#include "host/forms/basis/basis_form.h"
#include "host/forms/screen_form_text.h"
#include "host/forms/unique_form_name.h"

#include "host/app/delayed_calls.h"
#include "host/app/mrv_app.h"
#include "host/app/script_held_objects.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/forms/basis/basis_actions.h"
#include "host/forms/basis/basis_control.h"
#include "host/forms/basis/device_standins.h"
#include "host/forms/basis/grid_default_draw_cell.h"
#include "host/ui/screen_icons.h"
#include "engine/compiler/script.h"
#include "engine/compiler/script_info.h"
#include "engine/vm/live_scripts.h"
#include "languages/app_scripter.h"
#include "platform/dialogs.h"
#include "toolkit/controls/ani_indicator.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/list_view_appearance.h"
#include "toolkit/controls/list_view_item.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/data/bind_source.h"
#include "toolkit/data/string_list.h"
#include "toolkit/errors.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

#include <QScopeGuard>

#include <algorithm>

namespace host {

namespace {

// The header given to ExecScriptInNewScripter for texts that neither tried scripter has as a
// routine.
const QString kBasisFormHeader = QStringLiteral("BasisForm");

// Gives the name used in an event key: a component's Name, another object's objectName, or an
// empty string for null. A null reporter therefore looks up a key that is the suffix alone.
QString nameOf(const QObject *object)
{
    if (const auto *component = qobject_cast<const toolkit::TComponent *>(object))
        return component->Name();
    return object ? object->objectName() : QString();
}

} // namespace

// Picks the first sensor that offers tilt (sensorType 0) or heading (any other type) and writes
// its index. When none does, including for an empty list, chosenIndex keeps its value and a
// message names the missing kind.
void ChooseOrientationSensor(const std::vector<TOrientationSensorOffer> &sensors, int sensorType, int &chosenIndex)
{
    const bool tilt = sensorType == 0;
    for (std::size_t i = 0; i < sensors.size(); ++i)
        if (tilt ? sensors[i].tiltX : sensors[i].headingX) {
            chosenIndex = int(i);
            return;
        }
    platform::dialogs().showMessage(tilt ? QStringLiteral("Inclinometer not available")
                                         : QStringLiteral("Compass not available"));
}

ISideMenu::~ISideMenu() = default;

// ---- creation and destruction -------------------------------------------------------------

TFrmMorvaneBasisForm::TFrmMorvaneBasisForm(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    SetName(UniqueFormName(AOwner, QStringLiteral("FrmMorvaneBasisForm")));
    // Builds the components from the form text in resources, passing the classes it may create.
    // The steps below look those components up by name, so this must come first.
    ReadScreenFormText(this, QStringLiteral(":/host/forms/basis/basis_form.form"),
                       {&controls::TMvRecTangle::staticMetaObject, &controls::TSkinFMXButton::staticMetaObject,
                        &toolkit::TUxWaitingIndicator::staticMetaObject, &TMvListView::staticMetaObject,
                        &toolkit::TImage::staticMetaObject, &toolkit::TStyleBook::staticMetaObject,
                        &toolkit::TComponent::staticMetaObject, &TShareSheetAction::staticMetaObject,
                        &TBasisAction::staticMetaObject, &TTakePhotoAction::staticMetaObject,
                        &toolkit::TBindSourceDB::staticMetaObject, &toolkit::TBindingsList::staticMetaObject,
                        &toolkit::TOrientationSensor::staticMetaObject});
    // Parts are found before they are dressed and hooked, and FormCreate runs last, when all of
    // them are in place.
    findParts();
    dressParts();
    hookEvents();
    FormCreate(this);
}

TFrmMorvaneBasisForm::~TFrmMorvaneBasisForm()
{
    beginDestroy();
    if (TMrvApp *app = MrvApp()) {
        // A borrowed scripter is released back to the application. The form's own scripter is
        // passed to ForgetScripter and then freed by ownScripter_ after this body.
        if (formScripter_ && formScripter_ != ownScripter_.get())
            app->ReleaseScripter(formScripter_);
        if (ownScripter_)
            app->ForgetScripter(ownScripter_.get());
    }
}

// Stores each designed component from the form text in its member. dressParts and hookEvents rely
// on these members being found.
void TFrmMorvaneBasisForm::findParts()
{
    using toolkit::FormPart;
    LytTopBar = FormPart<controls::TMvRecTangle>(this, QStringLiteral("LytTopBar"));
    BtnGoBack = FormPart<controls::TSkinFMXButton>(this, QStringLiteral("BtnGoBack"));
    BtnFormMenu = FormPart<controls::TSkinFMXButton>(this, QStringLiteral("BtnFormMenu"));
    BtnFormPictureShare = FormPart<controls::TSkinFMXButton>(this, QStringLiteral("BtnFormPictureShare"));
    FormWaiting = FormPart<toolkit::TUxWaitingIndicator>(this, QStringLiteral("FormWaiting"));
    FormMvListView = FormPart<TMvListView>(this, QStringLiteral("FormMvListView"));
    FormPicture = FormPart<toolkit::TImage>(this, QStringLiteral("FormPicture"));
    StyleBook1 = FormPart<toolkit::TStyleBook>(this, QStringLiteral("StyleBook1"));
    FormActionList = FormPart<toolkit::TComponent>(this, QStringLiteral("FormActionList"));
    ShowShareSheet = FormPart<TShareSheetAction>(this, QStringLiteral("ShowShareSheet"));
    AnAction = FormPart<TBasisAction>(this, QStringLiteral("AnAction"));
    TakePhotoFromCamera = FormPart<TTakePhotoAction>(this, QStringLiteral("TakePhotoFromCamera"));
    FormBindSourceDB = FormPart<toolkit::TBindSourceDB>(this, QStringLiteral("FormBindSourceDB"));
    FormBindingsList = FormPart<toolkit::TBindingsList>(this, QStringLiteral("FormBindingsList"));
    FormOrientationSensor = FormPart<toolkit::TOrientationSensor>(this, QStringLiteral("FormOrientationSensor"));
}

void TFrmMorvaneBasisForm::dressParts()
{
    const std::pair<controls::TSkinFMXButton *, ui::TScreenIcon> icons[] = {
        {BtnGoBack, ui::TScreenIcon::Back}, {BtnFormMenu, ui::TScreenIcon::Menu},
        {BtnFormPictureShare, ui::TScreenIcon::Share}};
    for (const auto &[button, icon] : icons)
        button->NormalPicture()->setImage(ui::ScreenIconImage(icon, 28));

    // Switches the list view to the dynamic appearance and hides its standard objects, then adds
    // the form's own objects by name. "CheckItem" is the one FormMvListViewItemClick looks up on
    // each item.
    FormMvListView->ItemAppearance()->SetItemAppearance(QStringLiteral("DynamicAppearance"));
    toolkit::TItemAppearanceObjects *objects = FormMvListView->ItemAppearanceObjects()->ItemObjects();
    // The appearance's standard objects stay unused; the form's own follow.
    for (int i = 0; i < objects->Count(); ++i)
        objects->Objects(i)->SetVisible(false);
    objects->AddImage(QStringLiteral("IMG_SYMBOL"));
    for (const char *text : {"MAIN_TEXT", "SUB_TEXT", "SIDE_TEXT_TOP", "SIDE_TEXT_CENTER", "SIDE_TEXT_BOTTOM"})
        objects->AddText(QLatin1String(text));
    objects->AddImage(QStringLiteral("IMG_CONTENT"));
    objects->AddText(QStringLiteral("FOOTER_TEXT"));
    objects->AddTextButton(QStringLiteral("BTN_EDIT"));
    // The check accessory starts hidden, and its visibility is what marks an item as checked.
    objects->AddAccessory(QStringLiteral("CheckItem"))->SetVisible(false);
}

// The handlers a form text cannot name (their events pass records or
// answers back) are bound here, by their names too.
void TFrmMorvaneBasisForm::hookEvents()
{
    using toolkit::MethodHandler;
    using Self = TFrmMorvaneBasisForm;
    FormMvListView->OnItemClick = MethodHandler<toolkit::TListViewItemEvent>(this, &Self::FormMvListViewItemClick,
                                                                              QStringLiteral("FormMvListViewItemClick"));
    FormOrientationSensor->OnSensorChoosing = MethodHandler<toolkit::TSensorChoosingEvent>(
        this, &Self::FormOrientationSensorSensorChoosing, QStringLiteral("FormOrientationSensorSensorChoosing"));
    OnClose = MethodHandler<toolkit::TCloseEvent>(this, &Self::FormClose, QStringLiteral("FormClose"));
    OnCloseQuery = MethodHandler<toolkit::TCloseQueryEvent>(this, &Self::FormCloseQuery, QStringLiteral("FormCloseQuery"));
    OnKeyDown = MethodHandler<toolkit::TKeyEvent>(this, &Self::FormKeyDown, QStringLiteral("FormKeyDown"));
    OnKeyUp = MethodHandler<toolkit::TKeyEvent>(this, &Self::FormKeyUp, QStringLiteral("FormKeyUp"));
    OnMouseDown = MethodHandler<toolkit::TMouseEvent>(this, &Self::FormMouseDown, QStringLiteral("FormMouseDown"));
    OnMouseMove = MethodHandler<toolkit::TMouseMoveEvent>(this, &Self::FormMouseMove, QStringLiteral("FormMouseMove"));
    OnMouseUp = MethodHandler<toolkit::TMouseEvent>(this, &Self::FormMouseUp, QStringLiteral("FormMouseUp"));
    OnGesture = MethodHandler<toolkit::TGestureEvent>(this, &Self::FormGesture, QStringLiteral("FormGesture"));
    // The form is the context object of these connections, so Qt drops them when the form is
    // destroyed.
    connect(&VirtualKeyboard(), &TVirtualKeyboardNotifier::Shown, this,
            [this](bool visible, const toolkit::TRectF &bounds) {
                toolkit::DispatchGuarded([&] { FormVirtualKeyboardShown(this, visible, bounds); });
            });
    connect(&VirtualKeyboard(), &TVirtualKeyboardNotifier::Hidden, this,
            [this](bool visible, const toolkit::TRectF &bounds) {
                toolkit::DispatchGuarded([&] { FormVirtualKeyboardHidden(this, visible, bounds); });
            });
}

void TFrmMorvaneBasisForm::FormCreate(QObject *Sender)
{
    // Records the sender given to FormCreate; the constructor passes the form itself.
    OwnerObject = Sender;
    if (FormMvListView)
        FormMvListView->SetVisible(false);
    // The form always makes its own scripter with slPascal first, so formScripter_ is never null
    // after this.
    ownScripter_ = std::make_unique<KSTScripter>(slPascal);
    formScripter_ = ownScripter_.get();
    // The newest scripter of the application object, when a script runs;
    // with none listed yet the form keeps its own.
    TMrvApp *app = MrvApp();
    // A borrowed scripter is the last entry of the application's list. It is held here and
    // released in the destructor, while the form's own scripter is still kept.
    if (app && app->ActiveScripter() && !app->ScripterList().empty()) {
        formScripter_ = app->ScripterList().back().Scripter;
        app->HoldScripter(formScripter_);
    }
    gridDefaultDrawCell_ = std::make_unique<HostPart<TMVGridDefaultDrawCell>>(this);
}

// Returns the form's own scripter as it is. A borrowed one is returned only while the
// application's list still has an entry for it; otherwise, and when there is no application
// object, the result is null.
KSTScripter *TFrmMorvaneBasisForm::FormScripter() const
{
    if (formScripter_ == ownScripter_.get())
        return formScripter_;
    // A scripter of the application object counts only while it lists it.
    const TMrvApp *app = MrvApp();
    if (!app)
        return nullptr;
    const auto &list = app->ScripterList();
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [this](const TMrvApp::ScripterEntry &entry) { return entry.Scripter == formScripter_; });
    return listed ? formScripter_ : nullptr;
}

// running_ counts the texts that TBasisCommonExecScript is running, nested ones included.
void TFrmMorvaneBasisForm::freeObject()
{
    // Freed from inside one of its own handlers (or any handler fed from
    // Qt): the handler must not return into a freed form.
    if (running_ > 0 || toolkit::DispatchDepth() > 0)
        Release();
    else
        TForm::freeObject();
}

// ---- the event table and the dispatch ------------------------------------------------------

void TFrmMorvaneBasisForm::AddNewEvent(toolkit::TComponent *EventControl, int BasisEvent, const QString &xCode)
{
    // This is the entry for numbers that scripts pass. A number outside 0..28 throws a list error
    // naming it, so 29 gives "List index out of bounds (29)".
    const std::optional<TBasisEvent> kind = BasisEventOfNumber(BasisEvent);
    if (!kind)
        throw toolkit::EListError(QStringLiteral("List index out of bounds (%1)").arg(BasisEvent));
    AddNewEvent(static_cast<QObject *>(EventControl), *kind, xCode);
}

void TFrmMorvaneBasisForm::AddNewEvent(QObject *EventControl, TBasisEvent BasisEvent, const QString &xCode)
{
    // A null control throws before any handler or table entry is made.
    if (!EventControl)
        throw toolkit::EInvalidOperation(QStringLiteral("AddNewEvent needs a control"));
    // A click text on a control that has no OnClick handler makes TBasisEventOnClick its handler,
    // so its clicks reach the table. A control that already has a handler keeps it. For any other
    // kind, only the table entry is made.
    if (BasisEvent == TBasisEvent::tbeOnClick)
        if (auto *control = qobject_cast<toolkit::TControl *>(EventControl); control && !control->OnClick.assigned())
            control->OnClick = toolkit::TNotifyEvent([this](QObject *sender) { TBasisEventOnClick(sender); }, this,
                                                     QStringLiteral("TBasisEventOnClick"));
    // The key is the control's name plus the kind's suffix, so "Button1" with tbeOnClick gives
    // "Button1.OnClick". runEventText builds the same key from the reporter.
    eventTable_.Register(nameOf(EventControl) + BasisEventSuffix(BasisEvent), EventControl, xCode);
}

// Says whether the scripter can run the text as a routine. A label that SplitRoutineLabel accepts
// names a routine of one live script, which must still exist and belong to this scripter. Any
// other text is looked up by name in the scripter's current script. A null scripter, or one with
// no current script, gives false.
bool TFrmMorvaneBasisForm::hasRoutine(KSTScripter *scripter, const QString &label)
{
    if (!scripter)
        return false;
    // name is a copy handed to SplitRoutineLabel with id, and RoutineByName is then asked for name
    // rather than the label.
    QString name = label;
    std::uint64_t id = 0;
    if (LiveScripts::SplitRoutineLabel(name, id)) {
        // Only a live script of this scripter answers a label.
        TseScript *script = LiveScripts::Find(id);
        return script && &script->Scripter() == scripter && script->ScriptInfo().RoutineByName(name);
    }
    return scripter->CurrentScript && scripter->CurrentScript->ScriptInfo().RoutineByName(label);
}

// Runs an event text in the first place that knows it. It tries the form's scripter, then the
// application's active scripter, and otherwise, when the text is no routine label, runs it in a
// new scripter of the application. Blank texts do nothing.
void TFrmMorvaneBasisForm::TBasisCommonExecScript(const QString &ScriptText)
{
    if (ScriptText.trimmed().isEmpty())
        return;
    QPointer<TFrmMorvaneBasisForm> self(this);
    // running_ rises before anything runs, so a freeObject called from inside the text takes the
    // Release path.
    ++running_;
    // The guard lowers running_ only if the form still exists, because the text may have destroyed
    // it.
    const auto done = qScopeGuard([&] {
        if (self)
            --running_;
    });
    TMrvApp *app = MrvApp();
    if (KSTScripter *scripter = FormScripter(); hasRoutine(scripter, ScriptText)) {
        scripter->ExecuteSubroutine(ScriptText);
        return;
    }
    if (KSTScripter *active = app ? app->ActiveScripter() : nullptr; hasRoutine(active, ScriptText)) {
        active->ExecuteSubroutine(ScriptText);
        return;
    }
    // A label of a routine that no live script of these scripters has
    // (gone, or made up) runs nothing.
    QString name = ScriptText;
    std::uint64_t id = 0;
    if (LiveScripts::SplitRoutineLabel(name, id))
        return;
    // Without an application object, a plain text is dropped.
    if (app)
        app->ExecScriptInNewScripter(ScriptText, this, kBasisFormHeader);
}

// Looks up the reporter's key for the kind, keeps the index in scriptI_ and the text in
// formScriptText_, and runs the text. The result is true whenever a text is registered, even if
// running it then does nothing. False leaves scriptI_ negative.
bool TFrmMorvaneBasisForm::runEventText(QObject *reporter, TBasisEvent kind)
{
    scriptI_ = eventTable_.IndexOf(nameOf(reporter) + BasisEventSuffix(kind));
    if (scriptI_ < 0)
        return false;
    formScriptText_ = eventTable_.Code(scriptI_);
    TBasisCommonExecScript(formScriptText_);
    return true;
}

// The form's own scripter is made active directly. A borrowed one goes through FormScripter, so
// null is set instead once the application no longer lists it.
void TFrmMorvaneBasisForm::ActivateFormScripts()
{
    if (TMrvApp *app = MrvApp())
        app->SetActiveScripter(formScripter_ == ownScripter_.get() ? formScripter_ : FormScripter());
}

// ---- the waiting indicator ----------------------------------------------------------------

void TFrmMorvaneBasisForm::StartProcessMessages(int TimeOut)
{
    // Shows and starts the waiting indicator. A TimeOut of 0 or less leaves it on until
    // StopProcessMessages; otherwise CallAfter switches it off after TimeOut.
    if (!FormWaiting)
        return;
    FormWaiting->SetActive(true);
    FormWaiting->SetVisible(true);
    if (TimeOut <= 0)
        return;
    // A timer with the form as context: a form freed meanwhile drops it.
    QPointer<toolkit::TUxWaitingIndicator> indicator = FormWaiting;
    CallAfter(TimeOut, this, [indicator] {
        if (!indicator)
            return;
        indicator->SetActive(false);
        indicator->SetVisible(false);
    });
}

void TFrmMorvaneBasisForm::StopProcessMessages()
{
    if (!FormWaiting)
        return;
    // A timed stop that is still pending later finds the indicator already off.
    FormWaiting->SetActive(false);
    FormWaiting->SetVisible(false);
}

// ---- control event handlers ----------------------------------------------------------------

void TFrmMorvaneBasisForm::TBasisEventOnClick(QObject *Sender)
{
    // Every handler stores its sender in mvSender before the text runs. This one looks up the
    // sender's ".OnClick" key.
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnClick);
}

void TFrmMorvaneBasisForm::TBasisEventOnMQTTStatusChanged(QObject *Sender)
{
    mvSender = Sender;
    const auto *client = qobject_cast<toolkit::TComponent *>(Sender);
    // An MQTT client's events are keyed by its owner's name, not by the client's own. A sender
    // that is not a component gives a null reporter, whose key is the suffix alone.
    runEventText(client ? client->Owner() : nullptr, TBasisEvent::tbeOnMQTTStatusChanged);
}

void TFrmMorvaneBasisForm::TBasisEventOnMQTTPublishReceived(QObject *Sender)
{
    mvSender = Sender;
    const auto *client = qobject_cast<toolkit::TComponent *>(Sender);
    runEventText(client ? client->Owner() : nullptr, TBasisEvent::tbeOnMQTTPublishReceived);
}

void TFrmMorvaneBasisForm::TBasisEventOnEnter(QObject *Sender)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnEnter);
}

void TFrmMorvaneBasisForm::TBasisEventOnExit(QObject *Sender)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnExit);
}

void TFrmMorvaneBasisForm::TBasisEventOnChange(QObject *Sender)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnChange);
}

// A combo box change uses the same ".OnChange" key as other changes.
void TFrmMorvaneBasisForm::TBasisEventOnComboBoxChange(QObject *Sender) { TBasisEventOnChange(Sender); }

void TFrmMorvaneBasisForm::TBasisEventOnTimer(QObject *Sender)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnTimer);
}

// Resize and tap only record the sender; no text runs for them.
void TFrmMorvaneBasisForm::TBasisEventOnResize(QObject *Sender) { mvSender = Sender; }

void TFrmMorvaneBasisForm::TBasisEventOnTap(QObject *Sender, const toolkit::TPointF &) { mvSender = Sender; }

void TFrmMorvaneBasisForm::TBasisEventOnMotionSensorChoosing(QObject *Sender)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnMotionSensorChoosing);
}

void TFrmMorvaneBasisForm::TBasisEventOnMotionSensorStateChanged(QObject *Sender)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnMotionSensorStateChanged);
}

void TFrmMorvaneBasisForm::TBasisEventOnGesture(QObject *Sender, const toolkit::TGestureEventInfo &EventInfo, bool &)
{
    mvSender = Sender;
    // The gesture record and its ID for controls are kept apart from mvFormGestureEvent. The
    // handled flag is left unchanged.
    mvObjectGestureEvent = EventInfo;
    mvObjectGestureEvent_GestureID = EventInfo.GestureID;
    runEventText(Sender, TBasisEvent::tbeOnGesture);
}

void TFrmMorvaneBasisForm::TBasisEventOnMouseDown(QObject *Sender, toolkit::TMouseButton, toolkit::TShiftState,
                                                  float X, float Y)
{
    storeControlMouse(Sender, X, Y, TBasisEvent::tbeOnMouseDown);
}

void TFrmMorvaneBasisForm::TBasisEventOnMouseMove(QObject *Sender, toolkit::TShiftState, float X, float Y)
{
    storeControlMouse(Sender, X, Y, TBasisEvent::tbeOnMouseMove);
}

void TFrmMorvaneBasisForm::TBasisEventOnMouseUp(QObject *Sender, toolkit::TMouseButton, toolkit::TShiftState,
                                                float X, float Y)
{
    storeControlMouse(Sender, X, Y, TBasisEvent::tbeOnMouseUp);
}

// Control mouse events store their coordinates in mvSenderMousePos and run the sender's key.
void TFrmMorvaneBasisForm::storeControlMouse(QObject *sender, float x, float y, TBasisEvent kind)
{
    mvSender = sender;
    mvSenderMousePosX = x;
    mvSenderMousePosY = y;
    runEventText(sender, kind);
}

// Form mouse events store their coordinates in mvFormMousePos instead.
void TFrmMorvaneBasisForm::storeFormMouse(QObject *sender, float x, float y, TBasisEvent kind)
{
    mvSender = sender;
    mvFormMousePosX = x;
    mvFormMousePosY = y;
    // The key is built from the form's own name, not from the sender's.
    runEventText(this, kind);
}

// Key, character and shift are only copied, so the caller's Key and KeyChar stay unchanged.
void TFrmMorvaneBasisForm::storeKey(quint16 key, QChar keyChar, toolkit::TShiftState shift)
{
    mvSenderKey = key;
    mvSenderKeyChar = keyChar;
    mvSenderKeyShift.Mask = shift;
}

void TFrmMorvaneBasisForm::TBasisEventOnKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar,
                                                toolkit::TShiftState Shift)
{
    mvSender = Sender;
    storeKey(Key, KeyChar, Shift);
    runEventText(Sender, TBasisEvent::tbeOnKeyDown);
}

void TFrmMorvaneBasisForm::TBasisEventOnKeyUp(QObject *Sender, quint16 &Key, QChar &KeyChar,
                                              toolkit::TShiftState Shift)
{
    mvSender = Sender;
    storeKey(Key, KeyChar, Shift);
    runEventText(Sender, TBasisEvent::tbeOnKeyUp);
}

void TFrmMorvaneBasisForm::TBasisEventOnGetQRCode(QObject *Sender, const QImage &Bitmap)
{
    mvSender = Sender;
    // Does nothing unless the sender has an ".OnGetQRCode" text, so the global bitmap is neither
    // made nor replaced for any other sender.
    if (eventTable_.IndexOf(nameOf(Sender) + BasisEventSuffix(TBasisEvent::tbeOnGetQRCode)) < 0)
        return;
    if (TMrvApp *app = MrvApp()) {
        // Made on first use and owned by the application object; one a
        // script freed reads as nil and is made again.
        if (!app->fGlobalBitmap) {
            app->fGlobalBitmap = new toolkit::TBitmap();
            app->fGlobalBitmap->setParent(app);
        }
        // A deep copy of the image is stored before the text runs.
        app->fGlobalBitmap->setImage(Bitmap.copy());
    }
    runEventText(Sender, TBasisEvent::tbeOnGetQRCode);
}

void TFrmMorvaneBasisForm::TBasisEventOnGridCellClick(toolkit::TColumn *Column, int Row)
{
    // The grid, not the column, is the reporter. A null column gives a null grid and a column
    // index of -1, so the key is the suffix alone. Only this handler also stores the column in
    // mvSenderItem.
    QObject *grid = Column ? Column->Grid() : nullptr;
    mvSender = grid;
    mvSenderItem = Column;
    mvSenderRow = Row;
    mvSenderCol = Column ? Column->Index() : -1;
    runEventText(grid, TBasisEvent::tbeOnGridCellClick);
}

void TFrmMorvaneBasisForm::TBasisEventOnProGridCellClick(toolkit::TColumn *Column, int Row)
{
    // The handlers for the other grid leave mvSenderItem as it was.
    QObject *grid = Column ? Column->Grid() : nullptr;
    mvSender = grid;
    mvSenderRow = Row;
    mvSenderCol = Column ? Column->Index() : -1;
    runEventText(grid, TBasisEvent::tbeOnProGridCellClick);
}

void TFrmMorvaneBasisForm::TBasisEventOnProGridCellDblClick(toolkit::TColumn *Column, int Row)
{
    QObject *grid = Column ? Column->Grid() : nullptr;
    mvSender = grid;
    mvSenderRow = Row;
    mvSenderCol = Column ? Column->Index() : -1;
    runEventText(grid, TBasisEvent::tbeOnProGridCellDblClick);
}

// The clicked item is ignored; only the sender's ".OnItemClick" text runs.
void TFrmMorvaneBasisForm::TBasisEventOnProListViewItemClick(QObject *Sender, QObject *)
{
    mvSender = Sender;
    runEventText(Sender, TBasisEvent::tbeOnItemClick);
}

void TFrmMorvaneBasisForm::FormMvListViewItemClick(QObject *Sender, toolkit::TListViewItem *Item)
{
    mvSender = Sender;
    auto *list = qobject_cast<TMvListView *>(Sender);
    // The sender must cast to TMvListView and report exactly the class name "TMvListView".
    if (!list || list->ClassName() != QStringLiteral("TMvListView"))
        return;
    // With CheckedProperty set, a click toggles the item instead of running a text. Showing
    // CheckItem adds the item's Detail to CheckedItemGUIDs, and hiding it removes that entry.
    if (list->CheckedProperty) {
        if (!Item)
            return;
        toolkit::TListItemDrawable *check = Item->Objects()->FindDrawable(QStringLiteral("CheckItem"));
        // An item without the CheckItem drawable is left as it was.
        if (!check)
            return;
        const QString detail = Item->Detail();
        if (!check->Visible()) {
            check->SetVisible(true);
            list->CheckedItemGUIDs()->Add(detail);
        } else {
            check->SetVisible(false);
            const int index = list->CheckedItemGUIDs()->IndexOf(detail);
            // A Detail that is not in the list is skipped, rather than deleting at -1.
            if (index >= 0)
                list->CheckedItemGUIDs()->Delete(index);
        }
        return;
    }
    runEventText(Sender, TBasisEvent::tbeOnItemClick);
}

void TFrmMorvaneBasisForm::FormOrientationSensorSensorChoosing(QObject *, int SensorCount, int &ChoseSensorIndex)
{
    // What the provider offers: every sensor it reports reads tilt and
    // heading.
    const bool offered = toolkit::SensorProvider().hasOrientation();
    // Every entry gets the same offer, so 3 sensors give index 0 when the provider has orientation
    // and the message otherwise. A count below zero gives an empty list, which leaves
    // ChoseSensorIndex unchanged.
    std::vector<TOrientationSensorOffer> sensors(std::size_t(std::max(SensorCount, 0)),
                                                 TOrientationSensorOffer{offered, offered});
    ChooseOrientationSensor(sensors, FormOrientationSensorType, ChoseSensorIndex);
}

// ---- form event handlers --------------------------------------------------------------------

void TFrmMorvaneBasisForm::FormActivate(QObject *Sender)
{
    mvSender = Sender;
    // Form events run the form's own key, so a form named F looks up "F.OnFormActivate".
    runEventText(this, TBasisEvent::tbeOnFormActivate);
}

void TFrmMorvaneBasisForm::FormDeactivate(QObject *Sender)
{
    mvSender = Sender;
    runEventText(this, TBasisEvent::tbeOnFormDeactivate);
}

void TFrmMorvaneBasisForm::FormShow(QObject *Sender)
{
    mvSender = Sender;
    runEventText(this, TBasisEvent::tbeOnFormShow);
}

void TFrmMorvaneBasisForm::FormHide(QObject *Sender)
{
    mvSender = Sender;
    runEventText(this, TBasisEvent::tbeOnFormHide);
}

void TFrmMorvaneBasisForm::FormResize(QObject *Sender)
{
    mvSender = Sender;
    runEventText(this, TBasisEvent::tbeOnFormResize);
}

void TFrmMorvaneBasisForm::FormClose(QObject *Sender, toolkit::TCloseAction &Action)
{
    mvSender = Sender;
    // The text runs first, and caFree is then set whatever Action came in.
    runEventText(this, TBasisEvent::tbeOnFormClose);
    // A closed script form is destroyed (from the event loop).
    Action = toolkit::TCloseAction::caFree;
}

void TFrmMorvaneBasisForm::FormCloseQuery(QObject *Sender, bool &CanClose)
{
    mvSender = Sender;
    // The incoming CanClose goes into mvCanClose. It is copied back only when a text was found and
    // the form survived that text, so a value changed during the text comes back to the caller.
    mvCanClose = CanClose;
    QPointer<TFrmMorvaneBasisForm> self(this);
    if (runEventText(this, TBasisEvent::tbeOnFormCloseQuery) && self)
        CanClose = mvCanClose;
}

void TFrmMorvaneBasisForm::FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift)
{
    mvSender = Sender;
    storeKey(Key, KeyChar, Shift);
    runEventText(this, TBasisEvent::tbeOnKeyDown);
}

void TFrmMorvaneBasisForm::FormKeyUp(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift)
{
    mvSender = Sender;
    storeKey(Key, KeyChar, Shift);
    runEventText(this, TBasisEvent::tbeOnKeyUp);
}

void TFrmMorvaneBasisForm::FormMouseDown(QObject *Sender, toolkit::TMouseButton, toolkit::TShiftState, float X,
                                         float Y)
{
    storeFormMouse(Sender, X, Y, TBasisEvent::tbeOnMouseDown);
}

void TFrmMorvaneBasisForm::FormMouseMove(QObject *Sender, toolkit::TShiftState, float X, float Y)
{
    storeFormMouse(Sender, X, Y, TBasisEvent::tbeOnMouseMove);
}

void TFrmMorvaneBasisForm::FormMouseUp(QObject *Sender, toolkit::TMouseButton, toolkit::TShiftState, float X,
                                       float Y)
{
    storeFormMouse(Sender, X, Y, TBasisEvent::tbeOnMouseUp);
}

void TFrmMorvaneBasisForm::FormGesture(QObject *Sender, const toolkit::TGestureEventInfo &EventInfo, bool &)
{
    mvSender = Sender;
    mvFormGestureEvent = EventInfo;
    mvFormGestureEvent_GestureID = EventInfo.GestureID;
    runEventText(this, TBasisEvent::tbeOnGesture);
}

void TFrmMorvaneBasisForm::storeVirtualKeyboard(bool visible, const toolkit::TRectF &bounds)
{
    // The keyboard's left, right, width and height are stored as floats; its top and bottom are
    // not.
    mvVKVisible = visible;
    mvVKBoundsLeft = float(bounds.Left);
    mvVKBoundsRight = float(bounds.Right);
    mvVKBoundsWidth = float(bounds.Width());
    mvVKBoundsHeight = float(bounds.Height());
}

void TFrmMorvaneBasisForm::FormVirtualKeyboardShown(QObject *Sender, bool KeyboardVisible,
                                                    const toolkit::TRectF &Bounds)
{
    mvSender = Sender;
    storeVirtualKeyboard(KeyboardVisible, Bounds);
    runEventText(this, TBasisEvent::tbeOnVirtualKeyboardShown);
}

void TFrmMorvaneBasisForm::FormVirtualKeyboardHidden(QObject *Sender, bool KeyboardVisible,
                                                     const toolkit::TRectF &Bounds)
{
    mvSender = Sender;
    storeVirtualKeyboard(KeyboardVisible, Bounds);
    runEventText(this, TBasisEvent::tbeOnVirtualKeyboardHidden);
}

// ---- the top bar ---------------------------------------------------------------------------

void TFrmMorvaneBasisForm::BtnFormPictureShareClick(QObject *)
{
    if (ShowShareSheet)
        ShowShareSheet->Execute();
}

void TFrmMorvaneBasisForm::BtnGoBackClick(QObject *)
{
    // A side menu, when one is installed, is freed before Close.
    if (ISideMenu *menu = SideMenuHook::get())
        menu->FreeShared();
    Close();
}

void TFrmMorvaneBasisForm::BtnFormMenuClick(QObject *)
{
    // Without an installed side menu, the menu button does nothing.
    if (ISideMenu *menu = SideMenuHook::get())
        menu->ShowOn(*this);
}

void TFrmMorvaneBasisForm::ShowShareSheetBeforeExecute(QObject *)
{
    // Copies the form picture's image into the share action's bitmap, which Execute hands to the
    // share sheet.
    if (ShowShareSheet && FormPicture)
        ShowShareSheet->Bitmap()->setImage(FormPicture->Bitmap()->image());
}

// ---- TAppMainForm ---------------------------------------------------------------------------

TAppMainForm::TAppMainForm(toolkit::TComponent *AOwner) : TFrmMorvaneBasisForm(AOwner)
{
    // Renamed with its own base name after the base constructor has named it and run FormCreate.
    SetName(UniqueFormName(AOwner, QStringLiteral("AppMainForm")));
}

} // namespace host
