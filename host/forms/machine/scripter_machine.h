#pragma once
// TScripterMachine: the machine of scripts that run with a user interface.
//
// Its message and input dialogs go to the dialog service (an input writes
// back only when the user confirms). While it is paused it keeps the user
// interface alive: each pass of its pause loop hands one round of pending
// events to Qt (waiting for the next one rather than spinning), unless the
// scripter's OnDebugHook serves the pause instead. An error a handler raises
// meanwhile reaches the application's exception hook, which the machine
// takes over for the outermost of its nested pause loops: the error ends the
// loop and is raised from it, and the application's own hook comes back.
//
// A halt asked for from another thread also cuts short the host calls that
// its run is blocked in (halt_interruptible_call.h).

#include "languages/dialog_machine.h"

#include "toolkit/forms/application.h"

#include <atomic>
#include <exception>
#include <thread>

class TScripterMachine : public TDialogServiceMachine {
public:
    using TDialogServiceMachine::TDialogServiceMachine;

    // Nesting depth of the pause loops running now.
    int HookingDepth() const { return FHooking; }

    void RequestHalt() override;

protected:
    void PauseLoop() override;
    void RunningChanged() override;

private:
    void hookApplication();
    void unhookApplication();
    // One pass: the debug hook, else (on the main thread) Qt's events.
    void waitOnce();

    toolkit::TExceptionEvent FOldOnException;
    int FHooking = 0;
    std::exception_ptr FExceptionRaised;
    // The thread of the outermost run; none while the machine does not run.
    std::atomic<std::thread::id> FRunThread;
};
