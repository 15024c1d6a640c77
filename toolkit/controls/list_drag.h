#pragma once
// What a drag on a list turns into. A press followed by a move past a
// small slop is decided once, by its first direction: straight down while
// the list sits at its top is a pull (to refresh), straight up while it
// sits at its end a pull up (past the last item), right to left on a row is
// a swipe (to reveal the row's button), anything else is left to the list
// (scrolling, selecting). The two list views feed it their mouse
// events and draw from its distances.

#include <QPointF>

namespace toolkit {

// Logical pixels.
inline constexpr float kListDragSlop = 10;
// A pull refreshes when released this far down.
inline constexpr float kPullRefreshDistance = 60;
// A swipe reveals the button when released this far to the left.
inline constexpr float kSwipeRevealDistance = 40;

class TListDragTracker {
public:
    enum class TKind { Undecided, Pull, Swipe, Other, PullUp };

    // A press at `at`; `atTop`: the list's scroll position is at or above
    // its top, so a pull may begin; `atBottom`: at or below its end, so a
    // pull up may.
    void press(QPointF at, bool atTop, bool atBottom = false);
    // A move with the button held; decides the kind once past the slop.
    TKind move(QPointF at, bool canPull, bool canSwipe, bool canPullUp = false);
    // Ends the drag; answers what it was.
    TKind release(QPointF at);
    void reset() { *this = TListDragTracker(); }

    bool pressed() const { return pressed_; }
    TKind kind() const { return kind_; }
    QPointF pressedAt() const { return start_; }
    // How far the pull went down, and whether that refreshes.
    float pullDistance() const;
    bool pullReachesRefresh() const { return kind_ == TKind::Pull && pullDistance() >= kPullRefreshDistance; }
    // How far the pull up went up.
    float pullUpDistance() const;
    // How far the swipe went left, and whether that reveals the button.
    float swipeDistance() const;
    bool swipeReachesReveal() const { return kind_ == TKind::Swipe && swipeDistance() >= kSwipeRevealDistance; }

private:
    bool pressed_ = false;
    bool atTop_ = false;
    bool atBottom_ = false;
    QPointF start_;
    QPointF last_;
    TKind kind_ = TKind::Undecided;
};

} // namespace toolkit
