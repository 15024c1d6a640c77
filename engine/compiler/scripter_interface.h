#pragma once
// IScripter: the scripter as the layers below it see it.
//
// The scripter (engine/scripter/) sits on top of the engine: it owns the
// scripts, the registry and the libraries, and runs scripts through their
// machines. The compiler, the machine and the libraries call back into it
// for a few things only, listed here; the scripter implements this
// interface, so that those layers never include it. Code above the engine
// (languages, hosts) uses the whole TseCustomScripter, which AsScripter()
// gives.
//
// The running hooks name the machine class only by declaration: machines
// call them, scripts never do.

#include "engine/registry/registry_owner.h"

#include <QString>

#include <memory>

class IScriptMachine;
class TseClass;
class TseClasses;
class TseCustomScripter;
class TseScript;
class TseScripts;
class TseVirtualMachine;
struct TElementContext;

class IScripter : public IRegistryOwner {
public:
    // The whole scripter, for code above the engine's core.
    virtual TseCustomScripter &AsScripter() = 0;

    // ---- registry ---------------------------------------------------------------
    virtual TseClasses &Classes() = 0;
    // The registry class of a class a script declares (the class and form
    // directives).
    virtual TseClass &DefineScriptClass(const QString &className, bool isForm) = 0;

    // ---- scripts ----------------------------------------------------------------
    virtual TseScripts &Scripts() = 0;
    // The script the scripter's forwarding operations use.
    virtual TseScript *GetCurrentScript() const = 0;
    virtual void SetCurrentScript(TseScript *script) = 0;
    // A new script of the scripter's language in the collection; nullptr
    // for a plain TseScript.
    virtual std::unique_ptr<TseScript> CreateScript(TseScripts &collection) = 0;
    // A new machine for the script; nullptr when the scripter has no machine
    // class.
    virtual std::unique_ptr<IScriptMachine> CreateMachine(TseScript &script) = 0;
    // A script of this scripter is being destroyed.
    virtual void ScriptDestroyed(TseScript &script) = 0;

    // ---- compilation --------------------------------------------------------------
    // Variables must be declared (OptionExplicit).
    virtual bool GetOptionExplicit() const = 0;
    // The path of the form text a form directive names.
    virtual QString FormFilePath(const QString &fileName) = 0;
    // Before a script of this scripter is compiled.
    virtual void BeforeCompile(TseScript &script) = 0;
    // After the source of a script (not a debug script) changed.
    virtual void SourceChanged(TseScript &script) = 0;
    // A script is cleared, compiled or freed: its event bindings go (after a
    // compilation only those whose routine went).
    virtual void ReleaseEventBindings(TseScript &script, bool onlyMissingRoutines) = 0;
    // The compiler met an identifier it cannot resolve (OnUnknownElement).
    virtual void DoUnknownElement(TElementContext &context) = 0;
    // A compile error of the script at a 1-based row and column: raises
    // EseCompileError, or EAbort when a handler suppresses it.
    [[noreturn]] virtual void CompileError(TseScript &script, const QString &message, int row, int col) = 0;
    // A run-time error of the script at its machine's current instruction:
    // raises EseScripterRuntime, or EAbort when a handler suppresses it.
    [[noreturn]] virtual void RuntimeError(TseScript &script, const QString &message) = 0;

    // ---- running (called by the machines) -------------------------------------------
    // The machine does not clear its value stack before and after a run.
    virtual bool GetPreventStackInitialization() const = 0;
    // How many machines reported that they run.
    virtual int RunningMachineCount() const = 0;
    virtual void DoBeforeExecute(TseVirtualMachine &machine, const QString &label) = 0;
    // A machine's running state changed.
    virtual void ReportRunningChange(TseVirtualMachine &machine) = 0;
    // While a machine waits in its pause loop; false when nobody handles it.
    virtual bool DoDebugHook() = 0;
    // Once when a machine pauses, and after every stepping operation.
    virtual void DoSingleDebugHook(TseVirtualMachine &machine) = 0;
    // A normal breakpoint stopped a machine (OnBreakpointStop).
    virtual void DoBreakpointStop() = 0;

protected:
    ~IScripter() = default;
};
