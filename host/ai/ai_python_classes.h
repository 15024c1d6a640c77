#pragma once
// The script-visible classes of the chat client and of Python execution,
// for the scripter preparation to register.

#include <QMetaObject>

#include <vector>

namespace host {

// TmvOpenAIEngine, TmvPythonEngine, TmvPythonForm.
const std::vector<const QMetaObject *> &aiAndPythonScriptClasses();

} // namespace host
