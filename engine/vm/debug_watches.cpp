/*
 * Gives watches a debug script and turns their failures into statuses. AddWatchScript and
 * FreeWatchScript tie a script to a pointer held by the watch, so either side can go first;
 * CompileWatchScript and RunWatchScript catch exceptions and report wsCompileError or
 * wsRuntimeError. TseDebugWatch runs against its collection's machine and records whether each new
 * result differs from the last; TseDebugWatches evaluates its enabled watches that have text,
 * compiling first when a watch asks for it or has no outcome yet.
 */
#include "engine/vm/debug_watches.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/value_ops.h"
#include "engine/vm/virtual_machine.h"

#include <exception>

// ---- the debug script of a watch ------------------------------------------------------

TseScript &AddWatchScript(TseScripts &scripts, TseScript *&holder)
{
    TseScript &script = scripts.Add();
    script.SetDebugScript(true);
    // The holder is captured by reference, so it must stay alive until FreeWatchScript clears this
    // callback.
    script.OnDestroy = [&holder](TseScript &) { holder = nullptr; };
    holder = &script;
    return script;
}

void FreeWatchScript(TseScript *&holder)
{
    TseScript *script = std::exchange(holder, nullptr);
    if (!script)
        return;
    // Cleared before removal, so removing the script no longer touches the holder.
    script->OnDestroy = nullptr;
    script->Collection().Remove(script);
}

TWatchStatus CompileWatchScript(TseVirtualMachine &machine, TseScript &debugScript)
{
    // A machine that is not running gives wsCompileError here; the scripter watch checks this
    // earlier and reports wsProcessNotAvailable.
    if (!machine.Running())
        return wsCompileError;
    try {
        // wsNotEvaluated signals a compiled text ready to run.
        return machine.CompileDebugScript(debugScript) ? wsNotEvaluated : wsCompileError;
    } catch (const std::exception &) {
        // A watch's text that does not compile is a status, not an error.
        return wsCompileError;
    }
}

TWatchStatus RunWatchScript(TseVirtualMachine &machine, TseScript &debugScript, engine::Value &result)
{
    if (!machine.Running())
        return wsRuntimeError;
    try {
        return machine.RunDebugScript(debugScript, kWatchVariable, &result) ? wsEvaluated : wsRuntimeError;
    } catch (const std::exception &) {
        // What the expression raised is the watch's status.
        return wsRuntimeError;
    }
}

// ---- TseDebugWatch -----------------------------------------------------------------------

TseDebugWatch::TseDebugWatch(TseDebugWatches &collection) : collection_(&collection)
{
    AddWatchScript(Machine().Owner().Scripts(), debugScript_);
}

TseDebugWatch::~TseDebugWatch() { FreeWatchScript(debugScript_); }

TseVirtualMachine &TseDebugWatch::Machine() const { return collection_->Machine(); }

void TseDebugWatch::SetExpression(const QString &expression)
{
    if (expression == expression_)
        return;
    expression_ = expression;
    if (debugScript_)
        debugScript_->SetSourceText(debugScript_->WatchScriptText(kWatchVariable, expression));
    status_ = wsNotEvaluated;
}

void TseDebugWatch::SetLastResult(const engine::Value &value)
{
    // For example, Integer 42 after Integer 42 is unchanged, Integer 42 after a string is changed
    // by type alone, and two null values of one type are unchanged without comparing.
    bool same = value.type() == lastResult_.type();
    if (same && !value.isNull() && !value.isEmpty()) {
        try {
            same = engine::VariantEquals(value, lastResult_);
        } catch (const std::exception &) {
            // Values that cannot be compared (arrays) count as changed.
            same = false;
        }
    }
    resultChanged_ = !same;
    lastResult_ = value;
}

void TseDebugWatch::CompileAndEvaluate()
{
    status_ = wsNotEvaluated;
    status_ = debugScript_ ? CompileWatchScript(Machine(), *debugScript_) : wsCompileError;
    // Runs only after a successful compile.
    if (status_ == wsNotEvaluated)
        Evaluate();
}

void TseDebugWatch::Evaluate()
{
    status_ = wsNotEvaluated;
    engine::Value result;
    status_ = debugScript_ ? RunWatchScript(Machine(), *debugScript_, result) : wsRuntimeError;
    if (status_ == wsEvaluated)
        SetLastResult(result);
}

void TseDebugWatch::FullEvaluate() { collection_->Evaluate(*this); }

void TseDebugWatch::Reset()
{
    if (debugScript_)
        debugScript_->Clear();
    // Going through SetLastResult marks the result changed when the previous one was not null.
    SetLastResult(engine::NullValue());
    status_ = wsNotEvaluated;
}

// ---- TseDebugWatches ---------------------------------------------------------------------

TseDebugWatch &TseDebugWatches::Add() { return *items_.emplace_back(std::make_unique<TseDebugWatch>(*this)); }

void TseDebugWatches::Remove(TseDebugWatch *watch)
{
    std::erase_if(items_, [watch](const auto &item) { return item.get() == watch; });
}

void TseDebugWatches::Evaluate(TseDebugWatch &watch)
{
    if (!watch.Enabled || watch.Expression().isEmpty())
        return;
    // A new or reset watch is wsNotEvaluated and so gets compiled; otherwise the compiled code
    // runs again unless AlwaysCompile is set.
    if (watch.AlwaysCompile || watch.WatchStatus() == wsNotEvaluated)
        watch.CompileAndEvaluate();
    else
        watch.Evaluate();
}

void TseDebugWatches::CompileAndEvaluate(TseDebugWatch &watch)
{
    // Compiles again whatever the watch's status.
    if (watch.Enabled && !watch.Expression().isEmpty())
        watch.CompileAndEvaluate();
}

void TseDebugWatches::EvaluateAll()
{
    for (const auto &watch : items_)
        Evaluate(*watch);
}

void TseDebugWatches::CompileAndEvaluateAll()
{
    for (const auto &watch : items_)
        CompileAndEvaluate(*watch);
}

void TseDebugWatches::Reset()
{
    for (const auto &watch : items_)
        watch->Reset();
}
