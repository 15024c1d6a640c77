// TseVirtualMachine: state, the run loop, exception routing, halting and
// pausing.

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/errors.h"
#include "engine/vm/breakpoints.h"
#include "engine/vm/debug_watches.h"
#include "engine/vm/handlers.h"
#include "engine/vm/live_scripts.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/member_access.h"
#include "engine/vm/register_form.h"

#include <cstdlib>
#include <cstring>
#include <new>

thread_local char *TseVirtualMachine::sNativeStackAnchor = nullptr;

namespace {

std::atomic<bool> &singleInstructions()
{
    static std::atomic<bool> single = [] {
        const char *value = std::getenv("MORVANE_SINGLE_INSTRUCTIONS");
        return value && *value && std::strcmp(value, "0") != 0;
    }();
    return single;
}

} // namespace

// Apart from the loops that clear entries which mostly hold nothing counted.
void TseVirtualMachine::nullCountedEntries(engine::Value *from, engine::Value *end)
{
    for (; from != end; ++from)
        from->setNull();
}

TseVirtualMachine::TseVirtualMachine(TseScript &script)
    : FScript(&script), FOwner(&script.Owner()), FPrimary(script.MachineCount() == 0),
      FTempStack(std::make_unique<engine::Value[]>(kTempStackSize)),
      FBreakPoints(std::make_unique<TseScriptBreakPoints>(*this)),
      FDebugWatches(std::make_unique<TseDebugWatches>(*this))
{
    // The first machine lives exactly as long as its script, so it keeps the
    // script's entry in the table of "[id]" labels.
    if (FPrimary)
        LiveScripts::Register(script);
}

TseVirtualMachine::~TseVirtualMachine()
{
    // While the machine is whole: a breakpoint that goes looks at it.
    FDebugWatches.reset();
    FBreakPoints->Clear();
    if (FPrimary)
        LiveScripts::Unregister(*FScript);
    // Scripts may hold the machine as an object value.
    engine::HandleTable::instance().release(this);
}

TseCustomScripter &TseVirtualMachine::Scripter() const { return FScript->Scripter(); }

void TseVirtualMachine::Clear()
{
    FBreakPoints->Clear();
    resetRunRegisters();
    FRunning = false;
    FInitialized = false;
    FMainBegin = nullptr;
    FStopInstruction = nullptr;
    FActivePart = nullptr;
    if (FProcStack)
        clearEntries(0, kStackSize);
    FStackTop = 0;
    FHighWater = 0;
    forgetSolvedCode();
}

// What solving worked out from the instructions: entry points, the entry
// remembered last, literals and fixed objects.
void TseVirtualMachine::forgetSolvedCode()
{
    FEntryPoints.clear();
    FLastEntryLabel.clear();
    FLastEntry = nullptr;
    FLastRoutineEntry = nullptr;
    FLastRoutine = nullptr;
    FLiterals.clear();
    forgetRegisterForm();
    FFixedObjects.clear();
    FReferencedClasses.clear();
}

// ---- registers --------------------------------------------------------------

void TseVirtualMachine::setAttention()
{
    FAttention = FPaused || FAutoPause || FCallExecHookEvent || FHaltRequested;
}

// ---- stack --------------------------------------------------------------------

// Most machines of a project's scripts never run: their stack is made when
// one first does, Null throughout (not Empty) as a run expects.
void TseVirtualMachine::makeStack()
{
    FProcStack = std::make_unique<engine::Value[]>(kStackSize);
    nullEntries(0, kStackSize);
}

void TseVirtualMachine::reserveUpTo(int index)
{
    if (index < 0 || index >= kStackSize)
        stackOverflow();
    if (index + 1 > FHighWater)
        FHighWater = index + 1;
}

void TseVirtualMachine::clearEntries(int from, int to)
{
    if (from < to)
        nullEntries(from, to - from);
}

void TseVirtualMachine::stackOverflow() { RuntimeError(vm_messages::StackOverflow()); }

void TseVirtualMachine::stackUnderflow() { RuntimeError(vm_messages::StackUnderflow()); }

void TseVirtualMachine::badSlot(int slot) { RuntimeError(vm_messages::InvalidVariableSlot(slot)); }

