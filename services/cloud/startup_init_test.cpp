/*
 * Tests the offline configuration parser and path helpers. It then runs InitCloudMobileLib in a
 * fixture over a temporary folder holding a "work" directory, a 4096-byte program file and a fake
 * transport. The transport answers the address lookup on "/json" and the cLogin sign-in. Each test
 * saves a login or an offline configuration, starts up, and checks the globals, the methods sent
 * and the dialogs shown.
 */
#include "services/base_files.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/local_login_db.h"
#include "services/cloud/offline_config.h"
#include "services/cloud/saved_login.h"
#include "services/cloud/startup_init.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/session_globals.h"

#include <QDir>
#include <QFile>
#include <QUrl>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

TEST(OfflineConfig, PiecesAreReadAsTheyStand)
{
    // The rows show how a line is split. The name before the first "=" is ignored, the firm runs
    // to the "\" and the project to the next ";". The file runs from the next "=" to the following
    // ";", or, when there is none, to the end of the text including its line break.
    const struct {
        const char *text;
        const char *firm;
        const char *project;
        const char *file;
    } rows[] = {
        {"NAME=F\\A;FILE=C:\\p\\x.prj;\r\n", "F", "A", "C:\\p\\x.prj"},
        {"NAME=F\\A;FILE=/home/u/x.prj\r\n", "F", "A", "/home/u/x.prj\r\n"},
        {"RUN=F1=x\\A1;P=a=b;c\r\n", "F1=x", "A1", "a=b"},
        {"", "", "", ""},
    };
    for (const auto &row : rows) {
        const OfflineConfig config = ParseOfflineConfig(QString::fromLatin1(row.text));
        EXPECT_EQ(config.AutoFirmGUID, QString::fromLatin1(row.firm)) << row.text;
        EXPECT_EQ(config.AutoAppGUID, QString::fromLatin1(row.project)) << row.text;
        EXPECT_EQ(config.AutoProjectFile, QString::fromLatin1(row.file)) << row.text;
    }
    // The last suffix is replaced by ".cfg", or ".cfg" is appended when the name has no suffix.
    EXPECT_EQ(OfflineConfigPath(QStringLiteral("/opt/m/app.exe")), QStringLiteral("/opt/m/app.cfg"));
    EXPECT_EQ(OfflineConfigPath(QStringLiteral("/opt/m/morvane")), QStringLiteral("/opt/m/morvane.cfg"));
    EXPECT_EQ(OfflineConfigPath(QStringLiteral("/opt/m/my.app.bin")), QStringLiteral("/opt/m/my.app.cfg"));
}

TEST(OfflineConfig, AProjectFileNeedsMoreThanTwoCharacters)
{
    QTemporaryDir dir;
    auto fileWith = [&dir](const char *name, const QByteArray &content) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    };
    // Two bytes are too few and three suffice; a missing path or a directory is never usable.
    EXPECT_FALSE(OfflineProjectFileUsable(fileWith("two.prj", "[]")));
    EXPECT_TRUE(OfflineProjectFileUsable(fileWith("three.prj", "[ ]")));
    EXPECT_FALSE(OfflineProjectFileUsable(dir.filePath(QStringLiteral("missing.prj"))));
    EXPECT_FALSE(OfflineProjectFileUsable(dir.path()));
}

namespace {

class StartupTest : public CloudUnitTest {
protected:
    StartupTest()
    {
        // The program file holds 4096 bytes, which shows up as "4096" in the client text. AppPath
        // is cleared so each test sees InitCloudMobileLib set it.
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        environment.workingDirectory = dir.filePath(QStringLiteral("work"));
        environment.programFilePath = dir.filePath(QStringLiteral("morvane"));
        QFile program(environment.programFilePath);
        program.open(QIODevice::WriteOnly);
        program.write(QByteArray(4096, 'x'));
        AppPath.clear();
        setSetting(kIPInfoURL, QStringLiteral("http://ipinfo.invalid"));
        // The lookup answers an address and the sign-in answers a token for kAlice; any other
        // method gets 404.
        routeRequests(QStringLiteral(R"({"ip":"203.0.113.7","city":"X","org":"Y"})"), makeToken(kAlice, kTokenExp));
    }
    // Closes the login database that InitCloudMobileLib opened, before the base fixture's
    // temporary folder is destroyed.
    ~StartupTest() override { LocalLoginDB().close(); }

