/*
 * Setters for position, bounds and size clamp each incoming value, return early when the clamped
 * result equals what is stored, and only then call changed(), so the owner's callback runs once
 * per real change. Assign copies from a part of the same type through those setters and passes any
 * other source to the base.
 */
#include "toolkit/control_parts.h"

namespace toolkit {

TOwnedPersistent::TOwnedPersistent(TPersistent *whole, std::function<void()> onChange)
    : onChange_(std::move(onChange))
{
    setPartOf(whole);
}

void TPosition::SetPoint(const TPointF &given)
{
    // Clamping comes before the comparison, so writing 5e9 when X already sits at kMaxGeometry
    // counts as no change and notifies nobody.
    const TPointF value{ClampedCoordinate(given.X), ClampedCoordinate(given.Y)};
    if (value.X == x_ && value.Y == y_)
        return;
    x_ = value.X;
    y_ = value.Y;
    changed();
}

void TPosition::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TPosition *>(Source)) {
        SetPoint(other->Point());
        return;
    }
    TOwnedPersistent::Assign(Source);
}

void TBounds::SetRect(const TRectF &given)
{
    const TRectF value{ClampedCoordinate(given.Left), ClampedCoordinate(given.Top), ClampedCoordinate(given.Right),
                       ClampedCoordinate(given.Bottom)};
    if (value == Rect())
        return;
    left_ = value.Left;
    top_ = value.Top;
    right_ = value.Right;
    bottom_ = value.Bottom;
    changed();
}

void TBounds::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TBounds *>(Source)) {
        SetRect(other->Rect());
        return;
    }
    TOwnedPersistent::Assign(Source);
}

void TControlSize::setSize(float width, float height)
{
    width = ClampedExtent(width);
    height = ClampedExtent(height);
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    changed();
}

void TControlSize::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TControlSize *>(Source)) {
        // PlatformDefault is copied silently; only a differing width or height makes setSize call
        // changed().
        platformDefault_ = other->platformDefault_;
        setSize(other->width_, other->height_);
        return;
    }
    TOwnedPersistent::Assign(Source);
}

} // namespace toolkit
