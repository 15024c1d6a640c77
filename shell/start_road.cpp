/*
 * Picks where a run starts from two flags, checking offline auto-run before sign-in, and gives
 * each road a short text name.
 */
#include "shell/start_road.h"

namespace shell {

TStartRoad ChooseStartRoad(const services::TAppInfo &appInfo, const services::TUserInfo &userInfo)
{
    if (appInfo.AutoRunOffline)
        return TStartRoad::OfflineAutoRun;
    if (userInfo.isLoggedIn)
        return TStartRoad::SignedIn;
    return TStartRoad::SignIn;
}

const char *StartRoadName(TStartRoad road)
{
    switch (road) {
    case TStartRoad::OfflineAutoRun: return "offline auto-run";
    case TStartRoad::SignedIn: return "signed in";
    case TStartRoad::SignIn: return "sign-in";
    }
    // Reached only for a value outside the three enumerators, such as a cast integer.
    return "?";
}

} // namespace shell
