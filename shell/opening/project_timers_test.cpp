// The project's timer script: which one runs on this desktop and how often,
// what a tick does to the two timers, the break flag, a failing script, and
// an hour of ticks that neither piles up scripters nor takes the main
// script's routines away.

#include "shell/opening/project_timers.h"

#include "engine/compiler/script.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "languages/app_scripter.h"
#include "shell/opening/project_timer_rule.h"
#include "toolkit/controls/timer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

using shell::ChooseProjectTimerScript;
using shell::kDefaultProjectTimerMs;

// Each row holds the filter, interval, device kind, whether the script is taken and the expected
// interval. For example, "Windows" on a mobile device is refused, so the default 60000 is
// reported.
TEST(ProjectTimerRule, TakesTheScriptMeantForThisPlatformAtItsInterval)
{
    const QString script = QStringLiteral("begin end;");
    const struct {
        const char *platform;
        int interval;
        bool mobile;
        bool taken;
        int expectedInterval;
    } rows[] = {
        {"", 1500, false, true, 1500},        {"", 1500, true, true, 1500},
        {"WINDOWS", 2000, false, true, 2000}, {"windows", 2000, false, true, 2000},
        {"Windows", 2000, true, false, 60000}, {"MOBILE", 2000, false, false, 60000},
        {"mobile", 2000, true, true, 2000},   {"LINUX", 2000, false, false, 60000},
        {"", 0, false, true, 60000},          {"", -5, false, true, 60000},
        {"", 1, false, true, 1},
    };
    for (const auto &row : rows) {
        services::TParamValue onTimer;
        onTimer.Value_Str = QString::fromLatin1(row.platform);
        onTimer.Value_Text = script;
        onTimer.Value_Integer = row.interval;
        const shell::TProjectTimerChoice choice = ChooseProjectTimerScript(onTimer, row.mobile);
        EXPECT_EQ(choice.scriptText, row.taken ? script : QString()) << row.platform << " " << row.mobile;
        EXPECT_EQ(choice.intervalMs, row.expectedInterval) << row.platform << " " << row.interval;
    }
    // No script: nothing runs, whatever the rest says.
    services::TParamValue empty;
    // The interval is 500, but the empty text alone refuses the script, so the default interval is
    // reported.
    empty.Value_Integer = 500;
    EXPECT_TRUE(ChooseProjectTimerScript(empty, false).scriptText.isEmpty());
    EXPECT_EQ(ChooseProjectTimerScript(empty, false).intervalMs, kDefaultProjectTimerMs);
}

// Builds a one-row JSON array of project parameters holding only the OnTimer row, in the form
// SetGlobalProjectParamJSON takes.
QString onTimerParams(const QString &platform, const QString &text, int interval)
{
    QJsonObject row;
    row[QStringLiteral("Module_Name")] = QStringLiteral("PROJECT.SCRIPT");
    row[QStringLiteral("Param_Name")] = QStringLiteral("OnTimer");
    row[QStringLiteral("Value_Str")] = platform;
    row[QStringLiteral("Value_Text")] = text;
    row[QStringLiteral("Value_Integer")] = interval;
    return QString::fromUtf8(QJsonDocument(QJsonArray{row}).toJson(QJsonDocument::Compact));
}

// Each run adds one to the global integer, so its value counts the ticks that ran the script.
const QString kTimerCountTick =
    QStringLiteral("begin Morvane.GlobalVariableInteger := Morvane.GlobalVariableInteger + 1; end;");

class ProjectTimers : public hosttest::ScriptHostTest {
protected:
    // Every test starts with the timers bound to the fixture's application object.
    ProjectTimers() { timers->SetProject(&app()); }
    void arm(const QString &platform, const QString &text, int interval)
    {
        app().SetGlobalProjectParamJSON(onTimerParams(platform, text, interval));
        timers->Arm();
    }
    bool projectTimerOn() const { return app().ProjectTimer()->Enabled(); }
    bool listTimerOn() const { return timers->ProjectScriptTimer->Enabled(); }
    // One tick through the project timer's own handler.
    void fireProjectTimer() { QMetaObject::invokeMethod(app().ProjectTimer()->qtTimer(), "timeout"); }

    // The timers are made without an owner, so the unique_ptr alone destroys them, and their
    // destructor unbinds the project.
    std::unique_ptr<shell::TProjectTimers> timers = std::make_unique<shell::TProjectTimers>(nullptr);
};

// Arming enables only the project timer, at the parameter's interval. ProjectScriptTimer stays off
// until the first tick turns both on.
TEST_F(ProjectTimers, ArmingStartsOnlyTheProjectTimerAndTheFirstTickStartsBoth)
{
    arm(QStringLiteral("windows"), kTimerCountTick, 1500);
    EXPECT_TRUE(projectTimerOn());
    EXPECT_EQ(app().ProjectTimer()->Interval(), 1500);
    EXPECT_FALSE(listTimerOn());
    EXPECT_EQ(timers->ProjectScriptTimer->Interval(), 60000);

    fireProjectTimer();
    EXPECT_EQ(app().fGlobalVariableInteger, 1);
    EXPECT_TRUE(projectTimerOn());
    EXPECT_TRUE(listTimerOn());
    // Later ticks keep both running at their intervals; the list timer is
    // not started over, or the project timer's ticks would keep it from
    // ever firing. Its count has moved below the interval once a
    // millisecond passed: a restart would bring it back to 60000.
    QTimer *listQtTimer = timers->ProjectScriptTimer->qtTimer();
    ASSERT_NE(listQtTimer, nullptr);
    QElapsedTimer waited;
    waited.start();
    // Busy-waits up to a second until the list timer's remaining time drops below its interval, so
    // a restart would show as a jump back up.
    while (listQtTimer->remainingTime() >= 60000 && waited.elapsed() < 1000) {
    }
    const int remainingBefore = listQtTimer->remainingTime();
    ASSERT_LT(remainingBefore, 60000);
    fireProjectTimer();
    fireProjectTimer();
    EXPECT_EQ(app().fGlobalVariableInteger, 3);
    EXPECT_TRUE(listQtTimer->isActive());
    // Two more ticks must not restart the list timer: its remaining time may only have gone down.
    EXPECT_LE(listQtTimer->remainingTime(), remainingBefore);
    EXPECT_EQ(app().ProjectTimer()->Interval(), 1500);
    EXPECT_EQ(timers->ProjectScriptTimer->Interval(), 60000);
}

