#pragma once
// The small language of the engine's tests, built only on the emission
// toolkit: statements separated by ";" that declare routines, arguments,
// locals, globals and constants, assign literals, variables, sums and the
// results of calls, and jump to labels.
//
//   proc P(var a, b); local x; x := 5; a := 'ab'; b := (x + 1); endproc;
//   global g; g := 1.5; const k = true; label L; goto L; ret;
//   y := call P; z := #stack1
//
// In a script of routines, code outside proc ... endproc is the globals'
// initialisation (the compiler tests). In a main-block script the whole text
// is the main block, and compiled as a debug script it is the debug main
// routine the machine prepared, so the text runs inside a paused routine (the
// machine tests). Identifiers may begin with "#", as the locals "#stack<n>"
// of debug scripts do. Every rule's handler is a few lines of generator code,
// so tests see the toolkit at work on real parse trees with real positions.

#include "engine/compiler/script.h"
#include "engine/compiler/script_machine.h"
#include "engine/scripter/scripter.h"

#include <functional>
#include <memory>

namespace testsupport {

enum class TTestText : std::uint8_t { Routines, MainBlock };

class TestScript : public TseScript {
public:
    TestScript(TseScripts &collection, TTestText text);
    static const QStringList &GrammarLines();
    // "variable := expression".
    QString WatchScriptText(const QString &variable, const QString &expression) const override
    {
        return variable + QStringLiteral(" := ") + expression;
    }

private:
    TSimplifiedCode *mainPrepare_ = nullptr;
};

// A scripter whose scripts are test scripts of that kind, each with a
// machine from `machine` (none without one).
std::unique_ptr<TseCustomScripter> MakeTestScripter(
    TTestText text, std::function<std::unique_ptr<IScriptMachine>(TseScript &)> machine);
// Scripts of routines on fake machines (the compiler tests).
std::unique_ptr<TseCustomScripter> MakeMiniScripter();

} // namespace testsupport
