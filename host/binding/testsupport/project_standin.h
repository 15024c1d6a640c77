#pragma once
// A signed-in project against the stand-in cloud, for the tests that post a
// bound record and read it back: the firm and project are the stand-in's
// seeded ones, the script host is up, and alice is signed in.

#include "host/app/script_host.h"
#include "host/testsupport/host_standin.h"
#include "services/cloud/auth_service.h"
#include "services/session_globals.h"

#include <QDir>

namespace bindingtest {

class ProjectStandInTest : public hosttest::StandInTest {
protected:
    ProjectStandInTest() : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        services::SetWindowsDeviceInfo();
        services::AppEdition = 1;
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
        host::InitScriptHost();
    }
    ~ProjectStandInTest() override
    {
        host::ReleaseScriptHost();
        services::ActiveFirmGUID.clear();
        services::ActiveProjectGUID.clear();
        QDir::setCurrent(previousDir);
    }

    bool signIn()
    {
        return auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal);
    }

    QString previousDir;
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
};

} // namespace bindingtest
