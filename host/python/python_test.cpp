// Python execution: output collection and hand-over to the main thread,
// errors, namespaces, threads and interruption.
#include "host/python/mv_python_engine.h"
#include "host/python/mv_python_form.h"
#include "host/python/python_errors.h"
#include "host/python/python_output.h"
#include "toolkit/controls/memo.h"
#include "toolkit/data/strings.h"

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace host {
namespace {

void handQueuedWork() { QCoreApplication::sendPostedEvents(); }

QStringList memoLines(TmvPythonForm &form) { return form.pyOut()->Lines()->toStringList(); }

class PythonTest : public ::testing::Test {
protected:
    // The machine's PYTHON* variables must not reach the embedded
    // interpreter: with this home it would not even start.
    static void SetUpTestSuite()
    {
        // Saves the caller's values, points both variables at paths that do not exist, starts the
        // interpreter, then restores them. qgetenv gives a null array for an unset variable, which
        // picks unsetting over setting an empty value.
        const QByteArray home = qgetenv("PYTHONHOME"), path = qgetenv("PYTHONPATH");
        qputenv("PYTHONHOME", "/nonexistent/morvane-python-home");
        qputenv("PYTHONPATH", "/nonexistent/morvane-python-path");
        // An interpreter that read these variables would look for its home in a folder that does
        // not exist and fail to start here.
        ensurePythonStarted();
        home.isNull() ? qunsetenv("PYTHONHOME") : qputenv("PYTHONHOME", home);
        path.isNull() ? qunsetenv("PYTHONPATH") : qputenv("PYTHONPATH", path);
    }
    void TearDown() override
    {
        // Threads are joined first, so a flush queued by the last print of an ended thread is
        // handed out within the same test.
        joinPythonThreads();
        handQueuedWork();
    }
};

TEST_F(PythonTest, StartsIsolatedFromTheMachinesPythonSettings)
{
    TmvPythonForm form;
    form.ExecPyScript(QStringLiteral("import sys\n"
                                     "print(sys.flags.isolated, sys.flags.ignore_environment,"
                                     " any('morvane-python-path' in p for p in sys.path))\n"));
    handQueuedWork();
    // Expected is "1 1 False": isolated mode on, the environment ignored, and no sys.path entry
    // taken from the bogus PYTHONPATH.
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("1 1 False")}));
}

TEST_F(PythonTest, QuickPrintsArriveInOneFlushInOrder)
{
    int flushes = 0;
    QStringList texts;
    auto output = PythonOutput::create([&](const QString &text) {
        ++flushes;
        texts << text;
    });
    PythonContext context(output);
    context.exec(QStringLiteral("print('one')\nprint('two')\nprint('three')\n"));
    // Only the first print finds the buffer empty and queues a flush. The other two only append,
    // so exactly one flush later carries all three lines.
    EXPECT_EQ(flushes, 0) << "the flush is queued, never run inside print";
    handQueuedWork();
    EXPECT_EQ(flushes, 1);
    EXPECT_EQ(texts, QStringList({QStringLiteral("one\ntwo\nthree\n")}));

    TmvPythonForm form;
    form.ExecPyScript(QStringLiteral("print('one')\nprint('two')\nprint('three')"));
    handQueuedWork();
    // The pane splits the text into lines, and the final line break adds no empty line.
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    // Later output and output after clearing each start on a line of their own.
    form.ExecPyScript(QStringLiteral("print('four', end='')"));
    handQueuedWork();
    form.ExecPyScript(QStringLiteral("print('five', end='')"));
    handQueuedWork();
    // mid(3) skips the first three lines. "four" and "five", each printed without a line ending,
    // still land on lines of their own.
    EXPECT_EQ(memoLines(form).mid(3), QStringList({QStringLiteral("four"), QStringLiteral("five")}));
    form.pyOut()->Lines()->Clear();
    form.ExecPyScript(QStringLiteral("print('six')"));
    handQueuedWork();
    // After the pane is cleared, the new output starts on its first line, with no empty line above
    // it.
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("six")}));
}

TEST_F(PythonTest, NonAsciiTextReachesPythonAndTheMemoIntact)
{
    TmvPythonForm form;
    const QString word = QStringLiteral("Çağrı şöğüİı € 日本 😀");
    form.ExecPyScript(QStringLiteral("w = '%1'\nprint(len(w), w)\n").arg(word));
    handQueuedWork();
    // Python's len counts code points, so the expected count is the UTF-32 length. The emoji
    // counts once, though it takes two UTF-16 units in the QString.
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("%1 %2").arg(word.toStdU32String().size()).arg(word)}));
}

