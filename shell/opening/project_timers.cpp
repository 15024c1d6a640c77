/*
 * Drives an open project's two timers, the application object's ProjectTimer and the owned
 * ProjectScriptTimer, through the single Tick handler. SetProject binds the application object and
 * hands it a hook that stops ProjectScriptTimer. Arm needs that binding first, since without a
 * project it only stops the timers. Arm stores the chosen script text on the application object,
 * and each Tick runs that text in a new scripter named ProjectOnTimer.
 */
#include "shell/opening/project_timers.h"

#include "host/app/mrv_app.h"
#include "services/cloud/project_params.h"
#include "shell/opening/project_timer_rule.h"
#include "toolkit/controls/timer.h"

#include <algorithm>

namespace shell {

namespace {

const QString kTimerScriptName = QStringLiteral("ProjectOnTimer");

// Tick uses this so it only reactivates a scripter that is still in the application's scripter
// list.
bool stillListed(const host::TMrvApp &app, KSTScripter *scripter)
{
    const auto &list = app.ScripterList();
    return std::any_of(list.begin(), list.end(),
                       [scripter](const host::TMrvApp::ScripterEntry &entry) { return entry.Scripter == scripter; });
}

} // namespace

TProjectTimers::TProjectTimers(toolkit::TComponent *AOwner) : toolkit::TComponent(AOwner)
{
    ProjectScriptTimer = new toolkit::TTimer(this);
    ProjectScriptTimer->SetName(QStringLiteral("ProjectScriptTimer"));
    ProjectScriptTimer->SetEnabled(false);
    ProjectScriptTimer->SetInterval(kDefaultProjectTimerMs);
    ProjectScriptTimer->OnTimer =
        toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &TProjectTimers::Tick, "ProjectScriptTimerTimer");
}

TProjectTimers::~TProjectTimers() { SetProject(nullptr); }

void TProjectTimers::SetProject(host::TMrvApp *app)
{
    // Switching to a different application object takes the old one's project timer handler and
    // stop hook away, so its later ticks no longer reach this object.
    if (app_ && app_ != app) {
        app_->ProjectTimer()->SetEnabled(false);
        app_->ProjectTimer()->OnTimer = toolkit::TNotifyEvent();
        app_->StopProjectListTimer = nullptr;
    }
    app_ = app;
    if (!app_)
        return;
    // The hook holds a guarded pointer, so it does nothing once ProjectScriptTimer is gone.
    QPointer<toolkit::TTimer> listTimer(ProjectScriptTimer);
    app_->StopProjectListTimer = [listTimer] {
        if (listTimer)
            listTimer->SetEnabled(false);
    };
}

void TProjectTimers::Arm()
{
    Stop();
    if (!app_)
        return;
    toolkit::TTimer &projectTimer = *app_->ProjectTimer();
    projectTimer.OnTimer =
        toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &TProjectTimers::Tick, "ProjectScriptTimerTimer");
    // The project timer starts at ProjectScriptTimer's 60000 ms; a taken script's interval then
    // replaces it.
    projectTimer.SetInterval(ProjectScriptTimer->Interval());

    const TProjectTimerChoice choice = ChooseProjectTimerScript(
        services::GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("OnTimer")),
        app_->fPlatformIsMobile);
    if (!choice.scriptText.isEmpty()) {
        app_->ProjectOnTimerScriptText = choice.scriptText;
        projectTimer.SetInterval(choice.intervalMs);
    }
    projectTimer.SetEnabled(!app_->ProjectOnTimerScriptText.isEmpty());
}

void TProjectTimers::Stop()
{
    ProjectScriptTimer->SetEnabled(false);
    if (app_)
        app_->ProjectTimer()->SetEnabled(false);
}

void TProjectTimers::Tick()
{
    // The handler may outlive the project (a tick queued before it closed).
    QPointer<host::TMrvApp> app = app_;
    if (!app)
        return;
    const bool hasScript = !app->ProjectOnTimerScriptText.isEmpty();
    // Only a change is made: setting a running timer again would start its
    // interval over, and the project timer's ticks would keep the list
    // timer from ever firing.
    for (toolkit::TTimer *timer : {app->ProjectTimer(), ProjectScriptTimer})
        if (timer->Enabled() != hasScript)
            timer->SetEnabled(hasScript);
    // With the break flag set, a tick only clears the progress flag and runs no script. The timers
    // keep the state set just above.
    if (app->fTimerProgressBreak) {
        app->fTimerProgressIn = false;
        return;
    }
    KSTScripter *previous = app->ActiveScripter();
    const auto restore = [&] {
        if (!app)
            return;
        app->fTimerProgressIn = false;
        if (previous && stillListed(*app, previous))
            app->SetActiveScripter(previous);
    };
    // The restore step runs on the throwing path too, so the progress flag is cleared and the
    // previous scripter reactivated before the exception leaves.
    try {
        app->ExecScriptInNewScripter(app->ProjectOnTimerScriptText, nullptr, kTimerScriptName);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

} // namespace shell
