/*
 * Turns the "OnTimer" parameter into a timer choice: a script is taken only when its text is
 * non-empty and its platform filter matches this kind of device.
 */
#include "shell/opening/project_timer_rule.h"

namespace shell {

namespace {

bool meantForThisPlatform(const QString &platformFilter, bool platformIsMobile)
{
    if (platformFilter.isEmpty())
        return true;
    const QString filter = platformFilter.toUpper();
    if (filter == QStringLiteral("MOBILE"))
        return platformIsMobile;
    if (filter == QStringLiteral("WINDOWS"))
        return !platformIsMobile;
    // Any other filter word, such as "LINUX", matches no device, so its script is never taken.
    return false;
}

} // namespace

TProjectTimerChoice ChooseProjectTimerScript(const services::TParamValue &onTimer, bool platformIsMobile)
{
    TProjectTimerChoice choice;
    if (onTimer.Value_Text.isEmpty() || !meantForThisPlatform(onTimer.Value_Str, platformIsMobile))
        return choice;
    choice.scriptText = onTimer.Value_Text;
    // An interval of 0 or -5 gives 60000, while 1 stays 1.
    choice.intervalMs = onTimer.Value_Integer < 1 ? kDefaultProjectTimerMs : onTimer.Value_Integer;
    return choice;
}

} // namespace shell
