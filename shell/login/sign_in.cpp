#include "shell/login/sign_in.h"

#include "rtl/exception.h"
#include "services/cloud/auth_service.h"
#include "services/internet_check.h"
#include "services/session_globals.h"

#include <cstdio>

namespace shell {

TSignInOutcome SignIn(const QString &typedUserName, const QString &typedPassword, bool rememberMe)
{
    using namespace services;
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
