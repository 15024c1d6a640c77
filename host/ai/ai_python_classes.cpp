/*
 * Holds one fixed list of the meta-objects for the chat engine and the Python engine and form
 * classes.
 */
#include "host/ai/ai_python_classes.h"

#include "host/ai/mv_openai_engine.h"
#include "host/python/mv_python_engine.h"
#include "host/python/mv_python_form.h"

namespace host {

const std::vector<const QMetaObject *> &aiAndPythonScriptClasses()
{
    // Built once, on the first call; later calls return the same vector.
    static const std::vector<const QMetaObject *> classes = {
        &TmvOpenAIEngine::staticMetaObject,
        &TmvPythonEngine::staticMetaObject,
        &TmvPythonForm::staticMetaObject,
    };
    return classes;
}

} // namespace host
