#pragma once
// Watches of a machine: expressions evaluated inside the routine it runs.
//
// A watch owns a debug script of the machine's scripter whose source is the
// language's watch text (TseScript::WatchScriptText), a script that assigns
// the expression to the variable kWatchVariable. Evaluating compiles that
// script against the routine the machine runs, so it sees the routine's
// variables and the script's globals and routines, runs it in the routine's
// frame and reads the variable. Nothing a watch does escapes as an error:
// every failure is a status.
//
// The scripter keeps watches of its own, for the script it runs now
// (engine/scripter/scripter_watches.h); both kinds evaluate through the two
// functions at the end.

#include "engine/registry/value.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TseDebugWatches;
class TseScript;
class TseScripts;
class TseVirtualMachine;

enum TWatchStatus : std::uint8_t {
    wsNotEvaluated,
    wsEvaluated,
    wsCompileError,
    wsRuntimeError,
    wsProcessNotAvailable,
};

// The variable a watch text assigns the expression to.
inline const QString kWatchVariable = QStringLiteral("_TseDebugWatch_expression_");

class TseDebugWatch {
public:
    explicit TseDebugWatch(TseDebugWatches &collection);
    ~TseDebugWatch();
    TseDebugWatch(const TseDebugWatch &) = delete;
    TseDebugWatch &operator=(const TseDebugWatch &) = delete;

    TseDebugWatches &Collection() const { return *collection_; }
    TseVirtualMachine &Machine() const;

    const QString &Expression() const { return expression_; }
    // A new expression becomes the debug script's watch text; the watch is
    // not evaluated then.
    void SetExpression(const QString &expression);
    // nullptr once its scripter freed it.
    TseScript *DebugScript() const { return debugScript_; }
    TWatchStatus WatchStatus() const { return status_; }
    const engine::Value &LastResult() const { return lastResult_; }
    // ResultChanged tells whether the value differs from the last one, in
    // kind or in value.
    void SetLastResult(const engine::Value &value);
    bool ResultChanged() const { return resultChanged_; }
    bool AlwaysCompile = true;
    bool Enabled = true;

    // Compiles the debug script into the machine's running routine, then
    // evaluates; wsCompileError when the machine does not run or the text
    // does not compile.
    void CompileAndEvaluate();
    // Runs the compiled debug script; wsRuntimeError when the machine does
    // not run or the run fails.
    void Evaluate();
    void FullEvaluate();
    // Clears the debug script's code; the result becomes Null and the status
    // wsNotEvaluated.
    void Reset();

private:
    TseDebugWatches *collection_;
    QString expression_;
    TseScript *debugScript_ = nullptr;
    engine::Value lastResult_;
    TWatchStatus status_ = wsNotEvaluated;
    bool resultChanged_ = false;
};

class TseDebugWatches {
public:
    explicit TseDebugWatches(TseVirtualMachine &machine) : machine_(&machine) {}
    TseDebugWatches(const TseDebugWatches &) = delete;
    TseDebugWatches &operator=(const TseDebugWatches &) = delete;

    TseVirtualMachine &Machine() const { return *machine_; }
    TseDebugWatch &Add();
    void Remove(TseDebugWatch *watch);
    int Count() const { return int(items_.size()); }
    TseDebugWatch &Items(int index) const { return *items_.at(std::size_t(index)); }

    // Nothing for a disabled watch or one without expression; otherwise it
    // is compiled and evaluated when AlwaysCompile is on or it was not
    // evaluated yet, else only evaluated.
    void Evaluate(TseDebugWatch &watch);
    // Nothing for a disabled watch or one without expression.
    void CompileAndEvaluate(TseDebugWatch &watch);
    void EvaluateAll();
    void CompileAndEvaluateAll();
    void Reset();

private:
    TseVirtualMachine *machine_;
    std::vector<std::unique_ptr<TseDebugWatch>> items_;
};

// A debug script for a watch: a new script of the collection, marked as
// debug script; `holder` points at it until the scripter frees it.
TseScript &AddWatchScript(TseScripts &scripts, TseScript *&holder);
// Frees the debug script `holder` points at, if any.
void FreeWatchScript(TseScript *&holder);
// Compiles a watch's debug script into the routine the machine runs:
// wsNotEvaluated when that worked, wsCompileError when the machine does not
// run, no routine runs or the text does not compile.
TWatchStatus CompileWatchScript(TseVirtualMachine &machine, TseScript &debugScript);
// Runs a compiled watch script in the running routine's frame: wsEvaluated
// with the value of kWatchVariable in `result`, or wsRuntimeError.
TWatchStatus RunWatchScript(TseVirtualMachine &machine, TseScript &debugScript, engine::Value &result);
