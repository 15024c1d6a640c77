#pragma once
// TseVirtualMachine: runs the instruction list of one compiled script.
//
// State. One value stack of kStackSize entries shared by all routine frames
// of the machine, a temporary stack of kTempStackSize entries, and a set of
// registers that describe the current frame and the current host call. A
// routine frame is, from low to high: its arguments (slots -ArgCount..-1
// relative to FStackBase), its locals (slots 0 and up), its working values;
// the values it leaves above its locals when it returns are its results.
// Globals are the entries 0 .. global count - 1.
//
// The run loop. After SolveAbsoluteAddressing every instruction carries its
// handler, so the loop makes one indirect call per instruction followed by one
// test of FAttention, which stands for everything that must be looked at
// between two instructions (pausing, line stepping, the exec hook, a halt
// requested from another thread). While nothing needs to see the single
// instructions, the machine runs the register form of the code instead
// (register_form.h), which it makes when it solves the script. Script
// calls, host calls back into a script and protected blocks nest on the native
// stack; each nesting saves the registers it changes and restores them on
// every way out, so a host that catches a script's exception can call the
// machine again.
//
// Bounds. Every push is checked against the stack's end (through the high
// water mark, which also bounds the clearing of the stack after a run), every
// pop against its bottom, every variable slot against the entries in use, the
// temporary stack both ways, and the native stack depth of nested loops. Each
// violation is a run-time error after which the machine works normally.
//
// Protected blocks run each part in a nested loop (machine_protected.cpp);
// host callbacks see their call through the argument interface below
// (host_arguments.cpp).
//
// The machine runs on the thread that created its scripter's scripts (the
// main thread) and has no locks.

#include "engine/compiler/code_stream_validation.h"
#include "engine/compiler/instruction.h"
#include "engine/compiler/script_machine.h"
#include "engine/registry/conversions.h"
#include "engine/registry/handles.h"
#include "engine/registry/value.h"
#include "engine/registry/value_float_environment.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <vector>

class IScripter;
class TseClass;
class TseDebugWatches;
class TseScriptBreakPoints;
class TseCustomScripter;
class TseRoutineInfo;
class TseScript;
struct TMachineHandlers;
namespace vm_members {
struct TMemberAccess;
struct TSiteCache;
}
struct TRegisterEntry;
struct TRegisterForm;
struct TRegisterOp;

class TseVirtualMachine : public IScriptMachine {
public:
    using TNotifyEvent = std::function<void(TseVirtualMachine &sender)>;

    static constexpr int kStackSize = 3000;
    static constexpr int kTempStackSize = 50;
    static_assert(kStackSize == kMachineStackSize && kTempStackSize == kMachineTempStackSize,
                  "loaded code is checked against the machine's stacks (code_stream_validation.h)");
    // Native stack that nested run loops, protected blocks and host calls of
    // one outermost run may use before the run fails with a stack overflow.
    // Before that, the run loops of one machine (its script calls, host
    // calls back into its script) nest at most kStackSize deep, whichever
    // form of the code runs: the register form calls script routines
    // without nesting on the native stack.
    static constexpr std::ptrdiff_t kNativeStackBudget = 4 * 1024 * 1024;

    explicit TseVirtualMachine(TseScript &script);
    ~TseVirtualMachine() override;
    TseVirtualMachine(const TseVirtualMachine &) = delete;
    TseVirtualMachine &operator=(const TseVirtualMachine &) = delete;

    TseScript &Script() const { return *FScript; }
    TseCustomScripter &Scripter() const;
    // The scripter as the engine's layers see it.
    IScripter &Owner() const { return *FOwner; }

    // ---- IScriptMachine -------------------------------------------------------
    bool Running() const override { return FRunning; }
    void Clear() override;
    void SolveAbsoluteAddressing() override;
    const TSimplifiedCode *CurrentInstruction() const override { return FCurrentInstruction; }
    const TSimplifiedCode *RunningPrepareInstruction() const override { return FPrepareInstruction; }
    engine::Value &GlobalEntry(int slot) override;
    engine::Value &LocalEntry(int slot) override;
    void ReturnOutputArg(const engine::Value &value) override;

