#pragma once
// Event properties and an event adapter for tests, header-only so that the
// languages' tests can use them too: a handler slot as the toolkit has them
// (a callable, bound to an object or not), the notify method type, a
// dispatcher class for it, and the binder call that makes a slot member of a
// QObject class an event property.

#include "engine/events/event_adapters.h"
#include "engine/events/event_dispatcher.h"
#include "engine/registry/class_binder.h"

#include <QPointer>

#include <functional>
#include <memory>

namespace eventstest {

// A handler: told apart by the callable it shares; one bound to an object
// does nothing once the object is gone.
struct TTestHandler {
    std::shared_ptr<const std::function<void(QObject *sender)>> call;
    QPointer<QObject> target;
    bool bound = false;

    explicit operator bool() const { return call && *call && (!bound || target); }
    void operator()(QObject *sender) const
    {
        if (*this)
            (*call)(sender);
    }
};

inline TTestHandler MakeHandler(QObject *target, std::function<void(QObject *sender)> call)
{
    return TTestHandler{std::make_shared<const std::function<void(QObject *)>>(std::move(call)), target,
                        target != nullptr};
}

inline const engine::TEventMethodType &NotifyEventType()
{
    static const engine::TEventMethodType type(QStringLiteral("TNotifyEvent"));
    return type;
}

inline engine::TEventHandler ToEventHandler(const TTestHandler &handler)
{
    if (!handler.call)
        return engine::TEventHandler();
    return engine::TEventHandler(handler, handler.target.data(), handler.call.get());
}

inline TTestHandler FromEventHandler(const engine::TEventHandler &handler)
{
    return handler.IsEmpty() ? TTestHandler{} : std::any_cast<TTestHandler>(handler.Value());
}

// Runs the before-handler, the routine with the sender, then the after-handler.
class TNotifyDispatcher : public TseEventDispatcher {
public:
    using TseEventDispatcher::TseEventDispatcher;
    void Fire(QObject *sender)
    {
        FromEventHandler(BeforeCall)(sender);
        engine::ConstArg arguments[] = {engine::ConstArg::ofObject(sender)};
        CallRoutine(arguments);
        FromEventHandler(AfterCall)(sender);
    }
};

// The notify adapter in the global table for the lifetime of the object.
class TNotifyAdapter {
public:
    TNotifyAdapter()
        : adapter_(&EventAdapters().DefineEventAdapter(
              &NotifyEventType(),
              [](TseScripterEventBroker &broker) -> std::unique_ptr<TseEventDispatcher> {
                  return std::make_unique<TNotifyDispatcher>(broker);
              },
              [](TseEventDispatcher &dispatcher) {
                  auto *notify = static_cast<TNotifyDispatcher *>(&dispatcher);
                  return ToEventHandler(MakeHandler(notify, [notify](QObject *sender) { notify->Fire(sender); }));
              }))
    {
    }
    ~TNotifyAdapter() { EventAdapters().Remove(adapter_); }
    TNotifyAdapter(const TNotifyAdapter &) = delete;
    TNotifyAdapter &operator=(const TNotifyAdapter &) = delete;

private:
    TseEventAdapter *adapter_;
};

// Makes the slot member an event property of T.
template <class T>
void BindNotifyEvent(const char *name, TTestHandler T::*slot)
{
    engine::BindClass<T>().event(
        name, NotifyEventType(), [slot](T &object) { return ToEventHandler(object.*slot); },
        [slot](T &object, const engine::TEventHandler &handler) { object.*slot = FromEventHandler(handler); });
}

} // namespace eventstest
