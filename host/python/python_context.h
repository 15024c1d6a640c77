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

#include <memory>

namespace host {

// Python code of one context, inside the Python plugin.
class PythonCode {
public:
    virtual ~PythonCode() = default;
    virtual void exec(const QString &source) = 0;
    virtual void interrupt() = 0;
    virtual bool isRunning() const = 0;
};

// What the Python plugin (morvane_python.so) offers: the program reaches
// the interpreter, and so loads the Python library, only through it, on the
// first context a project makes.
class PythonRuntime {
public:
    virtual std::unique_ptr<PythonCode> newContext(std::shared_ptr<PythonOutput> output) = 0;
    virtual void ensureStarted() = 0;
    virtual void joinThreads() = 0;

protected:
    ~PythonRuntime() = default;
};

// The plugin's entry: answers its one runtime.
using PythonRuntimeEntry = PythonRuntime *();
inline constexpr const char *kPythonPluginFile = "morvane_python.so";
inline constexpr const char *kPythonRuntimeEntry = "morvane_python_runtime";

class PythonContext {
public:
    // Raises rtl::Exception "Cannot load library ..." when the Python plugin
    // cannot be loaded, EPythonUnavailable when the interpreter cannot start.
    explicit PythonContext(std::shared_ptr<PythonOutput> output);
    // Detaches the output and stops the Python threads still running this
    // context's code.
    ~PythonContext();
    PythonContext(const PythonContext &) = delete;
    PythonContext &operator=(const PythonContext &) = delete;

    // Runs `source` as a module body named "<string>"; Python errors become
    // EPythonError, an interrupted run EPythonInterrupted.
    void exec(const QString &source) { code_->exec(source); }

    // Any thread: stops the running exec (EPythonInterrupted in its caller)
    // and ends the Python threads that run this context's code.
    void interrupt() { code_->interrupt(); }
    bool isRunning() const { return code_->isRunning(); }

private:
    std::unique_ptr<PythonCode> code_;
};

// Starts the interpreter when it is not running yet; EPythonUnavailable when
// it cannot start. Called by every context; tests call it to start early.
void ensurePythonStarted();

// Waits until every Python thread except the caller's has ended, then
// collects what they left (tests and shut-down).
void joinPythonThreads();

} // namespace host