    // ---- running --------------------------------------------------------------
    // Runs the main block; Null passes no argument.
    engine::Value Execute(const engine::Value &input);
    engine::Value Execute();
    // Runs a routine of the script by name (the main block for an empty
    // label). Input: Null passes no argument, an array passes its elements,
    // anything else is the one argument. A routine given fewer arguments than
    // it declares gets Null for the others; more is a run-time error.
    engine::Value ExecuteSubroutine(const QString &label, const engine::Value &input);
    engine::Value ExecuteSubroutine(const QString &label);
    // Each element converted to a value; an element given as a variable
    // (ConstArg::ofVariant) receives the final value of a by-reference
    // parameter.
    engine::Value ExecuteSubroutine(const QString &label, std::span<engine::ConstArg> args);
    // The elements of `arguments` (an array) are the arguments; a by-reference
    // parameter gets a reference to its element, so the routine writes back
    // into the array.
    engine::Value ExecuteSubroutineWithArray(const QString &label, engine::Value &arguments);
    // The routine's inPrepare; "Subroutine '%s' does not exist in script".
    TSimplifiedCode *EntryPoint(const QString &label);

    // Ends the run at the next instruction boundary; every nested loop ends in
    // turn.
    void Halt();
    // Halt from any thread (a watchdog, the UI while the main thread runs a
    // looping script): the run halts at its next instruction boundary. A
    // request that meets no run is dropped when the next run ends. A host
    // routine the run is blocked in sees nothing of it: a host whose routines
    // may block for long overrides this to cut them short as well.
    virtual void RequestHalt();
    bool Halted() const { return FHalted; }
    // True runs the main block when not running; false halts.
    void SetRunning(bool value);
    bool Paused() const { return FPaused; }
    void SetPaused(bool value);
    bool CallExecHookEvent() const { return FCallExecHookEvent; }
    void SetCallExecHookEvent(bool value);
    // Every machine of the process runs every instruction alone through its
    // own handler, as it does while the exec hook is on: the reference the
    // machine's faster forms are checked against. On when the environment
    // variable MORVANE_SINGLE_INSTRUCTIONS is set (to anything but "0") at
    // the first look; set before any script is solved.
    static bool SingleInstructions();
    static void SetSingleInstructions(bool value);
    TSimplifiedCode *NextInstruction() const { return FNextInstruction; }
    int DebugStackLevel() const { return FDebugStackLevel; }
    bool Initialized() const { return FInitialized; }
    // Members are solved by index without name checks (false after loading
    // compiled code, until the next solving).
    void SetFastSolving(bool value) override { FFastSolving = value; }

    TNotifyEvent OnExecHook;
    TNotifyEvent OnPauseChanged;
    TNotifyEvent OnRunningChanged;

    // The floating-point unit this machine's script sees (value_float_environment.h);
    // back to the defaults when the outermost run ends.
    engine::TFloatState FloatState;

    // ---- last exception seen while running -----------------------------------
    const QString &LastExceptionMessage() const { return FLastExceptionMessage; }
    // 1-based; 0 when no position is known.
    int LastExceptionLine() const { return FLastExceptionLine; }
    int LastExceptionCol() const { return FLastExceptionCol; }
    int LastExceptionHelpContext() const { return FLastExceptionHelpContext; }
    const QString &LastExceptionClassName() const { return FLastExceptionClassName; }