TEST_F(PythonTest, ErrorsNameTheirTypeAndKeepEarlierOutput)
{
    TmvPythonForm form;
    try {
        form.ExecPyScript(QStringLiteral("print('a')\n1/0\n"));
        FAIL() << "no error";
    } catch (const EPythonError &error) {
        EXPECT_EQ(error.pythonType(), QStringLiteral("ZeroDivisionError"));
        // The message starts with "Type: message" and a line break, because the traceback follows
        // it.
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("ZeroDivisionError: division by zero\n")))
            << error.message().toStdString();
        // Code run from a string is named "<string>" in tracebacks, and the division stands on its
        // second line.
        EXPECT_TRUE(error.traceback().contains(QStringLiteral("File \"<string>\", line 2")))
            << error.traceback().toStdString();
        EXPECT_EQ(error.className(), QStringLiteral("EPythonError"));
    }
    handQueuedWork();
    // Output printed before the error still reaches the pane.
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("a")}));

    struct Case {
        const char *source;
        const char *type;
        const char *inMessage;
    };
    const Case cases[] = {
        {"def f(:\n    pass\n", "SyntaxError", "line 1"},
        {"if True:\nprint('x')\n", "IndentationError", "expected an indented block"},
        {"undefined_name\n", "NameError", "name 'undefined_name' is not defined"},
        {"raise ValueError('ğ')\n", "ValueError", "ValueError: ğ"},
        {"import sys\nsys.exit(3)\n", "SystemExit", "SystemExit: 3"},
    };
    for (const Case &c : cases) {
        // A new engine for each case, so no names carry over from the previous source.
        TmvPythonEngine engine;
        try {
            engine.ExecScript(QString::fromUtf8(c.source));
            ADD_FAILURE() << c.source << ": no error";
        } catch (const EPythonError &error) {
            EXPECT_EQ(error.pythonType(), QString::fromUtf8(c.type)) << c.source;
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.inMessage)))
                << c.source << ": " << error.message().toStdString();
        }
    }
}

TEST_F(PythonTest, EachEngineKeepsItsOwnNamesAcrossCalls)
{
    TmvPythonEngine first, second;
    first.ExecScript(QStringLiteral("x = 41"));
    second.ExecScript(QStringLiteral("x = 1"));
    QStringList printed;
    first.setOutputTarget([&](const QString &text) { printed << text; });
    // 41 plus 1 gives 42: the first engine kept its x across calls, and the second engine's x = 1
    // did not reach it.
    first.ExecScript(QStringLiteral("x += 1\nprint(x)"));
    handQueuedWork();
    EXPECT_EQ(printed, QStringList({QStringLiteral("42\n")}));
}

TEST_F(PythonTest, WindowsLineBreaksAroundAnIndentedBlock)
{
    TmvPythonForm form;
    // Lines end with CRLF here and with a bare CR in the engine's source. An empty line stands
    // between the two blocks.
    form.ExecPyScript(QStringLiteral("total = 0\r\nfor i in range(4):\r\n    total += i\r\n\r\nif total:\r\n"
                                     "    print(total)\r\n"));
    TmvPythonEngine engine;
    engine.ExecScript(QStringLiteral("def f(a):\r    return a * 2\rassert f(2) == 4\r"));
    handQueuedWork();
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("6")}));
}

TEST_F(PythonTest, TheFormShowsItsOutputPaneAtTheBottom)
{
    TmvPythonForm form;
    form.SetClientWidth(400);
    form.SetClientHeight(300);
    form.ExecPyScript(QStringLiteral("for i in range(3):\n    print('line', i)\n"));
    handQueuedWork();
    form.Show();
    const QImage image = form.window()->grab().toImage();
    // The picture is saved for a person to look at; nothing compares it.
    image.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/python_form.png"));
    EXPECT_EQ(form.Caption(), QStringLiteral("Morvane Python Form"));
    const toolkit::TRectF pane = form.pyOut()->BoundsRect();
    EXPECT_EQ(pane.Left, 0);
    EXPECT_EQ(pane.Right, 400);
    EXPECT_EQ(pane.Bottom, 300);
    EXPECT_GT(pane.Height(), 0);
    // The pane spans the full client width down to the bottom edge. Its Text joins the lines with
    // CRLF and has no final line break.
    EXPECT_EQ(form.pyOut()->Text(), QStringLiteral("line 0\r\nline 1\r\nline 2"));
}

