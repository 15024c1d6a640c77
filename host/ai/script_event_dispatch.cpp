/*
 * Runs a component's script event: a missing parent form shows a message, blank text is ignored,
 * and any other text goes to the installed dispatch or is dropped with a warning.
 */
#include "host/ai/script_event_dispatch.h"

#include "platform/dialogs.h"

#include <QDebug>
#include <QObject>

namespace host {

ScriptEventDispatch::~ScriptEventDispatch() = default;

void runScriptEvent(QObject *parentForm, const QString &scriptText)
{
    if (!parentForm) {
        platform::dialogs().showMessage(QStringLiteral("ParentForm property must be defined"));
        return;
    }
    // Text of only whitespace counts as blank too.
    if (scriptText.trimmed().isEmpty())
        return;
    if (ScriptEventDispatch *dispatch = ScriptEventDispatchHook::get())
        dispatch->runFormScript(*parentForm, scriptText);
    else
        qWarning("A script event was dropped: no form event dispatch is installed");
}

} // namespace host
