#include "shell/testsupport/shell_standin.h"

#include "platform/tasks.h"
#include "services/cloud/client_log.h"
#include "services/session_globals.h"

#include <QDir>

namespace shelltest {

void resetShellGlobals()
{
    using namespace services;
    AppInfo = TAppInfo{};
    UserInfo = TUserInfo{};
    AppEdition = 1;
    AppPath.clear();
    MediaPath.clear();
    ActiveFirmGUID.clear();
    ActiveProjectGUID.clear();
    // Lines a test's refused replies left would reach the next test's console.
    ClearClientLog();
}

ShellStandInTest::ShellStandInTest()
    : ShellStandInTest(QStringLiteral(MORVANE_TEST_DATA "/testdata/shell_seed.json"))
{
}

ShellStandInTest::ShellStandInTest(const QString &seedFile) : cloud(hosttest::sharedStandIn(seedFile))
{
    cloud.reset();
    cloud.configure(settings);
    resetShellGlobals();
    // The media folder is created before the paths are set; both paths end in a slash so file
    // names can be appended directly.
    QDir(dir.path()).mkpath(QStringLiteral("work/Media"));
    services::AppPath = dir.filePath(QStringLiteral("work")) + u'/';
    services::MediaPath = dir.filePath(QStringLiteral("work/Media")) + u'/';
    services::SetWindowsDeviceInfo();
}

ShellStandInTest::~ShellStandInTest()
{
    platform::waitForTasks();
    resetShellGlobals();
}

void ShellStandInTest::setSetting(const platform::SettingKey &key, const QVariant &value)
{
    settings.setValue(QString::fromLatin1(key.name), value);
}

QString ShellStandInTest::httpsBase() const { return QStringLiteral("https://localhost:%1").arg(cloud.httpsPort()); }

void ShellStandInTest::signIn(const QString &mail, const QString &password)
{
    // A failed ASSERT returns from signIn with UserInfo unchanged; the calling test continues
    // unless it checks HasFatalFailure.
    ASSERT_TRUE(auth.UserLogin(mail, password, services::cltNormal));
    services::UserInfo.isLoggedIn = true;
    // The user GUID is taken from the authentication token's User value.
    services::UserInfo.userGUID = auth.TokenValue(QStringLiteral("User"));
}

QStringList ShellStandInTest::proceduresCalled() const
{
    QStringList procedures;
    for (const auto &record : cloud.requests(QString::fromStdString(kApiPath)))
        procedures.append(QString::fromStdString(record.value("procedure", std::string("<none>"))));
    return procedures;
}

} // namespace shelltest
