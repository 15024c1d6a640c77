/*
 * Ends the session in order: the running project first when the hook is set, then the sign-out,
 * then the user record's flags and credentials, and last the saved login, written with empty
 * fields and zero.
 */
#include "shell/account/session_end.h"

#include "services/cloud/auth_service.h"
#include "services/cloud/saved_login.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"

namespace shell {

void EndSignedInSession()
{
    if (AccountHooks().EndRunningProject)
        AccountHooks().EndRunningProject();
    services::GetAuthService().SignOut();
    services::TUserInfo &user = services::UserInfo;
    user.isLoggedIn = false;
    user.autoLogin = 0;
    user.userGUID.clear();
    user.userName.clear();
    user.userPassword.clear();
    user.userDisplayName.clear();
    services::SaveLoginInfo(QString(), QString(), QString(), 0);
}

} // namespace shell
