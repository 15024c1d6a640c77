#pragma once
// TTimer: a non-visual component that fires OnTimer every Interval
// milliseconds while it is Enabled, Interval is above 0 and OnTimer is
// assigned. A handler that fails reaches the application's handler; a
// handler that frees its timer is safe.

#include "toolkit/events.h"
#include "toolkit/fmx_object.h"

#include <QPointer>

#include <QTimer>

namespace toolkit {

class TTimer : public TFmxObject {
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)

public:
    Q_INVOKABLE explicit TTimer(toolkit::TComponent *AOwner = nullptr);
    ~TTimer() override;

    int Interval() const { return interval_; }
    void SetInterval(int value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Running now.
    bool isActive() const;
    // The Qt timer behind it while it exists (tests tick it by hand).
    QTimer *qtTimer() const { return timer_.data(); }
    void Loaded() override;

    TEventSlot<TNotifyEvent> OnTimer{this, "OnTimer"};

protected:
    // One tick: fires OnTimer.
    virtual void DoOnTimer();

private:
    void updateTimer();

    int interval_ = 1000;
    bool enabled_ = true;
    QPointer<QTimer> timer_;
};

} // namespace toolkit
