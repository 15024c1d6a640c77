#include "toolkit/controls/timer.h"

#include <QTimer>

namespace toolkit {

TTimer::TTimer(TComponent *AOwner) : TFmxObject(AOwner)
{
    OnTimer.setAssignedHook([this] { updateTimer(); });
}

TTimer::~TTimer()
{
    beginDestroy();
    if (timer_) {
        disconnect(timer_, nullptr, this, nullptr);
        timer_->stop();
        DisposeQtObject(timer_.data());
    }
}

void TTimer::SetInterval(int value)
{
    interval_ = std::max(0, value);
    updateTimer();
}

void TTimer::SetEnabled(bool value)
{
    enabled_ = value;
    updateTimer();
}

bool TTimer::isActive() const { return timer_ && timer_->isActive(); }

void TTimer::Loaded()
{
    TFmxObject::Loaded();
    updateTimer();
}

void TTimer::updateTimer()
{
    if (IsLoading() || IsDestroying())
        return;
    if (!enabled_ || interval_ <= 0 || !OnTimer.assigned()) {
        if (timer_)
            timer_->stop();
        return;
    }
    if (!timer_) {
        timer_ = new QTimer;
        connect(timer_, &QTimer::timeout, this, [this] { DispatchGuarded([this] { DoOnTimer(); }); });
    }
    // Restarting counts the interval again, as the platform does when a
    // running timer's settings change.
    timer_->start(interval_);
}

void TTimer::DoOnTimer() { (void)OnTimer.fire(this); }

} // namespace toolkit
