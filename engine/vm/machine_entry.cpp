// TseVirtualMachine: entering a script from the host (Execute,
// ExecuteSubroutine), outermost and nested.

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/parser/ascii.h"
#include "engine/registry/errors.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/register_form.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QThread>

#include <vector>

namespace {

void requireMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // Asked once per thread and application: hosts call in very often.
    thread_local const QCoreApplication *checkedFor = nullptr;
    thread_local bool onMainThread = true;
    if (checkedFor != app) {
        checkedFor = app;
        onMainThread = QThread::currentThread() == app->thread();
    }
    if (!onMainThread)
        seFatalError(vm_messages::ScriptsRunOnMainThreadOnly());
}

} // namespace

engine::Value TseVirtualMachine::Execute(const engine::Value &input) { return ExecuteSubroutine(QString(), input); }

engine::Value TseVirtualMachine::Execute() { return ExecuteSubroutine(QString(), engine::NullValue()); }

engine::Value TseVirtualMachine::ExecuteSubroutine(const QString &label, const engine::Value &input)
{
    const engine::Value &value = engine::VariantFinal(input);
    if (value.isArray()) {
        std::vector<engine::Value> arguments = value.asArray().elements();
        return enter(label, arguments, false);
    }
    if (value.isNull() || value.isEmpty())
        return enter(label, {}, false);
    engine::Value single = value;
    return enter(label, std::span<engine::Value>(&single, 1), false);
}

engine::Value TseVirtualMachine::ExecuteSubroutine(const QString &label)
{
    return enter(label, {}, false);
}

engine::Value TseVirtualMachine::ExecuteSubroutine(const QString &label, std::span<engine::ConstArg> args)
{
    // The by-reference parameters get references into this list, which
    // nobody else sees: no array is made around it.
    std::vector<engine::Value> values;
    values.reserve(args.size());
    for (const engine::ConstArg &arg : args)
        values.push_back(engine::VarRecToVariant(arg));
    engine::Value result = enter(label, values, true);
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].kind == engine::ConstArgKind::Variant && args[i].variant)
            *args[i].variant = engine::VariantFinal(values[i]);
    return result;
}

engine::Value TseVirtualMachine::ExecuteSubroutineWithArray(const QString &label, engine::Value &arguments)
{
    engine::Value &array = engine::VariantFinal(arguments);
    if (!array.isArray())
        return ExecuteSubroutine(label, array);
    // Detached now, so the references handed to by-reference parameters
    // point into storage nobody else shares.
    std::vector<engine::Value> &elements = array.mutableArray().elements();
    return enter(label, elements, true);
}

TSimplifiedCode *TseVirtualMachine::EntryPoint(const QString &label)
{
    TseScript &script = Script();
    if (!script.SolvedAddressing())
        SolveAbsoluteAddressing();
    // Hosts call the same routine again and again, mostly with the very
    // same text.
    if (!FLastEntryLabel.isEmpty()
        && ((label.constData() == FLastEntryLabel.constData() && label.size() == FLastEntryLabel.size())
            || label == FLastEntryLabel))
        return FLastEntry;
    const auto it = FEntryPoints.constFind(syntax_parser::asciiLowered(label));
    if (it == FEntryPoints.constEnd())
        RuntimeError(vm_messages::SubroutineDoesNotExist(label));
    FLastEntryLabel = label;
    FLastEntry = it.value();
    return FLastEntry;
}

[[gnu::always_inline]] inline void TseVirtualMachine::prepareToRun(const QString &label)
{
    TseScript &script = Script();
    Owner().DoBeforeExecute(*this, label);
    if (FHalted)
        RuntimeError(vm_messages::Halting());
    if (!script.Compiled())
        script.Compile();
    if (!script.SolvedAddressing())
        SolveAbsoluteAddressing();
    noticeRegistryChanges();
    script.ExpandDebugInfo(false);
}

