/*
 * Builds the Python errors a script sees. The base message is the type alone or "Type: message". A
 * non-empty traceback is added after a line break, as in "ZeroDivisionError: division by zero"
 * followed by its traceback.
 */
#include "host/python/python_errors.h"

namespace host {

EPythonError::EPythonError(QString pythonType, QString pythonMessage, QString traceback)
    : rtl::Exception(pythonMessage.isEmpty() ? pythonType : pythonType + QStringLiteral(": ") + pythonMessage),
      pythonType_(std::move(pythonType)), pythonMessage_(std::move(pythonMessage)), traceback_(std::move(traceback))
{
    if (!traceback_.isEmpty())
        setMessage(message() + QStringLiteral("\n") + traceback_);
}

EPythonInterrupted::EPythonInterrupted()
    : EPythonError(QStringLiteral("ScriptInterrupted"), QStringLiteral("the Python code was stopped"), QString())
{
}

} // namespace host