engine::Value &TseVirtualMachine::GlobalEntry(int slot)
{
    if (!FInitialized && !FRunning) {
        TseScript &script = Script();
        if (script.Compiled()) {
            Owner().DoBeforeExecute(*this, QString());
            if (FHalted)
                RuntimeError(vm_messages::Halting());
            if (!script.SolvedAddressing())
                SolveAbsoluteAddressing();
            script.ExpandDebugInfo(false);
            initializeGlobals();
        }
    }
    if (slot < 0 || slot >= kStackSize)
        badSlot(slot);
    ensureStack();
    return FProcStack[slot];
}

engine::Value &TseVirtualMachine::LocalEntry(int slot)
{
    const int index = FStackBase + slot;
    if (index < 0 || index >= kStackSize)
        badSlot(slot);
    ensureStack();
    return FProcStack[index];
}

// ---- errors ---------------------------------------------------------------------

void TseVirtualMachine::RuntimeError(const QString &message) { Script().RuntimeError(message); }

void TseVirtualMachine::RuntimeErrorWithPosition(const QString &message)
{
    RuntimeError(message + vm_messages::SourcePositionSuffix(FCurrentInstruction));
}

void TseVirtualMachine::clearLastException()
{
    FLastExceptionMessage.clear();
    FLastExceptionLine = 0;
    FLastExceptionCol = 0;
    FLastExceptionHelpContext = 0;
    FLastExceptionClassName.clear();
    if (FLastException)
        FLastException = nullptr;
}

void TseVirtualMachine::recordException(std::exception_ptr error)
{
    // Each error is recorded once, where it is met first: that is where the
    // current instruction is the one that failed.
    if (error == FLastException)
        return;
    FLastException = error;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        FLastExceptionHelpContext = 0;
        if (const auto *script = dynamic_cast<const EseScripterRuntime *>(&e)) {
            FLastExceptionMessage = script->message();
            FLastExceptionClassName = script->className();
            FLastExceptionLine = script->Row;
            FLastExceptionCol = script->Col;
            return;
        }
        if (const auto *own = dynamic_cast<const rtl::Exception *>(&e)) {
            FLastExceptionMessage = own->message();
            FLastExceptionClassName = own->className();
        } else if (dynamic_cast<const std::bad_alloc *>(&e)) {
            FLastExceptionMessage = QStringLiteral("Out of memory");
            FLastExceptionClassName = QStringLiteral("EOutOfMemory");
        } else {
            FLastExceptionMessage = QString::fromUtf8(e.what());
            FLastExceptionClassName = QStringLiteral("Exception");
        }
        recordPosition();
    } catch (...) {
        FLastExceptionMessage = QStringLiteral("Unknown exception");
        FLastExceptionClassName = QStringLiteral("Exception");
        recordPosition();
    }
}

void TseVirtualMachine::recordPosition()
{
    FLastExceptionLine = FCurrentInstruction ? FCurrentInstruction->vRow : 0;
    FLastExceptionCol = FCurrentInstruction ? FCurrentInstruction->vCol : 0;
}

std::exception_ptr TseVirtualMachine::routedException(std::exception_ptr error)
{
    // An active script try-except sees the error as it was raised.
    if (FInTryExcept > 0)
        return error;
    recordException(error);
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const EseScripterRuntime &) {
        return error;
    } catch (const EAbort &) {
        return error;
    } catch (const std::exception &) {
        message = FLastExceptionMessage;
    } catch (...) {
        message = FLastExceptionMessage;
    }
    try {
        if (!FCurrentInstruction)
            RuntimeError(vm_messages::UndefinedInstruction());
        QString decorated;
        try {
            decorated = vm_messages::DecoratedError(message, *FCurrentInstruction, FProcStack.get(), FProcStack ? FStackTop : 0);
        } catch (const std::bad_alloc &) {
            // Out of memory still: the error as it was recorded, undecorated.
            decorated = message;
        }
        RuntimeError(decorated);
    } catch (...) {
        return std::current_exception();
    }
}

// ---- the run loop -------------------------------------------------------------------

void TseVirtualMachine::executeInstructions(const TRegisterEntry *first)
{
    // A run of the register form may begin where the code arrived by a jump
    // (or a call, or a run that ended).
    bool arrived = true;
    for (TSimplifiedCode *code = FCurrentInstruction; code; code = FCurrentInstruction = FNextInstruction) {
        const TRegisterEntry *entry = nullptr;
        if (arrived)
            entry = first && registersAllowed() ? first : registerEntryAt(code);
        first = nullptr;
        if (!entry || !runRegisters(*entry)) {
            FNextInstruction = code->Next;
            code->Compute(*this, *code);
            arrived = FNextInstruction != code->Next;
        }
        if (FAttention) [[unlikely]]
            attend();
    }
}