[[gnu::always_inline]] inline const TseRoutineInfo *TseVirtualMachine::routineAt(TSimplifiedCode &entry)
{
    // Hosts call the same routine again and again.
    if (&entry != FLastRoutineEntry) {
        FLastRoutineEntry = &entry;
        FLastRoutine = Script().ScriptInfo().RoutineByName(entry.vString);
        if (FLastRoutine && FLastRoutine->DeclarationInstruction != &entry)
            FLastRoutine = nullptr;
    }
    return FLastRoutine;
}

[[gnu::always_inline]] inline int TseVirtualMachine::argumentsToPush(const TseRoutineInfo *routine, int given)
{
    // A routine takes the arguments it declares: missing ones are Null, extra
    // ones an error (the caller may be an event or a text from outside).
    if (!routine)
        return given;
    if (given > routine->ArgCount)
        RuntimeError(vm_messages::TooManyParameters(routine->Name, routine->ArgCount));
    return routine->ArgCount;
}

[[gnu::always_inline]] inline TseVirtualMachine::TEntryState TseVirtualMachine::beginEntry()
{
    IScripter &scripter = Owner();
    TEntryState entry;
    entry.nested = FRunning;
    entry.anyScriptWasRunning = entry.nested || scripter.RunningMachineCount() > 0;
    entry.currentScript = scripter.GetCurrentScript();
    entry.next = FNextInstruction;
    entry.current = FCurrentInstruction;
    entry.object = FCurrentObject;
    entry.currentClass = FCurrentClass;
    // Only a nested entry gives the host call it interrupted its target back.
    if (entry.nested)
        entry.oleObject = FCurrentOleObject;
    entry.stackTop = FStackTop;
    entry.preventClearing = scripter.GetPreventStackInitialization();
    entry.anchorsNativeStack = sNativeStackAnchor == nullptr;
    if (entry.anchorsNativeStack)
        sNativeStackAnchor = static_cast<char *>(__builtin_frame_address(0));
    entry.nativeStackLimit = FNativeStackLimit;
    const auto anchor = reinterpret_cast<std::uintptr_t>(sNativeStackAnchor);
    FNativeStackLimit = anchor > std::uintptr_t(kNativeStackBudget) ? anchor - std::uintptr_t(kNativeStackBudget) : 0;
    FRunning = true;
    scripter.SetCurrentScript(&Script());
    return entry;
}

[[gnu::always_inline]] inline void TseVirtualMachine::startFrame(const TEntryState &entry)
{
    if (entry.nested) {
        checkNativeStack();
        // Above the host call's arguments and result slot, and above
        // anything the running routine has on the stack.
        const int frameStart = std::max(FOutputBase, FStackTop);
        reserveUpTo(frameStart);
        if (frameStart > FStackTop)
            FStackTop = frameStart;
        return;
    }
    RunningChanged();
    dropTempEntries(0);
    if (!entry.preventClearing) {
        clearEntries(FInitialized ? FInitialStackTop : 0, FHighWater);
        FHighWater = FInitialized ? FInitialStackTop : 0;
    }
    if (FInitialized) {
        FStackTop = FInitialStackTop;
        FNextInstruction = FMainBegin;
    } else {
        initializeGlobals();
    }
}

[[gnu::always_inline]] inline engine::Value TseVirtualMachine::runEntry(TSimplifiedCode *entry, const TseRoutineInfo *routine,
                                          std::span<engine::Value> arguments, bool byReference, int pushed,
                                          bool clearedAfterTheRun)
{
    if (!entry || !Script().FirstInstruction())
        return engine::NullValue();
    if (entry->OpCode != inPrepare)
        RuntimeError(vm_messages::InvalidEntryPoint());
    const int argumentsStart = FStackTop;
    pushed = std::max(pushed, int(arguments.size()));
    reserve(pushed);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        engine::Value &slot = FProcStack[FStackTop++];
        if (byReference && routine && routine->IsByRefArg(int(i)))
            slot = engine::Value::makeByRef(&arguments[i]);
        else
            slot = arguments[i];
    }
    for (int i = int(arguments.size()); i < pushed; ++i)
        FProcStack[FStackTop++] = engine::NullValue();

    FCurrentInstruction = entry;
    const int frameStart = FStackTop;
    const int left = RunLoop(pushed);
    // The values left above the locals are the results.
    const int locals = entry->vInteger;
    engine::Value result;
    if (left == locals + 1) {
        result = FProcStack[frameStart + locals];
    } else if (left > locals + 1) {
        std::vector<engine::Value> values(FProcStack.get() + frameStart + locals, FProcStack.get() + frameStart + left);
        result = engine::Value::makeVector(std::move(values));
    } else {
        result = engine::NullValue();
    }
    // Drop the arguments; a reference into the caller's array must not stay
    // behind on the stack (where the end of an outermost run does not clear
    // the stack anyway).
    if (!clearedAfterTheRun)
        clearEntries(argumentsStart, frameStart);
    FStackTop = argumentsStart;
    return result;
}

