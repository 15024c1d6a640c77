// Debug scripts: a piece of script compiled against the innermost running
// routine and run inside its frame, so that its variables are that routine's.
// Watches and the General library's Interpret use it.

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/errors.h"
#include "engine/vm/machine_messages.h"

#include <QScopeGuard>

namespace {

// Names of the locals that stand for working values above the routine's variables;
// stackVariableCount finds them by this prefix.
const QString kStackVariablePrefix = QStringLiteral("#stack");

// Copies the declaration details onto a variable already declared, leaving its name as it is.
void copyVariable(const TseVariableInfo &from, TseVariableInfo &to)
{
    to.DeclarationSourcePos = from.DeclarationSourcePos;
    to.ArgIndex = from.ArgIndex;
    to.Modifier = from.Modifier;
    to.Global = from.Global;
    to.Visibility = from.Visibility;
    to.SetTypeDecl(from.TypeDecl());
    to.SetDeclaredClassName(from.DeclaredClassName());
}

// Declares each variable in the source routine's order, then copies its details.
void copyRoutineVariables(const TseRoutineInfo &from, TseRoutineInfo &to)
{
    for (int i = 0; i < from.Variables.Count(); ++i) {
        const TseVariableInfo &variable = from.Variables.Items(i);
        TseVariableInfo &copy = to.DeclareVariable(variable.VarName, variable.DeclarationSourcePos,
                                                   variable.Modifier, variable.ArgIndex);
        copyVariable(variable, copy);
    }
}

// For example, a main routine declared with #stack1 and #stack2 gives 2.
int stackVariableCount(const TseRoutineInfo &routine)
{
    int count = 0;
    for (int i = 0; i < routine.Variables.Count(); ++i)
        if (routine.Variables.Items(i).VarName.startsWith(kStackVariablePrefix))
            ++count;
    return count;
}

} // namespace

void TseVirtualMachine::InProcessExecute(const QString &text)
{
    if (!FRunning)
        RuntimeError(vm_messages::ScriptNotRunningForDebug());
    TseScripts &scripts = Owner().Scripts();
    TseScript &debugScript = scripts.Add();
    // The temporary script is removed on every way out, including a throw from compiling or
    // running.
    const auto removeAfterwards = qScopeGuard([&] { scripts.Remove(&debugScript); });
    debugScript.SetDebugScript(true);
    debugScript.SetSourceText(text);
    // With no prepare instruction compiling gives false and nothing runs.
    if (CompileDebugScript(debugScript))
        RunDebugScript(debugScript);
}

bool TseVirtualMachine::CompileDebugScript(TseScript &debugScript)
{
    if (!FRunning)
        RuntimeError(vm_messages::ScriptNotRunningForDebug());
    const TSimplifiedCode *prepare = FPrepareInstruction;
    if (!prepare)
        return false;
    TseScript &running = Script();
    const TseScriptInfo &source = running.ScriptInfo();
    TseScriptInfo &target = debugScript.ScriptInfo();
    debugScript.SetDebugScript(true);
    debugScript.SetOriginalScript(&running);

    // The routines and globals of the running script, so the text can use and
    // call them; calls reach the running script's own entries.
    target.Clear();
    for (int i = 0; i < source.Routines.Count(); ++i) {
        const TseRoutineInfo &routine = source.Routines.Items(i);
        TseRoutineInfo &copy = target.DeclareRoutine(routine.Name, routine.DeclarationInstruction, routine.IsFunction);
        copyRoutineVariables(routine, copy);
        copy.ResultIndex = routine.ResultIndex;
        copy.SetResultTypeDecl(routine.ResultTypeDecl());
        copy.Visibility = routine.Visibility;
    }
    for (int i = 0; i < source.Globals.Count(); ++i) {
        const TseVariableInfo &global = source.Globals.Items(i);
        copyVariable(global, target.Globals.Add(global.VarName));
    }
    TseObjects &instances = debugScript.DefInstances();
    const TseObjects &runningInstances = running.DefInstances();
    for (int i = 1; i < runningInstances.Count(); ++i) {
        const TseObject &instance = runningInstances.Items(i);
        instances.Add(instance.Name, instance.Instance, instance.seClass, instance.Kind);
    }

    // The main routine stands for the running one: its variables, then one
    // local per working value above them.
    const int locals = prepare->vInteger;
    // For example, FStackBase 100, 3 locals and FStackTop 105 give 2 working values, declared as
    // #stack1 and #stack2; a lower top gives 0.
    const int working = std::max(0, FStackTop - (FStackBase + locals));
    TseRoutineInfo &main = target.DeclareRoutine(prepare->vString, nullptr, false);
    // Variables are copied only when the routine of that name is the one whose entry is running;
    // otherwise main gets only placeholders.
    if (const TseRoutineInfo *routine = source.RoutineByName(prepare->vString);
        routine && routine->DeclarationInstruction == prepare)
        copyRoutineVariables(*routine, main);
    // Pads with placeholders up to the frame's local count: 2 copied variables and 3 locals add
    // #local2.
    for (int i = main.LocalVarCount(); i < locals; ++i)
        main.DeclareVariable(QStringLiteral("#local%1").arg(i), -1, moNone, -1);
    for (int i = 1; i <= working; ++i)
        main.DeclareVariable(kStackVariablePrefix + QString::number(i), -1, moNone, -1);
    debugScript.DebugMainRoutine = &main;

    debugScript.Compile();
    // Compiling must give code and an entry for main, else it is an internal error.
    if (!debugScript.FirstInstruction() || !main.DeclarationInstruction)
        seInternalError(vm_messages::DebuggerScriptNotCompiled());
    // Only the locals the text added are new; the others are already there.
    main.DeclarationInstruction->vInteger = main.LocalVarCount() - locals - working;
    if (IScriptMachine *machine = debugScript.VirtualMachine())
        machine->SolveAbsoluteAddressing();
    return true;
}

