// TseCustomScripter: running scripts through the current script's machine,
// "[id]name" labels, and the notifications the machines send.

#include "engine/scripter/scripter.h"

#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/vm/live_scripts.h"
#include "engine/vm/virtual_machine.h"

#include <algorithm>

// A null VirtualMachine and one that is not a TseVirtualMachine both raise this error, so any
// caller of CurrentMachine can take the returned reference as valid.
TseVirtualMachine &TseCustomScripter::CurrentMachine() const
{
    auto *machine = dynamic_cast<TseVirtualMachine *>(currentScript().VirtualMachine());
    if (!machine)
        seInternalError(QStringLiteral("Virtual Machine class not specified. Please add unit \"ScriptMachineInit\" "
                                       "to the uses clause of your application"));
    return *machine;
}

engine::Value TseCustomScripter::Execute(const engine::Value &input) { return CurrentMachine().Execute(input); }

engine::Value TseCustomScripter::Execute() { return CurrentMachine().Execute(); }

// With a plain name, machine is the current one and the result is false. With an "[id]name" label
// the script is looked up among live scripts by id and the result is true, but machine is null
// when no live script has that id or its machine is not a TseVirtualMachine.
bool TseCustomScripter::GetInfoFromRoutineName(QString &name, TseVirtualMachine *&machine)
{
    std::uint64_t id = 0;
    if (!LiveScripts::SplitRoutineLabel(name, id)) {
        machine = &CurrentMachine();
        return false;
    }
    TseScript *script = LiveScripts::Find(id);
    machine = script ? dynamic_cast<TseVirtualMachine *>(script->VirtualMachine()) : nullptr;
    return true;
}

engine::Value TseCustomScripter::ExecuteSubroutine(const QString &label, const engine::Value &input)
{
    QString name = label;
    TseVirtualMachine *machine = nullptr;
    // The return value is not needed: what matters is a null machine, for which a null value is
    // returned instead of an error.
    GetInfoFromRoutineName(name, machine);
    return machine ? machine->ExecuteSubroutine(name, input) : engine::NullValue();
}

engine::Value TseCustomScripter::ExecuteSubroutine(const QString &label)
{
    // Passes a null value as the input.
    return ExecuteSubroutine(label, engine::NullValue());
}

engine::Value TseCustomScripter::ExecuteSubroutine(const QString &label, std::span<engine::ConstArg> args)
{
    QString name = label;
    TseVirtualMachine *machine = nullptr;
    GetInfoFromRoutineName(name, machine);
    return machine ? machine->ExecuteSubroutine(name, args) : engine::NullValue();
}

// Both AsVariant forms give exactly what ExecuteSubroutine gives.
engine::Value TseCustomScripter::ExecuteSubroutineAsVariant(const QString &label) { return ExecuteSubroutine(label); }

engine::Value TseCustomScripter::ExecuteSubroutineAsVariant(const QString &label, std::span<engine::ConstArg> args)
{
    return ExecuteSubroutine(label, args);
}

void TseCustomScripter::Halt()
{
    // The current machine is halted first; the loop then halts every other TseVirtualMachine of
    // every script and skips the current one so it is not halted twice.
    TseVirtualMachine &current = CurrentMachine();
    current.Halt();
    for (int i = 0; i < scripts_->Count(); ++i)
        for (int m = 0; m < scripts_->Items(i).MachineCount(); ++m)
            if (auto *machine = dynamic_cast<TseVirtualMachine *>(&scripts_->Items(i).Machine(m));
                machine && machine != &current)
                machine->Halt();
}

bool TseCustomScripter::Running() const
{
    // True when any of the scripter's scripts runs, not only the current one.
    for (int i = 0; i < scripts_->Count(); ++i)
        if (scripts_->Items(i).Running())
            return true;
    return false;
}

void TseCustomScripter::SetRunning(bool value)
{
    TseVirtualMachine &machine = CurrentMachine();
    // True starts the current machine only when it is not already running; false halts only the
    // current machine, unlike Halt, which stops them all.
    if (value && !machine.Running())
        machine.Execute();
    else if (!value)
        machine.Halt();
}

bool TseCustomScripter::Paused() const { return CurrentMachine().Paused(); }

void TseCustomScripter::SetPaused(bool value)
{
    TseVirtualMachine &current = CurrentMachine();
    // Pauses or resumes each script's VirtualMachine, not every machine listed by MachineCount as
    // Halt does.
    for (int i = 0; i < scripts_->Count(); ++i)
        if (auto *machine = dynamic_cast<TseVirtualMachine *>(scripts_->Items(i).VirtualMachine()))
            machine->SetPaused(value);
    // After the change, the single debug hook fires with the current machine, but only while some
    // script is running.
    if (Running())
        DoSingleDebugHook(current);
}

bool TseCustomScripter::Halted() const { return CurrentMachine().Halted(); }

bool TseCustomScripter::CallExecHookEvent() const { return CurrentMachine().CallExecHookEvent(); }

void TseCustomScripter::SetCallExecHookEvent(bool value) { CurrentMachine().SetCallExecHookEvent(value); }

std::function<void(TseVirtualMachine &)> &TseCustomScripter::OnExecHook() const { return CurrentMachine().OnExecHook; }

