/*
 * Implements the dispatcher's own bookkeeping and its call into a script. It watches its
 * instance's destroyed signal to tell the broker, and refers to its script by an id in
 * LiveScripts, so a freed script reads as nullptr. It runs its routine in the machine of the
 * script that the routine label's bracketed id names.
 */
#include "engine/events/event_dispatcher.h"

#include "engine/compiler/script.h"
#include "engine/events/event_broker.h"
#include "engine/vm/live_scripts.h"
#include "engine/vm/virtual_machine.h"

#include <QScopeGuard>

TseEventDispatcher::TseEventDispatcher(TseScripterEventBroker &broker) : broker_(&broker) {}

TseEventDispatcher::~TseEventDispatcher() { QObject::disconnect(instanceGone_); }

void TseEventDispatcher::SetInstance(QObject *instance)
{
    if (instance == instance_)
        return;
    // Disconnecting first means a dispatcher watches at most one instance; setting nullptr just
    // stops watching.
    QObject::disconnect(instanceGone_);
    instance_ = instance;
    if (instance)
        instanceGone_ = connect(instance, &QObject::destroyed, this, [this] {
            // Its property went with it: there is nothing to put back.
            instance_ = nullptr;
            broker_->InstanceGone(*this);
        });
}

TseScript *TseEventDispatcher::Script() const { return LiveScripts::Find(scriptId_); }

void TseEventDispatcher::SetScript(const TseScript *script) { scriptId_ = script ? LiveScripts::IdOf(*script) : 0; }

QString TseEventDispatcher::PlainRoutineName() const
{
    QString name = RoutineName;
    std::uint64_t id = 0;
    LiveScripts::SplitRoutineLabel(name, id);
    return name;
}

void TseEventDispatcher::Unset() { broker_->UnsetDispatcher(*this); }

engine::Value TseEventDispatcher::CallRoutine(std::span<engine::ConstArg> arguments)
{
    bool execute = true;
    if (broker_->OnExecuteEvent)
        broker_->OnExecuteEvent(*this, execute);
    QString name = RoutineName;
    std::uint64_t id = 0;
    LiveScripts::SplitRoutineLabel(name, id);
    // The script comes from the label's id, not from scriptId_, so a label such as
    // "[99999]Clicked" that names no live script finds no machine and runs nothing.
    TseScript *script = LiveScripts::Find(id);
    auto *machine = script ? dynamic_cast<TseVirtualMachine *>(script->VirtualMachine()) : nullptr;
    // A dispatcher that names no routine only keeps the old handler away.
    if (!execute || name.isEmpty() || !machine)
        return engine::NullValue();
    // A counter rather than a flag, so a routine that fires its own event again stays Executing
    // until the outermost call returns; the guard lowers it even when ExecuteSubroutine throws.
    ++executing_;
    const auto done = qScopeGuard([this] { --executing_; });
    return machine->ExecuteSubroutine(name, arguments);
}
