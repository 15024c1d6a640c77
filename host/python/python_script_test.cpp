// Python as scripts reach it: the classes imported into an application
// scripter, a Python error reaching the calling script as an error, and the
// halt of a script's run stopping the Python code it waits for.
#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "host/ai/ai_python_classes.h"
#include "host/forms/machine/scripter_machine.h"
#include "host/python/mv_python_engine.h"
#include "host/python/python_errors.h"
#include "languages/app_scripter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

TEST(PythonFromScripts, ScriptsRunPythonAndSeeItsErrors)
{
    KSTScripter scripter(slPascal);
    for (const QMetaObject *hostClass : host::aiAndPythonScriptClasses())
        ASSERT_NE(scripter.DefineClassByRTTI(hostClass), nullptr) << hostClass->className();
    scripter.CurrentScript->SetSourceText(QStringLiteral(R"(
var
  py: TmvPythonEngine;
begin
  py := TmvPythonEngine.Create(nil);
  try
    py.ExecScript('x = 6 * 7');
    try
      py.ExecScript('print("a")' + #13#10 + 'x / 0');
      Result := 'no error';
    except
      Result := LastExceptionClassName + ' ' + LastExceptionMessage;
    end;
  finally
    py.Free;
  end;
end.
)"));
    const QString result = engine::VariantToStr(scripter.Execute());
    EXPECT_TRUE(result.startsWith(QStringLiteral("EPythonError ZeroDivisionError: division by zero"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("line 2"))) << result.toStdString();
}

// A watchdog halts a run whose Python code loops: the interpreter is
// interrupted, and the run ends as a halted run does, with no error that the
// script could catch. Interrupting the code for another reason (its form
// closing) stays an error of the script.
TEST(PythonFromScripts, AHaltOfTheRunInterruptsItsPythonCode)
{
    KSTScripter scripter{slPascal, [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
                             return std::make_unique<TScripterMachine>(script);
                         }};
    for (const QMetaObject *hostClass : host::aiAndPythonScriptClasses())
        ASSERT_NE(scripter.DefineClassByRTTI(hostClass), nullptr) << hostClass->className();
    QStringList notes;
    scripter.DefineMethod(QStringLiteral("Note"), 1, engine::tkNone, nullptr,
                          [&notes](TseVirtualMachine &machine) { notes << machine.GetInputArgAsString(0); });
    host::TmvPythonEngine py;
    scripter.AddObject(QStringLiteral("py"), &py);
    auto &machine = static_cast<TScripterMachine &>(scripter.CurrentMachine());

    struct Case {
        const char *name;
        const char *source;
        std::function<void()> stop;
        QStringList notes;
    };
    const Case cases[] = {
        {"halt", "begin Note('before'); py.ExecScript('while True: pass'); Note('after') end.",
         [&machine] { machine.RequestHalt(); }, {"before"}},
        {"halt inside try",
         "begin Note('before'); try py.ExecScript('while True: pass') except Note('caught') end; Note('after') end.",
         [&machine] { machine.RequestHalt(); }, {"before"}},
        {"interrupt",
         "begin try py.ExecScript('while True: pass') except Note(LastExceptionClassName) end; Note('after') end.",
         [&py] { py.interrupt(); }, {"EPythonInterrupted", "after"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        notes.clear();
        scripter.CurrentScript->SetSourceText(QString::fromUtf8(c.source));
        std::promise<void> ended;
        bool stuck = false;
        std::thread watchdog([&, endedLater = ended.get_future()] {
            while (!py.isRunning())
                std::this_thread::yield();
            c.stop();
            // Ends the loop the stop failed to end, so the test fails rather than hangs.
            if (endedLater.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
                stuck = true;
                py.interrupt();
            }
        });
        EXPECT_NO_THROW(scripter.Execute());
        ended.set_value();
        watchdog.join();
        EXPECT_FALSE(stuck) << "the Python code went on after the stop";
        EXPECT_EQ(notes, c.notes);
        EXPECT_FALSE(machine.Halted());
    }

    notes.clear();
    scripter.CurrentScript->SetSourceText(QStringLiteral("begin py.ExecScript('x = 1'); Note('again') end."));
    EXPECT_NO_THROW(scripter.Execute());
    EXPECT_EQ(notes, QStringList({"again"})) << "the scripter and the engine run again";
}

} // namespace
