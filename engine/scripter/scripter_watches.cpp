/*
 * Keeps a scripter's watches: each watch adds a debug script to the scripter's scripts when it is
 * created, and frees it when destroyed unless the scripter already did. Evaluate clears the
 * previous outcome, finds the virtual machine of the scripter's current script, compiles the watch
 * text into it and runs it there, keeping the result only on success. The collection owns its
 * watches, so removing one destroys it.
 */
#include "engine/scripter/scripter_watches.h"

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

TseScripterWatch::TseScripterWatch(TseScripterWatches &collection) : collection_(&collection)
{
    AddWatchScript(collection.Scripter().Scripts(), debugScript_);
    reset();
}

TseScripterWatch::~TseScripterWatch() { FreeWatchScript(debugScript_); }

void TseScripterWatch::reset()
{
    if (debugScript_)
        debugScript_->Clear();
    lastResult_ = engine::NullValue();
    status_ = wsNotEvaluated;
}

void TseScripterWatch::SetExpression(const QString &expression)
{
    if (expression == expression_)
        return;
    reset();
    expression_ = expression;
    if (debugScript_)
        debugScript_->SetSourceText(debugScript_->WatchScriptText(kWatchVariable, expression));
}

void TseScripterWatch::Evaluate()
{
    reset();
    TseScript *current = collection_->Scripter().CurrentScript;
    // No current script, or a machine of another kind, leaves the watch not evaluated.
    auto *machine = current ? dynamic_cast<TseVirtualMachine *>(current->VirtualMachine()) : nullptr;
    if (!machine)
        return;
    reset();
    if (!Enabled)
        return;
    if (!machine->Running()) {
        status_ = wsProcessNotAvailable;
        return;
    }
    status_ = debugScript_ ? CompileWatchScript(*machine, *debugScript_) : wsCompileError;
    // Only a successful compile returns wsNotEvaluated; any other status is final.
    if (status_ != wsNotEvaluated)
        return;
    engine::Value result;
    status_ = RunWatchScript(*machine, *debugScript_, result);
    if (status_ == wsEvaluated)
        lastResult_ = result;
}

TseScripterWatch &TseScripterWatches::Add()
{
    return *items_.emplace_back(std::make_unique<TseScripterWatch>(*this));
}

void TseScripterWatches::Remove(TseScripterWatch *watch)
{
    std::erase_if(items_, [watch](const auto &item) { return item.get() == watch; });
}

void TseScripterWatches::EvaluateAll()
{
    for (const auto &watch : items_)
        watch->Evaluate();
}
