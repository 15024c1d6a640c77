#pragma once
// Inside of the embedded interpreter, shared by the files of this folder
// only: Python.h is included here and nowhere in public headers (its names
// clash with Qt's keywords).

#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#include "host/python/python_output.h"

#include <QString>

#include <functional>
#include <memory>

namespace host::python {

// The interpreter lock for the lifetime of the object, on any thread.
class Gil {
public:
    Gil() : state_(PyGILState_Ensure()) {}
    ~Gil() { PyGILState_Release(state_); }
    Gil(const Gil &) = delete;
    Gil &operator=(const Gil &) = delete;

private:
    PyGILState_STATE state_;
};

// A new reference released at the end of the scope.
class Ref {
public:
    explicit Ref(PyObject *object = nullptr) : object_(object) {}
    ~Ref() { Py_XDECREF(object_); }
    Ref(const Ref &) = delete;
    Ref &operator=(const Ref &) = delete;
    PyObject *get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    PyObject *object_;
};

// The exception that interrupt() raises asynchronously in a running call.
PyObject *interruptType();
// The globals key that ties code to its context's output.
inline constexpr const char *kOutputKey = "__morvane_output__";

QString toQString(PyObject *object);

// Walks from `frame` (borrowed; may be null) to the outermost caller and
// answers whether `test` holds for the globals of one of the frames.
bool anyFrameGlobals(PyFrameObject *frame, const std::function<bool(PyObject *globals)> &test);

// Starts the interpreter once (EPythonUnavailable when it cannot start).
void ensureStarted();
// Remembers the output of the context whose exec starts (lock held).
void setLastOutput(const std::shared_ptr<PythonOutput> &output);

// Raises the current Python error as EPythonError (EPythonInterrupted when
// `interrupted`), clearing it.
[[noreturn]] void throwCurrentError(bool interrupted);

} // namespace host::python
