#pragma once
// Calls made later on the main thread, with an object as their context: a
// call whose context is gone by then is dropped. The application installs
// nothing and gets Qt's single-shot timers; tests install a ManualDelayedCalls
// and fire the calls themselves, so nothing waits on real time.

#include "platform/installed_hook.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace host {

class IDelayedCalls {
public:
    virtual ~IDelayedCalls();
    virtual void CallAfter(int ms, QObject *context, std::function<void()> action) = 0;
};
using DelayedCallsHook = platform::InstalledHook<IDelayedCalls>;

// Runs the action after ms on the main thread unless the context is gone;
// an error the action raises goes to the application's error handler.
void CallAfter(int ms, QObject *context, std::function<void()> action);

class ManualDelayedCalls final : public IDelayedCalls {
public:
    void CallAfter(int ms, QObject *context, std::function<void()> action) override;
    // The waits asked for, in order, fired or not.
    const std::vector<int> &Delays() const { return delays_; }
    int Pending() const { return int(pending_.size()); }
    // Runs every pending call (those the calls add wait for the next time).
    void FireAll();

private:
    struct Call {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    std::vector<Call> pending_;
    std::vector<int> delays_;
};

} // namespace host
