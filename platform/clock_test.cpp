/*
 * Checks that a ManualClock installed through ScopedClock returns from each sleep at once, adds
 * the wait to its time and its list of waits, and that advance moves time without recording a
 * wait.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

using platform::ManualClock;

TEST(ClockTest, ManualClockReturnsAtOnceAndRecordsEveryWait)
{
    ManualClock manual;
    {
        platform::ScopedClock installed(manual);
        platform::clock().sleep(3000);
        platform::clock().sleep(1500);
        // 3000 plus 1500: each sleep moves the manual time forward by its length.
        EXPECT_EQ(platform::clock().monotonicMs(), 4500);
    }
    EXPECT_EQ(manual.sleeps(), (QList<int>{3000, 1500}));
    // The previous clock is back once the scope ends.
    EXPECT_NE(&platform::clock(), &manual);
}

TEST(ClockTest, AdvancingMovesTimeWithoutRecordingAWait)
{
    ManualClock manual;
    manual.advance(250);
    EXPECT_EQ(manual.monotonicMs(), 250);
    EXPECT_TRUE(manual.sleeps().isEmpty());
}
