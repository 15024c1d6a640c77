/*
 * Binds script routines to event properties of Qt objects and unbinds them. Each binding is a
 * dispatcher made by the property's adapter and written into the property. The dispatcher
 * remembers the handler it replaced in OldCall. The property's handler and the OldCall handlers of
 * dispatchers therefore form a chain that lookups walk and unbinding relinks. The broker owns its
 * dispatchers; one that is still running when it is freed, or whose instance is going, is parked
 * in waiting_. releaseWaiting drops it at a later bind or unbind once it is idle. OnSettingEvent
 * and OnUnsettingEvent can cancel; OnSetEvent only observes.
 */
#include "engine/events/event_broker.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/events/event_dispatcher.h"
#include "engine/registry/errors.h"
#include "engine/vm/live_scripts.h"

#include <algorithm>

namespace {

[[noreturn]] void notPublishedEvent()
{
    seFatalError(QStringLiteral("Invalid property (event) information or property is not published"));
}

// nullptr when the object's class has no event property of that name.
const engine::THostEventProperty *eventProperty(const QObject *instance, const QString &propName)
{
    return engine::FindEventProperty(instance->metaObject(), propName);
}

// The dispatcher a handler calls; nullptr for any other handler.
TseEventDispatcher *dispatcherOf(const engine::TEventHandler &handler)
{
    // qobject_cast gives nullptr when the handler's data is not a dispatcher, so every chain walk
    // stops at the first handler the broker did not install.
    return handler.Assigned() ? qobject_cast<TseEventDispatcher *>(handler.Data()) : nullptr;
}

// An empty name matches any dispatcher, and a full label must match exactly: [4]OnClick does not
// match a dispatcher labelled [3]OnClick.
bool routineMatches(const TseEventDispatcher &dispatcher, const QString &routineName)
{
    if (routineName.isEmpty() || SameName(dispatcher.RoutineName, routineName))
        return true;
    // A plain name finds the routine whatever script it is bound in.
    return !routineName.startsWith(QLatin1Char('['))
        && SameName(dispatcher.PlainRoutineName(), routineName);
}

} // namespace

TseScripterEventBroker::TseScripterEventBroker(IScripter &scripter, TseEventAdapters &adapters)
    : scripter_(&scripter), adapters_(&adapters)
{
}

TseScripterEventBroker::~TseScripterEventBroker()
{
    // Set first so that freeDispatcher destroys running dispatchers instead of parking them; every
    // binding is unlinked from its property before the lists are emptied.
    destroying_ = true;
    UnsetAllEvents();
    dispatchers_.clear();
    waiting_.clear();
}

// ---- binding ----------------------------------------------------------------------------

TseEventDispatcher *TseScripterEventBroker::SetEvent(QObject *instance, const QString &propName,
                                                     const QString &routineName, IScripter *scripter,
                                                     TseEventPlacement placement, TseScript *script)
{
    if (!instance || propName.isEmpty())
        seFatalError(QStringLiteral("Cannot set event without an instance and a published property name"));
    bool proceed = true;
    // The hook may cancel, and then nothing is bound and nullptr is returned.
    if (OnSettingEvent)
        OnSettingEvent(*this, instance, propName, routineName, scripter, placement, proceed);
    if (!proceed)
        return nullptr;
    // For a name that is not an event property, AdapterByName raises the fitting fatal error, so
    // propInfo is never null when it is dereferenced below.
    const engine::THostEventProperty *propInfo = eventProperty(instance, propName);
    if (!propInfo)
        adapters_->AdapterByName(instance, propName);
    return &InstallDispatcher(instance, *propInfo, script, placement, scripter, routineName);
}

TseEventDispatcher &TseScripterEventBroker::InstallDispatcher(QObject *instance,
                                                              const engine::THostEventProperty &propInfo,
                                                              TseScript *script, TseEventPlacement placement,
                                                              IScripter *scripter, const QString &routineName)
{
    // Parked dispatchers that have stopped running are dropped first.
    releaseWaiting();
    const TseEventAdapter &adapter = adapters_->AdapterByPropInfo(&propInfo);
    // Those a cleared property left behind would pile up with every binding.
    std::vector<TseEventDispatcher *> unreachable;
    for (const auto &dispatcher : dispatchers_)
        if (dispatcher->Instance() == instance && dispatcher->PropInfo == &propInfo && !inChain(*dispatcher))
            unreachable.push_back(dispatcher.get());
    for (TseEventDispatcher *dispatcher : unreachable)
        freeDispatcher(dispatcher);
    TseEventDispatcher &dispatcher = *dispatchers_.emplace_back(adapter.DispatcherClass()(*this));
    // Without an explicit scripter the broker's own scripter owns the binding, and without a
    // script that scripter's current script runs it.
    IScripter &owner = scripter ? *scripter : *scripter_;
    const TseScript *runs = script ? script : owner.GetCurrentScript();
    dispatcher.Adapter.Assign(adapter);
    dispatcher.SetInstance(instance);
    dispatcher.PropInfo = &propInfo;
    dispatcher.Scripter = &owner;
    dispatcher.SetScript(runs);
    // A name that already starts with [ is kept as given; any other name gets the running script's
    // id as a prefix, or 0 without a script, so OnClick bound in script 7 becomes [7]OnClick.
    if (routineName.startsWith(QLatin1Char('[')))
        dispatcher.RoutineName = routineName;
    else
        dispatcher.RoutineName = QStringLiteral("[%1]%2").arg(runs ? LiveScripts::IdOf(*runs) : 0).arg(routineName);

    // The replaced handler is always kept in OldCall for unlinking; epTopCall also copies it into
    // AfterCall, epBottomCall into BeforeCall, and any other placement into neither.
    const engine::TEventHandler old = propInfo.Read(instance);
    dispatcher.OldCall = old;
    if (placement == epTopCall)
        dispatcher.AfterCall = old;
    else if (placement == epBottomCall)
        dispatcher.BeforeCall = old;
    // The property now holds the adapter's entry point bound to this dispatcher, which becomes the
    // head of the chain.
    propInfo.Write(instance, adapter.MethodCode()(dispatcher));
    if (OnSetEvent)
        OnSetEvent(dispatcher);
    return dispatcher;
}