TEST_F(ProjectTimers, AScriptForTheOtherPlatformOrNoneLeavesBothOff)
{
    // Covers a mobile-only script on the desktop and an empty parameter. Both leave the project
    // timer off at its 60000 ms start interval, and a tick keeps both timers off.
    for (const auto &[platform, text] : {std::pair{QStringLiteral("MOBILE"), kTimerCountTick},
                                         std::pair{QString(), QString()}}) {
        arm(platform, text, 1000);
        EXPECT_FALSE(projectTimerOn()) << qPrintable(platform);
        EXPECT_EQ(app().ProjectTimer()->Interval(), 60000);
        timers->Tick();
        EXPECT_FALSE(projectTimerOn());
        EXPECT_FALSE(listTimerOn());
    }
    EXPECT_EQ(app().fGlobalVariableInteger, 0);
    EXPECT_EQ(app().OwnedScripterCount(), 0);
}

TEST_F(ProjectTimers, TheBreakFlagOnlyClearsTheProgressFlag)
{
    arm(QString(), kTimerCountTick, 1000);
    // The break flag skips the script but not the enabling step at the start of Tick, so both
    // timers come on.
    app().fTimerProgressBreak = true;
    app().fTimerProgressIn = true;
    timers->Tick();
    EXPECT_EQ(app().fGlobalVariableInteger, 0);
    EXPECT_FALSE(app().fTimerProgressIn);
    EXPECT_TRUE(projectTimerOn());
    EXPECT_TRUE(listTimerOn());

    app().fTimerProgressBreak = false;
    app().fTimerProgressIn = true;
    timers->Tick();
    EXPECT_EQ(app().fGlobalVariableInteger, 1);
    EXPECT_FALSE(app().fTimerProgressIn);
}

TEST_F(ProjectTimers, AFailingTimerScriptTurnsBothOffAndIsReported)
{
    // An integer division by zero at run time. The console must name both the error and the
    // ProjectOnTimer scripter.
    arm(QString(), QStringLiteral("var x: Integer;\r\nbegin\r\n  x := 0;\r\n  x := 1 div x;\r\nend;"), 1000);
    app().fTimerProgressIn = true;
    timers->Tick();
    EXPECT_FALSE(projectTimerOn());
    EXPECT_FALSE(listTimerOn());
    EXPECT_FALSE(app().fTimerProgressIn);
    EXPECT_TRUE(consoleText().contains(QStringLiteral("Division by zero"))) << qPrintable(consoleText());
    EXPECT_TRUE(consoleText().contains(QStringLiteral("ProjectOnTimer"))) << qPrintable(consoleText());
}

TEST_F(ProjectTimers, WithoutAProjectATickDoesNothing)
{
    arm(QString(), kTimerCountTick, 1000);
    // Unbinding switches the project timer off. A tick then returns before it touches either
    // timer.
    timers->SetProject(nullptr);
    EXPECT_FALSE(projectTimerOn());
    timers->Tick();
    EXPECT_EQ(app().fGlobalVariableInteger, 0);
    EXPECT_FALSE(listTimerOn());
}

TEST_F(ProjectTimers, AnHourOfOneSecondTicksKeepsMemoryFlatAndTheMainScriptsRoutinesReachable)
{
    // The main script, active as after the opening, with a routine that its
    // dialogs call back by name.
    KSTScripter main(slPascal);
    // The main scripter is set up the way RunMainScript does it: prepared, given its source, made
    // active, listed without a name, compiled and executed.
    app().PrepareScripter(main, nullptr, QString());
    main.CurrentScript->SetSourceText(QStringLiteral(
        "procedure AfterAnswer;\r\nbegin\r\n  Morvane.GlobalVariableString := 'called back';\r\nend;\r\n\r\n"
        "begin\r\nend."));
    app().SetActiveScripter(&main);
    app().AddToScripterList(QString(), &main);
    main.CurrentScript->Compile();
    main.Execute();

    arm(QString(), kTimerCountTick, 1000);
    // 3600 ticks stand for an hour at one per second. At each tick at most one tick scripter is
    // owned, the list holds at most main and that one, and main is active again.
    for (int second = 0; second < 3600; ++second) {
        fireProjectTimer();
        ASSERT_LE(app().OwnedScripterCount(), 1) << second;
        ASSERT_LE(app().ScripterList().size(), 2u) << second;
        ASSERT_EQ(app().ActiveScripter(), &main) << second;
    }
    EXPECT_EQ(app().fGlobalVariableInteger, 3600);
    EXPECT_TRUE(app().ActiveScripterHasRoutine(QStringLiteral("AfterAnswer")));
    // With a yes answer queued, AskAndCall must reach AfterAnswer in main by name, which sets the
    // global string.
    dialogs.answerYes();
    app().AskAndCall(QStringLiteral("Go on?"), QStringLiteral("AfterAnswer"), QString());
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("called back"));
    // main is a local object, so it is removed from the application object before it goes out of
    // scope.
    app().ForgetScripter(&main);
}

} // namespace
