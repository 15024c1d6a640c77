/*
 * Runs the session's start-up in a fixed order: the folders from the working directory, the device
 * text, the local login database, the offline configuration, the public address and client text,
 * and, only for an online run, the automatic sign-in. The offline file is read before any network
 * use, so an offline start sends nothing. An rtl::Exception from opening the database or from
 * signing in is logged, and the start continues.
 */
#include "services/cloud/startup_init.h"

#include "platform/dialogs.h"
#include "rtl/exception.h"
#include "services/base_files.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/local_login_db.h"
#include "services/cloud/offline_config.h"
#include "services/cloud/saved_login.h"
#include "services/cloud/web_helpers.h"
#include "services/internet_check.h"
#include "services/session_globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace services {

namespace {

void warnStepFailed(const char *step, const rtl::Exception &error)
{
    qWarning("Start-up: %s failed: %s: %s", step, qPrintable(error.className()), qPrintable(error.message()));
}

// Gives no size for an empty path, a path that is no regular file, or an empty file; the client
// text then has no size part.
std::optional<qint64> programFileSize(const QString &path)
{
    const QFileInfo program(path);
    if (path.isEmpty() || !program.isFile() || program.size() <= 0)
        return std::nullopt;
    return program.size();
}

void setUpFolders(const QString &workingDirectory)
{
    // The absolute path gets exactly one trailing "/", so "/tmp/x/work" becomes "/tmp/x/work/" and
    // MediaPath becomes "/tmp/x/work/Media/".
    AppPath = QDir(workingDirectory).absolutePath();
    if (!AppPath.endsWith(u'/'))
        AppPath += u'/';
    MediaPath = AppPath + QStringLiteral("Media/");
    if (!QDir().mkpath(MediaPath))
        qWarning("Start-up: the media folder %s cannot be created", qPrintable(MediaPath));
}

void readOfflineConfig(const TStartupEnvironment &environment)
{
    // Without a named or existing file this returns before touching AppInfo, so AutoRunOffline
    // keeps the false the caller set.
    const QString configPath = OfflineConfigFile(environment);
    if (configPath.isEmpty() || !QFileInfo(configPath).isFile())
        return;
    // Too large or no regular file: not offline, and the shell says why.
    QString problem;
    AppInfo.AutoConfig = LoadBoundedTextFromFile(configPath, kOfflineConfigMaxBytes, problem);
    if (!problem.isEmpty())
        return;
    const OfflineConfig config = ParseOfflineConfig(AppInfo.AutoConfig);
    AppInfo.AutoFirmGUID = config.AutoFirmGUID;
    AppInfo.AutoAppGUID = config.AutoAppGUID;
    // A relative project file is found beside the configuration file, so a
    // project folder can be moved as a whole.
    AppInfo.AutoProjectFile = ResolveOfflineProjectFile(configPath, config.AutoProjectFile);
    // Only a usable project file makes the run offline; a parsed configuration that names a
    // missing file leaves the run online.
    AppInfo.AutoRunOffline = OfflineProjectFileUsable(AppInfo.AutoProjectFile);
}

} // namespace

TStartupEnvironment CurrentStartupEnvironment()
{
    TStartupEnvironment environment;
    environment.workingDirectory = QDir::currentPath();
    // Without an application object the program path stays empty, so there is neither an offline
    // file nor a size part.
    if (QCoreApplication::instance())
        environment.programFilePath = QCoreApplication::applicationFilePath();
    return environment;
}

QString OfflineConfigFile(const TStartupEnvironment &environment)
{
    // A named file wins even when it does not exist; readOfflineConfig then simply finds no file.
    if (!environment.offlineConfigPath.isEmpty())
        return environment.offlineConfigPath;
    return environment.programFilePath.isEmpty() ? QString() : OfflineConfigPath(environment.programFilePath);
}

void InitCloudMobileLib() { InitCloudMobileLib(CurrentStartupEnvironment()); }

void InitCloudMobileLib(const TStartupEnvironment &environment)
{
    setUpFolders(environment.workingDirectory);
    SetWindowsDeviceInfo();
    try {
        LocalLoginDB().open(LocalLoginDatabasePath());
    } catch (const rtl::Exception &error) {
        warnStepFailed("opening the local login database", error);
    }
    // These are cleared before reading, so a repeated start does not keep the previous run's
    // client text or offline flag.
    ClientInfoText.clear();
    AppInfo.AutoRunOffline = false;

    // The offline file is read before the address lookup: an offline run
    // does not ask the network for anything.
    readOfflineConfig(environment);
    NetInfoText = AppInfo.AutoRunOffline ? QString() : GetNetInfo(QStringLiteral("I"));
    ClientInfoText = FormatClientInfoText(NetInfoText, programFileSize(environment.programFilePath));

    if (!AppInfo.AutoRunOffline)
        AutoLogin();
    // Set last, whatever the sign-in did.
    AppInfo.AppID = QStringLiteral("1");
}

void AutoLogin()
{
    try {
        // The stored name and password are trimmed again in CloudUserLogin, and kind 0 signs in by
        // e-mail. Exceptions other than rtl::Exception are not caught here.
        if (LoadLoginInfo() && UserInfo.autoLogin == 1)
            UserInfo.isLoggedIn = CloudUserLogin(UserInfo.userName.trimmed(), UserInfo.userPassword.trimmed(), 0);
    } catch (const rtl::Exception &error) {
        // The shell shows the sign-in form instead.
        UserInfo.isLoggedIn = false;
        warnStepFailed("the automatic sign-in", error);
    }
}

bool CloudUserLogin(const QString &userName, const QString &password, int kind)
{
    // The internet check comes first, so no sign-in request is sent without a connection.
    if (!IsInternetAvailable()) {
        platform::dialogs().showMessage(kPlainConnectionMessage);
        return false;
    }
    return GetAuthService().UserLogin(userName.trimmed(), password.trimmed(), kind == 1 ? cltMobile : cltNormal);
}

} // namespace services
