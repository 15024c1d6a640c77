/*
 * Formats a script error into framed lines for the script console, or for the warning log when no
 * console hook is installed. It then hands the report to the installed host: the message is
 * uploaded as a project error unless the run is offline, the console is shown read-only if the
 * host asks, and the host's logs receive the message. Without an installed host, the report stops
 * after the framed lines.
 */
#include "services/cloud/exception_report.h"

#include "rtl/exception.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/script_console.h"
#include "services/session_globals.h"

#include <QMetaClassInfo>
#include <QObject>

namespace services {

IExceptionReportHost::~IExceptionReportHost() = default;

namespace {

QString scriptClassName(const QObject &object)
{
    const QMetaObject *meta = object.metaObject();
    const int info = meta->indexOfClassInfo("ScriptName");
    // A declared "ScriptName" class info replaces the C++ class name in the report.
    return QString::fromLatin1(info >= 0 ? meta->classInfo(info).value() : meta->className());
}

void addLine(IScriptConsole *console, const QString &line)
{
    if (console)
        console->AddException(line);
    else
        qWarning("%s", qPrintable(line));
}

} // namespace

QString ExceptionMessage(const std::exception &error)
{
    // The runtime's own exceptions supply their QString message; any other exception gives what()
    // decoded as UTF-8.
    if (const auto *own = dynamic_cast<const rtl::Exception *>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

void ReportScriptException(const std::exception &error, const QObject *object, const QString &context)
{
    const QString message = ExceptionMessage(error);
    IScriptConsole *console = ScriptConsoleHook::get();

    if (!context.isEmpty()) {
        const QString scriptMarker = QStringLiteral(" Script:");
        const qsizetype marker = context.indexOf(scriptMarker);
        // Example: "Base Language Main Script:main.src" gives the header "Base Language Main" and
        // the line "main.src". The header reaches the console only when the context names one of
        // the two languages.
        if (marker >= 0) {
            const QString header = context.left(marker);
            if (console) {
                if (context.contains(QStringLiteral("Base Language")))
                    console->SetHeader(header, QStringLiteral("B"));
                else if (context.contains(QStringLiteral("Kestrel Language")))
                    console->SetHeader(QStringLiteral("C ") + header, QStringLiteral("C"));
            }
            addLine(console, context.mid(marker + scriptMarker.size()));
        } else {
            addLine(console, context);
        }
    }
    addLine(console, kReportRule);
    if (object) {
        const QString className = scriptClassName(*object);
        if (className != QStringLiteral("TFrmProjectList"))
            addLine(console, className);
    }
    addLine(console, message);
    addLine(console, kBuildLine);
    addLine(console, kReportRule);

    IExceptionReportHost *host = ExceptionReportHostHook::get();
    if (!host)
        return;
    if (!host->LastUnitName().isEmpty())
        addLine(console, QStringLiteral("LastUnitName:") + host->LastUnitName());
    // An offline run never contacts the cloud, not even to report.
    if (!AppInfo.AutoRunOffline)
        CloudAddedProjectErrorUpdate(QString(message).replace(u'\'', u'"'));
    if (host->ShowExceptions() && console)
        console->ShowReadOnly();
    if (host->EventLog())
        host->WriteLog(message);
    // Runs on every report that has a host, whatever ShowExceptions and EventLog return.
    host->AppendLocalScripterLog(message + u'\r');
}

} // namespace services
