/*
 * Sends each delayed call either to an installed hook or to a Qt single-shot timer, wrapping the
 * action so that errors go through platform::guard. ManualDelayedCalls records the calls and runs
 * them when FireAll is called.
 */
#include "host/app/delayed_calls.h"

#include "platform/tasks.h"

#include <QTimer>

namespace host {

IDelayedCalls::~IDelayedCalls() = default;

void CallAfter(int ms, QObject *context, std::function<void()> action)
{
    auto guarded = [action = std::move(action)] { platform::guard(action); };
    if (IDelayedCalls *calls = DelayedCallsHook::get())
        calls->CallAfter(ms, context, std::move(guarded));
    else
        QTimer::singleShot(std::max(ms, 0), context, std::move(guarded));
}

void ManualDelayedCalls::CallAfter(int ms, QObject *context, std::function<void()> action)
{
    delays_.push_back(ms);
    pending_.push_back(Call{context, std::move(action)});
}

void ManualDelayedCalls::FireAll()
{
    std::vector<Call> due;
    // The pending list is swapped out first, so calls queued while firing wait for the next
    // FireAll.
    due.swap(pending_);
    for (Call &call : due)
        if (call.context)
            call.action();
}

} // namespace host
