#pragma once
// TBitmapListAnimation: shows the frames of a strip of pictures one after
// another in a bitmap property of its parent (a dotted path such as
// "Fill.Bitmap.Bitmap"). AnimationBitmap holds AnimationCount frames of
// equal size in AnimationRowCount rows, read left to right, top to bottom;
// the run lasts Duration seconds after a Delay and starts again while Loop
// is set; Pause holds it on its frame until cleared. The
// elapsed time comes from the installed clock; the timer of the event loop
// only asks for the next step.

#include "toolkit/events.h"
#include "toolkit/fmx_object.h"
#include "toolkit/graphics/bitmap.h"

#include <QTimer>

#include <memory>

namespace toolkit {

class TBitmapListAnimation : public TFmxObject {
    Q_OBJECT
    Q_PROPERTY(QString PropertyName MEMBER PropertyName)
    Q_PROPERTY(toolkit::TBitmap *AnimationBitmap READ AnimationBitmap)
    Q_PROPERTY(int AnimationCount READ AnimationCount WRITE SetAnimationCount)
    Q_PROPERTY(int AnimationRowCount READ AnimationRowCount WRITE SetAnimationRowCount)
    Q_PROPERTY(float Duration MEMBER Duration)
    Q_PROPERTY(float Delay MEMBER Delay)
    Q_PROPERTY(bool Pause READ Pause WRITE SetPause)
    Q_PROPERTY(bool Loop MEMBER Loop)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool Running READ Running STORED false)

public:
    Q_INVOKABLE explicit TBitmapListAnimation(toolkit::TComponent *AOwner = nullptr);
    ~TBitmapListAnimation() override;

    TBitmap *AnimationBitmap() const { return strip_.get(); }
    // At least 1.
    int AnimationCount() const { return count_; }
    void SetAnimationCount(int value) { count_ = std::max(1, value); }
    int AnimationRowCount() const { return rows_; }
    void SetAnimationRowCount(int value) { rows_ = std::max(1, value); }
    bool Enabled() const { return enabled_; }
    // Enabling starts the run, disabling stops it.
    void SetEnabled(bool value);
    bool Running() const { return timer_.isActive() || paused_; }
    bool Pause() const { return pause_; }
    // Pausing a run stops its time; resuming goes on from the same frame.
    void SetPause(bool value);

    // Shows the first frame and runs; nothing happens while disabled.
    Q_INVOKABLE void Start();
    // Shows the last frame and ends the run.
    Q_INVOKABLE void Stop();
    // One step at the clock's time (the timer's work).
    void tick();
    // Frame `index` of the strip (empty when the strip has none).
    QImage frame(int index) const;

    QString PropertyName;
    float Duration = 0.2f;
    float Delay = 0;
    bool Loop = false;

    TEventSlot<TNotifyEvent> OnFinish{this, "OnFinish"};

private:
    void show(int index);

    std::unique_ptr<TBitmap> strip_;
    int count_ = 1;
    int rows_ = 1;
    bool enabled_ = false;
    QTimer timer_;
    qint64 startedMs_ = 0;
    bool pause_ = false;
    // A run held by Pause, and where its time stood.
    bool paused_ = false;
    qint64 pausedElapsedMs_ = 0;
    int shown_ = -1;
};

} // namespace toolkit
