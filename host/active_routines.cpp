/*
 * Wraps the installed routine hook so callers can test for and run a named routine without
 * checking whether a hook exists.
 */
#include "host/active_routines.h"

namespace host {

IActiveRoutines::~IActiveRoutines() = default;

bool HasActiveRoutine(const QString &name)
{
    IActiveRoutines *routines = ActiveRoutinesHook::get();
    // An empty name is refused before the hook is asked.
    return routines && !name.isEmpty() && routines->HasActiveRoutine(name);
}

bool RunActiveRoutineIfExists(const QString &name, const QStringList &arguments)
{
    if (!HasActiveRoutine(name))
        return false;
    ActiveRoutinesHook::get()->RunActiveRoutine(name, arguments);
    return true;
}

} // namespace host
