#pragma once
// Threads: the user interface and the script engine live on the main thread.
// Pool tasks do I/O only and hand their results over with runOnMain. No
// exception may cross a Qt boundary: tasks, hand-overs and slots run inside
// guard(), which routes an escaping error to the application's handler on the
// main thread.

#include <QString>

#include <exception>
#include <functional>

namespace platform {

// Receives every error that escaped a task, a hand-over or a guarded slot;
// always called on the main thread. The default logs the class and message.
using ErrorHandler = std::function<void(std::exception_ptr)>;
void setErrorHandler(ErrorHandler handler);
// Delivers an error to the handler (queued to the main thread when needed).
void reportError(std::exception_ptr error);
// "EConvertError: text" for engine errors, what() for others.
QString describeError(std::exception_ptr error);

// Runs `action` and reports whatever it throws instead of letting it escape.
void guard(const std::function<void()> &action) noexcept;

bool isMainThread();
// Raises EPlatformError "<what> must be called on the main thread" on any
// other thread while an application object exists.
void requireMainThread(const QString &what);

// Queues `action` to the main thread and returns at once (guarded there).
void runOnMain(std::function<void()> action);
// Runs `action` on the main thread and waits until it has finished: directly
// when called on the main thread, so a main-thread caller can never wait on
// itself. An exception thrown by `action` reaches the caller.
void runOnMainAndWait(const std::function<void()> &action);

// Starts a guarded task on the tasks' own thread pool (never Qt's shared
// one, which the main thread itself may wait on).
void startTask(std::function<void()> action);
// Main thread only: handles queued hand-overs while waiting until every task
// started with startTask has finished (tests, shut-down). Because it keeps
// serving the main thread's queue, tasks that wait on runOnMainAndWait finish.
void waitForTasks();

} // namespace platform
