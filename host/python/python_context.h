#pragma once
// Python code of one engine or form. The process has one embedded
// interpreter, started on first use with an isolated configuration (the
// machine's PYTHON* variables and user site folder are ignored); the
// interpreter lock is released after the start and taken for each call, so
// threads that the Python code starts run while the host waits for events.
// Each context keeps its own globals, so engines and forms do not see each
// other's names, and its own output: what the context's code prints, from
// any thread, reaches that context's output.

#include "host/python/python_output.h"

#include <QString>

#include <atomic>
#include <memory>

struct _object;

namespace host {

class PythonContext {
public:
    explicit PythonContext(std::shared_ptr<PythonOutput> output);
    // Detaches the output and stops the Python threads still running this
    // context's code.
    ~PythonContext();
    PythonContext(const PythonContext &) = delete;
    PythonContext &operator=(const PythonContext &) = delete;

    // Runs `source` as a module body named "<string>"; Python errors become
    // EPythonError, an interrupted run EPythonInterrupted.
    void exec(const QString &source);

    // Any thread: stops the running exec (EPythonInterrupted in its caller)
    // and ends the Python threads that run this context's code.
    void interrupt();
    bool isRunning() const { return runningThread_.load() != 0; }

private:
    _object *globals_ = nullptr;
    std::shared_ptr<PythonOutput> output_;
    std::atomic<unsigned long> runningThread_{0};
    bool interrupted_ = false;  // guarded by the interpreter lock
};

// Starts the interpreter when it is not running yet; EPythonUnavailable when
// it cannot start. Called by every context; tests call it to start early.
void ensurePythonStarted();

// Waits until every Python thread except the caller's has ended, then
// collects what they left (tests and shut-down).
void joinPythonThreads();

} // namespace host
