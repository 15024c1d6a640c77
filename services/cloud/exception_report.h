#pragma once
// The report of a script error that reached the host: a framed report in the
// script console, the message sent to the cloud as a project error, and the
// application object's logs.

#include "platform/installed_hook.h"

#include <QString>

#include <exception>

class QObject;

namespace services {

// What the report needs from the application object. The script host
// implements it (TMrvApp) and installs it with the application object; before
// that none is installed and the report ends after the console lines.
class IExceptionReportHost {
public:
    virtual ~IExceptionReportHost();
    virtual QString LastUnitName() const = 0;
    virtual bool ShowExceptions() const = 0;
    virtual bool EventLog() const = 0;
    // TMrvApp.mvWriteLog
    virtual void WriteLog(const QString &line) = 0;
    // Appends to LocalScripterLog.
    virtual void AppendLocalScripterLog(const QString &text) = 0;
};
using ExceptionReportHostHook = platform::InstalledHook<IExceptionReportHost>;

inline const QString kReportRule = QString(68, u'-');
inline const QString kBuildLine = QStringLiteral("Morvane Build : 20240309.141314");

// context: "<language> Main Script:<source>", "<language> Script:<form>" or
// the name of the routine that failed. The object's script class name is
// shown unless it is the project list. Without a console the framed lines go
// to the warning log. The upload is skipped in an offline run.
void ReportScriptException(const std::exception &error, const QObject *object, const QString &context);

// The message of an error as scripts see it.
QString ExceptionMessage(const std::exception &error);

} // namespace services
