/*
 * Gives a component its own PythonContext and passes runs, interrupts and running checks on to it.
 */
#include "host/python/mv_python_engine.h"

#include "host/python/python_script_call.h"

namespace host {

TmvPythonEngine::TmvPythonEngine(toolkit::TComponent *AOwner)
    : toolkit::TComponent(AOwner), context_(std::make_unique<PythonContext>(PythonOutput::create([this](const QString &text) {
          // The target is read at each print, so one set after construction still gets text; with
          // none set, the text is dropped.
          if (outputTarget_)
              outputTarget_(text);
      })))
{
}

TmvPythonEngine::~TmvPythonEngine() = default;

QString TmvPythonEngine::ExecScript(const QString &pyScript)
{
    execForScript(*context_, pyScript);
    return QString();
}

void TmvPythonEngine::interrupt() { context_->interrupt(); }

bool TmvPythonEngine::isRunning() const { return context_->isRunning(); }

} // namespace host
