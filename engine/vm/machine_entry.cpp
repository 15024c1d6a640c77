// TseVirtualMachine: entering a script from the host (Execute,
// ExecuteSubroutine), outermost and nested.

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/parser/ascii.h"
#include "engine/registry/errors.h"
#include "engine/vm/machine_messages.h"

#include <QCoreApplication>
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
        return enter(label, arguments, nullptr);
    }
    if (value.isNull() || value.isEmpty())
        return enter(label, {}, nullptr);
    engine::Value single = value;
    return enter(label, std::span<engine::Value>(&single, 1), nullptr);
}

engine::Value TseVirtualMachine::ExecuteSubroutine(const QString &label)
{
    return enter(label, {}, nullptr);
}

engine::Value TseVirtualMachine::ExecuteSubroutine(const QString &label, std::span<engine::ConstArg> args)
{
    std::vector<engine::Value> values;
    values.reserve(args.size());
    for (const engine::ConstArg &arg : args)
        values.push_back(engine::VarRecToVariant(arg));
    engine::Value array = engine::Value::makeVector(std::move(values));
    engine::Value result = ExecuteSubroutineWithArray(label, array);
    const std::vector<engine::Value> &elements = array.asArray().elements();
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].kind == engine::ConstArgKind::Variant && args[i].variant)
            *args[i].variant = engine::VariantFinal(elements[i]);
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
    return enter(label, elements, &array);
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

engine::Value TseVirtualMachine::enter(const QString &label, std::span<engine::Value> arguments,
                                       engine::Value *byRefArray)
{
    requireMainThread();
    TseScript &script = Script();
    IScripter &scripter = Owner();
    scripter.DoBeforeExecute(*this, label);
    if (FHalted)
        RuntimeError(vm_messages::Halting());
    if (!script.Compiled())
        script.Compile();
    if (!script.SolvedAddressing())
        SolveAbsoluteAddressing();
    noticeRegistryChanges();
    script.ExpandDebugInfo(false);

    // A named routine takes the arguments it declares: missing ones are Null,
    // extra ones an error (the caller may be an event or a text from outside).
    TSimplifiedCode *namedEntry = nullptr;
    const TseRoutineInfo *routine = nullptr;
    int declaredCount = int(arguments.size());
    if (!label.isEmpty()) {
        namedEntry = EntryPoint(label);
        if (namedEntry != FLastRoutineEntry) {
            FLastRoutineEntry = namedEntry;
            FLastRoutine = script.ScriptInfo().RoutineByName(namedEntry->vString);
            if (FLastRoutine && FLastRoutine->DeclarationInstruction != namedEntry)
                FLastRoutine = nullptr;
        }
        routine = FLastRoutine;
        if (routine) {
            declaredCount = routine->ArgCount;
            if (int(arguments.size()) > declaredCount)
                RuntimeError(vm_messages::TooManyParameters(routine->Name, declaredCount));
        }
    }

    clearLastException();
    const bool nested = FRunning;
    const bool anyScriptWasRunning = nested || scripter.RunningMachineCount() > 0;
    TseScript *savedCurrentScript = scripter.GetCurrentScript();
    TSimplifiedCode *savedNext = FNextInstruction;
    TSimplifiedCode *savedCurrent = FCurrentInstruction;
    const engine::ObjectRef savedObject = FCurrentObject;
    TseClass *savedClass = FCurrentClass;
    // Only a nested entry gives the host call it interrupted its target back.
    engine::Value savedOleObject;
    if (nested)
        savedOleObject = FCurrentOleObject;
    const int savedTop = FStackTop;
    const bool preventClearing = scripter.GetPreventStackInitialization();
    const bool anchorsNativeStack = sNativeStackAnchor == nullptr;
    if (anchorsNativeStack)
        sNativeStackAnchor = static_cast<char *>(__builtin_frame_address(0));

    FRunning = true;
    scripter.SetCurrentScript(&script);

    // In all cases, also on an error: a nested entry gives the host call it
    // interrupted its registers back, an outermost one ends the run.
    auto finish = [&] {
        if (nested) {
            if (!FHalted)
                FNextInstruction = savedNext;
            FStackTop = savedTop;
            FCurrentInstruction = savedCurrent;
            FCurrentObject = savedObject;
            FCurrentClass = savedClass;
            FCurrentOleObject = savedOleObject;
        } else {
            leaveOutermost(preventClearing, anyScriptWasRunning);
        }
        scripter.SetCurrentScript(savedCurrentScript);
        if (anchorsNativeStack)
            sNativeStackAnchor = nullptr;
    };

    engine::Value result;
    try {
        if (nested) {
            checkNativeStack();
            // Above the host call's arguments and result slot, and above
            // anything the running routine has on the stack.
            const int frameStart = std::max(FOutputBase, FStackTop);
            reserveUpTo(frameStart);
            if (frameStart > FStackTop)
                FStackTop = frameStart;
        } else {
            RunningChanged();
            FTempStackTop = 0;
            if (!preventClearing) {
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

        TSimplifiedCode *entry = label.isEmpty() ? FMainBegin : namedEntry;
        if (entry && script.FirstInstruction()) {
            if (entry->OpCode != inPrepare)
                RuntimeError(vm_messages::InvalidEntryPoint());
            const int argumentsStart = FStackTop;
            const int pushed = std::max(declaredCount, int(arguments.size()));
            reserve(pushed);
            for (std::size_t i = 0; i < arguments.size(); ++i) {
                engine::Value &slot = FProcStack[FStackTop++];
                if (byRefArray && routine && routine->IsByRefArg(int(i)))
                    slot = engine::Value::makeByRef(&arguments[i]);
                else
                    slot = arguments[i];
            }
            for (int i = int(arguments.size()); i < pushed; ++i)
                FProcStack[FStackTop++] = engine::NullValue();

            FCurrentInstruction = entry;
            const int frameStart = FStackTop;
            const int left = RunLoop(pushed);
            const int locals = entry->vInteger;
            if (left == locals + 1) {
                result = FProcStack[frameStart + locals];
            } else if (left > locals + 1) {
                std::vector<engine::Value> values(FProcStack.get() + frameStart + locals,
                                                  FProcStack.get() + frameStart + left);
                result = engine::Value::makeVector(std::move(values));
            } else {
                result = engine::NullValue();
            }
            // Drop the arguments; a reference into the caller's array must not
            // stay behind on the stack.
            clearEntries(argumentsStart, frameStart);
            FStackTop = argumentsStart;
        } else {
            result = engine::NullValue();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

void TseVirtualMachine::leaveOutermost(bool preventClearing, bool anyScriptWasRunning)
{
    FNextInstruction = nullptr;
    FCurrentInstruction = nullptr;
    FPrepareInstruction = nullptr;
    const int globalsEnd = FInitialized ? FInitialStackTop : 0;
    if (!preventClearing) {
        clearEntries(globalsEnd, FHighWater);
        FHighWater = globalsEnd;
    }
    FStackTop = globalsEnd;
    FCurrentOleObject = engine::Value();
    FCurrentObject = {};
    FloatState = engine::TFloatState();
    FCurrentClass = nullptr;
    FWithObjectSet = false;
    FWithObject = engine::Value();
    dropTempEntries(0);
    FInTryExcept = 0;
    FDebugStackLevel = 0;
    FLastException = nullptr;
    FRunning = false;
    // The run is over either way, so a halt is over too: otherwise a run that
    // ended with an error while halting would refuse every later run.
    FHalted = false;
    FAutoPause = false;
    setAttention();
    RunningChanged();
    if (!anyScriptWasRunning)
        SetPaused(false);
}
