#pragma once
// The scripter's watches: expressions evaluated in whatever routine the
// scripter's current script runs when they are evaluated.
//
// Each watch owns a debug script of the scripter (its watch text) from its
// creation on. Evaluating resets the watch, then compiles the text into the
// current script's machine and runs it there (engine/vm/debug_watches.h);
// the outcome is a status, never an error: wsProcessNotAvailable when the
// machine does not run, wsCompileError, wsRuntimeError or wsEvaluated.

#include "engine/vm/debug_watches.h"

#include <memory>
#include <vector>

class TseCustomScripter;
class TseScripterWatches;

class TseScripterWatch {
public:
    explicit TseScripterWatch(TseScripterWatches &collection);
    ~TseScripterWatch();
    TseScripterWatch(const TseScripterWatch &) = delete;
    TseScripterWatch &operator=(const TseScripterWatch &) = delete;

    const QString &Expression() const { return expression_; }
    void SetExpression(const QString &expression);
    TWatchStatus WatchStatus() const { return status_; }
    const engine::Value &LastResult() const { return lastResult_; }
    bool Enabled = true;
    // nullptr once its scripter freed it.
    TseScript *DebugScript() const { return debugScript_; }

    void Evaluate();

private:
    void reset();

    TseScripterWatches *collection_;
    QString expression_;
    TseScript *debugScript_ = nullptr;
    engine::Value lastResult_;
    TWatchStatus status_ = wsNotEvaluated;
};

class TseScripterWatches {
public:
    explicit TseScripterWatches(TseCustomScripter &scripter) : scripter_(&scripter) {}
    TseScripterWatches(const TseScripterWatches &) = delete;
    TseScripterWatches &operator=(const TseScripterWatches &) = delete;

    TseCustomScripter &Scripter() const { return *scripter_; }
    TseScripterWatch &Add();
    void Remove(TseScripterWatch *watch);
    void Clear() { items_.clear(); }
    int Count() const { return int(items_.size()); }
    TseScripterWatch &Items(int index) const { return *items_.at(std::size_t(index)); }
    void EvaluateAll();

private:
    TseCustomScripter *scripter_;
    std::vector<std::unique_ptr<TseScripterWatch>> items_;
};