    // ---- stepping ---------------------------------------------------------------
    // While paused: runs exactly the next instruction and stays paused (may be
    // called from inside the pause loop); with no next instruction, unpauses.
    void DebugTraceInto();
    // While paused: runs the next instruction as a whole (a call runs the
    // whole callee) and pauses again.
    void DebugStepOver();
    // While paused: run on until another source line is reached at any depth,
    // at this depth or above, or in the caller.
    void DebugTraceIntoLine();
    void DebugStepOverLine();
    void DebugRunUntilReturn();
    // 0-based row of the next instruction; -1 when there is none.
    int DebugExecutionLine() const;
    // The first instruction on a 1-based source row; nullptr when none.
    TSimplifiedCode *InstructionByLine(int row) const;
    // True while a pause loop must go on waiting: paused, with a next
    // instruction that is not the stop instruction, and no step that left the
    // protected part being run.
    bool PauseLoopMustWait() const;

    // ---- breakpoints (breakpoints.h, machine_breakpoints.cpp) -------------------------
    TseScriptBreakPoints &BreakPoints() const { return *FBreakPoints; }
    // Sets a temporary breakpoint on the instruction, unpauses and runs on
    // (the main block when nothing runs).
    void DebugRunToPoint(TSimplifiedCode *instruction);
    // The same with a line break of the script that goes at its first stop;
    // a row never reached keeps it.
    void DebugRunToLine(int line);
    // Removes the breakpoint on the instruction, or sets one; true when one
    // was removed. False for no instruction.
    bool DebugToggleBreakPoint(TSimplifiedCode *instruction);
    // Toggles at the first instruction of the 1-based row and returns it;
    // nullptr when the row has none.
    TSimplifiedCode *DebugToggleBreakLine(int line);
    // A breakpoint that goes: a run about to go on with its copy goes on
    // with the restored instruction instead.
    void RedirectNextInstruction(const TSimplifiedCode *from, TSimplifiedCode *to);
    TseScriptBreakPoint *InsertLineBreakPoint(TSimplifiedCode &target, TseScriptBreak &lineBreak) override;
    void DeleteBreakPoint(TseScriptBreakPoint &point) override;

    // True where a run of the register form may begin at the instruction
    // (the first of a block of a routine the machine translated).
    bool RegisterFormBeginsAt(const TSimplifiedCode &code);

    // ---- watches (debug_watches.h) ------------------------------------------------------
    TseDebugWatches &DebugWatches() const { return *FDebugWatches; }

    // ---- debug scripts ----------------------------------------------------------
    // Compiles `text` as a debug script of the running script and runs it inside
    // the innermost running routine's frame, so its variables are that
    // routine's. "Script is not running for debug" when nothing runs; nothing
    // happens while no routine runs.
    void InProcessExecute(const QString &text);
    // The two steps, for debug scripts that live on (watches). Compiling copies
    // the running script's routines, globals and default instances into
    // `debugScript` (a script marked as debug script), gives its main routine
    // the running routine's name and variables plus one local "#stack<n>" per
    // value that routine has above its locals, compiles and solves it; false
    // when no routine runs.
    bool CompileDebugScript(TseScript &debugScript);
    // Runs a compiled debug script on this machine's stack inside the running
    // routine's frame, with pausing, breakpoints and hooks off; everything is
    // restored afterwards. With `variable`, its value (a global of the debug
    // script, else a local of its main routine) is read into `*value` before
    // the frame is restored; false when there is no such variable.
    bool RunDebugScript(TseScript &debugScript, const QString &variable = QString(),
                        engine::Value *value = nullptr);

    // ---- errors -------------------------------------------------------------------
    // A run-time error of the script at the current instruction.
    [[noreturn]] void RuntimeError(const QString &message);
    // The same with ".\r\nSource position: row,col" of the current instruction
    // appended to the message, for errors that name a class, member or variable.
    [[noreturn]] void RuntimeErrorWithPosition(const QString &message);