TEST_F(PythonTest, OutputOfAPythonThreadArrivesAfterTheCall)
{
    TmvPythonForm form;
    form.ExecPyScript(QStringLiteral("import threading\n"
                                     "go = threading.Event()\n"
                                     "def work():\n"
                                     "    go.wait()\n"
                                     "    print('from thread')\n"
                                     "worker = threading.Thread(target=work)\n"
                                     "worker.start()\n"));
    // The print happens in the worker while this call waits in join. It reaches the form because
    // the frames of work() have the form's globals, which hold its output capsule.
    form.ExecPyScript(QStringLiteral("go.set()\nworker.join()\n"));
    handQueuedWork();
    EXPECT_EQ(memoLines(form), QStringList({QStringLiteral("from thread")}));
}

// A thread that prints for ever; the call returns once it printed.
const QString kChatterScript = QStringLiteral("import threading\n"
                                              "started = threading.Event()\n"
                                              "def chatter():\n"
                                              "    while True:\n"
                                              "        print('tick')\n"
                                              "        started.set()\n"
                                              "worker = threading.Thread(target=chatter)\n"
                                              "worker.start()\n"
                                              "started.wait()\n");

TEST_F(PythonTest, FreeingTheFormWhileAThreadPrintsStopsTheThread)
{
    // QPointer turns null once the form is deleted, which the later checks rely on.
    QPointer<TmvPythonForm> form = new TmvPythonForm();
    form->ExecPyScript(kChatterScript);
    delete form.data();
    // Flushes queued before the form went must find nothing to touch, and
    // the endless thread must have ended (TearDown joins it).
    joinPythonThreads();
    handQueuedWork();
    SUCCEED();
}

TEST_F(PythonTest, ClosingTheFormStopsItsThreadsBeforeItIsFreed)
{
    QPointer<TmvPythonForm> form = new TmvPythonForm();
    form->Show();
    form->ExecPyScript(kChatterScript);
    form->Close();
    // Close only hides the form; its deletion waits for the event loop.
    ASSERT_FALSE(form.isNull()) << "a closed script form is freed later, from the event loop";
    EXPECT_FALSE(form->Visible());
    // Told to end at the close: the thread is gone well before the wait ends.
    EXPECT_NO_THROW(form->ExecPyScript(QStringLiteral("worker.join(10)\n"
                                                      "if worker.is_alive():\n"
                                                      "    raise RuntimeError('still printing')\n")));
    // What it printed before reaches the pane of the hidden form.
    handQueuedWork();
    EXPECT_FALSE(memoLines(*form).isEmpty());
    // At least one "tick" was printed before started.set() let the first call return.
    EXPECT_EQ(memoLines(*form).first(), QStringLiteral("tick"));
    // Delivers the deferred deletion, which frees the closed form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(PythonTest, AnEndlessLoopIsInterruptedFromOutside)
{
    // Makes a thread that spins until the runner reports running code, then interrupts it.
    auto stopWhenRunning = [](auto &runner) {
        return std::thread([&runner] {
            while (!runner.isRunning())
                std::this_thread::yield();
            // The interpreter lock is let go every few milliseconds, so this
            // thread gets its turn while the loop runs.
            runner.interrupt();
        });
    };
    TmvPythonEngine engine;
    std::thread stopper = stopWhenRunning(engine);
    // The interruption reaches the caller as EPythonInterrupted.
    EXPECT_THROW(engine.ExecScript(QStringLiteral("while True:\n    pass\n")), EPythonInterrupted);
    stopper.join();
    EXPECT_NO_THROW(engine.ExecScript(QStringLiteral("y = 2"))) << "the engine stays usable";

    TmvPythonForm form;
    stopper = stopWhenRunning(form);
    EXPECT_THROW(form.ExecPyScript(QStringLiteral("n = 0\nwhile n >= 0:\n    n += 1\n")), EPythonInterrupted);
    stopper.join();
    // Interrupting while nothing runs must leave the next call untouched.
    form.interrupt();
    EXPECT_NO_THROW(form.ExecPyScript(QStringLiteral("x = 1"))) << "an interrupt while nothing runs is dropped";
}

} // namespace
} // namespace host

// The embedded interpreter lives until the process ends and is never
// finalised (threads of scripts may still run then), so its own start-up
// allocations are still held at exit. Only allocations made inside
// libpython are exempt; a leak of ours keeps failing the tests.
extern "C" const char *__lsan_default_suppressions() { return "leak:libpython3.11.so\n"; }