std::function<void(TseVirtualMachine &)> &TseCustomScripter::OnPauseChanged() const
{
    return CurrentMachine().OnPauseChanged;
}

TSimplifiedCode *TseCustomScripter::NextInstruction() const { return CurrentMachine().NextInstruction(); }

QObject *TseCustomScripter::CurrentObject() const { return CurrentMachine().CurrentObject(); }

TseClass *TseCustomScripter::CurrentClass() const { return CurrentMachine().CurrentClass(); }

QString TseCustomScripter::LastExceptionMessage() const { return CurrentMachine().LastExceptionMessage(); }

int TseCustomScripter::LastExceptionLine() const { return CurrentMachine().LastExceptionLine(); }

int TseCustomScripter::LastExceptionCol() const { return CurrentMachine().LastExceptionCol(); }

int TseCustomScripter::LastExceptionHelpContext() const { return CurrentMachine().LastExceptionHelpContext(); }

QString TseCustomScripter::LastExceptionClassName() const { return CurrentMachine().LastExceptionClassName(); }

void TseCustomScripter::SolveAbsoluteAddressing() { CurrentMachine().SolveAbsoluteAddressing(); }

// ---- the argument interface of the current machine ------------------------------------

int TseCustomScripter::InputArgCount() const { return CurrentMachine().InputArgCount(); }

engine::Value TseCustomScripter::GetInputArg(int index) const { return CurrentMachine().GetInputArg(index); }

QString TseCustomScripter::GetInputArgAsString(int index) const { return CurrentMachine().GetInputArgAsString(index); }

TseClass *TseCustomScripter::GetInputArgAsClass(int index) const { return CurrentMachine().GetInputArgAsClass(index); }

QString TseCustomScripter::GetInputArgAsWideString(int index) const
{
    return CurrentMachine().GetInputArgAsWideString(index);
}

std::int64_t TseCustomScripter::GetInputArgAsInt64(int index) const
{
    return CurrentMachine().GetInputArgAsInt64(index);
}

std::uint64_t TseCustomScripter::GetInputArgAsUInt64(int index) const
{
    return CurrentMachine().GetInputArgAsUInt64(index);
}

std::int32_t TseCustomScripter::GetInputArgAsInteger(int index) const
{
    return CurrentMachine().GetInputArgAsInteger(index);
}

bool TseCustomScripter::GetInputArgAsBoolean(int index) const { return CurrentMachine().GetInputArgAsBoolean(index); }

double TseCustomScripter::GetInputArgAsFloat(int index) const { return CurrentMachine().GetInputArgAsFloat(index); }

double TseCustomScripter::GetInputArgAsDateTime(int index) const
{
    return CurrentMachine().GetInputArgAsDateTime(index);
}

void TseCustomScripter::SetInputArg(int index, const engine::Value &value)
{
    CurrentMachine().SetInputArg(index, value);
}

void TseCustomScripter::SetInputArgIfByRef(int index, const engine::Value &value)
{
    CurrentMachine().SetInputArgIfByRef(index, value);
}

void TseCustomScripter::ReturnOutputArg(const engine::Value &value) { CurrentMachine().ReturnOutputArg(value); }

engine::Value TseCustomScripter::GetArrayIndex(int dimension) const
{
    return CurrentMachine().GetArrayIndex(dimension);
}

bool TseCustomScripter::InProcessExecute(const QString &scriptStub)
{
    // Unlike CurrentMachine, a missing or foreign machine gives false instead of an error.
    auto *machine = dynamic_cast<TseVirtualMachine *>(currentScript().VirtualMachine());
    if (!machine)
        return false;
    machine->InProcessExecute(scriptStub);
    return true;
}

void TseCustomScripter::DoBeforeExecute(TseVirtualMachine &machine, const QString &label)
{
    if (OnBeforeExecute)
        OnBeforeExecute(machine, label);
}

void TseCustomScripter::ReportRunningChange(TseVirtualMachine &machine)
{
    // Counts running machines: +1 when the reporting machine runs, -1 when not, clamped at zero so
    // surplus stop reports cannot go negative. Example: two machines start (0→1→2), the change
    // fires at 1 only; one stops (2→1), nothing; the last stops (1→0), it fires again.
    runningMachines_ = std::max(0, runningMachines_ + (machine.Running() ? 1 : -1));
    const bool running = runningMachines_ > 0;
    if (running == lastRunning_)
        return;
    lastRunning_ = running;
    // The machine passed is the one whose report flipped the overall state.
    DoRunningChanged(machine);
}

void TseCustomScripter::DoRunningChanged(TseVirtualMachine &machine)
{
    if (OnRunningChanged)
        OnRunningChanged(machine);
}

bool TseCustomScripter::DoDebugHook()
{
    // Reports whether a handler ran, so the caller can tell a missing handler apart.
    if (!OnDebugHook)
        return false;
    OnDebugHook(*this);
    return true;
}

// The machine argument is not used; the handler gets the scripter.
void TseCustomScripter::DoSingleDebugHook(TseVirtualMachine &)
{
    if (OnSingleDebugHook)
        OnSingleDebugHook(*this);
}
