#pragma once
// Which timer script a project runs on this desktop, and how often. The
// "OnTimer" parameter carries the script, a platform filter and the
// interval; a script meant for the other kind of device is not taken.

#include "services/cloud/project_params.h"

#include <QString>

namespace shell {

inline constexpr int kDefaultProjectTimerMs = 60000;

struct TProjectTimerChoice {
    // Empty when the project runs no timer script here.
    QString scriptText;
    // The project timer's interval; kDefaultProjectTimerMs when no script
    // is taken.
    int intervalMs = kDefaultProjectTimerMs;
};

// onTimer: the ("PROJECT.SCRIPT", "OnTimer") parameter. Its Value_Str is
// empty (every platform), "MOBILE" or "WINDOWS" in any letter case; any other
// word matches no platform. An interval below 1 gives the default.
TProjectTimerChoice ChooseProjectTimerScript(const services::TParamValue &onTimer, bool platformIsMobile);

} // namespace shell
