#pragma once
// The two timers of an open project and their one handler: the application
// object's ProjectTimer at the "OnTimer" parameter's interval, and the
// screen's own ProjectScriptTimer at 60000 ms. Both run the timer script
// once the first tick came; a failing timer script stops both.
//
// The timer script runs in a new scripter each tick. When it returns, the
// scripter that was active before it is active again (as long as it is still
// alive), so the main script's named callbacks (AskAndCall, SleepAndCall...)
// still find their routines after any number of ticks, and the tick's own
// scripter is freed by the next whole-script run instead of piling up.

#include "host/app/mrv_app.h"
#include "toolkit/component.h"

#include <QPointer>

namespace toolkit {
class TTimer;
}

namespace shell {

class TProjectTimers final : public toolkit::TComponent {
    Q_OBJECT

public:
    explicit TProjectTimers(toolkit::TComponent *AOwner);
    ~TProjectTimers() override;

    toolkit::TTimer *ProjectScriptTimer = nullptr;

    // The project whose timer script the ticks run; nullptr: none (ticks do
    // nothing). Takes over the project timer's handler and tells the
    // application object how to stop ProjectScriptTimer.
    void SetProject(host::TMrvApp *app);
    host::TMrvApp *Project() const { return app_; }

    // Opening step: both timers off, the project timer with this handler at
    // 60000 ms, then the project's timer script and interval from its
    // parameters; the project timer runs when there is a script.
    void Arm();
    // Both timers off (the project's timer too, while it exists).
    void Stop();
    // ProjectScriptTimerTimer: one tick of either timer.
    void Tick();

private:
    QPointer<host::TMrvApp> app_;
};

} // namespace shell
