#pragma once
// TseEventDispatcher: what stands in an event property for a script routine.
//
// The broker puts a handler bound to the dispatcher into the property (the
// adapter's entry point) and keeps the handler that was there as the old
// handler. The handlers of one property form a chain through the old
// handlers, newest first; a dispatcher whose routine runs before the old
// handler keeps it as its after-handler too, one that runs after it as its
// before-handler.
//
// Dispatcher classes receive the event's arguments at the adapter's entry
// point and hand them to CallRoutine, running the before-handler first and
// the after-handler last. The routine runs in the machine of the script its
// name names ("[id]name"); a script that is gone runs nothing.
//
// A dispatcher forgets its instance when the instance is destroyed; it can
// never fire again, and the broker frees it.

#include "engine/events/event_adapters.h"
#include "engine/registry/conversions.h"

#include <QObject>
#include <QString>

#include <any>
#include <cstdint>
#include <span>

class IScripter;
class TseScript;
class TseScripterEventBroker;

class TseEventDispatcher : public QObject {
    Q_OBJECT

public:
    explicit TseEventDispatcher(TseScripterEventBroker &broker);
    ~TseEventDispatcher() override;

    TseScripterEventBroker &EventBroker() const { return *broker_; }

    // The handler to run before the routine, after it, and the one that was
    // in the property when the dispatcher was installed.
    engine::TEventHandler BeforeCall;
    engine::TEventHandler AfterCall;
    engine::TEventHandler OldCall;
    // The scripter whose script the routine belongs to.
    IScripter *Scripter = nullptr;
    // "[id]name", or "[id]" alone for a dispatcher that names no routine.
    QString RoutineName;
    // Free for the dispatcher class.
    std::any CustomCall;
    // The adapter it was made by.
    TseEventAdapter Adapter;
    // The bound property.
    const engine::THostEventProperty *PropInfo = nullptr;

    // The object whose property is bound; nullptr once it is destroyed.
    QObject *Instance() const { return instance_; }
    void SetInstance(QObject *instance);
    // The instance can tell when it goes (every host object can).
    bool IsComponent() const { return instance_ != nullptr; }
    // The script whose routine runs; nullptr once it is gone.
    TseScript *Script() const;
    void SetScript(const TseScript *script);
    // The routine name without its bracketed script id.
    QString PlainRoutineName() const;

    // Removes the dispatcher through its broker.
    void Unset();

    // Runs the routine with the event's arguments (a by-reference one
    // receives what the routine leaves in it) unless the broker's
    // OnExecuteEvent says not to; Null when nothing ran.
    engine::Value CallRoutine(std::span<engine::ConstArg> arguments = {});
    // True while its routine runs.
    bool Executing() const { return executing_ > 0; }

private:
    TseScripterEventBroker *broker_;
    QObject *instance_ = nullptr;
    QMetaObject::Connection instanceGone_;
    std::uint64_t scriptId_ = 0;
    int executing_ = 0;
};
