#pragma once
// TseCustomScripter: the component through which the host uses the script
// engine.
//
// This is the part compilation needs: the script collection with its current
// script, the class registry, the options the compiler reads, the error
// reporting of compile and run-time errors, the identifier hook, and the
// factories for scripts (the language's class) and machines.

#include "engine/compiler/element_context.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/class_registry.h"
#include "rtl/exception.h"

#include <QString>

#include <functional>
#include <memory>
#include <span>

class IScriptMachine;
class TseScript;
class TseVirtualMachine;

namespace engine {
class Value;
struct ConstArg;
}

// The silent abort: ends a run or a compilation without an error report.
RTL_DECLARE_EXCEPTION(EAbort, rtl::Exception)

class TseCustomScripter {
public:
    using ScriptFactoryProc = std::function<std::unique_ptr<TseScript>(TseScripts &)>;
    using MachineFactoryProc = std::function<std::unique_ptr<IScriptMachine>(TseScript &)>;
    // May rewrite the message, or clear `show` to end the compilation silently.
    using CompileErrorEvent = std::function<void(TseCustomScripter &sender, QString &message, int row, int col,
                                                 bool &show)>;
    using UnknownElementEvent = std::function<void(TseCustomScripter &sender, TElementContext &context)>;

    // The machine factory every new scripter starts with; the machine's
    // initialisation installs it.
    static MachineFactoryProc &DefaultMachineFactory();

    // `scriptFactory` makes the scripts of the scripter's language; without
    // it scripts are plain TseScript. The default script is made here, with a
    // machine from `machineFactory`.
    explicit TseCustomScripter(ScriptFactoryProc scriptFactory = {},
                               MachineFactoryProc machineFactory = DefaultMachineFactory());
    virtual ~TseCustomScripter();
    TseCustomScripter(const TseCustomScripter &) = delete;
    TseCustomScripter &operator=(const TseCustomScripter &) = delete;

    TseScripts &Scripts() { return *scripts_; }
    TseClasses &Classes() { return classes_; }
    // Named objects whose members scripts reach without naming them; call
    // instructions refer to them by position.
    TseObjects &DefaultInstances() { return defaultInstances_; }
    // The script the forwarding operations use; the default script at first.
    TseScript *CurrentScript = nullptr;

    ScriptFactoryProc ScriptFactory;
    MachineFactoryProc MachineFactory;

    // Variables must be declared.
    bool OptionExplicit = false;
    // The compiler emits short-circuit evaluation of and/or.
    bool ShortBooleanEval = false;
    // The class of an object-typed member is not resolved while compiling.
    bool DeferObjectResolution = false;

    CompileErrorEvent OnCompileError;
    UnknownElementEvent OnUnknownElement;
    // Turns the file name of a form directive into the path of the form
    // text; without it the name is taken as the path.
    std::function<QString(const QString &fileName)> FormFileSearch;

    // Compile the current script; nothing when there is none.
    void Compile();
    void SilentCompile();

    // Reports a compile error of a script at a 1-based row and column: prefixes
    // "Unit <name>: " when the script has a unit name, lets OnCompileError
    // rewrite or suppress it (not for debug scripts), and raises
    // EseCompileError, or EAbort when suppressed.
    [[noreturn]] void CompileError(TseScript &script, const QString &message, int row, int col);
    // Reports a run-time error of a script at its machine's current
    // instruction, prefixed "File library <unit>: " when the script has a unit
    // name, as EseScripterRuntime.
    [[noreturn]] void RuntimeError(TseScript &script, const QString &message);

    // Called before a script of this scripter is compiled.
    virtual void BeforeCompile(TseScript &script);
    // Called after the source of a script (not a debug script) changed.
    virtual void SourceChanged(TseScript &script);

    // ---- running (engine/vm/scripter_running.cpp) -------------------------------
    using NotifyEvent = std::function<void(TseCustomScripter &sender)>;
    using MachineNotifyEvent = std::function<void(TseVirtualMachine &sender)>;
    using BeforeExecuteEvent = std::function<void(TseVirtualMachine &machine, const QString &label)>;

    // Before a run of a machine of this scripter, with the routine's label.
    BeforeExecuteEvent OnBeforeExecute;
    // A change of Running as a whole; the sender is the machine that changed it.
    MachineNotifyEvent OnRunningChanged;
    // Called again and again by a paused machine that has no user interface.
    NotifyEvent OnDebugHook;
    // Once when a machine pauses, and after every stepping operation.
    NotifyEvent OnSingleDebugHook;
    // The machine does not clear its value stack before and after a run.
    bool PreventStackInitialization = false;

    // The current script's machine: "Default script is not available" without
    // a current script, the machine-class error without a machine.
    TseVirtualMachine &CurrentMachine();
    // Runs the current script's main block with the input (Null: no argument).
    engine::Value Execute(const engine::Value &input);
    engine::Value Execute();
    // Runs a routine by name (engine/vm/virtual_machine.h describes the arguments). A label
    // "[id]name" runs the routine `name` of the script with that id; an id of
    // no live script runs nothing and gives Null.
    engine::Value ExecuteSubroutine(const QString &label, const engine::Value &input);
    engine::Value ExecuteSubroutine(const QString &label);
    engine::Value ExecuteSubroutine(const QString &label, std::span<engine::ConstArg> args);
    engine::Value ExecuteSubroutineAsVariant(const QString &label);
    engine::Value ExecuteSubroutineAsVariant(const QString &label, std::span<engine::ConstArg> args);
    // For "[id]name": strips the bracket from `name` and gives the machine of
    // the script with that id (nullptr for 0 and unknown ids); for any other
    // label the current script's machine. False when the label had no bracket.
    bool GetInfoFromRoutineName(QString &name, TseVirtualMachine *&machine);
    // Halts the current script's machine, then every other script's.
    void Halt();
    // True while a machine of any script of this scripter runs.
    bool Running() const;
    // Runs a piece of script inside the current machine's running routine;
    // false when the current script has no machine.
    bool InProcessExecute(const QString &scriptStub);

    // Called by the machines.
    void DoBeforeExecute(TseVirtualMachine &machine, const QString &label);
    // A machine's running state changed: fires DoRunningChanged when Running
    // as a whole changed.
    void ReportRunningChange(TseVirtualMachine &machine);
    // How many machines reported that they run (debug scripts' machines do not
    // report).
    int RunningMachineCount() const { return runningMachines_; }
    virtual void DoRunningChanged(TseVirtualMachine &machine);
    // Fires OnDebugHook; false when nobody handles it.
    virtual bool DoDebugHook();
    virtual void DoSingleDebugHook(TseVirtualMachine &machine);

private:
    TseClasses classes_{this};
    TseObjects defaultInstances_{&classes_};
    std::unique_ptr<TseScripts> scripts_;
    // Running as last reported through DoRunningChanged.
    bool lastRunning_ = false;
    int runningMachines_ = 0;
};