// ---- unbinding ---------------------------------------------------------------------------

bool TseScripterEventBroker::RemoveDispatcher(QObject *instance, const engine::THostEventProperty *propInfo,
                                              IScripter *scripter, const QString &routineName,
                                              const TseEventDispatcher *only)
{
    // A null instance removes nothing; a missing property is fatal.
    if (!instance)
        return false;
    if (!propInfo)
        notPublishedEvent();
    releaseWaiting();
    // A candidate matches when it belongs to this broker and to the given scripter (any scripter
    // when null), its routine matches, and it is the given dispatcher when one is given.
    const auto matches = [&](const TseEventDispatcher &candidate) {
        return &candidate.EventBroker() == this && (!scripter || candidate.Scripter == scripter)
            && routineMatches(candidate, routineName) && (!only || &candidate == only);
    };
    // Walk from the property's handler through the old handlers of
    // dispatchers, remembering the dispatcher before the current one.
    TseEventDispatcher *previous = nullptr;
    engine::TEventHandler current = propInfo->Read(instance);
    TseEventDispatcher *found = nullptr;
    // The walk stops at the first handler that is not a dispatcher, so dispatchers below a foreign
    // handler are never found.
    for (TseEventDispatcher *candidate = dispatcherOf(current); candidate; candidate = dispatcherOf(current)) {
        if (matches(*candidate)) {
            found = candidate;
            break;
        }
        previous = candidate;
        current = candidate->OldCall;
    }
    if (!found)
        return false;
    bool proceed = true;
    if (OnUnsettingEvent)
        OnUnsettingEvent(*found, proceed);
    if (!proceed)
        return false;

    // The found dispatcher's old handler takes its place: at the head the property is rewritten,
    // and lower down the previous dispatcher's OldCall is repointed, along with its BeforeCall or
    // AfterCall where they held the found dispatcher. With property → D2 → D1 → h, removing D1
    // sets D2's OldCall to h.
    const engine::TEventHandler replacement = found->OldCall;
    if (previous) {
        if (previous->BeforeCall == current)
            previous->BeforeCall = replacement;
        if (previous->AfterCall == current)
            previous->AfterCall = replacement;
        previous->OldCall = replacement;
    } else {
        propInfo->Write(instance, replacement);
    }
    // Freed only after unlinking, so no handler in the chain still points at it; a running one is
    // parked instead.
    freeDispatcher(found);
    return true;
}

bool TseScripterEventBroker::UnsetEvent(QObject *instance, const QString &propName, const QString &routineName,
                                        IScripter *scripter)
{
    if (!instance || propName.isEmpty())
        seFatalError(QStringLiteral("Cannot unset event without an instance and a published property name"));
    // A name that is not an event property gives a null propInfo, which RemoveDispatcher turns
    // into the not-published fatal error.
    return RemoveDispatcher(instance, eventProperty(instance, propName), scripter, routineName);
}

bool TseScripterEventBroker::UnsetEvents(QObject *instance, const QString &propName)
{
    if (!instance || propName.isEmpty())
        seFatalError(QStringLiteral("Cannot unset events without an instance and a published property name"));
    const engine::THostEventProperty *propInfo = eventProperty(instance, propName);
    bool removed = false;
    // Each pass removes the first matching dispatcher from the head, until the chain holds none of
    // this broker's; true when at least one went.
    while (RemoveDispatcher(instance, propInfo, nullptr, QString()))
        removed = true;
    return removed;
}

TseEventDispatcher *TseScripterEventBroker::FirstDispatcher(QObject *instance,
                                                            const engine::THostEventProperty &propInfo,
                                                            IScripter *scripter) const
{
    engine::TEventHandler current = propInfo.Read(instance);
    // The first dispatcher from the head that belongs to this broker and scripter, which is the
    // latest such binding still linked.
    for (TseEventDispatcher *candidate = dispatcherOf(current); candidate; candidate = dispatcherOf(current)) {
        if (&candidate->EventBroker() == this && (!scripter || candidate->Scripter == scripter))
            return candidate;
        current = candidate->OldCall;
    }
    return nullptr;
}

