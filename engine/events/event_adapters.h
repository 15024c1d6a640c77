#pragma once
// Event adapters: for each method type of event properties, which dispatcher
// class marshals the event's arguments into a call of a script routine, and
// which handler a dispatcher puts into a property (its entry point, bound to
// the dispatcher).
//
// The table is global and starts empty; this system fills nothing into it,
// so binding a script routine to an event property fails with "Event adapter
// not defined for '%s' property (%s)" until a host defines an adapter.

#include "engine/registry/event_properties.h"

#include <functional>
#include <memory>
#include <vector>

class TseEventDispatcher;
class TseScripterEventBroker;

// Makes a dispatcher of a dispatcher class for a broker.
using TseDispatcherClass = std::function<std::unique_ptr<TseEventDispatcher>(TseScripterEventBroker &broker)>;
// The handler that calls a dispatcher: what the event property gets.
using TseEventEntryPoint = std::function<engine::TEventHandler(TseEventDispatcher &dispatcher)>;

class TseEventAdapter {
public:
    const engine::TEventMethodType *RttiInfo() const { return rttiInfo_; }
    const TseDispatcherClass &DispatcherClass() const { return dispatcherClass_; }
    const TseEventEntryPoint &MethodCode() const { return methodCode_; }
    // Copies the three.
    void Assign(const TseEventAdapter &source);

private:
    friend class TseEventAdapters;
    const engine::TEventMethodType *rttiInfo_ = nullptr;
    TseDispatcherClass dispatcherClass_;
    TseEventEntryPoint methodCode_;
};

class TseEventAdapters {
public:
    // With `check`, the adapter of that method type takes the dispatcher
    // class and entry point when there is one; otherwise, and without
    // `check`, an adapter is added. Definition errors "Invalid procedure type
    // information on DefineEventAdapter", "Invalid class reference on
    // DefineEventAdapter" and "Invalid method pointer on DefineEventAdapter".
    TseEventAdapter &DefineEventAdapter(const engine::TEventMethodType *rttiInfo, TseDispatcherClass dispatcherClass,
                                        TseEventEntryPoint methodCode, bool check = true);
    // The first adapter of the method type; nullptr.
    TseEventAdapter *FindAdapter(const engine::TEventMethodType *rttiInfo) const;
    // The adapter for an event property, searched from the last: fatal
    // errors "Invalid property (event) information or property is not
    // published" (no property) and "Event adapter not defined for '%s'
    // property (%s)".
    TseEventAdapter &AdapterByPropInfo(const engine::THostEventProperty *propInfo) const;
    // The same for a property of that name of the object's class.
    TseEventAdapter &AdapterByName(const QObject *instance, const QString &propName) const;

    int Count() const { return int(items_.size()); }
    TseEventAdapter &Items(int index) const { return *items_.at(std::size_t(index)); }
    void Remove(TseEventAdapter *adapter);
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TseEventAdapter>> items_;
};

// The table every scripter's broker reads.
TseEventAdapters &EventAdapters();
