/*
 * Plays a strip of frames laid out in rows, copying the frame for the elapsed time into the bitmap
 * found under PropertyName on the parent. Start offsets the start time by Delay seconds and shows
 * frame 0. A 16 ms timer calls tick, which maps elapsed time over Duration to a frame, wraps when
 * Loop is set and otherwise stops. Stop shows the last frame and fires OnFinish.
 */
#include "toolkit/controls/bitmap_list_animation.h"

#include "platform/clock.h"
#include "toolkit/property_path.h"

#include <cmath>

namespace toolkit {

TBitmapListAnimation::TBitmapListAnimation(TComponent *AOwner)
    : TFmxObject(AOwner), strip_(std::make_unique<TBitmap>(this, [] {}))
{
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { DispatchGuarded([this] { tick(); }); });
}

TBitmapListAnimation::~TBitmapListAnimation() { timer_.stop(); }

void TBitmapListAnimation::SetEnabled(bool value)
{
    if (enabled_ == value)
        return;
    enabled_ = value;
    if (value)
        Start();
    else
        Stop();
}

void TBitmapListAnimation::Start()
{
    if (!enabled_)
        return;
    startedMs_ = platform::clock().monotonicMs() + std::llround(double(Delay) * 1000);
    // Resetting shown_ makes show(0) write frame 0 even if it was the last frame shown.
    shown_ = -1;
    show(0);
    paused_ = false;
    if (pause_) {
        paused_ = true;
        // While still within Delay this elapsed time is negative, so a later resume keeps the
        // remaining delay.
        pausedElapsedMs_ = platform::clock().monotonicMs() - startedMs_;
        return;
    }
    timer_.start();
}

void TBitmapListAnimation::SetPause(bool value)
{
    if (pause_ == value)
        return;
    pause_ = value;
    const qint64 now = platform::clock().monotonicMs();
    if (value && timer_.isActive()) {
        timer_.stop();
        paused_ = true;
        pausedElapsedMs_ = now - startedMs_;
    } else if (!value && paused_) {
        paused_ = false;
        startedMs_ = now - pausedElapsedMs_;
        timer_.start();
    }
}

void TBitmapListAnimation::Stop()
{
    if (!timer_.isActive() && !paused_)
        return;
    timer_.stop();
    paused_ = false;
    show(count_ - 1);
    (void)OnFinish.fire(this);
}

void TBitmapListAnimation::tick()
{
    if (paused_)
        return;
    const qint64 length = std::llround(double(Duration) * 1000);
    qint64 elapsed = platform::clock().monotonicMs() - startedMs_;
    if (elapsed < 0)
        return; // still within the delay
    if (length <= 0 || elapsed >= length) {
        if (!Loop || length <= 0) {
            Stop();
            return;
        }
        elapsed %= length;
    }
    // With count_ 10, length 1000 ms and elapsed 250, the frame is 250 * 10 / 1000 = 2.
    show(std::min(count_ - 1, int(elapsed * count_ / length)));
}

QImage TBitmapListAnimation::frame(int index) const
{
    const QImage &strip = strip_->image();
    // perRow is count_ / rows_ rounded up: 10 frames in 3 rows give 4 per row, placing frame 5 at
    // column 1, row 1.
    const int perRow = std::max(1, (count_ + rows_ - 1) / rows_);
    if (strip.isNull() || index < 0 || index >= count_)
        return QImage();
    const int width = strip.width() / perRow, height = strip.height() / rows_;
    return strip.copy((index % perRow) * width, (index / perRow) * height, width, height);
}

void TBitmapListAnimation::show(int index)
{
    if (index == shown_)
        return;
    shown_ = index;
    if (auto *bitmap = qobject_cast<TBitmap *>(Parent() ? PropertyPathObject(Parent(), PropertyName) : nullptr))
        bitmap->setImage(frame(index));
}

} // namespace toolkit
