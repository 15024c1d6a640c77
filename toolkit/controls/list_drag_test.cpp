// How a drag on a list is decided: by its first direction past the slop.

#include "toolkit/controls/list_drag.h"

#include <gtest/gtest.h>

namespace toolkit {
namespace {

using TKind = TListDragTracker::TKind;

// Each row presses at (100, 100), moves by `to`, and then moves once more.
TEST(ListDragTracker, TheFirstDirectionDecides)
{
    const struct {
        const char *what;
        QPointF to;
        bool atTop, canPull, canSwipe;
        TKind kind;
        // These default to false, so only the pull-up rows set them.
        bool atBottom = false, canPullUp = false;
    } rows[] = {
        {"within the slop", {6, 6}, true, true, true, TKind::Undecided},
        {"down at the top", {3, 40}, true, true, true, TKind::Pull},
        {"down below the top", {3, 40}, false, true, true, TKind::Other},
        {"down, no pulling", {3, 40}, true, false, true, TKind::Other},
        {"up", {0, -40}, true, true, true, TKind::Other},
        {"left", {-40, 5}, true, true, true, TKind::Swipe},
        {"left, no swiping", {-40, 5}, true, true, false, TKind::Other},
        {"right", {40, 5}, true, true, true, TKind::Other},
        {"more down than left", {-20, 30}, true, true, true, TKind::Pull},
        {"up at the end", {3, -40}, false, true, true, TKind::PullUp, true, true},
        {"up before the end", {3, -40}, false, true, true, TKind::Other, false, true},
        {"up at the end, no pulling up", {3, -40}, false, true, true, TKind::Other, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TListDragTracker drag;
        drag.press({100, 100}, row.atTop, row.atBottom);
        // The following check: the within-slop row is still undecided, so its later move 200
        // pixels down at the top decides a Pull.
        EXPECT_EQ(drag.move(QPointF(100, 100) + row.to, row.canPull, row.canSwipe, row.canPullUp), row.kind);
        // Once decided, later moves do not change it.
        EXPECT_EQ(drag.move({100, 300}, true, true), row.kind == TKind::Undecided ? TKind::Pull : row.kind);
    }
}

TEST(ListDragTracker, DistancesDecideWhetherTheGestureCounts)
{
    TListDragTracker drag;
    drag.press({10, 10}, true);
    // 20 pixels down decides a Pull, short of the 60 a refresh needs.
    drag.move({10, 30}, true, true);
    EXPECT_FALSE(drag.pullReachesRefresh());
    // Released at y 70, the pull measures exactly 60, which reaches the refresh (>=).
    drag.release({12, 10 + kPullRefreshDistance});
    EXPECT_TRUE(drag.pullReachesRefresh());
    EXPECT_FLOAT_EQ(drag.pullDistance(), kPullRefreshDistance);

    // A new press clears the earlier pull.
    drag.press({200, 10}, true);
    drag.move({180, 12}, true, true);
    // A move of dx = -20, dy = 2 decided a Swipe; released at x 161, it measures 39, one short of
    // 40.
    drag.release({200 - kSwipeRevealDistance + 1, 12});
    EXPECT_EQ(drag.kind(), TKind::Swipe);
    EXPECT_FALSE(drag.swipeReachesReveal());
    // Distances of kinds other than the one decided read 0.
    EXPECT_FLOAT_EQ(drag.pullDistance(), 0);

    // At the end, a move 30 pixels up decides PullUp; released at y 250, it measures 300 - 250 =
    // 50.
    drag.press({10, 300}, false, true);
    drag.move({10, 270}, true, true, true);
    drag.release({10, 250});
    EXPECT_EQ(drag.kind(), TKind::PullUp);
    EXPECT_FLOAT_EQ(drag.pullUpDistance(), 50);
    EXPECT_FLOAT_EQ(drag.pullDistance(), 0);
}

} // namespace
} // namespace toolkit
