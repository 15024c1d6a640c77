/*
 * Starts the embedded interpreter once and replaces sys.stdout and sys.stderr with a writer whose
 * write hands text to the PythonOutput of the running code. It also turns the pending Python error
 * into a C++ exception. The writer finds its output by walking the running frames for a globals
 * dict that holds a capsule under kOutputKey. Failing that, it uses the output last given to
 * setLastOutput. ensureStarted must come before any other use. The start ends by releasing the
 * interpreter lock, so later callers take it with Gil.
 */
#include "host/python/python_interpreter.h"

#include "host/python/python_context.h"
#include "host/python/python_errors.h"
#include "host/python/python_output.h"

#include <memory>
#include <mutex>

namespace host::python {
namespace {

// Made at start-up. throwCurrentError turns any error matching this type into EPythonInterrupted.
PyObject *g_interruptType = nullptr;
// Output of the context whose exec started last: text written by code that
// belongs to no context (a library's thread, an excepthook) lands there.
std::weak_ptr<PythonOutput> *g_lastOutput = nullptr;  // guarded by the interpreter lock

// The output of the innermost running frame whose globals carry one.
std::shared_ptr<PythonOutput> outputOfRunningCode()
{
    std::shared_ptr<PythonOutput> found;
    // The walk stops at the first frame whose globals hold a capsule under the key, even when the
    // capsule's pointer is null. That frame's context decides, and the fallback applies only to
    // code outside every context.
    const bool inContext = anyFrameGlobals(PyEval_GetFrame(), [&found](PyObject *globals) {
        PyObject *capsule = PyDict_GetItemString(globals, kOutputKey);  // borrowed
        if (!capsule || !PyCapsule_CheckExact(capsule))
            return false;
        if (auto *output = static_cast<std::shared_ptr<PythonOutput> *>(PyCapsule_GetPointer(capsule, kOutputKey)))
            found = *output;
        return true;
    });
    if (inContext)
        return found;
    // Null before the interpreter has started, so no output is found then.
    return g_lastOutput ? g_lastOutput->lock() : nullptr;
}

// The writer that replaces sys.stdout and sys.stderr.
PyObject *writerWrite(PyObject *, PyObject *argument)
{
    if (!PyUnicode_Check(argument)) {
        PyErr_Format(PyExc_TypeError, "write() argument must be str, not %s", Py_TYPE(argument)->tp_name);
        return nullptr;
    }
    Py_ssize_t size = 0;
    const char *utf8 = PyUnicode_AsUTF8AndSize(argument, &size);
    if (!utf8)
        return nullptr;
    // No C++ exception may unwind through the interpreter's C frames.
    try {
        // Text with no output to go to is dropped without an error.
        if (auto output = outputOfRunningCode())
            output->append(QString::fromUtf8(utf8, size));
    } catch (const std::exception &error) {
        PyErr_SetString(PyExc_RuntimeError, error.what());
        return nullptr;
    }
    // Returns the number of code points written, as Python's own text streams do, not the UTF-8
    // byte count.
    return PyLong_FromSsize_t(PyUnicode_GetLength(argument));
}

PyObject *writerFlush(PyObject *, PyObject *) { Py_RETURN_NONE; }
PyObject *writerFalse(PyObject *, PyObject *) { Py_RETURN_FALSE; }
PyObject *writerTrue(PyObject *, PyObject *) { Py_RETURN_TRUE; }
PyObject *writerEncoding(PyObject *, void *) { return PyUnicode_FromString("utf-8"); }

PyMethodDef writerMethods[] = {
    {"write", writerWrite, METH_O, nullptr},
    {"flush", writerFlush, METH_NOARGS, nullptr},
    {"isatty", writerFalse, METH_NOARGS, nullptr},
    {"writable", writerTrue, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};
PyGetSetDef writerGetSet[] = {
    {"encoding", writerEncoding, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};
PyType_Slot writerSlots[] = {
    {Py_tp_methods, writerMethods},
    {Py_tp_getset, writerGetSet},
    {0, nullptr},
};
// The instances hold no state of their own, so their size is just the object header.
PyType_Spec writerSpec = {"morvane.Output", sizeof(PyObject), 0, Py_TPFLAGS_DEFAULT, writerSlots};

QString startFailure(const PyStatus &status)
{
    QString text = QStringLiteral("Python could not be started");
    if (status.err_msg)
        text += QStringLiteral(": ") + QString::fromUtf8(status.err_msg);
    return text;
}

// Runs once; a failure is remembered and raised at every later use.
QString startInterpreter()
{
    PyConfig config;
    // Isolated: neither the PYTHON* variables nor the user's site folder of
    // the machine's own Python change what the scripts run with.
    PyConfig_InitIsolatedConfig(&config);
    // Python installs no signal handlers of its own, so the host program keeps its signal
    // handling.
    config.install_signal_handlers = 0;
    PyStatus status = Py_InitializeFromConfig(&config);
    PyConfig_Clear(&config);
    if (PyStatus_Exception(status))
        return startFailure(status);

    PyObject *writerType = PyType_FromSpec(&writerSpec);
    PyObject *writer = writerType ? PyObject_CallNoArgs(writerType) : nullptr;
    // Derived from BaseException, so a plain `except Exception` in script code does not swallow
    // the interrupt.
    g_interruptType = PyErr_NewException("morvane.ScriptInterrupted", PyExc_BaseException, nullptr);
    if (!writer || !g_interruptType || PySys_SetObject("stdout", writer) != 0
        || PySys_SetObject("stderr", writer) != 0) {
        // From now on ensureStarted raises this text at every call.
        PyErr_Clear();
        return QStringLiteral("Python could not be started: its output could not be redirected");
    }
    Py_DECREF(writer);
    Py_DECREF(writerType);
    g_lastOutput = new std::weak_ptr<PythonOutput>();
    // Releases the lock taken during initialisation. Without this, a PyGILState_Ensure on any
    // other thread, and so every Gil there, would block for ever.
    PyEval_SaveThread();
    return QString();
}

} // namespace

PyObject *interruptType() { return g_interruptType; }

bool anyFrameGlobals(PyFrameObject *frame, const std::function<bool(PyObject *globals)> &test)
{
    // The frame arrives borrowed. The extra reference balances the release at each step, because
    // PyFrame_GetBack hands back a new reference that the next step releases.
    Py_XINCREF(frame);
    while (frame) {
        Ref globals(PyFrame_GetGlobals(frame));
        if (test(globals.get())) {
            Py_DECREF(frame);
            return true;
        }
        PyFrameObject *back = PyFrame_GetBack(frame);
        Py_DECREF(frame);
        frame = back;
    }
    return false;
}

void setLastOutput(const std::shared_ptr<PythonOutput> &output)
{
    if (g_lastOutput)
        *g_lastOutput = output;
}

QString toQString(PyObject *object)
{
    if (!object)
        return QString();
    Ref text(PyObject_Str(object));
    if (!text) {
        PyErr_Clear();
        return QStringLiteral("<unprintable %1 object>").arg(QString::fromUtf8(Py_TYPE(object)->tp_name));
    }
    Py_ssize_t size = 0;
    const char *utf8 = PyUnicode_AsUTF8AndSize(text.get(), &size);
    if (!utf8) {
        PyErr_Clear();
        return QString();
    }
    return QString::fromUtf8(utf8, size);
}

void throwCurrentError(bool interrupted)
{
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    Ref typeRef(type), valueRef(value), tracebackRef(traceback);
    // A true `interrupted` makes the result EPythonInterrupted whatever Python error is pending.
    if (interrupted || (type && PyErr_GivenExceptionMatches(type, g_interruptType)))
        throw EPythonInterrupted();

    const QString typeName = type ? QString::fromUtf8(reinterpret_cast<PyTypeObject *>(type)->tp_name)
                                  : QStringLiteral("Exception");
    const QString message = toQString(value);
    QString tracebackText;
    // The traceback text is the lines of traceback.format_exception joined with no separator and
    // trimmed. If any step fails, the text stays empty and the error is still raised.
    Ref module(PyImport_ImportModule("traceback"));
    Ref lines(module ? PyObject_CallMethod(module.get(), "format_exception", "OOO", type ? type : Py_None,
                                           value ? value : Py_None, traceback ? traceback : Py_None)
                     : nullptr);
    Ref separator(PyUnicode_FromString(""));
    Ref joined(lines && separator ? PyUnicode_Join(separator.get(), lines.get()) : nullptr);
    if (joined)
        tracebackText = toQString(joined.get()).trimmed();
    // Clears whatever the formatting steps may have left, so no Python error is still pending when
    // the C++ exception leaves.
    PyErr_Clear();
    throw EPythonError(typeName, message, tracebackText);
}

void ensureStarted()
{
    static std::once_flag once;
    static QString failure;
    // Only the first call runs the start. Its failure text is kept, and every call, the first
    // included, raises it as EPythonUnavailable.
    std::call_once(once, [] { failure = startInterpreter(); });
    if (!failure.isEmpty())
        throw EPythonUnavailable(failure);
}

} // namespace host::python
