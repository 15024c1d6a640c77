#pragma once
// The routines of the application object's active scripter, as the service
// objects reach them: they ask whether a routine of a name exists and run it
// with text arguments. The application object implements this and installs
// it when it is created; until then nothing is installed and no routine
// exists. Called on the main thread only.

#include "services/cloud/installed_hook.h"

#include <QString>
#include <QStringList>

namespace host {

class IActiveRoutines {
public:
    virtual ~IActiveRoutines();
    // Whether the active scripter's compiled script has a routine of this name.
    virtual bool HasActiveRoutine(const QString &name) = 0;
    // Runs that routine with these text arguments; its errors propagate.
    virtual void RunActiveRoutine(const QString &name, const QStringList &arguments) = 0;
};

using ActiveRoutinesHook = services::InstalledHook<IActiveRoutines>;

// True when a hook is installed and it has the routine.
bool HasActiveRoutine(const QString &name);
// Runs the routine when it exists (see HasActiveRoutine); true when it ran.
bool RunActiveRoutineIfExists(const QString &name, const QStringList &arguments = {});

} // namespace host
