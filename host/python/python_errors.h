#pragma once
// Errors of Python code, as the calling script sees them: the Python type,
// its message and the traceback travel in the message, so a script's error
// report shows where the Python code failed.

#include "rtl/exception.h"

namespace host {

class EPythonError : public rtl::Exception {
public:
    EPythonError(QString pythonType, QString pythonMessage, QString traceback);
    QString className() const override { return QStringLiteral("EPythonError"); }
    const QString &pythonType() const { return pythonType_; }
    const QString &pythonMessage() const { return pythonMessage_; }
    const QString &traceback() const { return traceback_; }

private:
    QString pythonType_;
    QString pythonMessage_;
    QString traceback_;
};

// The running code was stopped from outside (its form closed, the script halted).
class EPythonInterrupted : public EPythonError {
public:
    EPythonInterrupted();
    QString className() const override { return QStringLiteral("EPythonInterrupted"); }
};

// The interpreter could not be started.
RTL_DECLARE_EXCEPTION(EPythonUnavailable, rtl::Exception)

} // namespace host
