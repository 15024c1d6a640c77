#pragma once
// TFrmMorvaneBasisForm: the base form of every form a script creates or the
// runtime shows for a script. It connects the events of its controls and its
// own to script text: a script registers, for a control (or the form) and an
// event kind, a text (AddNewEvent); when the event fires, the form stores the
// event's details in its public fields and runs the text found under (control
// name, event): as a routine of the form's scripter when the text names one,
// else of the active scripter, else as a whole script in a new scripter that
// sees the form as "BasisForm" and its components by name.
//
// The factories that make controls already hooked to the handlers are in
// basis_form_factories.cpp, the form utilities in basis_form_utilities.cpp.
//
// Lifetime: a closed script form is freed from the event loop; a form that
// a script frees while one of its own handlers runs is freed the same way,
// so the handler never returns into a freed form.

#include "host/forms/basis/basis_event.h"
#include "host/forms/basis/event_table.h"
#include "platform/installed_hook.h"
#include "toolkit/controls/list_view_item.h"
#include "toolkit/forms/form.h"
#include "toolkit/records.h"

#include <QPointer>

#include <memory>
#include <vector>

class KSTScripter;

namespace platform {
class DataSet;
}

namespace toolkit {
class TBindSourceDB;
class TBindingsList;
class TCanvas;
class TStringList;
class TTouchManager;
struct TValue;
class TBitmap;
class TColumn;
class TControl;
class TImage;
class TListViewItem;
class TOrientationSensor;
class TStyleBook;
class TUxWaitingIndicator;
} // namespace toolkit

namespace host {

class TMvListView;
class TBasisAction;
class TShareSheetAction;
class TTakePhotoAction;
class TMVGridDefaultDrawCell;
class TBasisControl;
namespace controls {
class TMvRecTangle;
class TSkinFMXButton;
} // namespace controls

// What a sensor offers, as the orientation sensor's choosing sees it.
struct TOrientationSensorOffer {
    bool tiltX = false;
    bool headingX = false;
};
// The first sensor that offers tilt on X (ostTilt, 0) or heading on X
// (ostHeading, 1); without one, "Inclinometer not available" or "Compass not
// available" is shown and the index stays.
void ChooseOrientationSensor(const std::vector<TOrientationSensorOffer> &sensors, int sensorType,
                             int &chosenIndex);

class TFrmMorvaneBasisForm : public toolkit::TForm {
    Q_OBJECT
    Q_MOC_INCLUDE("host/forms/basis/basis_control.h")
    Q_MOC_INCLUDE("host/forms/basis/grid_default_draw_cell.h")
    Q_PROPERTY(toolkit::TComponent *OwnerObject READ ownerComponent)
    Q_PROPERTY(toolkit::TComponent *mvSender READ senderComponent)
    Q_PROPERTY(toolkit::TComponent *mvSenderItem READ senderItemComponent)
    Q_PROPERTY(int mvSenderRow MEMBER mvSenderRow)
    Q_PROPERTY(int mvSenderCol MEMBER mvSenderCol)
    Q_PROPERTY(float mvSenderMousePosX MEMBER mvSenderMousePosX)
    Q_PROPERTY(float mvSenderMousePosY MEMBER mvSenderMousePosY)
    Q_PROPERTY(quint16 mvSenderKey MEMBER mvSenderKey)
    Q_PROPERTY(QChar mvSenderKeyChar MEMBER mvSenderKeyChar)
    Q_PROPERTY(toolkit::TShiftStateRecord mvSenderKeyShift MEMBER mvSenderKeyShift)
    Q_PROPERTY(bool mvCanClose MEMBER mvCanClose)
    Q_PROPERTY(bool mvVKVisible MEMBER mvVKVisible)
    Q_PROPERTY(float mvVKBoundsLeft MEMBER mvVKBoundsLeft)
    Q_PROPERTY(float mvVKBoundsRight MEMBER mvVKBoundsRight)
    Q_PROPERTY(float mvVKBoundsWidth MEMBER mvVKBoundsWidth)
    Q_PROPERTY(float mvVKBoundsHeight MEMBER mvVKBoundsHeight)
    Q_PROPERTY(toolkit::TGestureEventInfo mvFormGestureEvent MEMBER mvFormGestureEvent)
    Q_PROPERTY(int mvFormGestureEvent_GestureID MEMBER mvFormGestureEvent_GestureID)
    Q_PROPERTY(float mvFormMousePosX MEMBER mvFormMousePosX)
    Q_PROPERTY(float mvFormMousePosY MEMBER mvFormMousePosY)
    Q_PROPERTY(toolkit::TGestureEventInfo mvObjectGestureEvent MEMBER mvObjectGestureEvent)
    Q_PROPERTY(int mvObjectGestureEvent_GestureID MEMBER mvObjectGestureEvent_GestureID)
    Q_PROPERTY(host::TBasisControl *NewObject MEMBER NewObject)
    Q_PROPERTY(int FormOrientationSensorType MEMBER FormOrientationSensorType)
    Q_PROPERTY(host::TMVGridDefaultDrawCell *FormGridDefaultDrawCell READ FormGridDefaultDrawCell)

public:
    Q_INVOKABLE explicit TFrmMorvaneBasisForm(toolkit::TComponent *AOwner = nullptr);
    ~TFrmMorvaneBasisForm() override;