QString TseScripterEventBroker::GetAssignedRoutineName(QObject *instance, const QString &propName,
                                                       IScripter *scripter)
{
    // A null instance ends in the same fatal error as an unpublished name.
    const engine::THostEventProperty *propInfo = instance ? eventProperty(instance, propName) : nullptr;
    if (!propInfo)
        notPublishedEvent();
    const TseEventDispatcher *found = FirstDispatcher(instance, *propInfo, scripter);
    // Empty when no dispatcher of this broker is bound to the property.
    return found ? found->PlainRoutineName() : QString();
}

void TseScripterEventBroker::UnsetDispatcher(TseEventDispatcher &dispatcher)
{
    // A dispatcher without an instance has no property to unlink, so it is freed directly.
    if (!dispatcher.Instance()) {
        freeDispatcher(&dispatcher);
        return;
    }
    // Passing itself as the only match removes exactly this dispatcher from the chain.
    if (RemoveDispatcher(dispatcher.Instance(), dispatcher.PropInfo, nullptr, QString(), &dispatcher))
        return;
    // Out of the chain (the property was cleared, or the host put another
    // handler there): nothing can call it any more, and nothing needs
    // linking back.
    if (!inChain(dispatcher))
        freeDispatcher(&dispatcher);
}

// Reads the property again on every call; true only when the dispatcher can be reached from the
// head through dispatchers. It needs the dispatcher's PropInfo and instance to be set.
bool TseScripterEventBroker::inChain(const TseEventDispatcher &dispatcher) const
{
    engine::TEventHandler current = dispatcher.PropInfo->Read(dispatcher.Instance());
    for (TseEventDispatcher *candidate = dispatcherOf(current); candidate; candidate = dispatcherOf(current)) {
        if (candidate == &dispatcher)
            return true;
        current = candidate->OldCall;
    }
    return false;
}

void TseScripterEventBroker::UnsetAllEvents()
{
    // The loop runs from the end and checks the bound again before each use, because the list can
    // shrink while it runs.
    for (int i = DispatcherCount() - 1; i >= 0; --i)
        if (i < DispatcherCount())
            UnsetDispatcher(*dispatchers_[std::size_t(i)]);
}

void TseScripterEventBroker::ReleaseScriptEvents(const TseScript &script, bool onlyMissingRoutines)
{
    // A binding belongs to a script through the id in its label, so [7]OnClick belongs to the
    // script whose id is 7.
    const std::uint64_t id = LiveScripts::IdOf(script);
    std::vector<TseEventDispatcher *> released;
    for (const auto &dispatcher : dispatchers_) {
        QString name = dispatcher->RoutineName;
        std::uint64_t runs = 0;
        LiveScripts::SplitRoutineLabel(name, runs);
        if (runs != id)
            continue;
        // After a compilation a binding goes only when its routine went; one
        // that names no routine only keeps the old handler away, and stays.
        if (onlyMissingRoutines && (name.isEmpty() || script.ScriptInfo().RoutineByName(name)))
            continue;
        released.push_back(dispatcher.get());
    }
    // Collected first and unset afterwards, because unsetting erases from dispatchers_, which the
    // loop above walks.
    for (TseEventDispatcher *dispatcher : released)
        UnsetDispatcher(*dispatcher);
}

// ---- lifetime of dispatchers ----------------------------------------------------------------

void TseScripterEventBroker::InstanceGone(TseEventDispatcher &dispatcher)
{
    // Freed later: the instance is still telling its receivers it goes.
    const auto it = std::find_if(dispatchers_.begin(), dispatchers_.end(),
                                 [&dispatcher](const auto &item) { return item.get() == &dispatcher; });
    // A dispatcher that is not in the list, for example one already parked, is ignored.
    if (it == dispatchers_.end())
        return;
    // Parked whether or not it is running; releaseWaiting frees it once it is idle.
    waiting_.push_back(std::move(*it));
    dispatchers_.erase(it);
}

void TseScripterEventBroker::freeDispatcher(TseEventDispatcher *dispatcher)
{
    const auto it = std::find_if(dispatchers_.begin(), dispatchers_.end(),
                                 [dispatcher](const auto &item) { return item.get() == dispatcher; });
    if (it == dispatchers_.end())
        return;
    // Ownership leaves dispatchers_; unless it is parked below, the dispatcher is destroyed when
    // owned goes out of scope.
    std::unique_ptr<TseEventDispatcher> owned = std::move(*it);
    dispatchers_.erase(it);
    // A routine that unsets its own event returns into its dispatcher.
    if (owned->Executing() && !destroying_)
        waiting_.push_back(std::move(owned));
}

void TseScripterEventBroker::releaseWaiting()
{
    // Drops each parked dispatcher that is no longer running, while running ones wait for a later
    // call.
    std::erase_if(waiting_, [](const auto &dispatcher) { return !dispatcher->Executing(); });
}