bool TseVirtualMachine::RunDebugScript(TseScript &debugScript, const QString &variable, engine::Value *value)
{
    ensureStack();
    TseRoutineInfo *main = debugScript.DebugMainRoutine;
    TSimplifiedCode *entry = main ? main->DeclarationInstruction : nullptr;
    if (!entry || !debugScript.SolvedAddressing())
        seInternalError(vm_messages::DebuggerScriptNotCompiled());
    const TSimplifiedCode *prepare = FPrepareInstruction;
    const int locals = prepare ? prepare->vInteger : 0;
    const int working = std::max(0, FStackTop - (FStackBase + locals));
    // Made for another frame: its variables would not line up with this one.
    if (!prepare || stackVariableCount(*main) != working)
        seInternalError(vm_messages::DebuggerScriptNotCompiled());

    const TRunRegisters saved = saveRegisters();
    TSimplifiedCode *savedCurrent = FCurrentInstruction;
    const bool savedPaused = FPaused;
    const bool savedAutoPause = FAutoPause;
    const bool savedHook = FCallExecHookEvent;
    const engine::ObjectRef savedObject = FCurrentObject;
    TseClass *savedClass = FCurrentClass;
    const engine::Value savedOleObject = FCurrentOleObject;
    const int outputIndex = saved.OutputBase;
    // The output slot is saved only when its index lies inside the stack.
    const bool keepsOutput = outputIndex >= 0 && outputIndex < kStackSize;
    const engine::Value savedOutput = keepsOutput ? FProcStack[outputIndex] : engine::Value();
    // The frame top is kept to clear, afterwards, whatever the debug code pushed above it.
    const int frameTop = FStackTop;
    // The debug code and what it calls run as single instructions.
    ++FSingleRuns;
    // The guard also runs when the debug code throws, so a failing watch leaves the frame and
    // registers as they were.
    const auto restore = qScopeGuard([&] {
        --FSingleRuns;
        // The debug script's own locals go; the frame is as it was.
        clearEntries(frameTop, std::max(frameTop, FStackTop));
        restoreRegisters(saved);
        dropTempEntries(saved.TempStackTop);
        // After a halt the current instruction and pause flags are not put back.
        if (!FHalted) {
            FCurrentInstruction = savedCurrent;
            FPaused = savedPaused;
            FAutoPause = savedAutoPause;
        }
        FCallExecHookEvent = savedHook;
        setAttention();
        FCurrentObject = savedObject;
        FCurrentClass = savedClass;
        FCurrentOleObject = savedOleObject;
        if (keepsOutput)
            FProcStack[outputIndex] = savedOutput;
    });

    FPaused = false;
    FAutoPause = false;
    FCallExecHookEvent = false;
    setAttention();
    // A plain loop: no pausing, breakpoints or hooks in the debug code itself.
    for (TSimplifiedCode *code = FCurrentInstruction = entry; code; code = FCurrentInstruction = FNextInstruction) {
        FNextInstruction = code->Next;
        code->Compute(*this, *code);
    }

    // Without a variable name or a destination, finishing the run is success.
    if (variable.isEmpty() || !value)
        return true;
    // Globals are looked up first; their slot indexes FProcStack directly, while a local's is
    // taken from FStackBase.
    if (const TseVariableInfo *global = debugScript.ScriptInfo().Globals.VariableByName(variable)) {
        *value = engine::VariantFinal(FProcStack[global->VarIndex()]);
        return true;
    }
    if (const TseVariableInfo *local = main->VariableByName(variable)) {
        const int index = FStackBase + local->VarIndex();
        // A local whose slot falls outside the stack gives false, as does a name found nowhere.
        if (index >= 0 && index < kStackSize) {
            *value = engine::VariantFinal(FProcStack[index]);
            return true;
        }
    }
    return false;
}
