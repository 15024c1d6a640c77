/*
 * Makes new record keys as upper-case UUIDs without braces, and reports a post that got no answer
 * to the script console, or as a Qt warning when none is installed.
 */
#include "shell/cloud_posts.h"

#include "services/cloud/script_console.h"

#include <QUuid>

namespace shell {

QString NewEntryKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

void NotePostWithoutAnswer(const QString &post, const QString &transportText)
{
    const QString line = post + QStringLiteral(": ") + transportText;
    if (services::IScriptConsole *console = services::ScriptConsoleHook::get())
        console->AddException(line);
    else
        qWarning("%s", qPrintable(line));
}

} // namespace shell