int TseVirtualMachine::RunLoop(int argumentCount)
{
    const TRunRegisters saved = saveRegisters();
    const int frameStart = FStackTop;
    FInputBase = frameStart - argumentCount;
    FInputOffset = 0;
    FStackBase = frameStart;
    ++FDebugStackLevel;
    try {
        checkNativeStack();
        // The entry's work without a turn of the loop, unless the loop must
        // see it.
        if (TSimplifiedCode *entry = FCurrentInstruction; entry && entry->OpCode == inPrepare && !FAttention)
            enterFrame(*entry);
        executeInstructions();
    } catch (...) {
        std::exception_ptr routed = routedException(std::current_exception());
        --FDebugStackLevel;
        restoreRegisters(saved);
        // A routine leaves the temporary stack as it found it, unless an
        // error cut it short.
        dropTempEntries(saved.TempStackTop);
        std::rethrow_exception(routed);
    }
    const int results = FStackTop - frameStart;
    --FDebugStackLevel;
    restoreRegisters(saved);
    return results;
}

// The entry's work (inPrepare) where the loop need not see it: the
// routine's locals reserved and Null, and on to its first instruction.
void TseVirtualMachine::enterFrame(TSimplifiedCode &entry)
{
    const int locals = entry.vInteger;
    const int frameStart = FStackTop;
    reserve(locals);
    nullEntries(frameStart, locals);
    FStackTop = frameStart + locals;
    FPrepareInstruction = &entry;
    FCurrentInstruction = FNextInstruction = entry.Next;
}

// The caller's registers are moved one by one: packed into vector registers
// to be stored back in blocks, they cost a call more than they save.
[[gnu::optimize("no-tree-slp-vectorize")]] void TseVirtualMachine::RunCall(TSimplifiedCode &call, const TRegisterEntry *body)
{
    TSimplifiedCode *const entry = call.vPointer.Instruction;
    const int argumentCount = call.vByte;
    const int frameStart = FStackTop;
    if (frameStart < argumentCount) [[unlikely]]
        stackUnderflow();
    if (!entry || entry->OpCode != inPrepare) [[unlikely]]
        RuntimeError(vm_messages::InvalidEntryPoint());
    // Room for the callee's locals is checked here, so that runaway
    // recursion is reported at the call, not at the routine's header.
    const int locals = entry->vInteger;
    reserve(locals);
    const int outputBase = frameStart + locals;

    // What a script routine changes of its caller: its frame, the output
    // base of the calls it makes, its entry and the next instruction. The
    // registers of host calls are set afresh by every host call, and the
    // caller is no host call.
    const TCallRegisters saved{FStackBase, FInputBase, FInputOffset, FTempStackTop, FPrepareInstruction};
    TSimplifiedCode *const next = FNextInstruction;
    FStackBase = frameStart;
    FInputBase = frameStart - argumentCount;
    FInputOffset = 0;
    ++FDebugStackLevel;
    try {
        checkNativeStack();
        // The loop runs the entry only where something must see it.
        if (FAttention) [[unlikely]]
            FCurrentInstruction = entry;
        else
            enterFrame(*entry);
        executeInstructions(body);
    } catch (...) {
        std::exception_ptr routed = routedException(std::current_exception());
        leaveCall(saved, outputBase);
        resumeAt(next);
        // The arguments stay: what catches the error puts the stack back.
        FStackTop = frameStart;
        dropTempEntries(saved.TempStackTop);
        std::rethrow_exception(routed);
    }
    // The callee's results begin right above its locals; its caller fetches
    // them from there.
    leaveCall(saved, outputBase);
    resumeAt(next);
    FStackTop = frameStart - argumentCount;
}

void TseVirtualMachine::attend()
{
    if (FHaltRequested) [[unlikely]] {
        FHaltRequested = false;
        Halt();
        return;
    }
    if (FAutoPause && InstructionRow(FNextInstruction) != FAutoPauseCurLine
        && FDebugStackLevel <= FMaxPauseStackLevel) {
        FAutoPause = false;
        SetPaused(true);
    }
    if (FPaused)
        PauseLoop();
    if (FCallExecHookEvent && OnExecHook)
        OnExecHook(*this);
}

