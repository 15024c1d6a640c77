#pragma once
// Where a run goes each time the main form is shown, tested in this order:
// an offline run of one local project, the project list of a signed-in
// user, or the sign-in form.

#include "services/session_globals.h"

namespace shell {

enum class TStartRoad {
    OfflineAutoRun,
    SignedIn,
    SignIn,
};

TStartRoad ChooseStartRoad(const services::TAppInfo &appInfo, const services::TUserInfo &userInfo);

const char *StartRoadName(TStartRoad road);

} // namespace shell