    void routeRequests(const QString &ipInfo, const QString &loginAnswer)
    {
        transport.setHandler([ipInfo, loginAnswer](const HttpRequest &request) {
            if (QUrl(request.url).path() == QStringLiteral("/json"))
                return HttpResponse{200, ipInfo.toUtf8()};
            if (methodOf(request) == QStringLiteral("cLogin"))
                return valueResponse(loginAnswer);
            return statusResponse(404);
        });
    }
    void saveLogin(int autoLogin)
    {
        // AppPath points at the working folder only while saving, so the saved login sits where
        // start-up will look once it sets AppPath itself. The device text is set before saving,
        // the same way start-up sets it.
        AppPath = environment.workingDirectory + u'/';
        SetWindowsDeviceInfo();
        SaveLoginInfo(QStringLiteral("alice@example.com"), kAlice, QStringLiteral("Secret1"), autoLogin);
        AppPath.clear();
    }
    QStringList methodsCalled() const
    {
        // Each request is taken as the last segment of its path, so the address lookup appears as
        // "json".
        QStringList methods;
        for (const HttpRequest &request : transport.requests())
            methods.append(methodOf(request));
        return methods;
    }

    TStartupEnvironment environment;
};

} // namespace

TEST_F(StartupTest, FoldersDeviceClientTextAndAutomaticSignIn)
{
    saveLogin(1);
    InitCloudMobileLib(environment);
    EXPECT_EQ(AppPath, environment.workingDirectory + u'/');
    EXPECT_EQ(MediaPath, AppPath + QStringLiteral("Media/"));
    EXPECT_TRUE(QDir(MediaPath).exists());
    EXPECT_EQ(DeviceInfoText, QStringLiteral("Windows Machine|WinVersion|WinID"));
    EXPECT_EQ(NetInfoText, QStringLiteral("203.0.113.7"));
    EXPECT_EQ(ClientInfoText, QStringLiteral("WNRE:[203.0.113.7] XX4096 SS"));
    EXPECT_EQ(AppInfo.AppID, QStringLiteral("1"));
    EXPECT_FALSE(AppInfo.AutoRunOffline);
    // With autoLogin 1 the start sends exactly the lookup and then cLogin, in that order.
    EXPECT_EQ(methodsCalled(), (QStringList{QStringLiteral("json"), QStringLiteral("cLogin")}));
    EXPECT_TRUE(UserInfo.isLoggedIn);
    EXPECT_TRUE(auth.isLoginSuccess());
    // The saved login was valid for this device, so the database is gone.
    EXPECT_FALSE(QFile::exists(AppPath + QStringLiteral("voz.s3db")));
}

TEST_F(StartupTest, NoSignInWithoutTheAutomaticFlag)
{
    saveLogin(0);
    InitCloudMobileLib(environment);
    // With autoLogin 0 only the lookup is sent; the saved name is loaded, but the password comes
    // back empty.
    EXPECT_EQ(methodsCalled(), QStringList{QStringLiteral("json")});
    EXPECT_FALSE(UserInfo.isLoggedIn);
    EXPECT_EQ(UserInfo.userName, QStringLiteral("alice@example.com"));
    EXPECT_EQ(UserInfo.userPassword, QString());
}

TEST_F(StartupTest, AFailingSignInLeavesTheUserSignedOut)
{
    saveLogin(1);
    // The sign-in answers 500 and the lookup answers an HTML page. The start must still finish
    // without an exception, signed out, with AppID set.
    transport.setHandler([](const HttpRequest &request) {
        if (methodOf(request) == QStringLiteral("cLogin"))
            return statusResponse(500);
        return HttpResponse{200, "<html>Welcome to the hotel network</html>"};
    });
    EXPECT_NO_THROW(InitCloudMobileLib(environment));
    EXPECT_FALSE(UserInfo.isLoggedIn);
    // A portal page is no address.
    EXPECT_EQ(ClientInfoText, QStringLiteral("WNRE:[] XX4096 SS"));
    EXPECT_EQ(AppInfo.AppID, QStringLiteral("1"));
}

