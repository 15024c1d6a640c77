#include "host/forms/machine/halt_interruptible_call.h"

#include <QMutexLocker>

namespace host::forms {

namespace {

// The calls running now, newest first, linked through the calls themselves.
// The interrupts fire with the lock held, so a call cannot leave (and its
// interrupt's captures cannot go) while one of them runs.
QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}

HaltInterruptibleCall *&newestCall()
{
    static HaltInterruptibleCall *newest = nullptr;
    return newest;
}

} // namespace

HaltInterruptibleCall::HaltInterruptibleCall(std::function<void()> interrupt)
    : interrupt_(std::move(interrupt)), thread_(std::this_thread::get_id())
{
    QMutexLocker lock(&registryLock());
    previous_ = std::exchange(newestCall(), this);
}

HaltInterruptibleCall::~HaltInterruptibleCall()
{
    QMutexLocker lock(&registryLock());
    for (HaltInterruptibleCall **link = &newestCall(); *link; link = &(*link)->previous_)
        if (*link == this) {
            *link = previous_;
            break;
        }
}

void HaltInterruptibleCall::haltCallsOn(std::thread::id thread)
{
    QMutexLocker lock(&registryLock());
    for (HaltInterruptibleCall *call = newestCall(); call; call = call->previous_)
        if (call->thread_ == thread) {
            call->halted_ = true;
            call->interrupt_();
        }
}

} // namespace host::forms
