#include "host/python/python_context.h"

#include "host/python/python_errors.h"
#include "host/python/python_interpreter.h"

#include <atomic>

namespace host {

using python::Gil;
using python::Ref;

namespace {

void releaseOutputCapsule(PyObject *capsule)
{
    delete static_cast<std::shared_ptr<PythonOutput> *>(PyCapsule_GetPointer(capsule, python::kOutputKey));
}

// Python reads "\r\n" inside a source text as two line ends and then finds
// the indentation of a block wrong; scripts written on Windows carry them.
QByteArray sourceWithLineFeeds(const QString &source)
{
    QString text = source;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.toUtf8();
}

// Ends, with SystemExit (which threads end on quietly), every thread but
// `except` whose running code belongs to `globals`; answers how many.
int stopThreadsUsing(PyObject *globals, unsigned long except)
{
    int stopped = 0;
    Ref sys(PyImport_ImportModule("sys"));
    Ref frames(sys ? PyObject_CallMethod(sys.get(), "_current_frames", nullptr) : nullptr);
    if (!frames) {
        PyErr_Clear();
        return stopped;
    }
    PyObject *key = nullptr, *frame = nullptr;
    Py_ssize_t position = 0;
    while (PyDict_Next(frames.get(), &position, &key, &frame)) {
        const unsigned long id = PyLong_AsUnsignedLong(key);
        if (PyErr_Occurred()) {
            PyErr_Clear();
            continue;
        }
        if (id != except
            && python::anyFrameGlobals(reinterpret_cast<PyFrameObject *>(frame),
                                       [globals](PyObject *frameGlobals) { return frameGlobals == globals; }))
            stopped += PyThreadState_SetAsyncExc(id, PyExc_SystemExit);
    }
    return stopped;
}

// A fresh module namespace.
PyObject *newGlobals()
{
    PyObject *globals = PyDict_New();
    Ref name(PyUnicode_FromString("__main__"));
    if (globals && name && PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) == 0
        && PyDict_SetItemString(globals, "__name__", name.get()) == 0)
        return globals;
    Py_XDECREF(globals);
    return nullptr;
}

// Drops every name but the output: the functions and classes defined in the
// namespace refer back to it, and threads still ending must keep writing
// into this (detached) output rather than into another context's.
void releaseNames(PyObject *globals)
{
    Ref keys(PyDict_Keys(globals));
    const Py_ssize_t count = keys ? PyList_GET_SIZE(keys.get()) : 0;
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject *key = PyList_GET_ITEM(keys.get(), i);
        if (!PyUnicode_Check(key) || PyUnicode_CompareWithASCIIString(key, python::kOutputKey) != 0)
            PyDict_DelItem(globals, key);
    }
    PyErr_Clear();
}

// One context's globals and output in the embedded interpreter.
class EmbeddedPythonCode final : public PythonCode {
public:
    explicit EmbeddedPythonCode(std::shared_ptr<PythonOutput> output);
    ~EmbeddedPythonCode() override;

    void exec(const QString &source) override;
    void interrupt() override;
    bool isRunning() const override { return runningThread_.load() != 0; }

private:
    PyObject *globals_ = nullptr;
    std::shared_ptr<PythonOutput> output_;
    std::atomic<unsigned long> runningThread_{0};
    bool interrupted_ = false;  // guarded by the interpreter lock
};

EmbeddedPythonCode::EmbeddedPythonCode(std::shared_ptr<PythonOutput> output) : output_(std::move(output))
{
    python::ensureStarted();
    Gil gil;
    globals_ = newGlobals();
    Ref capsule(PyCapsule_New(new std::shared_ptr<PythonOutput>(output_), python::kOutputKey, releaseOutputCapsule));
    if (!globals_ || !capsule || PyDict_SetItemString(globals_, python::kOutputKey, capsule.get()) != 0) {
        Py_CLEAR(globals_);
        python::throwCurrentError(false);
    }
}

EmbeddedPythonCode::~EmbeddedPythonCode()
{
    if (output_)
        output_->detach();
    Gil gil;
    // Threads still ending keep their names until they are gone; otherwise
    // the script's own cycles (classes, closures) go now, not at some later
    // collection that may never come before the process ends.
    if (stopThreadsUsing(globals_, 0) == 0) {
        releaseNames(globals_);
        PyGC_Collect();
    }
    Py_CLEAR(globals_);
}

void EmbeddedPythonCode::exec(const QString &source)
{
    const QByteArray utf8 = sourceWithLineFeeds(source);
    Gil gil;
    python::setLastOutput(output_);
    Ref code(Py_CompileString(utf8.constData(), "<string>", Py_file_input));
    if (!code)
        python::throwCurrentError(false);

    interrupted_ = false;
    runningThread_ = PyThread_get_thread_ident();
    Ref result(PyEval_EvalCode(code.get(), globals_, globals_));
    runningThread_ = 0;
    if (!result)
        python::throwCurrentError(interrupted_);
    // An interrupt that came as the code ended must not hit the next call.
    if (interrupted_) {
        PyThreadState_SetAsyncExc(PyThread_get_thread_ident(), nullptr);
        interrupted_ = false;
    }
}

void EmbeddedPythonCode::interrupt()
{
    Gil gil;
    const unsigned long running = runningThread_.load();
    if (running != 0) {
        interrupted_ = true;
        PyThreadState_SetAsyncExc(running, python::interruptType());
    }
    stopThreadsUsing(globals_, running);
}

void joinThreadsOfInterpreter()
{
    python::ensureStarted();
    Gil gil;
    Ref scope(newGlobals());
    Ref result(scope ? PyRun_String("import threading\n"
                                    "for t in threading.enumerate():\n"
                                    "    if t is not threading.current_thread()"
                                    " and not isinstance(t, threading._DummyThread):\n"
                                    "        t.join()\n",
                                    Py_file_input, scope.get(), scope.get())
                     : nullptr);
    if (!result)
        PyErr_Clear();
    PyGC_Collect();
}

class EmbeddedPythonRuntime final : public PythonRuntime {
public:
    std::unique_ptr<PythonCode> newContext(std::shared_ptr<PythonOutput> output) override
    {
        return std::make_unique<EmbeddedPythonCode>(std::move(output));
    }
    void ensureStarted() override { python::ensureStarted(); }
    void joinThreads() override { joinThreadsOfInterpreter(); }
};

} // namespace

} // namespace host

// The plugin's entry (python_context.h).
extern "C" __attribute__((visibility("default"))) host::PythonRuntime *morvane_python_runtime()
{
    static host::EmbeddedPythonRuntime runtime;
    return &runtime;
}