TEST_F(StartupTest, WithoutInternetTheSignInShowsTheMessage)
{
    saveLogin(1);
    // With an unreachable transport, CloudUserLogin shows the message once and sends no cLogin,
    // but the address lookup is still sent.
    setOnline(false);
    InitCloudMobileLib(environment);
    EXPECT_FALSE(UserInfo.isLoggedIn);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Please check your internet connection")});
    EXPECT_EQ(methodsCalled(), QStringList{QStringLiteral("json")});
}

TEST_F(StartupTest, AnOfflineConfigurationRunsWithoutTheNetwork)
{
    saveLogin(1);
    const QString projectFile = dir.filePath(QStringLiteral("project.prj"));
    SaveTextToFile(projectFile, QStringLiteral(R"([[{"Module_Name":"PROJECT.SCRIPT","Param_Name":"MAIN"}]])"));
    SaveTextToFile(OfflineConfigPath(environment.programFilePath),
                   QStringLiteral("PROJECT=FIRM-1\\APP-1;FILE=") + projectFile + u';');
    // The configuration's closing ";" ends the file name, so the project is usable and the run is
    // offline.
    InitCloudMobileLib(environment);
    EXPECT_TRUE(AppInfo.AutoRunOffline);
    EXPECT_EQ(AppInfo.AutoFirmGUID, QStringLiteral("FIRM-1"));
    EXPECT_EQ(AppInfo.AutoAppGUID, QStringLiteral("APP-1"));
    EXPECT_EQ(AppInfo.AutoProjectFile, projectFile);
    EXPECT_TRUE(AppInfo.AutoConfig.endsWith(QStringLiteral(";\r\n")));
    // An offline start sends not even the address lookup, hence the empty brackets in the client
    // text below, while the size part stays.
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_FALSE(UserInfo.isLoggedIn);
    EXPECT_EQ(ClientInfoText, QStringLiteral("WNRE:[] XX4096 SS"));
}

TEST_F(StartupTest, ANamedConfigurationFileReplacesTheOneBesideTheProgramAndFindsItsProjectBesideItself)
{
    // The file beside the program would start another project.
    SaveTextToFile(dir.filePath(QStringLiteral("beside.prj")), QStringLiteral("[[]]"));
    SaveTextToFile(OfflineConfigPath(environment.programFilePath),
                   QStringLiteral("P=F\\A;FILE=") + dir.filePath(QStringLiteral("beside.prj")) + u';');
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("mine")));
    SaveTextToFile(dir.filePath(QStringLiteral("mine/project.json")), QStringLiteral("[[]]"));
    // The named file replaces the one beside the program, and its relative "project.json" resolves
    // inside "mine".
    environment.offlineConfigPath = dir.filePath(QStringLiteral("mine/run.cfg"));
    SaveTextToFile(environment.offlineConfigPath, QStringLiteral("P=FIRM-2\\APP-2;FILE=project.json;"));
    InitCloudMobileLib(environment);
    EXPECT_TRUE(AppInfo.AutoRunOffline);
    EXPECT_EQ(AppInfo.AutoFirmGUID, QStringLiteral("FIRM-2"));
    EXPECT_EQ(AppInfo.AutoProjectFile, dir.filePath(QStringLiteral("mine/project.json")));
}

TEST_F(StartupTest, AConfigurationWithoutItsClosingSemicolonStaysOnline)
{
    const QString projectFile = dir.filePath(QStringLiteral("project.prj"));
    SaveTextToFile(projectFile, QStringLiteral("[[]]"));
    SaveTextToFile(OfflineConfigPath(environment.programFilePath), QStringLiteral("P=F\\A;FILE=") + projectFile);
    // From here the configuration looked for is "missing-program.cfg" beside this path, and the
    // program has no size.
    environment.programFilePath = dir.filePath(QStringLiteral("missing-program"));
    InitCloudMobileLib(environment);
    EXPECT_FALSE(AppInfo.AutoRunOffline);
    // The program file cannot be read: no size part.
    EXPECT_EQ(ClientInfoText, QStringLiteral("WNRE:[203.0.113.7] XX"));
}
