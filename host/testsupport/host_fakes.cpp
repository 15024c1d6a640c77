/*
 * Records each routine call along with the thread it came from, then runs the body of the first
 * routine whose name matches, ignoring case.
 */
#include "host/testsupport/host_fakes.h"

#include "platform/tasks.h"

namespace hosttest {

void FakeActiveRoutines::RunActiveRoutine(const QString &name, const QStringList &arguments)
{
    // The call is recorded before the body runs, so a body that throws still leaves its call in
    // calls.
    calls.push_back({name, arguments, platform::isMainThread()});
    if (auto *routine = find(name); routine && routine->second)
        routine->second(arguments);
}

std::pair<QString, std::function<void(const QStringList &)>> *FakeActiveRoutines::find(const QString &name)
{
    for (auto &routine : routines)
        if (routine.first.compare(name, Qt::CaseInsensitive) == 0)
            return &routine;
    return nullptr;
}

} // namespace hosttest
