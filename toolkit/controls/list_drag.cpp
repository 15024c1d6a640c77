/*
 * Decides what a drag becomes from where it was pressed and its first move past the slop, then
 * measures how far it went in the decided direction. press clears all earlier state and records
 * whether a pull or pull up may begin. move decides the kind only once, and release applies a last
 * move with every gesture disallowed before ending the press.
 */
#include "toolkit/controls/list_drag.h"

#include <algorithm>
#include <cmath>

namespace toolkit {

void TListDragTracker::press(QPointF at, bool atTop, bool atBottom)
{
    reset();
    pressed_ = true;
    atTop_ = atTop;
    atBottom_ = atBottom;
    start_ = last_ = at;
}

TListDragTracker::TKind TListDragTracker::move(QPointF at, bool canPull, bool canSwipe, bool canPullUp)
{
    // Moves without a press leave everything as it is.
    if (!pressed_)
        return kind_;
    last_ = at;
    // Once decided, later moves only update the end point that the distances use.
    if (kind_ != TKind::Undecided)
        return kind_;
    const double dx = at.x() - start_.x();
    const double dy = at.y() - start_.y();
    // A move inside the slop square in both axes leaves the drag undecided.
    if (std::abs(dx) < kListDragSlop && std::abs(dy) < kListDragSlop)
        return kind_;
    // A tie between the axes counts as vertical, while a swipe needs strictly more horizontal
    // travel: dx = -20, dy = 30 gives Pull.
    if (dy > 0 && dy >= std::abs(dx) && canPull && atTop_)
        kind_ = TKind::Pull;
    else if (dy < 0 && -dy >= std::abs(dx) && canPullUp && atBottom_)
        kind_ = TKind::PullUp;
    else if (dx < 0 && -dx > std::abs(dy) && canSwipe)
        kind_ = TKind::Swipe;
    else
        kind_ = TKind::Other;
    return kind_;
}

TListDragTracker::TKind TListDragTracker::release(QPointF at)
{
    // A drag still undecided past the slop at release becomes Other, since no gesture is allowed
    // here.
    move(at, false, false);
    pressed_ = false;
    return kind_;
}

float TListDragTracker::pullDistance() const
{
    // Clamped at 0, so dragging back above the press point measures 0.
    return kind_ == TKind::Pull ? float(std::max(0.0, last_.y() - start_.y())) : 0;
}

float TListDragTracker::pullUpDistance() const
{
    return kind_ == TKind::PullUp ? float(std::max(0.0, start_.y() - last_.y())) : 0;
}

float TListDragTracker::swipeDistance() const
{
    return kind_ == TKind::Swipe ? float(std::max(0.0, start_.x() - last_.x())) : 0;
}

} // namespace toolkit
