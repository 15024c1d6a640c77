#pragma once
// TseScripterEventBroker: binds script routines to event properties of host
// objects, and unbinds them so that the chain of handlers comes back exactly.
//
// Binding installs a dispatcher (event_dispatcher.h) of the adapter that the
// property's method type has: the property's handler becomes the
// dispatcher's entry point, the old one is kept. Placement decides the
// order: replace (the old handler does not run), top (the routine, then the
// old handler) or bottom (the old handler, then the routine).
//
// Unbinding walks the chain from the property's handler through the old
// handlers of dispatchers (of any broker) to the first matching dispatcher of
// this broker, and links its old handler where it was: into the dispatcher
// before it, or into the property. So dispatchers can go in any order.
//
// Each scripter owns one broker. Main thread only, like the rest of the
// engine.

#include "engine/events/event_adapters.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IScripter;
class QObject;
class TseEventDispatcher;
class TseScript;

enum TseEventPlacement : std::uint8_t {
    epReplaceCall, // the routine replaces the old handler
    epTopCall,     // the routine runs, then the old handler (kept as after-handler)
    epBottomCall,  // the old handler runs, then the routine (kept as before-handler)
};

class TseScripterEventBroker {
public:
    using TExecuteEventProc = std::function<void(TseEventDispatcher &dispatcher, bool &execute)>;
    using TSettingEventProc =
        std::function<void(TseScripterEventBroker &sender, QObject *instance, const QString &propName,
                           const QString &routineName, IScripter *scripter, TseEventPlacement placement, bool &proceed)>;
    using TSetEventProc = std::function<void(TseEventDispatcher &dispatcher)>;
    using TUnsetEventProc = std::function<void(TseEventDispatcher &dispatcher, bool &proceed)>;

    TseScripterEventBroker(IScripter &scripter, TseEventAdapters &adapters);
    // Unsets every dispatcher, then frees them.
    ~TseScripterEventBroker();
    TseScripterEventBroker(const TseScripterEventBroker &) = delete;
    TseScripterEventBroker &operator=(const TseScripterEventBroker &) = delete;

    IScripter &Scripter() const { return *scripter_; }
    TseEventAdapters &EventAdapters() const { return *adapters_; }
    int DispatcherCount() const { return int(dispatchers_.size()); }
    TseEventDispatcher &Dispatchers(int index) const { return *dispatchers_.at(std::size_t(index)); }

    // Whether a dispatcher's routine runs.
    TExecuteEventProc OnExecuteEvent;
    // Before a binding; clearing `proceed` refuses it.
    TSettingEventProc OnSettingEvent;
    // After a binding.
    TSetEventProc OnSetEvent;
    // Before a dispatcher goes; clearing `proceed` keeps it.
    TUnsetEventProc OnUnsettingEvent;

    // Binds the routine ("[id]name", or a name of `script`, by default the
    // scripter's current one) to the property; nullptr when OnSettingEvent
    // refused. Fatal error "Cannot set event without an instance and a
    // published property name", and those of the adapter look-up.
    TseEventDispatcher *SetEvent(QObject *instance, const QString &propName, const QString &routineName,
                                 IScripter *scripter, TseEventPlacement placement, TseScript *script = nullptr);
    // Removes the first dispatcher in the property's chain of that scripter
    // (any when nullptr) and routine (any when empty); true when one went.
    // Fatal error "Cannot unset event without an instance and a published
    // property name".
    bool UnsetEvent(QObject *instance, const QString &propName, const QString &routineName = QString(),
                    IScripter *scripter = nullptr);
    // Removes every dispatcher of the property ("Cannot unset events without
    // an instance and a published property name").
    bool UnsetEvents(QObject *instance, const QString &propName);
    // The plain name of the routine bound to the property by the first
    // dispatcher of that scripter (any when nullptr) in the chain; empty
    // when none. Fatal error for a property that is not published.
    QString GetAssignedRoutineName(QObject *instance, const QString &propName, IScripter *scripter);
    // Unsets every dispatcher, the last first (one its property no longer
    // reaches is just freed).
    void UnsetAllEvents();

    // ---- for the translators and dispatchers ---------------------------------
    // Puts a dispatcher of the property's adapter in front of the chain.
    TseEventDispatcher &InstallDispatcher(QObject *instance, const engine::THostEventProperty &propInfo,
                                          TseScript *script, TseEventPlacement placement, IScripter *scripter,
                                          const QString &routineName);
    // The walk: removes the first matching dispatcher (of this broker, that
    // scripter and routine when given, `only` when given); true when it went.
    bool RemoveDispatcher(QObject *instance, const engine::THostEventProperty *propInfo, IScripter *scripter,
                          const QString &routineName, const TseEventDispatcher *only = nullptr);
    // The first dispatcher of this broker in the property's chain, of that
    // scripter when given.
    TseEventDispatcher *FirstDispatcher(QObject *instance, const engine::THostEventProperty &propInfo,
                                        IScripter *scripter) const;
    // Removes the dispatcher from its property.
    void UnsetDispatcher(TseEventDispatcher &dispatcher);
    // The dispatcher's instance was destroyed.
    void InstanceGone(TseEventDispatcher &dispatcher);
    // Unsets the dispatchers whose routine belongs to the script: all of
    // them, or (after a compilation) those whose routine the script has no
    // more.
    void ReleaseScriptEvents(const TseScript &script, bool onlyMissingRoutines);

private:
    // The dispatcher is reachable from its property's handler.
    bool inChain(const TseEventDispatcher &dispatcher) const;
    // Frees a dispatcher, or keeps it until its routine returns.
    void freeDispatcher(TseEventDispatcher *dispatcher);
    // Frees what waits: dispatchers whose instance is gone and those whose
    // routine has returned since they went.
    void releaseWaiting();

    IScripter *scripter_;
    TseEventAdapters *adapters_;
    std::vector<std::unique_ptr<TseEventDispatcher>> dispatchers_;
    std::vector<std::unique_ptr<TseEventDispatcher>> waiting_;
    bool destroying_ = false;
};
