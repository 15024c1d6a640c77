/*
 * Runs Python for a script so that a halt of the run interrupts the context. The interruption is
 * swallowed only when the halt caused it.
 */
#include "host/python/python_script_call.h"

#include "host/forms/machine/halt_interruptible_call.h"
#include "host/python/python_context.h"
#include "host/python/python_errors.h"

namespace host {

void execForScript(PythonContext &context, const QString &source)
{
    forms::HaltInterruptibleCall call([&context] { context.interrupt(); });
    try {
        context.exec(source);
    } catch (const EPythonInterrupted &) {
        if (!call.halted())
            throw;
    }
}

} // namespace host