    // ---- registering and running event texts ----
    // Registers xCode for (EventControl's name, BasisEvent); for tbeOnClick
    // the control's click handler becomes this form's when it has none.
    // An event number outside 0..28 raises EListError.
    // Any component: an MQTT connection has events but no place on screen.
    Q_INVOKABLE void AddNewEvent(toolkit::TComponent *EventControl, int BasisEvent, const QString &xCode);
    void AddNewEvent(QObject *EventControl, TBasisEvent BasisEvent, const QString &xCode);
    // Runs a text by the dispatch rule (see the top of this file).
    Q_INVOKABLE void TBasisCommonExecScript(const QString &ScriptText);
    // Makes the form's scripter the application object's active one.
    Q_INVOKABLE void ActivateFormScripts();
    Q_INVOKABLE void StartProcessMessages(int TimeOut);
    Q_INVOKABLE void StopProcessMessages();
    Q_INVOKABLE void Run() { Show(); }
    Q_INVOKABLE int RunModal() { return ShowModal(); }
    Q_INVOKABLE void mvShow() { Show(); }
    Q_INVOKABLE void mvHide() { Hide(); }

    // ---- control event handlers (the factories hook them) ----
    Q_INVOKABLE void TBasisEventOnClick(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnEnter(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnExit(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnChange(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnTimer(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnResize(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnMotionSensorChoosing(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnMotionSensorStateChanged(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnComboBoxChange(QObject *Sender);
    // Raised by an MQTT component's client; the key is the component's name.
    Q_INVOKABLE void TBasisEventOnMQTTStatusChanged(QObject *Sender);
    Q_INVOKABLE void TBasisEventOnMQTTPublishReceived(QObject *Sender);
    void TBasisEventOnTap(QObject *Sender, const toolkit::TPointF &Point);
    void TBasisEventOnGesture(QObject *Sender, const toolkit::TGestureEventInfo &EventInfo, bool &Handled);
    void TBasisEventOnMouseDown(QObject *Sender, toolkit::TMouseButton Button, toolkit::TShiftState Shift, float X,
                                float Y);
    void TBasisEventOnMouseMove(QObject *Sender, toolkit::TShiftState Shift, float X, float Y);
    void TBasisEventOnMouseUp(QObject *Sender, toolkit::TMouseButton Button, toolkit::TShiftState Shift, float X,
                              float Y);
    void TBasisEventOnKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    void TBasisEventOnKeyUp(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    // A QR code was made: the application object's GlobalBitmap takes a copy
    // of it before the text runs (only when an entry exists).
    void TBasisEventOnGetQRCode(QObject *Sender, const QImage &Bitmap);
    void TBasisEventOnGridCellClick(toolkit::TColumn *Column, int Row);
    // The styled grid's cell clicks and the styled list's item click.
    void TBasisEventOnProGridCellClick(toolkit::TColumn *Column, int Row);
    void TBasisEventOnProGridCellDblClick(toolkit::TColumn *Column, int Row);
    void TBasisEventOnProListViewItemClick(QObject *Sender, QObject *Item);
    Q_INVOKABLE void FormMvListViewItemClick(QObject *Sender, toolkit::TListViewItem *Item);
    Q_INVOKABLE void FormOrientationSensorSensorChoosing(QObject *Sender, int SensorCount, int &ChoseSensorIndex);

    // ---- form event handlers ----
    // The form text binds the notify events by name; the others pass
    // records or answers back and are bound in code, by their names too.
    void FormCreate(QObject *Sender);
    Q_INVOKABLE void FormActivate(QObject *Sender);
    Q_INVOKABLE void FormDeactivate(QObject *Sender);
    Q_INVOKABLE void FormShow(QObject *Sender);
    Q_INVOKABLE void FormHide(QObject *Sender);
    Q_INVOKABLE void FormResize(QObject *Sender);
    Q_INVOKABLE void FormClose(QObject *Sender, toolkit::TCloseAction &Action);
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);
    Q_INVOKABLE void FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    Q_INVOKABLE void FormKeyUp(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    Q_INVOKABLE void FormMouseDown(QObject *Sender, toolkit::TMouseButton Button, toolkit::TShiftState Shift, float X, float Y);
    Q_INVOKABLE void FormMouseMove(QObject *Sender, toolkit::TShiftState Shift, float X, float Y);
    Q_INVOKABLE void FormMouseUp(QObject *Sender, toolkit::TMouseButton Button, toolkit::TShiftState Shift, float X, float Y);
    Q_INVOKABLE void FormGesture(QObject *Sender, const toolkit::TGestureEventInfo &EventInfo, bool &Handled);
    void FormVirtualKeyboardShown(QObject *Sender, bool KeyboardVisible, const toolkit::TRectF &Bounds);
    void FormVirtualKeyboardHidden(QObject *Sender, bool KeyboardVisible, const toolkit::TRectF &Bounds);
    Q_INVOKABLE void BtnGoBackClick(QObject *Sender);
    // Runs the share action.
    Q_INVOKABLE void BtnFormPictureShareClick(QObject *Sender);
    Q_INVOKABLE void BtnFormMenuClick(QObject *Sender);
    Q_INVOKABLE void ShowShareSheetBeforeExecute(QObject *Sender);

    // ---- factories (basis_form_factories.cpp) ----
    Q_INVOKABLE toolkit::TControl *AddNewPanel(toolkit::TComponent *xOwner, const QString &xName,
                                               const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewLabel(toolkit::TComponent *xOwner, const QString &xName,
                                               const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewChart(toolkit::TComponent *xOwner, const QString &xName,
                                               const QString &xTitle);
    Q_INVOKABLE toolkit::TControl *AddNewCheckBox(toolkit::TComponent *xOwner, const QString &xName,
                                                  const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewComboBox(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewMemo(toolkit::TComponent *xOwner, const QString &xName,
                                              const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewQRCodeGenerator(toolkit::TComponent *xOwner, const QString &xName,
                                                         const QString &xQRText);
    Q_INVOKABLE toolkit::TComponent *AddNewTimer(toolkit::TComponent *xOwner, const QString &xName, int xInterval);
    Q_INVOKABLE toolkit::TComponent *AddNewSensorsMotion(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewSwitch(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewWebBrowser(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewRadioGroup(toolkit::TComponent *xOwner, const QString &xName,
                                                    const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewExpander(toolkit::TComponent *xOwner, const QString &xName,
                                                  const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewMenuFrame(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewNumberBox(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewEdit(toolkit::TComponent *xOwner, const QString &xName,
                                              const QString &xPromptText);
    Q_INVOKABLE toolkit::TControl *AddNewDateEdit(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProButton(toolkit::TComponent *xOwner, const QString &xName,
                                                   const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewProComboBox(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProDateEdit(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProSearchEdit(toolkit::TComponent *xOwner, const QString &xName,
                                                       const QString &xPromptText);
    Q_INVOKABLE toolkit::TControl *AddNewRadioButton(toolkit::TComponent *xOwner, const QString &xName,
                                                     const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewProEdit(toolkit::TComponent *xOwner, const QString &xName,
                                                 const QString &xPromptText);
    Q_INVOKABLE toolkit::TControl *AddNewProImage(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProLabel(toolkit::TComponent *xOwner, const QString &xName,
                                                  const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewStringGrid(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProPanel(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewRectangle(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewCircle(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewLayout(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewHorzScrollBox(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewVertScrollBox(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewListView(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewButton(toolkit::TComponent *xOwner, const QString &xName,
                                                const QString &xCaption);
    Q_INVOKABLE toolkit::TControl *AddNewImage(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProGrid(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TControl *AddNewProListView(toolkit::TComponent *xOwner, const QString &xName);
    // Owned by xOwner, which must be a styled list view; else nil.
    Q_INVOKABLE toolkit::TControl *AddNewProListViewDesignerPanel(toolkit::TComponent *xOwner, const QString &xName);
    Q_INVOKABLE toolkit::TComponent *AddNewBitmapListAnimation(toolkit::TComponent *xOwner, const QString &xName);
    // No parent; the client's events run the component's event texts.
    Q_INVOKABLE toolkit::TComponent *AddNewMQTTConnection(toolkit::TComponent *xOwner, const QString &xName);

    // The default drawing of string-grid cells that AddNewStringGrid hooks.
    void StringGridDefaultDrawColumnCell(QObject *Sender, toolkit::TCanvas *Canvas, toolkit::TColumn *Column,
                                         const toolkit::TRectF &Bounds, int Row, const toolkit::TValue &Value,
                                         int State);

    // ---- form utilities (basis_form_utilities.cpp) ----
    // The form's owned component of that name; nil and "Component Not
    // Found" (one half) when there is none.
    Q_INVOKABLE toolkit::TComponent *mvFindComponent(const QString &xObjectName);
    Q_INVOKABLE void DoAnimateFloat(QObject *AFMXObject, const QString &APropertyName, float NewValue, float Duration,
                                    int AType, int AInterpolation);
    Q_INVOKABLE void SetImage(toolkit::TComponent *xComponent, const QString &xImageFile);
    Q_INVOKABLE void SetFormBGImage(const QString &imgURL);
    Q_INVOKABLE void SetFormColor(const QString &color1, const QString &color2, int gradientDirection);
    Q_INVOKABLE void mvSetCaption(const QString &ACaption) { SetCaption(ACaption); }
    Q_INVOKABLE void mvSetWindowState(int AState);
    Q_INVOKABLE void mvSetPosition(int APosition);
    Q_INVOKABLE float mvWidth() const { return float(ClientWidth()); }
    Q_INVOKABLE float mvHeight() const { return float(ClientHeight()); }
    Q_INVOKABLE toolkit::TTouchManager *mvTouch() { return Touch(); }
    Q_INVOKABLE void mvSetTouchIG(int igT, toolkit::TControl *AObject);
    Q_INVOKABLE void mvGetChild(toolkit::TFmxObject *AComponent);
    Q_INVOKABLE void mvGetChildEx(toolkit::TFmxObject *AComponent, toolkit::TFmxObject *AOnComponent);
    Q_INVOKABLE bool mvIsIntersectsWith(toolkit::TControl *AControl, toolkit::TControl *BControl);
    Q_INVOKABLE bool mvIsIntersectsAny(toolkit::TControl *AControl, toolkit::TFmxObject *AOwnerControl);
    // A new list the caller frees.
    Q_INVOKABLE toolkit::TStringList *mvIsIntersectsList(toolkit::TControl *AControl,
                                                         toolkit::TFmxObject *AOwnerControl);
    Q_INVOKABLE void AddNewGridBinding(toolkit::TComponent *AGridControl, platform::DataSet *ADataSet,
                                       const QString &ABindingName);
    Q_INVOKABLE void RemoveGridBinding(const QString &ABindingName);
    Q_INVOKABLE QString mvDateTimeToSQLStr(double DateTimeValue);
    Q_INVOKABLE double mvSQLDateTimeToDateTime(const QString &AnsiDate);
    // No effect on this platform.
    Q_INVOKABLE void CallBarcodeReader(QObject *) {}
    Q_INVOKABLE void CallBarcodeReaderWithScript(QObject *, const QString &) {}
    Q_INVOKABLE void TaskDialogMessage(const QString &) {}
    Q_INVOKABLE void ClassAndDefs(const QString &) {}

    // ---- named components of the form ----
    // Scripts reach them by name and may free them: nil once gone.
    QPointer<controls::TMvRecTangle> LytTopBar;
    QPointer<controls::TSkinFMXButton> BtnGoBack;
    QPointer<controls::TSkinFMXButton> BtnFormMenu;
    QPointer<controls::TSkinFMXButton> BtnFormPictureShare;
    QPointer<toolkit::TUxWaitingIndicator> FormWaiting;
    QPointer<TMvListView> FormMvListView;
    QPointer<toolkit::TImage> FormPicture;
    QPointer<toolkit::TStyleBook> StyleBook1;
    QPointer<toolkit::TComponent> FormActionList;
    QPointer<TShareSheetAction> ShowShareSheet;
    QPointer<TBasisAction> AnAction;
    QPointer<TTakePhotoAction> TakePhotoFromCamera;
    QPointer<toolkit::TBindSourceDB> FormBindSourceDB;
    QPointer<toolkit::TBindingsList> FormBindingsList;
    QPointer<toolkit::TOrientationSensor> FormOrientationSensor;

    // ---- what the handlers fill and scripts read ----
    // The objects of the event (nil once gone); scripts see them as the
    // components they are.
    QPointer<QObject> OwnerObject;
    QPointer<QObject> mvSender;
    QPointer<QObject> mvSenderItem;
    toolkit::TComponent *ownerComponent() const { return qobject_cast<toolkit::TComponent *>(OwnerObject); }
    toolkit::TComponent *senderComponent() const { return qobject_cast<toolkit::TComponent *>(mvSender); }
    toolkit::TComponent *senderItemComponent() const { return qobject_cast<toolkit::TComponent *>(mvSenderItem); }
    int mvSenderRow = 0;
    int mvSenderCol = 0;
    float mvSenderMousePosX = 0;
    float mvSenderMousePosY = 0;
    quint16 mvSenderKey = 0;
    QChar mvSenderKeyChar;
    toolkit::TShiftStateRecord mvSenderKeyShift;
    bool mvCanClose = true;
    bool mvVKVisible = false;
    float mvVKBoundsLeft = 0;
    float mvVKBoundsRight = 0;
    float mvVKBoundsWidth = 0;
    float mvVKBoundsHeight = 0;
    toolkit::TGestureEventInfo mvFormGestureEvent;
    int mvFormGestureEvent_GestureID = 0;
    float mvFormMousePosX = 0;
    float mvFormMousePosY = 0;
    toolkit::TGestureEventInfo mvObjectGestureEvent;
    int mvObjectGestureEvent_GestureID = 0;
    // A free slot: nil once its control is freed.
    QPointer<TBasisControl> NewObject;
    int FormOrientationSensorType = 0;
    TMVGridDefaultDrawCell *FormGridDefaultDrawCell() const { return gridDefaultDrawCell_.get(); }

    // ---- for tests and the host ----
    const TBasisEventTable &EventTable() const { return eventTable_; }
    // The scripter routines run in first; nullptr when the one taken from
    // the application object is gone.
    KSTScripter *FormScripter() const;
    // The text of the last event run and the line it was found at.
    const QString &FormScriptText() const { return formScriptText_; }
    int ScriptI() const { return scriptI_; }

protected:
    void freeObject() override;

private:
    void findParts();
    void dressParts();
    void hookEvents();
    // Step 4 of every handler: the text under (reporter's name, kind), run
    // when there is one; false when there is none.
    bool runEventText(QObject *reporter, TBasisEvent kind);
    // Whether the scripter's compiled script has a routine so named (an
    // "[id]name" label only through a live script of that scripter).
    static bool hasRoutine(KSTScripter *scripter, const QString &label);
    void storeKey(quint16 key, QChar keyChar, toolkit::TShiftState shift);
    // Mouse events of a control and of the form: the position, then step 4.
    void storeControlMouse(QObject *sender, float x, float y, TBasisEvent kind);
    void storeFormMouse(QObject *sender, float x, float y, TBasisEvent kind);
    void storeVirtualKeyboard(bool visible, const toolkit::TRectF &bounds);

    TBasisEventTable eventTable_;
    int scriptI_ = -1;
    QString formScriptText_;
    std::unique_ptr<KSTScripter> ownScripter_;
    KSTScripter *formScripter_ = nullptr;
    std::unique_ptr<TMVGridDefaultDrawCell> gridDefaultDrawCell_;
    // Event texts running now: a Free meanwhile is deferred.
    int running_ = 0;
};

// The application's main script form: a base form of its own.
class TAppMainForm : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TAppMainForm")

public:
    Q_INVOKABLE explicit TAppMainForm(toolkit::TComponent *AOwner = nullptr);
};

// The side menu of the shell that the top bar's menu button shows; nothing
// until the shell installs one.
class ISideMenu {
public:
    virtual ~ISideMenu();
    virtual void ShowOn(TFrmMorvaneBasisForm &form) = 0;
    virtual void FreeShared() = 0;
};
using SideMenuHook = platform::InstalledHook<ISideMenu>;

} // namespace host
