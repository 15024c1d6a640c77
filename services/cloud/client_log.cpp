/*
 * Keeps a bounded, mutex-guarded list of shortened log lines and mirrors the whole list to the
 * script console. The list lives in a function-local static behind logMutex. Each offer is
 * filtered and trimmed to capacity under the lock, and the joined text is copied out before the
 * lock is released. Only then is the console reached, directly or posted to the main thread.
 */
#include "services/cloud/client_log.h"

#include "platform/tasks.h"
#include "services/cloud/script_console.h"

#include <QCoreApplication>
#include <QMutex>

namespace services {

namespace {

QMutex logMutex;
QStringList &logLines()
{
    static QStringList lines;
    return lines;
}

QString shortened(const QString &line)
{
    QString copy = line;
    copy.replace(QStringLiteral("AuthService.SendQuery2Server"), QStringLiteral("_"));
    copy.replace(QStringLiteral("EXEC ZEVODUVA.."), QStringLiteral("_"));
    copy.replace(QStringLiteral("PrgProc_QD_Cloud_"), QStringLiteral("_"));
    return copy;
}

} // namespace

void AddClientLogLine(const QString &line)
{
    QString wholeList;
    {
        QMutexLocker lock(&logMutex);
        QStringList &lines = logLines();
        if (!line.contains(QStringLiteral("SendQuery2Server"))) {
            lines.append(shortened(line));
            while (lines.size() > kClientLogCapacity)
                lines.removeFirst();
        }
        // This check also runs for a dropped line, so a dropped offer still re-shows a list of
        // four or more.
        if (lines.size() <= 3)
            return;
        wholeList = lines.join(QStringLiteral("\r\n"));
    }
    // The lambda captures the snapshot taken under the lock, so later offers cannot change what
    // this call shows.
    auto show = [wholeList] {
        if (IScriptConsole *console = ScriptConsoleHook::get())
            console->AppendText(wholeList);
    };
    // Without an application instance the text is shown directly on the calling thread.
    if (!QCoreApplication::instance() || platform::isMainThread())
        show();
    else
        platform::runOnMain(show);
}

QStringList ClientLogLines()
{
    QMutexLocker lock(&logMutex);
    return logLines();
}

void ClearClientLog()
{
    QMutexLocker lock(&logMutex);
    logLines().clear();
}

} // namespace services