void TseVirtualMachine::initializeGlobals()
{
    ensureStack();
    FStackTop = 0;
    FStackBase = 0;
    FInputBase = 0;
    FInputOffset = 0;
    TSimplifiedCode *code = Script().FirstInstruction();
    FCurrentInstruction = code;
    try {
        // The code before the first routine reserves and sets the globals; a
        // jump there (over the routines to the main block) ends it as well.
        while (code && code->OpCode != inPrepare) {
            FNextInstruction = code->Next;
            code->Compute(*this, *code);
            code = FCurrentInstruction = FNextInstruction;
        }
    } catch (...) {
        std::rethrow_exception(routedException(std::current_exception()));
    }
    FMainBegin = code;
    FInitialStackTop = FStackTop;
    FInitialized = true;
}

// ---- halting and pausing --------------------------------------------------------------

void TseVirtualMachine::Halt()
{
    FCurrentInstruction = nullptr;
    FNextInstruction = nullptr;
    FHalted = FRunning;
    SetPaused(false);
    FAutoPause = false;
    setAttention();
}

void TseVirtualMachine::RequestHalt()
{
    FHaltRequested = true;
    FAttention = true;
}

void TseVirtualMachine::SetRunning(bool value)
{
    if (value) {
        if (!FRunning)
            Execute();
    } else {
        Halt();
    }
}

void TseVirtualMachine::SetPaused(bool value)
{
    if (FPaused == value)
        return;
    FPaused = value;
    setAttention();
    if (OnPauseChanged)
        OnPauseChanged(*this);
}

bool TseVirtualMachine::SingleInstructions() { return singleInstructions().load(std::memory_order_relaxed); }

void TseVirtualMachine::SetSingleInstructions(bool value) { singleInstructions() = value; }

void TseVirtualMachine::SetCallExecHookEvent(bool value)
{
    FCallExecHookEvent = value;
    setAttention();
}

bool TseVirtualMachine::PauseLoopMustWait() const
{
    return FPaused && FNextInstruction && FNextInstruction != FStopInstruction && !FPartLeft;
}

void TseVirtualMachine::PauseLoop()
{
    IScripter &scripter = Owner();
    scripter.DoSingleDebugHook(*this);
    while (PauseLoopMustWait())
        if (!scripter.DoDebugHook())
            break;
}

void TseVirtualMachine::RunningChanged()
{
    if (OnRunningChanged)
        OnRunningChanged(*this);
    if (!Script().IsDebugScript())
        Owner().ReportRunningChange(*this);
}

void TseVirtualMachine::ShowMessage(const QString &) {}

bool TseVirtualMachine::InputBox(const QString &, const QString &, engine::Value &) { return false; }

// ---- stepping ---------------------------------------------------------------------------

void TseVirtualMachine::executeSingle()
{
    TSimplifiedCode *code = FCurrentInstruction = FNextInstruction;
    FNextInstruction = code->Next;
    code->Compute(*this, *code);
    if (FActivePart && leavesPart(*FActivePart, *code, FNextInstruction))
        FPartLeft = true;
}

void TseVirtualMachine::DebugTraceInto()
{
    if (!FPaused)
        return;
    if (FNextInstruction && !FPartLeft)
        executeSingle();
    else
        SetPaused(false);
    Owner().DoSingleDebugHook(*this);
}

void TseVirtualMachine::DebugStepOver()
{
    if (!FPaused)
        return;
    SetPaused(false);
    if (FNextInstruction && !FPartLeft) {
        executeSingle();
        SetPaused(true);
    }
    Owner().DoSingleDebugHook(*this);
}

void TseVirtualMachine::DebugTraceIntoLine() { resumeUntilNextLine(INT32_MAX); }

void TseVirtualMachine::DebugStepOverLine() { resumeUntilNextLine(FDebugStackLevel); }

void TseVirtualMachine::DebugRunUntilReturn() { resumeUntilNextLine(FDebugStackLevel - 1); }

// Runs on from a pause until execution reaches another line at a call depth
// of at most `maxStackLevel`.
void TseVirtualMachine::resumeUntilNextLine(int maxStackLevel)
{
    if (!FPaused)
        return;
    FAutoPause = true;
    FAutoPauseCurLine = InstructionRow(FNextInstruction);
    FMaxPauseStackLevel = maxStackLevel;
    SetPaused(false);
    setAttention();
    Owner().DoSingleDebugHook(*this);
}

int TseVirtualMachine::DebugExecutionLine() const { return InstructionRow(FNextInstruction); }

TSimplifiedCode *TseVirtualMachine::InstructionByLine(int row) const
{
    return FirstInstructionOfRow(Script().Instructions(), row);
}
