// The user-interface machine's pause loop: it keeps Qt's events flowing while
// a script is paused, ends on resume, halt or an error a handler raised, and
// takes the application's exception hook over once however deeply its loops
// nest.

#include "host/forms/machine/scripter_machine.h"

#include "engine/compiler/script.h"
#include "languages/app_scripter.h"
#include "platform/tasks.h"
#include "rtl/exception.h"
#include "toolkit/forms/application.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

namespace {

class PausedScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        scripter.DefineMethod(QStringLiteral("PauseHere"), 0, engine::tkNone, nullptr,
                              [](TseVirtualMachine &machine) { machine.SetPaused(true); });
        scripter.DefineMethod(QStringLiteral("Note"), 1, engine::tkNone, nullptr, [this](TseVirtualMachine &machine) {
            notes << machine.GetInputArgAsString(0);
        });
        toolkit::Application()->OnException = appHandler;
    }
    void TearDown() override { toolkit::Application()->OnException = toolkit::TExceptionEvent(); }

    TScripterMachine &machine() { return static_cast<TScripterMachine &>(scripter.CurrentMachine()); }

    void compile(const char *source)
    {
        scripter.CurrentScript->SetSourceText(QString::fromUtf8(source));
        scripter.CurrentScript->Compile();
    }

    // Runs on the main thread's event loop as a guarded handler would.
    static void later(std::function<void()> action)
    {
        QTimer::singleShot(0, [action = std::move(action)] { platform::guard(action); });
    }

    KSTScripter scripter{slPascal, [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
                             return std::make_unique<TScripterMachine>(script);
                         }};
    QStringList notes;
    QStringList appHeard;
    toolkit::TExceptionEvent appHandler{
        [this](QObject *, const rtl::Exception &error) { appHeard << error.message(); }};
};

TEST_F(PausedScript, EventsAreHandledWhilePausedAndResumingGoesOn)
{
    compile("begin Note('before'); PauseHere; Note('after') end.");
    later([&] {
        notes << QStringLiteral("event while paused");
        EXPECT_EQ(machine().HookingDepth(), 1);
        machine().SetPaused(false);
    });
    scripter.Execute();
    EXPECT_EQ(notes, QStringList({"before", "event while paused", "after"}));
    EXPECT_EQ(machine().HookingDepth(), 0);
    // The application's own hook is back.
    EXPECT_TRUE(toolkit::Application()->OnException.handler() == appHandler);
}

TEST_F(PausedScript, HaltEndsTheLoopAndTheRun)
{
    compile("begin PauseHere; Note('after') end.");
    later([&] { machine().Halt(); });
    try {
        scripter.Execute();
    } catch (const rtl::Exception &) {
        // A halted run may report that it was halted; it never goes on.
    }
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_EQ(machine().HookingDepth(), 0);
    EXPECT_TRUE(toolkit::Application()->OnException.handler() == appHandler);
}

TEST_F(PausedScript, AnErrorOfAHandlerEndsTheLoopAndIsRaisedFromIt)
{
    compile("begin PauseHere; Note('after') end.");
    later([] { throw rtl::EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    try {
        scripter.Execute();
        ADD_FAILURE() << "the handler's error was not raised";
    } catch (const rtl::Exception &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("'x' is not a valid integer value"))) << qPrintable(error.message());
    }
    EXPECT_TRUE(notes.isEmpty());
    // The machine took the error; the application's hook never saw it, and
    // is back in place for the next one.
    EXPECT_TRUE(appHeard.isEmpty());
    EXPECT_TRUE(toolkit::Application()->OnException.handler() == appHandler);
    platform::guard([] { throw rtl::Exception(QStringLiteral("later")); });
    EXPECT_EQ(appHeard, QStringList({"later"}));
}

TEST_F(PausedScript, AScriptCatchesTheHandlersErrorOfItsClass)
{
    compile(R"(
begin
  try
    PauseHere;
    Note('not reached');
  except
    Note(LastExceptionClassName + ': ' + LastExceptionMessage);
  end;
end.)");
    // Resumed, or the handler part would pause again.
    later([&] {
        machine().SetPaused(false);
        throw rtl::EConvertError(QStringLiteral("bad number"));
    });
    scripter.Execute();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes[0].startsWith(QStringLiteral("EConvertError"))) << qPrintable(notes[0]);
    EXPECT_TRUE(notes[0].contains(QStringLiteral("bad number"))) << qPrintable(notes[0]);
}

TEST_F(PausedScript, NestedLoopsTakeTheHookOverOnce)
{
    compile(R"(
procedure Inner;
begin
  Note('inner');
  PauseHere;
end;

begin
  PauseHere;
  Note('outer done');
end.)");
    toolkit::TExceptionEvent outerHook;
    later([&] {
        outerHook = toolkit::Application()->OnException.handler();
        EXPECT_FALSE(outerHook == appHandler);
        // Resumed first: a routine run while paused would pause at once.
        machine().SetPaused(false);
        later([&] {
            EXPECT_EQ(machine().HookingDepth(), 2);
            EXPECT_TRUE(toolkit::Application()->OnException.handler() == outerHook);
            machine().SetPaused(false);
        });
        machine().ExecuteSubroutine(QStringLiteral("Inner"));
        EXPECT_EQ(machine().HookingDepth(), 1);
        EXPECT_TRUE(toolkit::Application()->OnException.handler() == outerHook);
    });
    scripter.Execute();
    EXPECT_EQ(notes, QStringList({"inner", "outer done"}));
    EXPECT_TRUE(toolkit::Application()->OnException.handler() == appHandler);
}

TEST_F(PausedScript, ADebugHookServesThePauseInsteadOfQt)
{
    compile("begin PauseHere; Note('after') end.");
    bool eventRan = false;
    QTimer::singleShot(0, [&] { eventRan = true; });
    int calls = 0;
    scripter.OnDebugHook = [&](TseCustomScripter &) {
        if (++calls == 3)
            machine().SetPaused(false);
    };
    scripter.Execute();
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(eventRan);
    EXPECT_EQ(notes, QStringList({"after"}));
    QCoreApplication::processEvents();
}

} // namespace
