#pragma once
// TBitmapListAnimation: plays a sprite sheet (AnimationCount frames laid out
// in AnimationRowCount rows, left to right, top to bottom) into the bitmap
// fill of the shape it is placed in, one frame after another over Duration
// seconds after a Delay, then fires OnFinish. The steps are delayed calls on
// the main thread with the animation as their context, so a freed animation
// or shape stops them.

#include "toolkit/events.h"
#include "toolkit/fmx_object.h"

#include <memory>

namespace toolkit {
class TBitmap;
}

namespace host {

class TBitmapListAnimation : public toolkit::TFmxObject {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBitmap *AnimationBitmap READ AnimationBitmap)
    Q_PROPERTY(int AnimationCount MEMBER AnimationCount)
    Q_PROPERTY(int AnimationRowCount MEMBER AnimationRowCount)
    Q_PROPERTY(QString PropertyName MEMBER PropertyName)
    Q_PROPERTY(QString Trigger MEMBER Trigger)
    Q_PROPERTY(float Delay MEMBER Delay)
    Q_PROPERTY(float Duration MEMBER Duration)
    Q_PROPERTY(int Interpolation MEMBER Interpolation)
    Q_PROPERTY(int AnimationType MEMBER AnimationType)
    Q_PROPERTY(bool Pause READ Pause WRITE SetPause)
    Q_PROPERTY(bool Running READ Running)

public:
    Q_INVOKABLE explicit TBitmapListAnimation(toolkit::TComponent *AOwner = nullptr);
    ~TBitmapListAnimation() override;

    toolkit::TBitmap *AnimationBitmap() const { return bitmap_.get(); }
    bool Pause() const { return paused_; }
    void SetPause(bool value);
    bool Running() const { return running_; }
    int CurrentFrame() const { return frame_; }

    Q_INVOKABLE void Start();
    Q_INVOKABLE void Stop();

    int AnimationCount = 1;
    int AnimationRowCount = 1;
    QString PropertyName = QStringLiteral("Fill.Bitmap.Bitmap");
    QString Trigger;
    float Delay = 0;
    float Duration = 0.2f;
    int Interpolation = 0;
    int AnimationType = 0;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnFinish{this, "OnFinish"};

private:
    void scheduleStep(int ms);
    void step(int generation);
    void showFrame(int frame);
    void finish();

    std::unique_ptr<toolkit::TBitmap> bitmap_;
    bool running_ = false;
    bool paused_ = false;
    int frame_ = -1;
    // Steps of an earlier start are dropped.
    int generation_ = 0;
};

// The part of a sprite sheet that shows one frame.
QImage SpriteFrame(const QImage &sheet, int frameCount, int rowCount, int frame);

} // namespace host
