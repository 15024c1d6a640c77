/*
 * Exposes the toolkit's event slots to the class registry as script event properties. Each
 * MORVANE_EVENT line pairs a class, a slot member and a handler type, and bindSlot turns the pair
 * into a getter and setter. The getter wraps the slot's current handler in an
 * engine::TEventHandler, and the setter stores a handler back into the slot or clears it. Each
 * handler type gets one shared method-type object, named after the type token, which every
 * property of that type uses.
 */
#include "host/app/script_event_properties.h"

#include "engine/registry/class_binder.h"
#include "host/controls/lists/skin_list_view.h"
#include "host/controls/skin/skin_controls.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/skin/skin_image_list.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/drawing/color_box.h"
#include "host/forms/basis/basis_actions.h"
#include "host/messaging/mqtt_client.h"
#include "toolkit/control.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/tab_control.h"
#include "toolkit/controls/timer.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

namespace host {

namespace {

// The method type of a script property of handler type H: one per handler
// type, and none of them has an adapter.
template <class H>
const engine::TEventMethodType &scriptMethodType(const char *name)
{
    // One static per template instantiation, so each handler type H has a single method type. Only
    // the first call's name is kept. Every call goes through the macro with the same type token,
    // so later names match.
    static const engine::TEventMethodType type{QString::fromLatin1(name)};
    return type;
}

// The QR code generator's event has no type name of its own.
using TGetQRCodeEvent = toolkit::THandler<QObject *, const QImage &>;

// Handlers are told apart by the object they are bound to; the code only
// marks one as set.
const char kSetHandler = 0;

// Registers the property named name on class T, reading and writing the slot member through a
// pointer-to-member so one function serves every class and slot.
template <class T, class H>
void bindSlot(toolkit::TEventSlot<H> T::*slot, const char *name, const engine::TEventMethodType &type)
{
    engine::BindClass<T>().event(
        name, type,
        [slot](T &object) {
            // An empty handler reads as an empty TEventHandler. A set one is wrapped with its
            // target object, with const removed, and the address of kSetHandler as a marker that
            // it is set.
            const H &handler = (object.*slot).handler();
            return handler ? engine::TEventHandler(handler, const_cast<QObject *>(handler.target()), &kSetHandler)
                           : engine::TEventHandler();
        },
        [slot](T &object, const engine::TEventHandler &handler) {
            // An empty value resets the slot to a default H. Otherwise the stored value must hold
            // exactly an H: std::any_cast throws std::bad_any_cast for any other type.
            object.*slot = handler.IsEmpty() ? H() : std::any_cast<H>(handler.Value());
        });
}

} // namespace

// Stringizing makes the slot token the property name and the type token the method-type name. For
// example, MORVANE_EVENT(TControl, OnClick, TNotifyEvent) binds &TControl::OnClick as "OnClick"
// with the method type "TNotifyEvent".
#define MORVANE_EVENT(CLASS, SLOT, TYPE) bindSlot(&CLASS::SLOT, #SLOT, scriptMethodType<TYPE>(#TYPE))

void BindScriptEventProperties()
{
    using namespace toolkit;
    // Pointer, keyboard, focus, size, paint and gesture events, declared on TControl.
    MORVANE_EVENT(TControl, OnClick, TNotifyEvent);
    MORVANE_EVENT(TControl, OnDblClick, TNotifyEvent);
    MORVANE_EVENT(TControl, OnMouseDown, TMouseEvent);
    MORVANE_EVENT(TControl, OnMouseMove, TMouseMoveEvent);
    MORVANE_EVENT(TControl, OnMouseUp, TMouseEvent);
    MORVANE_EVENT(TControl, OnMouseWheel, TMouseWheelEvent);
    MORVANE_EVENT(TControl, OnMouseEnter, TNotifyEvent);
    MORVANE_EVENT(TControl, OnMouseLeave, TNotifyEvent);
    MORVANE_EVENT(TControl, OnKeyDown, TKeyEvent);
    MORVANE_EVENT(TControl, OnKeyUp, TKeyEvent);
    MORVANE_EVENT(TControl, OnEnter, TNotifyEvent);
    MORVANE_EVENT(TControl, OnExit, TNotifyEvent);
    MORVANE_EVENT(TControl, OnResize, TNotifyEvent);
    MORVANE_EVENT(TControl, OnPainting, TOnPaintEvent);
    MORVANE_EVENT(TControl, OnPaint, TOnPaintEvent);
    MORVANE_EVENT(TControl, OnGesture, TGestureEvent);
    MORVANE_EVENT(TControl, OnTap, TTapEvent);
    // The track bar has two change events, OnChange and OnTracking.
    MORVANE_EVENT(TTrackBar, OnChange, TNotifyEvent);
    MORVANE_EVENT(TTrackBar, OnTracking, TNotifyEvent);
    MORVANE_EVENT(TUxPageControl, OnChange, TNotifyEvent);
    MORVANE_EVENT(TUxRadioGroup, OnChange, TNotifyEvent);
    MORVANE_EVENT(TCheckBox, OnChange, TNotifyEvent);
    MORVANE_EVENT(TSwitch, OnSwitch, TNotifyEvent);
    MORVANE_EVENT(TCustomDateTimeEdit, OnChange, TNotifyEvent);
    MORVANE_EVENT(TCalendar, OnChange, TNotifyEvent);
    MORVANE_EVENT(TCalendar, OnDateSelected, TNotifyEvent);
    // Memos and edits declare both OnChange and OnChangeTracking as separate properties.
    MORVANE_EVENT(TCustomMemo, OnChange, TNotifyEvent);
    MORVANE_EVENT(TCustomMemo, OnChangeTracking, TNotifyEvent);
    // List view item, button, refresh and deletion events, each with its own handler type.
    MORVANE_EVENT(TListView, OnChange, TNotifyEvent);
    MORVANE_EVENT(TListView, OnItemClick, TListViewItemEvent);
    MORVANE_EVENT(TListView, OnItemClickEx, TListViewItemClickEx);
    MORVANE_EVENT(TListView, OnButtonClick, TListViewButtonEvent);
    MORVANE_EVENT(TListView, OnUpdateObjects, TListViewItemEvent);
    MORVANE_EVENT(TListView, OnPullRefresh, TNotifyEvent);
    MORVANE_EVENT(TListView, OnDeletingItem, TListViewDeletingItem);
    MORVANE_EVENT(TListView, OnDeleteItem, TListViewDeleteItem);
    MORVANE_EVENT(TCustomListBox, OnChange, TNotifyEvent);
    MORVANE_EVENT(TCustomListBox, OnItemClick, TListBoxItemEvent);
    MORVANE_EVENT(TCustomListBox, OnChangeCheck, TListBoxItemEvent);
    MORVANE_EVENT(TCustomEdit, OnChange, TNotifyEvent);
    MORVANE_EVENT(TCustomEdit, OnChangeTracking, TNotifyEvent);
    MORVANE_EVENT(TCustomEdit, OnTyping, TNotifyEvent);
    MORVANE_EVENT(TTimer, OnTimer, TNotifyEvent);
    MORVANE_EVENT(TImageControl, OnChange, TNotifyEvent);
    MORVANE_EVENT(TTabControl, OnChange, TNotifyEvent);
    MORVANE_EVENT(TExpander, OnExpandedChanged, TNotifyEvent);
    MORVANE_EVENT(TExpander, OnCheckChange, TNotifyEvent);
    MORVANE_EVENT(TBitmapListAnimation, OnFinish, TNotifyEvent);
    MORVANE_EVENT(TCustomComboBox, OnChange, TNotifyEvent);
    // Grid cell events. OnCellClick and OnCellDblClick share the TCellClick method type, while
    // value getting and setting are on TGrid alone.
    MORVANE_EVENT(TCustomGrid, OnCellClick, TCellClick);
    MORVANE_EVENT(TCustomGrid, OnCellDblClick, TCellClick);
    MORVANE_EVENT(TCustomGrid, OnSelectCell, TSelectCellEvent);
    MORVANE_EVENT(TCustomGrid, OnSelChanged, TNotifyEvent);
    MORVANE_EVENT(TCustomGrid, OnDrawColumnCell, TDrawColumnCellEvent);
    MORVANE_EVENT(TGrid, OnGetValue, TGetValueEvent);
    MORVANE_EVENT(TGrid, OnSetValue, TSetValueEvent);
    MORVANE_EVENT(TWebBrowser, OnDidFinishLoad, TNotifyEvent);
    // Sensor events: choosing takes its own handler type, while state and data changes are plain
    // notifications.
    MORVANE_EVENT(TSensorComponent, OnSensorChoosing, TSensorChoosingEvent);
    MORVANE_EVENT(TSensorComponent, OnStateChanged, TNotifyEvent);
    MORVANE_EVENT(TSensorComponent, OnDataChanged, TNotifyEvent);
    // Form lifecycle, close, keyboard, pointer and gesture events, declared on TCommonCustomForm.
    MORVANE_EVENT(TCommonCustomForm, OnCreate, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnDestroy, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnShow, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnHide, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnActivate, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnDeactivate, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnResize, TNotifyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnClose, TCloseEvent);
    MORVANE_EVENT(TCommonCustomForm, OnCloseQuery, TCloseQueryEvent);
    MORVANE_EVENT(TCommonCustomForm, OnKeyDown, TKeyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnKeyUp, TKeyEvent);
    MORVANE_EVENT(TCommonCustomForm, OnMouseDown, TMouseEvent);
    MORVANE_EVENT(TCommonCustomForm, OnMouseMove, TMouseMoveEvent);
    MORVANE_EVENT(TCommonCustomForm, OnMouseUp, TMouseEvent);
    MORVANE_EVENT(TCommonCustomForm, OnGesture, TGestureEvent);
    // The application's exception event, with its own handler type.
    MORVANE_EVENT(TApplication, OnException, TExceptionEvent);
    // Skin list view events use the skin item handler types.
    MORVANE_EVENT(TSkinFMXListView, OnClickItem, TSkinItemEvent);
    MORVANE_EVENT(TSkinFMXListView, OnClickItemDesignerPanelChild, TSkinItemDesignerPanelChildEvent);
    MORVANE_EVENT(TSkinFMXListView, OnPullDownRefresh, TNotifyEvent);
    MORVANE_EVENT(controls::TSkinFMXDateEdit, OnChange, TNotifyEvent);
    MORVANE_EVENT(controls::TSkinFMXCheckBox, OnChange, TNotifyEvent);
    MORVANE_EVENT(controls::TSkinImageList, OnChange, TNotifyEvent);
    // The alias token gives this method type the name "TGetQRCodeEvent".
    MORVANE_EVENT(controls::TMvQRCodeGenerator, OnGetQRCode, TGetQRCodeEvent);
    MORVANE_EVENT(controls::TFloatAnimation, OnFinish, TNotifyEvent);
    MORVANE_EVENT(TComboColorBox, OnChange, TNotifyEvent);
    // The MQTT client's status and received-publish events are plain notifications.
    MORVANE_EVENT(TUxMQTTClient, OnStatusChanged, TNotifyEvent);
    MORVANE_EVENT(TUxMQTTClient, OnPublishReceived, TNotifyEvent);
    // Action events, where TShareSheetAction adds OnBeforeExecute.
    MORVANE_EVENT(TBasisAction, OnExecute, TNotifyEvent);
    MORVANE_EVENT(TShareSheetAction, OnBeforeExecute, TNotifyEvent);
}

#undef MORVANE_EVENT

} // namespace host
