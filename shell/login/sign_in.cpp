/*
 * Turns the sign-in form's typed values into a session and words the message for a cloud that
 * cannot be reached. SignIn first checks for a connection, then trims both values and asks the
 * authentication service. On success it fills the global UserInfo, taking the member GUID from the
 * token's "User" value; a refusal or a caught rtl::Exception only clears isLoggedIn.
 * CloudUnreachableMessage reads the settings file and names the probe host if one is set,
 * otherwise the cloud host, or says that no cloud is set.
 */
#include "shell/login/sign_in.h"

#include "rtl/exception.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_settings.h"
#include "services/internet_check.h"
#include "services/service_settings.h"
#include "services/session_globals.h"

#include <cstdio>

namespace shell {

QString CloudUnreachableMessage()
{
    const platform::Settings &settings = platform::settings();
    const QString file = settings.path();
    const QString cloudHost = settings.text(services::kCloudHost).trimmed();
    const QString probeHost = settings.text(services::kProbeHost).trimmed();
    // With both hosts blank there is nothing to reach, so the message names the cloud-host setting
    // that needs to be filled in.
    if (cloudHost.isEmpty() && probeHost.isEmpty())
        return QStringLiteral("No cloud is set, so signing in is not possible: the setting %1 in the settings file "
                              "%2 names the cloud's host.|Bulut ayarlanmamış, giriş yapılamıyor: %2 ayar "
                              "dosyasındaki %1 ayarı bulutun sunucusunu belirtir.")
            .arg(QString::fromLatin1(services::kCloudHost.name), file);
    // A set probe host wins: with a cloud host "a" and a probe host "b", the message names "b" and
    // the probe-host setting.
    const bool probed = !probeHost.isEmpty();
    const QString host = probed ? probeHost : cloudHost;
    const QString setting = QString::fromLatin1(probed ? services::kProbeHost.name : services::kCloudHost.name);
    return QStringLiteral("The cloud cannot be reached at %1 (setting %2 in the settings file %3). Please check "
                          "your internet connection.|Buluta %1 adresinde ulaşılamıyor (%3 ayar dosyasındaki %2 "
                          "ayarı). Lütfen internet bağlantınızı kontrol ediniz.")
        .arg(host, setting, file);
}

TSignInOutcome SignIn(const QString &typedUserName, const QString &typedPassword, bool rememberMe)
{
    using namespace services;
    // NoInternet returns before anything is trimmed or sent, and UserInfo is left as it was.
    if (!IsInternetAvailable())
        return TSignInOutcome::NoInternet;
    const QString userName = typedUserName.trimmed();
    const QString password = typedPassword.trimmed();
    bool signedIn = false;
    try {
        signedIn = GetAuthService().UserLogin(userName, password, cltNormal);
    } catch (const rtl::Exception &error) {
        // The user learns only that the sign-in failed; the reason goes to
        // the error output (it never carries the token or the password).
        std::fprintf(stderr, "morvane: sign-in failed: %s\n", qPrintable(error.message()));
        signedIn = false;
    }
    if (!signedIn) {
        UserInfo.isLoggedIn = false;
        return TSignInOutcome::Refused;
    }
    UserInfo.isLoggedIn = true;
    UserInfo.userName = userName;
    UserInfo.userPassword = password;
    UserInfo.userGUID = GetAuthService().TokenValue(QStringLiteral("User"));
    UserInfo.autoLogin = rememberMe ? 1 : 0;
    return TSignInOutcome::SignedIn;
}

} // namespace shell