    // ---- host-routine argument interface ------------------------------------------
    // Argument count of the current call (255 for a property write).
    int InputArgCount() const;
    engine::Value GetInputArg(int index) const;
    // The argument itself (references followed), valid during the call: a
    // host routine that only reads a text argument reads it without a copy.
    const engine::Value &InputArgValue(int index) const;
    QString GetInputArgAsString(int index) const;
    QString GetInputArgAsWideString(int index) const;
    std::int32_t GetInputArgAsInteger(int index) const;
    std::int64_t GetInputArgAsInt64(int index) const;
    std::uint64_t GetInputArgAsUInt64(int index) const;
    bool GetInputArgAsBoolean(int index) const;
    double GetInputArgAsFloat(int index) const;
    double GetInputArgAsDateTime(int index) const;
    QObject *GetInputArgAsObject(int index) const;
    TseClass *GetInputArgAsClass(int index) const;
    std::uint8_t GetInputArgAsChar(int index) const;
    char16_t GetInputArgAsWideChar(int index) const;
    // Index value `dimension` of an indexed property access.
    engine::Value GetArrayIndex(int dimension) const;
    std::int32_t GetArrayIndexAsInteger(int dimension) const;
    QString GetArrayIndexAsString(int dimension) const;
    // FCurrentClass, else the registry class named like the current object's
    // class, else nullptr.
    TseClass *GetCurrentClass() const;
    TseClass *CurrentClass() const { return GetCurrentClass(); }
    const engine::ObjectRef &CurrentObjectRef() const { return FCurrentObject; }
    QObject *CurrentObject() const { return FCurrentObject.qobject(); }
    const engine::Value &CurrentOleObject() const { return FCurrentOleObject; }
    QString CurrentMethodName() const;
    QString CurrentPropertyName() const;

    // A host value as a script value: objects as object values, Booleans as
    // Booleans, other integers as Int64, everything else by the value model.
    void ReturnOutputArgValue(const QVariant &value);
    // Writes through a by-reference argument; "Method expects argument %d as
    // variable reference" when the argument is a value.
    void SetInputArg(int index, const engine::Value &value);
    void SetInputArgIfByRef(int index, const engine::Value &value);
    // Objects as object values, Integers (and invalid values) as Integer,
    // other integers as Int64, everything else by the value model.
    void SetInputArgValue(int index, const QVariant &value);

    // ---- for the user-interface machine -----------------------------------------
    virtual void ShowMessage(const QString &text);
    // Asks for a text with `value` preset; true (and `value` replaced) when the
    // user confirms.
    virtual bool InputBox(const QString &caption, const QString &prompt, engine::Value &value);

protected:
    // Entered after an instruction while paused; returns when the machine is
    // resumed, stepped out of the part being run, halted, or an error is raised
    // on the host's side. This one serves hosts without a user interface: it
    // lets the scripter's OnDebugHook act until the machine may go on, and
    // returns at once when nobody handles that hook.
    virtual void PauseLoop();
    // Fires OnRunningChanged and lets the scripter report its running state.
    virtual void RunningChanged();

private:
    friend struct TMachineHandlers;
    // Late-bound access and default properties set up their calls' registers.
    friend struct vm_members::TMemberAccess;

    // The registers one run loop saves and restores.
    struct TRunRegisters {
        int StackBase;
        int InputBase;
        int OutputBase;
        int InputOffset;
        TSimplifiedCode *PrepareInstruction;
        int CurrentInputArgBase;
        int CurrentArrayIndexBase;
        int CurrentOutputArgIndex;
        TSimplifiedCode *NextInstruction;
        int StackTop;
        int TempStackTop;
    };

    // The registers a script routine's call saves for its caller.
    struct TCallRegisters {
        int StackBase;
        int InputBase;
        int InputOffset;
        int TempStackTop;
        TSimplifiedCode *PrepareInstruction;
    };
    // Back in the caller, whose next instruction the caller's loop sets.
    void leaveCall(const TCallRegisters &saved, int outputBase)
    {
        --FDebugStackLevel;
        FStackBase = saved.StackBase;
        FInputBase = saved.InputBase;
        FInputOffset = saved.InputOffset;
        FOutputBase = outputBase;
        FPrepareInstruction = saved.PrepareInstruction;
    }
    // A halted run unwinds: no loop goes back to its caller's next
    // instruction.
    void resumeAt(TSimplifiedCode *next)
    {
        if (!FHalted)
            FNextInstruction = next;
    }
    // A script routine's call the register form made without nesting: what
    // RunCall keeps on the native stack, and the caller's working values and
    // call (the callee's frame start and arguments follow from its registers).
    struct TRegisterFrame {
        TCallRegisters saved;
        int workBase;
        const TRegisterOp *call;
    };

