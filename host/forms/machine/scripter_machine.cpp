#include "host/forms/machine/scripter_machine.h"

#include "host/forms/machine/halt_interruptible_call.h"

#include "engine/compiler/scripter_interface.h"
#include "platform/tasks.h"
#include "rtl/exception.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QThread>

void TScripterMachine::hookApplication()
{
    toolkit::TApplication &application = *toolkit::Application();
    FOldOnException = application.OnException.handler();
    // The application hands the error over from inside its handling, so the
    // error itself (its class, message and help context) is still current.
    application.OnException = toolkit::TExceptionEvent([this](QObject *, const rtl::Exception &reported) {
        std::exception_ptr current = std::current_exception();
        FExceptionRaised = current ? current : std::make_exception_ptr(reported);
    });
}

void TScripterMachine::unhookApplication() { toolkit::Application()->OnException = FOldOnException; }

void TScripterMachine::waitOnce()
{
    if (Owner().DoDebugHook())
        return;
    if (platform::isMainThread())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    else
        QThread::yieldCurrentThread();
}

void TScripterMachine::PauseLoop()
{
    if (++FHooking == 1)
        hookApplication();
    const auto leave = qScopeGuard([this] {
        if (--FHooking == 0)
            unhookApplication();
    });
    Owner().DoSingleDebugHook(*this);
    do
        waitOnce();
    while (PauseLoopMustWait() && !FExceptionRaised);
    if (FExceptionRaised)
        std::rethrow_exception(std::exchange(FExceptionRaised, nullptr));
}

void TScripterMachine::RunningChanged()
{
    FRunThread = Running() ? std::this_thread::get_id() : std::thread::id();
    TDialogServiceMachine::RunningChanged();
}

void TScripterMachine::RequestHalt()
{
    TDialogServiceMachine::RequestHalt();
    // Set first: the blocked call, once cut short, returns into the run,
    // whose next instruction then halts it.
    const std::thread::id runThread = FRunThread.load();
    if (runThread != std::thread::id())
        host::forms::HaltInterruptibleCall::haltCallsOn(runThread);
}
