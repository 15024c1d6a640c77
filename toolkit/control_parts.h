#pragma once
// The sub-objects of a control that scripts write through
// (`Btn.Position.X := 10`): position, margins and padding, size. Each is a
// part of its control and tells it of every change.

#include "toolkit/align.h"
#include "toolkit/component.h"
#include "toolkit/geometry.h"

#include <algorithm>
#include <functional>

namespace toolkit {

// A part that reports its changes to the object it belongs to.
class TOwnedPersistent : public TPersistent {
    Q_OBJECT

public:
    explicit TOwnedPersistent(TPersistent *whole = nullptr, std::function<void()> onChange = {});
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

protected:
    void changed() const
    {
        if (onChange_)
            onChange_();
    }

private:
    std::function<void()> onChange_;
};

// What the toolkit keeps coordinates, sizes and margins within: the largest
// size a Qt widget takes, so that a position plus a size still fits the int
// geometry of the views. A script's value beyond it is held at it, and a
// value that is no number at all counts as 0.
inline constexpr float kMaxGeometry = 16777215.0f;
inline float ClampedCoordinate(float value)
{
    return value != value ? 0.0f : std::clamp(value, -kMaxGeometry, kMaxGeometry);
}
inline float ClampedExtent(float value) { return value != value ? 0.0f : std::clamp(value, 0.0f, kMaxGeometry); }

class TPosition : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(float X READ X WRITE SetX)
    Q_PROPERTY(float Y READ Y WRITE SetY)
    Q_PROPERTY(toolkit::TPointF Point READ Point WRITE SetPoint STORED false)

public:
    using TOwnedPersistent::TOwnedPersistent;

    float X() const { return x_; }
    float Y() const { return y_; }
    void SetX(float value) { SetPoint({value, y_}); }
    void SetY(float value) { SetPoint({x_, value}); }
    TPointF Point() const { return {x_, y_}; }
    void SetPoint(const TPointF &value);
    // Sets both without telling the owner (the owner's own bookkeeping).
    void setQuietly(float x, float y)
    {
        x_ = ClampedCoordinate(x);
        y_ = ClampedCoordinate(y);
    }
    void Assign(TPersistent *Source) override;

private:
    float x_ = 0;
    float y_ = 0;
};

class TBounds : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(float Left READ Left WRITE SetLeft)
    Q_PROPERTY(float Top READ Top WRITE SetTop)
    Q_PROPERTY(float Right READ Right WRITE SetRight)
    Q_PROPERTY(float Bottom READ Bottom WRITE SetBottom)
    Q_PROPERTY(toolkit::TRectF Rect READ Rect WRITE SetRect STORED false)

public:
    using TOwnedPersistent::TOwnedPersistent;

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Right() const { return right_; }
    float Bottom() const { return bottom_; }
    void SetLeft(float value) { SetRect({value, top_, right_, bottom_}); }
    void SetTop(float value) { SetRect({left_, value, right_, bottom_}); }
    void SetRight(float value) { SetRect({left_, top_, value, bottom_}); }
    void SetBottom(float value) { SetRect({left_, top_, right_, value}); }
    TRectF Rect() const { return {left_, top_, right_, bottom_}; }
    void SetRect(const TRectF &value);
    TSideValues sides() const { return {left_, top_, right_, bottom_}; }
    void Assign(TPersistent *Source) override;

private:
    float left_ = 0;
    float top_ = 0;
    float right_ = 0;
    float bottom_ = 0;
};

class TControlSize : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool PlatformDefault READ PlatformDefault WRITE SetPlatformDefault)

public:
    using TOwnedPersistent::TOwnedPersistent;

    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetWidth(float value) { setSize(value, height_); }
    void SetHeight(float value) { setSize(width_, value); }
    bool PlatformDefault() const { return platformDefault_; }
    void SetPlatformDefault(bool value) { platformDefault_ = value; }
    void setSize(float width, float height);
    void setQuietly(float width, float height)
    {
        width_ = ClampedExtent(width);
        height_ = ClampedExtent(height);
    }
    void Assign(TPersistent *Source) override;

private:
    float width_ = 0;
    float height_ = 0;
    bool platformDefault_ = false;
};

} // namespace toolkit