    // How a protected or handler part ended.
    enum class TPartExit : std::uint8_t { Reached, Returned, Jumped };
    // The part a nested loop runs: it ends before `stop` or `stop2`, at nil,
    // or when a jump goes to a code line at or below `low` or at or above
    // `high`.
    struct TActivePart {
        TSimplifiedCode *stop;
        TSimplifiedCode *stop2;
        int low;
        int high;
        int jumpTarget;
    };

    // A fixed target object of a call, solved from a default instance.
    struct TFixedObject {
        std::uint32_t handle = 0;
        void *object = nullptr;
        engine::HandleKind kind = engine::HandleKind::None;
        QString name;
    };

    // ---- registers ----------------------------------------------------------------
    TRunRegisters saveRegisters() const
    {
        return TRunRegisters{FStackBase, FInputBase, FOutputBase, FInputOffset, FPrepareInstruction,
                             FCurrentInputArgBase, FCurrentArrayIndexBase, FCurrentOutputArgIndex,
                             FNextInstruction, FStackTop, FTempStackTop};
    }
    void restoreRegisters(const TRunRegisters &saved)
    {
        FStackBase = saved.StackBase;
        FInputBase = saved.InputBase;
        FOutputBase = saved.OutputBase;
        FInputOffset = saved.InputOffset;
        FPrepareInstruction = saved.PrepareInstruction;
        FCurrentInputArgBase = saved.CurrentInputArgBase;
        FCurrentArrayIndexBase = saved.CurrentArrayIndexBase;
        FCurrentOutputArgIndex = saved.CurrentOutputArgIndex;
        resumeAt(saved.NextInstruction);
        FStackTop = saved.StackTop;
    }
    // The temporary stack goes back to `top` entries, as the value stack goes
    // back with it when a frame or a protected part ends.
    void dropTempEntries(int top)
    {
        while (FTempStackTop > top)
            FTempStack[--FTempStackTop].setNull();
    }
    // The registers of a run, as no run leaves them: no instruction, no call
    // in progress, no with object, nothing on the temporary stack, no nesting.
    void resetRunRegisters()
    {
        FNextInstruction = nullptr;
        FCurrentInstruction = nullptr;
        FPrepareInstruction = nullptr;
        FCurrentOleObject = engine::Value();
        FCurrentObject = {};
        FCurrentClass = nullptr;
        FWithObjectSet = false;
        FWithObject = engine::Value();
        dropTempEntries(0);
        FInTryExcept = 0;
        FDebugStackLevel = 0;
    }
    void setAttention();

    // ---- the loops ------------------------------------------------------------------
    // Runs from FCurrentInstruction until the routine ends; returns how many
    // values it left above its frame start.
    int RunLoop(int argumentCount);
    // The call of a script routine (inCall), from its arguments on the stack
    // to its results above its locals, where FOutputBase points afterwards:
    // a script routine changes fewer registers than a host call back into
    // the script may, so fewer are saved, and the entry (its inPrepare) runs
    // without a turn of the loop unless the loop must see it. `body`: where
    // the callee's body begins in the register form, for a call from it.
    void RunCall(TSimplifiedCode &call, const TRegisterEntry *body = nullptr);
    // `count` entries from `from` on made Null, as the entry's handler makes a
    // frame's locals; from the first that holds something counted on, out of
    // line, so that the loop keeps its caller's registers.
    [[gnu::always_inline]] void nullEntries(int from, int count)
    {
        engine::Value *slot = FProcStack.get() + from;
        engine::Value *const end = slot + count;
        for (; slot != end && !slot->isManaged(); ++slot)
            new (slot) engine::Value(engine::Value::makeNull());
        if (slot != end) [[unlikely]]
            nullCountedEntries(slot, end);
    }
    [[gnu::noinline, gnu::cold]] static void nullCountedEntries(engine::Value *from, engine::Value *end);
    void ensureStack() { if (!FProcStack) [[unlikely]] makeStack(); }
    [[gnu::noinline, gnu::cold]] void makeStack();
    void enterFrame(TSimplifiedCode &entry);
    // Runs from FCurrentInstruction until the routine ends: runs of the
    // register form where they may begin (at `first`, else where the
    // single instructions jump), the single instructions otherwise.
    void executeInstructions(const TRegisterEntry *first = nullptr);

