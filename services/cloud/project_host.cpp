/*
 * Defines the host interface's out-of-line destructor and WithProjectHost, which runs an action on
 * the main thread and skips it when no host is installed.
 */
#include "services/cloud/project_host.h"

#include "platform/tasks.h"

#include <QCoreApplication>

namespace services {

IProjectHost::~IProjectHost() = default;

void WithProjectHost(const std::function<void(IProjectHost &)> &action)
{
    auto onMain = [&action] {
        if (IProjectHost *host = ProjectHostHook::get())
            action(*host);
    };
    if (QCoreApplication::instance())
        platform::runOnMainAndWait(onMain);
    else
        onMain();
}

} // namespace services
