#pragma once
// A tiny language for machine tests: the whole text is the main block, a list
// of assignments separated by ";".
//
//   x := 5; y := (x + #stack1); z := call F; w := 'text'
//
// Expressions are integers, strings, variables (including the "#stack<n>"
// locals of debug scripts), sums in parentheses and calls of routines without
// arguments. Compiled as a debug script, the main block is the debug main
// routine the machine prepared, so the text runs inside a paused routine.
// The machine tests assemble the scripts they run; this language compiles the
// debug scripts that run inside them.

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"

#include <memory>

namespace vmtest {

class TinyScript : public TseScript {
public:
    explicit TinyScript(TseScripts &collection);
    static const QStringList &GrammarLines();

private:
    TSimplifiedCode *mainPrepare_ = nullptr;
};

// A scripter whose scripts are TinyScripts on the virtual machine.
std::unique_ptr<TseCustomScripter> MakeTinyScripter();

} // namespace vmtest