    // ---- the register form (register_run.cpp) --------------------------------------
    // The one gate of the register form: it runs only while nothing needs
    // to see the single instructions (no pause, stepping, exec hook, halt
    // request, patched breakpoint or debug script), and not at all while
    // every instruction runs alone.
    bool registersAllowed() const;
    void makeRegisterForm();
    void forgetRegisterForm();
    // Where a run of the form may begin at `code`; nullptr when it may not.
    const TRegisterEntry *registerEntryAt(const TSimplifiedCode *code);
    // Runs the form from the entry until the routine returns or the code
    // goes back to the single instructions (FNextInstruction then says
    // where); returns the instruction whose step ended the run, or nullptr
    // (nothing run) where the frame does not fit the entry.
    TSimplifiedCode *runRegisters(const TRegisterEntry &entry);
    TSimplifiedCode *registerLoop(const TRegisterForm &form, const TRegisterOp *op, int workBase);
    TPartExit runPart(TSimplifiedCode *first, TActivePart &part);
    void attend();
    void executeSingle();
    void resumeUntilNextLine(int maxStackLevel);
    void forgetSolvedCode();
    // True when `code` just jumped out of the part; records the target's code line.
    bool leavesPart(TActivePart &part, const TSimplifiedCode &code, const TSimplifiedCode *next) const;
    void checkNativeStack()
    {
        if (FDebugStackLevel > kStackSize
            || reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)) < FNativeStackLimit) [[unlikely]]
            stackOverflow();
    }
    // What an error leaving a loop becomes: unchanged inside a script
    // try-except, else recorded and, unless it is a script error already or
    // the silent abort, replaced by the decorated run-time error.
    std::exception_ptr routedException(std::exception_ptr error);
    void recordException(std::exception_ptr error);
    void recordPosition();
    void clearLastException();
    void initializeGlobals();

    // ---- entry ----------------------------------------------------------------------
    // Runs the named routine (the main block for an empty label) with the
    // arguments; with `byReference` a by-reference parameter gets a
    // reference to its argument, which receives the final value.
    engine::Value enter(const QString &label, std::span<engine::Value> arguments, bool byReference);
    // What an entry changes, to give back when it ends.
    struct TEntryState {
        bool nested = false;
        bool anyScriptWasRunning = false;
        bool preventClearing = false;
        bool anchorsNativeStack = false;
        std::uintptr_t nativeStackLimit = 0;
        TseScript *currentScript = nullptr;
        TSimplifiedCode *next = nullptr;
        TSimplifiedCode *current = nullptr;
        engine::ObjectRef object;
        TseClass *currentClass = nullptr;
        engine::Value oleObject;
        int stackTop = 0;
    };
    void prepareToRun(const QString &label);
    const TseRoutineInfo *routineAt(TSimplifiedCode &entry);
    int argumentsToPush(const TseRoutineInfo *routine, int given);
    TEntryState beginEntry();
    void startFrame(const TEntryState &entry);
    engine::Value runEntry(TSimplifiedCode *entry, const TseRoutineInfo *routine, std::span<engine::Value> arguments,
                           bool byReference, int pushed, bool clearedAfterTheRun);
    void finishEntry(const TEntryState &entry);
    void endEntry(const TEntryState &entry) noexcept;
    void leaveOutermost(bool preventClearing, bool anyScriptWasRunning);

    // Where the outermost run of any machine on this thread began on the
    // native stack; nested loops measure their depth from here.
    static thread_local char *sNativeStackAnchor;
    // The lowest native stack address this machine's loops may reach, set
    // from the anchor by every entry (a member, so that every call does not
    // read the thread's variable); 0 while no entry of this machine runs.
    std::uintptr_t FNativeStackLimit = 0;

    // ---- stack ------------------------------------------------------------------------
    engine::Value &push()
    {
        if (FStackTop >= FHighWater) [[unlikely]]
            reserve(1);
        return FProcStack[FStackTop++];
    }
    // Makes room for n entries above the top (a run-time error when the stack
    // would overflow) and moves the high water mark.
    void reserve(int n)
    {
        if (n < 0 || FStackTop > kStackSize - n) [[unlikely]]
            stackOverflow();
        if (FStackTop + n > FHighWater)
            FHighWater = FStackTop + n;
    }
    // Entry `index` must exist (writes above the top, such as results).
    void reserveUpTo(int index);
    // The stack must hold at least n entries.
    void need(int n)
    {
        if (FStackTop < n) [[unlikely]]
            stackUnderflow();
    }
    void pop(int n)
    {
        need(n);
        FStackTop -= n;
    }
    engine::Value &top() { return FProcStack[FStackTop - 1]; }
    engine::Value &local(int slot)
    {
        const int index = FStackBase + slot;
        if (unsigned(index) >= unsigned(FStackTop)) [[unlikely]]
            badSlot(slot);
        return FProcStack[index];
    }
    engine::Value &global(int slot)
    {
        if (unsigned(slot) >= unsigned(FStackTop)) [[unlikely]]
            badSlot(slot);
        return FProcStack[slot];
    }
    void clearEntries(int from, int to);
    [[noreturn]] void stackOverflow();
    [[noreturn]] void stackUnderflow();
    [[noreturn]] void badSlot(int slot);

    // ---- solving ------------------------------------------------------------------------
    // Called with each class whose members solved code points at.
    using TReference = std::function<void(TseClass *)>;
    void keepMemberReference(TSimplifiedCode &code);
    // The class of a class operand (of a class test, cast or class member).
    TseClass *solveClass(const TSimplifiedCode &code);
    const TMachineProc *solveMember(TSimplifiedCode &code, bool allowLateBound, const TReference &reference);

    // ---- registry changes ---------------------------------------------------------------
    // Solved code points into the registry. Once the registry freed a class,
    // a default instance or a member of a class the code uses, the code is
    // solved again by name before it runs on (relink): looked at on every
    // entry and after every host call, which is where the registry can change.
    void noticeRegistryChanges()
    {
        if (*FRegistryRemovals != FSeenRegistryRemovals) [[unlikely]]
            registryChanged();
    }
    void registryChanged();
    void relink();
    TFixedObject &fixedObjectFor(TSimplifiedCode &code);
    engine::ObjectRef fixedObject(const TSimplifiedCode &code);

    // ---- argument interface helpers ------------------------------------------------------
    const engine::Value &inputArgEntry(int index) const;

    TseScript *FScript;
    // The script's scripter, which it keeps for its whole life.
    IScripter *FOwner;
    bool FPrimary;

    // value stack: made on first use (ensureStack)
    std::unique_ptr<engine::Value[]> FProcStack;
    int FStackTop = 0;
    // Entries at and above this one are Null; pushes past it move it up.
    int FHighWater = 0;
    std::unique_ptr<engine::Value[]> FTempStack;
    int FTempStackTop = 0;

    // frame and call registers
    int FStackBase = 0;
    int FInputBase = 0;
    int FInputOffset = 0;
    int FOutputBase = 0;
    int FCurrentInputArgBase = 0;
    int FCurrentArrayIndexBase = 0;
    int FCurrentOutputArgIndex = 0;
    engine::ObjectRef FCurrentObject;
    TseClass *FCurrentClass = nullptr;
    engine::Value FCurrentOleObject;
    QString FTempCurrentPropertyName;
    // The object of a with block, for the call that follows inWithObject.
    engine::Value FWithObject;
    bool FWithObjectSet = false;

    // instruction pointers
    TSimplifiedCode *FCurrentInstruction = nullptr;
    TSimplifiedCode *FNextInstruction = nullptr;
    TSimplifiedCode *FPrepareInstruction = nullptr;
    TSimplifiedCode *FStopInstruction = nullptr;
    TSimplifiedCode *FMainBegin = nullptr;
    int FInitialStackTop = 0;
    bool FInitialized = false;

    // the part of a protected block being run, for the range checks of steps
    TActivePart *FActivePart = nullptr;
    bool FPartLeft = false;
    // Right after a try instruction that was left by a jump: the code line of
    // the jump's target, so an enclosing part can tell whether it is left too.
    int FBlockJumpTarget = -1;

    // state flags
    bool FHalted = false;
    bool FRunning = false;
    bool FPaused = false;
    bool FCallExecHookEvent = false;
    bool FAutoPause = false;
    // A halt asked for from another thread.
    std::atomic<bool> FHaltRequested = false;
    // Anything of the above that the loop must look at after an instruction;
    // atomic, since RequestHalt sets it from other threads.
    std::atomic<bool> FAttention = false;
    int FAutoPauseCurLine = -1;
    int FMaxPauseStackLevel = 0;
    int FDebugStackLevel = 0;
    int FInTryExcept = 0;
    bool FFastSolving = true;

    // last exception
    QString FLastExceptionMessage;
    int FLastExceptionLine = 0;
    int FLastExceptionCol = 0;
    int FLastExceptionHelpContext = 0;
    QString FLastExceptionClassName;
    // The error the fields describe, so that each error is recorded once.
    // Held, not remembered by address: a freed error's address is free for
    // the next one.
    std::exception_ptr FLastException;

    // solved data the instructions point at
    QHash<QString, TSimplifiedCode *> FEntryPoints;
    // The last routine looked up by name, and the symbols of the last entry.
    QString FLastEntryLabel;
    TSimplifiedCode *FLastEntry = nullptr;
    TSimplifiedCode *FLastRoutineEntry = nullptr;
    const TseRoutineInfo *FLastRoutine = nullptr;
    std::deque<engine::Value> FLiterals;
    // The register form of the solved code (register_form.h), made for the
    // script's solve count FRegistersSolved; none while every instruction
    // runs alone.
    std::unique_ptr<TRegisterForm> FRegisters;
    std::uint32_t FRegistersSolved = 0;
    std::vector<std::unique_ptr<TRegisterForm>> FRetiredRegisters;
    // The calls the register form made without nesting, innermost last.
    std::vector<TRegisterFrame> FRegisterFrames;
    // Debug scripts running on this machine: they and what they call run
    // the single instructions.
    int FSingleRuns = 0;
    std::deque<TFixedObject> FFixedObjects;
    // What the solved code points into, as the registry counted its
    // removals at the time (TseClasses::Removals).
    struct TReferencedClass {
        TseClass *entry;
        std::uint32_t memberRemovals;
    };
    std::vector<TReferencedClass> FReferencedClasses;
    static constexpr std::uint32_t kNothingSolved = 0;
    const std::uint32_t *FRegistryRemovals = &kNothingSolved;
    std::uint32_t FSeenRegistryRemovals = 0;
    std::uint32_t FSeenLayoutRemovals = 0;
    bool FRelinking = false;
    // What the late-bound call sites of this machine's code found last. Kept
    // per machine, which never outlives its scripter's registry, so that no
    // entry can name a class of a registry that is gone.
    std::unique_ptr<vm_members::TSiteCache> FLateBoundSites;

    std::unique_ptr<TseScriptBreakPoints> FBreakPoints;
    std::unique_ptr<TseDebugWatches> FDebugWatches;
};
