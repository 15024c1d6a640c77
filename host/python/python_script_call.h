#pragma once
// Python code run for a script: a halt of the script's run, asked for from
// another thread while the code runs, interrupts the interpreter, and the
// script's run then ends as any halted run does, with no error.

#include <QString>

namespace host {

class PythonContext;

// PythonContext::exec, cut short by a halt of the calling run.
void execForScript(PythonContext &context, const QString &source);

} // namespace host
