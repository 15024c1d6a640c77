#pragma once
// The one source of waiting time. Every pause the runtime makes (the 3000 ms
// before a project opens, the 1500 ms before a list refreshes...) asks the
// installed clock, so that tests install a ManualClock and never sleep.

#include "platform/installed_hook.h"

#include <QList>
#include <QMutex>
#include <QtGlobal>

namespace platform {

class Clock {
public:
    virtual ~Clock();
    // Blocks the calling thread (a pool task, never the main thread) for `ms`.
    virtual void sleep(int ms) = 0;
    // Milliseconds on a monotonic scale with an arbitrary origin.
    virtual qint64 monotonicMs() const = 0;
};

class SystemClock final : public Clock {
public:
    void sleep(int ms) override;
    qint64 monotonicMs() const override;
};

// Time that moves only when somebody sleeps on it or advances it: sleeping
// returns at once and records the requested wait.
class ManualClock final : public Clock {
public:
    void sleep(int ms) override;
    qint64 monotonicMs() const override;
    void advance(qint64 ms);
    QList<int> sleeps() const;

private:
    mutable QMutex mutex_;
    qint64 now_ = 0;
    QList<int> sleeps_;
};

// The installed clock; a SystemClock until something else is installed.
Clock &clock();

using ClockHook = InstalledHook<Clock>;
// Installs a clock for its own lifetime and puts the previous one back.
using ScopedClock = ClockHook::Scoped;

} // namespace platform
