// The loading frame on the manual clock: the sweep's steps, the fill after
// it, and the safety stop.

#include "shell/loading/frm_loading_screen.h"

#include "platform/clock.h"
#include "platform/tasks.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Each test gets a visible frame with the manual clock installed, so the sleeps made by the
// frame's tasks are recorded in clock.sleeps().
class LoadingScreen : public ::testing::Test {
protected:
    LoadingScreen() { frame.SetVisible(true); }
    // Waiting here, before the members are destroyed, keeps a pending task from running after the
    // frame or the clock is gone.
    ~LoadingScreen() override { platform::waitForTasks(); }

    platform::ManualClock clock;
    platform::ScopedClock installedClock{clock};
    shell::TFrmLoadingScreen frame{nullptr};
};

TEST_F(LoadingScreen, TheBarSweepsAcrossInStepsOfThreeThenFillsTheCentre)
{
    shell::TFrmLoadingScreen &f = frame;
    f.TimerAnimation->SetEnabled(false);
    f.RecVerticalBar->Position()->SetX(-25);
    f.TimerAnimation->SetEnabled(true);
    int ticks = 0;
    // The limit of 1000 ends the loop if the sweep never stops the timer.
    while (f.TimerAnimation->Enabled() && ticks < 1000) {
        f.TimerAnimationTimer();
        ++ticks;
    }
    // From -25 in steps of 3 until the right edge reaches 300: 100 steps and
    // the tick that ends the sweep.
    EXPECT_EQ(ticks, 101);
    // The bar stops at 275 because 275 plus its width of 25 equals the centre's width of 300.
    EXPECT_FLOAT_EQ(f.RecVerticalBar->Position()->X(), 275);
    EXPECT_TRUE(f.RecVerticalBar->Visible());
    EXPECT_EQ(f.RecVerticalBar->Align(), toolkit::TAlignLayout::None);
    platform::waitForTasks();
    // The fill is applied by the callback that the task hands to the main thread, which runs only
    // when events are processed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(clock.sleeps().contains(600));
    EXPECT_EQ(f.RecVerticalBar->Align(), toolkit::TAlignLayout::Client);
}

TEST_F(LoadingScreen, TheBarIsHiddenUntilItEntersTheCentre)
{
    frame.StartLoadingAnimation();
    EXPECT_TRUE(frame.TimerAnimation->Enabled());
    EXPECT_FLOAT_EQ(frame.RecVerticalBar->Position()->X(), -25);
    EXPECT_FLOAT_EQ(frame.RecVerticalBar->Width(), 25);
    EXPECT_FLOAT_EQ(frame.RecVerticalBar->Height(), 250);
    const struct {
        int ticks;
        bool visible;
    } rows[] = {{1, false}, {8, false}, {9, false}, {10, true}};
    int done = 0;
    for (const auto &row : rows) {
        while (done < row.ticks) {
            frame.TimerAnimationTimer();
            ++done;
        }
        EXPECT_EQ(frame.RecVerticalBar->Visible(), row.visible) << row.ticks;
    }
}

TEST_F(LoadingScreen, TheSafetyStopHidesTheFrameFiveSecondsAfterTheStart)
{
    frame.StartLoadingAnimation();
    platform::waitForTasks();
    QCoreApplication::processEvents();
    EXPECT_TRUE(clock.sleeps().contains(5000));
    // After the recorded 5000 ms sleep, the callback finds the frame still visible and stops it,
    // which hides the frame, the timer and the bar.
    EXPECT_FALSE(frame.Visible());
    EXPECT_FALSE(frame.TimerAnimation->Enabled());
    EXPECT_FALSE(frame.RecVerticalBar->Visible());
}

TEST_F(LoadingScreen, AStopBeforeTheSafetyStopLeavesTheFrameHidden)
{
    frame.StartLoadingAnimation();
    frame.StopLoadingAnimation();
    EXPECT_FALSE(frame.Visible());
    frame.SetVisible(false);
    // The pending safety stop still runs here. Its callback finds the frame hidden and leaves it
    // alone.
    platform::waitForTasks();
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.Visible());
}

} // namespace
