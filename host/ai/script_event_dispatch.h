#pragma once
// How a host component's script event runs: its text goes through the
// common event dispatch of the form the component belongs to (a routine of
// the form's scripter, else of the active scripter, else a script of its
// own). The base form of script forms installs the dispatch; until then, or
// for forms without one, the text does not run.

#include "platform/installed_hook.h"

#include <QString>

class QObject;

namespace host {

class ScriptEventDispatch {
public:
    virtual ~ScriptEventDispatch();
    // Runs `scriptText` (not blank) through `parentForm`'s common dispatch.
    virtual void runFormScript(QObject &parentForm, const QString &scriptText) = 0;
};

using ScriptEventDispatchHook = platform::InstalledHook<ScriptEventDispatch>;

// The event rule of the host's components: without a parent form the user
// is told "ParentForm property must be defined"; a blank text runs nothing;
// any other text goes to the installed dispatch.
void runScriptEvent(QObject *parentForm, const QString &scriptText);

} // namespace host
