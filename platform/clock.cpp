/*
 * Implements the real clock over Qt's thread sleep and elapsed timer, and a manual clock whose
 * time moves only through sleeps or advances, all under one mutex.
 */
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace platform {

Clock::~Clock() = default;

void SystemClock::sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

qint64 SystemClock::monotonicMs() const
{
    // The timer starts on the first call, so readings count from then.
    static const QElapsedTimer origin = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return origin.elapsed();
}

void ManualClock::sleep(int ms)
{
    QMutexLocker lock(&mutex_);
    sleeps_.append(ms);
    // Zero or negative waits are still recorded but leave the time unchanged.
    if (ms > 0)
        now_ += ms;
}

qint64 ManualClock::monotonicMs() const
{
    QMutexLocker lock(&mutex_);
    return now_;
}

void ManualClock::advance(qint64 ms)
{
    QMutexLocker lock(&mutex_);
    now_ += ms;
}

QList<int> ManualClock::sleeps() const
{
    QMutexLocker lock(&mutex_);
    return sleeps_;
}

Clock &clock() { return ClockHook::getOr<SystemClock>(); }

} // namespace platform
