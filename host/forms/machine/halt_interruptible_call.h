#pragma once
// A host routine that may block for long in something outside the engine
// (an embedded interpreter running a loop, say) never reaches the machine's
// next instruction, where a halt asked for from another thread takes
// effect. While such a call runs it registers its own thread-safe interrupt
// here; a halt of a script run on the same thread fires it. Every run on a
// thread encloses the call blocking that thread, so the halt of any of them
// ends it.

#include <atomic>
#include <functional>
#include <thread>

namespace host::forms {

class HaltInterruptibleCall {
public:
    // On the thread that makes the call.
    explicit HaltInterruptibleCall(std::function<void()> interrupt);
    // Waits for an interrupt being fired from another thread to return.
    ~HaltInterruptibleCall();
    HaltInterruptibleCall(const HaltInterruptibleCall &) = delete;
    HaltInterruptibleCall &operator=(const HaltInterruptibleCall &) = delete;

    // True once a halt interrupted the call: the caller returns quietly and
    // the run halts at its next instruction, as any halted run does.
    bool halted() const { return halted_.load(); }

    // Any thread: interrupts every call registered on `thread`.
    static void haltCallsOn(std::thread::id thread);

private:
    std::function<void()> interrupt_;
    std::thread::id thread_;
    std::atomic<bool> halted_{false};
    HaltInterruptibleCall *previous_ = nullptr;
};

} // namespace host::forms
