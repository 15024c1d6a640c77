#pragma once
// A small language for compiler tests, built only on the emission toolkit:
// statements separated by ";" that declare routines, arguments, locals,
// globals and constants, assign literals, variables and sums, and jump to
// labels.
//
//   proc P(var a, b); local x; x := 5; a := 'ab'; b := (x + 1); endproc;
//   global g; g := 1.5; const k = true; label L; goto L; ret
//
// Every rule's handler is a few lines of generator code, so tests can see the
// toolkit at work on real parse trees with real source positions.

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"

#include <memory>

namespace testsupport {

class MiniScript : public TseScript {
public:
    explicit MiniScript(TseScripts &collection);

    static const QStringList &GrammarLines();
};

// A scripter whose scripts are MiniScripts running on fake machines.
std::unique_ptr<TseCustomScripter> MakeMiniScripter();

} // namespace testsupport