[[gnu::always_inline]] inline void TseVirtualMachine::finishEntry(const TEntryState &entry)
{
    // A nested entry gives the host call it interrupted its registers back,
    // an outermost one ends the run.
    if (!entry.nested) {
        leaveOutermost(entry.preventClearing, entry.anyScriptWasRunning);
        return;
    }
    if (!FHalted)
        FNextInstruction = entry.next;
    FStackTop = entry.stackTop;
    FCurrentInstruction = entry.current;
    FCurrentObject = entry.object;
    FCurrentClass = entry.currentClass;
    FCurrentOleObject = entry.oleObject;
}

[[gnu::always_inline]] inline void TseVirtualMachine::endEntry(const TEntryState &entry) noexcept
{
    Owner().SetCurrentScript(entry.currentScript);
    FNativeStackLimit = entry.nativeStackLimit;
    if (entry.anchorsNativeStack)
        sNativeStackAnchor = nullptr;
}

// Entering a script, in steps: make the script ready to run; find the
// routine and how many arguments it takes; note what the entry changes
// (beginEntry); start the frame, nested above the host call in progress or
// outermost at the globals (startFrame); push the arguments, run and collect
// the results (runEntry); give back what the entry changed, also on an error
// (finishEntry and, whatever happens there, endEntry).
engine::Value TseVirtualMachine::enter(const QString &label, std::span<engine::Value> arguments,
                                       bool byReference)
{
    requireMainThread();
    ensureStack();
    prepareToRun(label);
    TSimplifiedCode *namedEntry = label.isEmpty() ? nullptr : EntryPoint(label);
    const TseRoutineInfo *routine = namedEntry ? routineAt(*namedEntry) : nullptr;
    const int pushed = argumentsToPush(routine, int(arguments.size()));
    clearLastException();

    const TEntryState entry = beginEntry();
    // The script's float operators round and raise by this machine's unit.
    const engine::TFloatRunScope floatUnit(FloatState, !entry.nested);
    // A running-changed handler may fail while the entry finishes; the
    // scripter's current script and the native stack's anchor go back anyway.
    const auto end = qScopeGuard([&] { endEntry(entry); });
    engine::Value result;
    try {
        startFrame(entry);
        result = runEntry(label.isEmpty() ? FMainBegin : namedEntry, routine, arguments, byReference, pushed,
                          !entry.nested && !entry.preventClearing);
    } catch (...) {
        finishEntry(entry);
        throw;
    }
    finishEntry(entry);
    return result;
}

[[gnu::always_inline]] inline void TseVirtualMachine::leaveOutermost(bool preventClearing, bool anyScriptWasRunning)
{
    resetRunRegisters();
    FloatState = engine::TFloatState();
    const int globalsEnd = FInitialized ? FInitialStackTop : 0;
    if (!preventClearing) {
        clearEntries(globalsEnd, FHighWater);
        FHighWater = globalsEnd;
    }
    FStackTop = globalsEnd;
    FLastException = nullptr;
    FRetiredRegisters.clear();
    FRunning = false;
    // The run is over either way, so a halt is over too: otherwise a run that
    // ended with an error while halting would refuse every later run.
    FHalted = false;
    FHaltRequested = false;
    FAutoPause = false;
    setAttention();
    RunningChanged();
    if (!anyScriptWasRunning)
        SetPaused(false);
}
