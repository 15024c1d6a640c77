/*
 * Runs the animation as a chain of delayed steps. Each step shows the next sprite-sheet frame in
 * the parent shape's bitmap fill and schedules the following step. Every schedule bumps
 * generation_, and a step carrying an older number is dropped, so Start, Stop and resuming cut off
 * any step already pending.
 */
#include "host/game/bitmap_list_animation.h"

#include "host/app/delayed_calls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/brush.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace host {

QImage SpriteFrame(const QImage &sheet, int frameCount, int rowCount, int frame)
{
    if (sheet.isNull() || frameCount < 1 || rowCount < 1)
        return {};
    // Columns round up: 5 frames in 2 rows give 3 columns. A 30 by 20 sheet then has 10 by 10
    // frames, and frame 4 starts at (10, 10).
    const int columns = (frameCount + rowCount - 1) / rowCount;
    const int width = sheet.width() / columns;
    const int height = sheet.height() / rowCount;
    frame = std::clamp(frame, 0, frameCount - 1);
    return sheet.copy((frame % columns) * width, (frame / columns) * height, width, height);
}

TBitmapListAnimation::TBitmapListAnimation(toolkit::TComponent *AOwner)
    : TFmxObject(AOwner), bitmap_(std::make_unique<toolkit::TBitmap>())
{
}

TBitmapListAnimation::~TBitmapListAnimation() = default;

void TBitmapListAnimation::Start()
{
    ++generation_;
    running_ = true;
    frame_ = 0;
    showFrame(0);
    scheduleStep(int(std::lround(Delay * 1000)));
}

void TBitmapListAnimation::Stop()
{
    if (!running_)
        return;
    ++generation_;
    showFrame(AnimationCount - 1);
    finish();
}

void TBitmapListAnimation::SetPause(bool value)
{
    if (paused_ == value)
        return;
    paused_ = value;
    if (!paused_ && running_)
        scheduleStep(0);
}

void TBitmapListAnimation::scheduleStep(int ms)
{
    const int generation = ++generation_;
    CallAfter(ms, this, [this, generation] { step(generation); });
}

void TBitmapListAnimation::step(int generation)
{
    if (generation != generation_ || paused_ || !running_)
        return;
    if (frame_ >= AnimationCount - 1) {
        finish();
        return;
    }
    showFrame(++frame_);
    // The duration is split evenly, with at least one frame assumed: 0.2 seconds over 6 frames
    // gives 33 ms per step.
    const int frameMs = int(std::lround(Duration * 1000 / std::max(1, AnimationCount)));
    scheduleStep(frameMs);
}

void TBitmapListAnimation::showFrame(int frame)
{
    auto *shape = qobject_cast<toolkit::TShape *>(Parent());
    if (!shape || PropertyName.compare(QLatin1String("Fill.Bitmap.Bitmap"), Qt::CaseInsensitive) != 0)
        return;
    const QImage image = SpriteFrame(bitmap_->image(), AnimationCount, AnimationRowCount, frame);
    if (!image.isNull())
        shape->Fill()->Bitmap()->Bitmap()->setImage(image);
}

void TBitmapListAnimation::finish()
{
    // running_ is cleared before the event fires, so a handler that calls Start is not undone
    // afterwards.
    running_ = false;
    OnFinish.fire(this);
}

} // namespace host
