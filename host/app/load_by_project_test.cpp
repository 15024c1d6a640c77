// LoadByProject against the stand-in cloud: the signed-in member's GUID and
// profile in the opened project.

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/testsupport/host_standin.h"
#include "services/cloud/auth_service.h"
#include "services/session_globals.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

class OnlineLoad : public hosttest::StandInTest {
protected:
    // The current folder moves to the fixture's temporary folder for the test; the previous one is
    // kept so the destructor can restore it.
    OnlineLoad() : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        services::SetWindowsDeviceInfo();
        services::AppEdition = 1;
        services::AppInfo.AutoRunOffline = false;
        // Both GUIDs are set before InitScriptHost. LoadByProject's files path ends in these two
        // folders, firm first, then project.
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
        host::InitScriptHost();
    }
    // Undoes the constructor in reverse: the script host is released first, then the GUIDs are
    // cleared, then the folder is restored.
    ~OnlineLoad() override
    {
        host::ReleaseScriptHost();
        services::ActiveFirmGUID.clear();
        services::ActiveProjectGUID.clear();
        QDir::setCurrent(previousDir);
    }

    QString previousDir;
    // installedAuth is declared after auth, so it is destroyed first and auth is uninstalled while
    // it still exists. The destructor body runs before both, so ReleaseScriptHost still sees auth
    // installed.
    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
};

TEST_F(OnlineLoad, TheMembersGuidAndProfileComeFromTheCloud)
{
    // Signing in first gives LoadByProject a member to read. The GUID is compared upper-cased, so
    // the case it comes back in does not matter.
    ASSERT_TRUE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal));
    host::TMrvApp &app = *host::MrvApp();
    app.LoadByProject();
    EXPECT_EQ(app.fAppUserGUID.toUpper(), QStringLiteral("A11CE000-0000-4000-8000-000000000001"));
    EXPECT_EQ(app.fAppUserProfile, 1);
    EXPECT_TRUE(app.fAppFilesPath.endsWith(QStringLiteral("/Temporary/F1000000-0000-4000-8000-00000000000F/"
                                                          "D1000000-0000-4000-8000-0000000000D1/")));
}

} // namespace
