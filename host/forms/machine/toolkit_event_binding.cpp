/*
 * Connects the toolkit's typed event slots to a scripter's event broker, so that a script routine
 * can stand in for a slot's handler. The toScript and fromScript overloads convert each handler
 * argument to an engine Value and back. A TToolkitDispatcher for each handler type packs the
 * arguments, calls the bound routine and then copies the by-reference results back into the
 * caller's variables. defineAdapter registers, under that handler type's method type, a factory
 * for the dispatcher and a way to turn it into a slot handler. ToolkitEventProperty finds a slot
 * by name and caches one property per class and slot; BindScriptEvent hands it to the broker.
 */
#include "host/forms/machine/toolkit_event_binding.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/events/event_broker.h"
#include "engine/events/event_dispatcher.h"
#include "engine/registry/conversions.h"
#include "engine/registry/handles.h"
#include "engine/scripter/scripter.h"
#include "toolkit/component.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"

#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace host::forms {

namespace {

using engine::Value;

// ---- arguments both ways ---------------------------------------------------------------------

Value toScript(QObject *object) { return engine::ObjectToVariant(object); }
// A float is widened to the engine's double.
Value toScript(float value) { return Value::makeDouble(value); }
Value toScript(int value) { return Value::makeInteger(value); }
Value toScript(bool value) { return Value::makeBoolean(value); }
// Key codes pass as plain integers, so a key of 13 reaches the routine as 13.
Value toScript(quint16 value) { return Value::makeInteger(value); }
// A character travels as a one-character string, and fromScript reads it back from the first
// character.
Value toScript(QChar value) { return Value::makeUString(QString(value)); }
// The shift state goes over as its integer flags.
Value toScript(toolkit::TShiftState value) { return Value::makeInteger(int(value.toInt())); }
// Any other enumeration, such as a close action, passes as its integer value; the constraint keeps
// non-enum types on the overloads above.
template <class E>
    requires std::is_enum_v<E>
Value toScript(E value)
{
    return Value::makeInteger(int(value));
}

void fromScript(const Value &value, bool &out) { out = engine::VariantToBool(value); }
// The integer is narrowed to 16 bits, so 65549 (65536 + 13) comes back as 13.
void fromScript(const Value &value, quint16 &out) { out = quint16(engine::VariantToInt(value)); }
void fromScript(const Value &value, QChar &out)
{
    const QString text = engine::VariantToStr(value);
    // Only the first character is kept, so "xy" gives 'x', and an empty string gives a null
    // character.
    out = text.isEmpty() ? QChar() : text.front();
}
void fromScript(const Value &value, toolkit::TCloseAction &out)
{
    // The integer is cast to TCloseAction as it is.
    out = toolkit::TCloseAction(engine::VariantToInt(value));
}

// Only a non-const lvalue reference counts as by-reference: quint16& is, while const T&, QObject*
// and plain values are not, and only those arguments get written back.
template <class A>
inline constexpr bool isByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

// ---- method types, dispatchers and entry points -----------------------------------------------------

template <class Handler>
struct HandlerType;

// Each handler type gets one method type named after it (for example "TKeyEvent"). Because it is a
// function-local static, every adapter and property of that type points at the same object.
#define MORVANE_HANDLER_TYPE(HANDLER)                                                                          \
    template <>                                                                                                \
    struct HandlerType<toolkit::HANDLER> {                                                                     \
        static const engine::TEventMethodType &type()                                                          \
        {                                                                                                      \
            static const engine::TEventMethodType methodType(QStringLiteral(#HANDLER));                        \
            return methodType;                                                                                 \
        }                                                                                                      \
    };
// Gesture, tap and paint get method types, so their properties can be described, but
// DefineToolkitEventAdapters registers no adapter for them.
MORVANE_HANDLER_TYPE(TNotifyEvent)
MORVANE_HANDLER_TYPE(TMouseEvent)
MORVANE_HANDLER_TYPE(TMouseMoveEvent)
MORVANE_HANDLER_TYPE(TMouseWheelEvent)
MORVANE_HANDLER_TYPE(TKeyEvent)
MORVANE_HANDLER_TYPE(TCloseEvent)
MORVANE_HANDLER_TYPE(TCloseQueryEvent)
MORVANE_HANDLER_TYPE(TGestureEvent)
MORVANE_HANDLER_TYPE(TTapEvent)
MORVANE_HANDLER_TYPE(TOnPaintEvent)
#undef MORVANE_HANDLER_TYPE

// What tells handlers apart for the broker is the object they are bound to;
// the code only marks a handler as set.
const char kToolkitHandlerCode = 0;

// An empty toolkit handler maps to an empty engine handler; otherwise the handler itself is stored
// along with its target object, which is what tells bindings apart.
template <class Handler>
engine::TEventHandler toEventHandler(const Handler &handler)
{
    if (!handler)
        return engine::TEventHandler();
    return engine::TEventHandler(handler, const_cast<QObject *>(handler.target()), &kToolkitHandlerCode);
}

// std::any_cast throws std::bad_any_cast when the stored value is not exactly this Handler type.
template <class Handler>
Handler fromEventHandler(const engine::TEventHandler &handler)
{
    if (handler.IsEmpty())
        return Handler();
    return std::any_cast<Handler>(handler.Value());
}

template <class Handler>
class TToolkitDispatcher;

// Only handler types of the form THandler<Args...> get a dispatcher; Args keeps each parameter's
// reference kind so that writeOne can tell by-reference ones apart.
template <class... Args>
class TToolkitDispatcher<toolkit::THandler<Args...>> : public TseEventDispatcher {
public:
    using Handler = toolkit::THandler<Args...>;
    using TseEventDispatcher::TseEventDispatcher;

    // The handler the property gets: bound to the dispatcher, named after
    // the routine.
    static Handler EntryPoint(TToolkitDispatcher &dispatcher)
    {
        TToolkitDispatcher *own = &dispatcher;
        // The handler captures the dispatcher's address and names it as its target, so the
        // dispatcher must outlive every slot that holds this handler.
        return Handler([own](Args... args) { own->Fire(std::forward<Args>(args)...); }, own, own->RoutineName);
    }

    void Fire(Args... args)
    {
        // The handlers stored in BeforeCall and AfterCall see the arguments before the routine
        // runs and after the write-back.
        fromEventHandler<Handler>(BeforeCall)(args...);
        // Each argument is copied without reference or const, so the matching toScript overload is
        // chosen; a quint16& key of 13 becomes Integer 13.
        std::array<Value, sizeof...(Args)> values{toScript(std::remove_cvref_t<Args>(args))...};
        // Each ConstArg points into values, so whatever a routine assigns to a var parameter lands
        // in values for writeBack to read.
        std::array<engine::ConstArg, sizeof...(Args)> arguments;
        for (std::size_t i = 0; i < values.size(); ++i)
            arguments[i] = engine::ConstArg::ofVariant(&values[i]);
        CallRoutine(arguments);
        // Tracing a key event: key 13 goes in, the routine sets Key := 0, values[1] holds 0, and
        // writeOne stores 0 in the caller's key.
        writeBack(values, std::index_sequence_for<Args...>{}, args...);
        fromEventHandler<Handler>(AfterCall)(args...);
    }

private:
    template <std::size_t... I, class... A>
    static void writeBack(const std::array<Value, sizeof...(Args)> &values, std::index_sequence<I...>, A &&...args)
    {
        (writeOne<Args>(values[I], args), ...);
    }
    template <class Arg, class A>
    static void writeOne(const Value &value, A &arg)
    {
        if constexpr (isByRef<Arg>)
            fromScript(value, arg);
    }
};

// The adapter table gets, under the handler's method type, a factory that makes a dispatcher for a
// broker and a function that turns that dispatcher into the handler the slot stores.
template <class Handler>
void defineAdapter()
{
    using Dispatcher = TToolkitDispatcher<Handler>;
    EventAdapters().DefineEventAdapter(
        &HandlerType<Handler>::type(),
        [](TseScripterEventBroker &broker) -> std::unique_ptr<TseEventDispatcher> {
            return std::make_unique<Dispatcher>(broker);
        },
        [](TseEventDispatcher &dispatcher) {
            return toEventHandler(Dispatcher::EntryPoint(static_cast<Dispatcher &>(dispatcher)));
        });
}

// ---- event properties -----------------------------------------------------------------------------

template <class Handler>
toolkit::TEventSlot<Handler> *slotOf(QObject *object, const QString &name)
{
    // Yields nullptr when the object is not a TPersistent, has no slot of that name, or has one
    // whose handler type differs.
    auto *persistent = qobject_cast<toolkit::TPersistent *>(object);
    toolkit::TEventSlotBase *slot = persistent ? persistent->findEvent(name) : nullptr;
    return dynamic_cast<toolkit::TEventSlot<Handler> *>(slot);
}

template <class Handler>
bool describe(toolkit::TEventSlotBase &slot, const QMetaObject *owner, engine::THostEventProperty &property)
{
    // Returning false leaves the property untouched, so describeAny can try the next handler type.
    if (!dynamic_cast<toolkit::TEventSlot<Handler> *>(&slot))
        return false;
    const QString name = slot.name();
    property.Name = name;
    property.Class = owner;
    property.Type = &HandlerType<Handler>::type();
    // Read and Write capture the slot's name rather than the slot, and look it up again on each
    // object, so one property serves every object of the class; a missing slot reads as empty, and
    // a write to it is ignored.
    property.Read = [name](QObject *object) {
        toolkit::TEventSlot<Handler> *own = slotOf<Handler>(object, name);
        return own ? toEventHandler(own->handler()) : engine::TEventHandler();
    };
    property.Write = [name](QObject *object, const engine::TEventHandler &handler) {
        if (toolkit::TEventSlot<Handler> *own = slotOf<Handler>(object, name))
            *own = fromEventHandler<Handler>(handler);
    };
    return true;
}

template <class... Handlers>
bool describeAny(toolkit::TEventSlotBase &slot, const QMetaObject *owner, engine::THostEventProperty &property)
{
    // The fold stops at the first handler type that matches the slot.
    return (describe<Handlers>(slot, owner, property) || ...);
}

std::unique_ptr<engine::THostEventProperty> propertyOf(toolkit::TEventSlotBase &slot, const QMetaObject *owner)
{
    using namespace toolkit;
    auto property = std::make_unique<engine::THostEventProperty>();
    // A slot whose handler type is none of these ten gets no property.
    if (!describeAny<TNotifyEvent, TMouseEvent, TMouseMoveEvent, TMouseWheelEvent, TKeyEvent, TCloseEvent,
                     TCloseQueryEvent, TGestureEvent, TTapEvent, TOnPaintEvent>(slot, owner, *property))
        return nullptr;
    return property;
}

} // namespace

// Gesture, tap and paint events are left out here, so binding one meets the broker's
// missing-adapter error.
void DefineToolkitEventAdapters()
{
    using namespace toolkit;
    defineAdapter<TNotifyEvent>();
    defineAdapter<TMouseEvent>();
    defineAdapter<TMouseMoveEvent>();
    defineAdapter<TMouseWheelEvent>();
    defineAdapter<TKeyEvent>();
    defineAdapter<TCloseEvent>();
    defineAdapter<TCloseQueryEvent>();
}

const engine::THostEventProperty *ToolkitEventProperty(const QObject *object, const QString &event)
{
    // One property per class and name: dispatchers keep it and compare it.
    static std::map<std::pair<const QMetaObject *, QString>, std::unique_ptr<engine::THostEventProperty>> known;
    auto *persistent = qobject_cast<const toolkit::TPersistent *>(object);
    toolkit::TEventSlotBase *slot = persistent ? persistent->findEvent(event) : nullptr;
    if (!slot)
        return nullptr;
    // The key uses the slot's own name, so lookups of "onclick" and "OnClick" share one entry.
    const std::pair key(object->metaObject(), slot->name());
    auto found = known.find(key);
    if (found == known.end())
        found = known.emplace(key, propertyOf(*slot, object->metaObject())).first;
    return found->second.get();
}

void BindScriptEvent(TseScript &script, QObject *object, const QString &event, const QString &routine)
{
    const engine::THostEventProperty *property = ToolkitEventProperty(object, event);
    // Raised both when the slot is missing and when its type got no property.
    if (!property)
        throw toolkit::EReadError(QStringLiteral("Event %1.%2 does not exist").arg(object->objectName(), event));
    IScripter &scripter = script.Owner();
    TseScripterEventBroker &broker = scripter.AsScripter().EventBroker();
    bool proceed = true;
    // OnSettingEvent can clear proceed to veto the binding, in which case nothing is installed.
    if (broker.OnSettingEvent)
        broker.OnSettingEvent(broker, object, property->Name, routine, &scripter, epReplaceCall, proceed);
    if (proceed)
        broker.InstallDispatcher(object, *property, &script, epReplaceCall, &scripter, routine);
}

} // namespace host::forms
