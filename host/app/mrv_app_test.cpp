// The application object: running text by the call rule, scripters made
// and freed, the stored project code, the dialogs that call routines, the
// delayed calls, and the project folder.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/active_routines.h"
#include "host/app/guid_text.h"
#include "host/app/host_errors.h"
#include "engine/compiler/script.h"
#include "languages/app_scripter.h"
#include "services/session_globals.h"
#include "toolkit/controls/timer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tests TMrvApp through the ScriptHostTest fixture, with fake dialogs, clock and delayed calls.
// Every script appends to GlobalVariableString, so the trace shows what ran and in what order. The
// tests cover blank text, scripter numbering and freeing, routines by name, failure reports and
// timer stops, Kestrel detection, stored procedures and units, dialogs, delayed calls, project
// folder checks, replacing the script host, and heap growth over many timer ticks. Heap use is
// read from the sanitizer's counter under AddressSanitizer and from mallinfo2 otherwise.
#define MORVANE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_ASAN 1
#endif
#ifdef MORVANE_ASAN
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using hosttest::ScriptHostTest;

// Every script appends a letter to this slot, so the tests see what ran.
QString traceOf(const host::TMrvApp &app) { return app.fGlobalVariableString; }
// A whole script with only a main block, so each run appends the letter once. For example, 'B' on
// an empty trace gives "B".
QString appendTrace(const QString &letter)
{
    return QStringLiteral("begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + '%1'; end;")
        .arg(letter);
}
// A base-language script with a routine of that name appending its letter.
QString scriptWithRoutine(const QString &routine, const QString &letter)
{
    // The main block is empty, so running this script only defines the routine; the letter is
    // appended only when the routine is called.
    return QStringLiteral("procedure %1;\r\nbegin\r\n  Morvane.GlobalVariableString := "
                          "Morvane.GlobalVariableString + '%2';\r\nend;\r\n\r\nbegin\r\nend.")
        .arg(routine, letter);
}

QStringList scripterNames(const host::TMrvApp &app)
{
    QStringList names;
    for (const auto &entry : app.ScripterList())
        names.append(entry.Name);
    return names;
}

using AppObject = ScriptHostTest;

TEST_F(AppObject, BlankTextRunsNothingAndMakesNoScripter)
{
    // A null string and a whitespace-only string are both blank.
    for (const QString &blank : {QString(), QStringLiteral("  \r\n\t ")}) {
        EXPECT_FALSE(app().ExecScriptInNewScripter(blank));
        EXPECT_FALSE(app().ExecScriptInActiveScripter(blank));
    }
    EXPECT_TRUE(app().ScripterList().empty());
    // Neither a list entry nor an owned scripter is made for blank text.
    EXPECT_EQ(app().OwnedScripterCount(), 0);
}

TEST_F(AppObject, ScriptersAreNumberedAndTheNewestIsActive)
{
    EXPECT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("OnlyInFirst"), QStringLiteral("x"))));
    // The first scripter is named from a counter starting at zero.
    ASSERT_EQ(scripterNames(app()), QStringList{QStringLiteral("Scripter0")});
    EXPECT_TRUE(app().ExecScriptInNewScripter(appendTrace(QStringLiteral("B"))));
    // The first scripter is freed once the second becomes active, so the list holds only the
    // newest.
    EXPECT_EQ(scripterNames(app()), QStringList{QStringLiteral("Scripter1")});
    EXPECT_EQ(app().ActiveScripter(), app().ScripterList().back().Scripter);
    // The routine lived only in the first scripter: the name now runs as a
    // script of its own, which does not compile.
    EXPECT_FALSE(app().ActiveScripterHasRoutine(QStringLiteral("OnlyInFirst")));
    // The name is no routine of the active scripter, so it is compiled as a script. The compile
    // fails, giving false, but it still uses up a scripter, "Scripter2".
    EXPECT_FALSE(app().ExecScriptInActiveScripter(QStringLiteral("OnlyInFirst")));
    EXPECT_EQ(scripterNames(app()), QStringList{QStringLiteral("Scripter2")});
    EXPECT_EQ(traceOf(app()), QStringLiteral("B"));
    EXPECT_TRUE(consoleText().contains(QStringLiteral("OnlyInFirst"))) << qPrintable(consoleText());
}

TEST_F(AppObject, ARoutineOfTheActiveScripterRunsByName)
{
    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("Greet"), QStringLiteral("G"))));
    // As the Part has it: a routine run by name answers False.
    EXPECT_FALSE(app().ExecScriptInActiveScripter(QStringLiteral("greet")));
    app().RunByCallRule(QStringLiteral("Greet"));
    EXPECT_EQ(traceOf(app()), QStringLiteral("GG"));
    EXPECT_EQ(app().ScripterList().size(), 1u);
}

TEST_F(AppObject, ServiceObjectsReachTheActiveScriptersRoutinesWithTheirTexts)
{
    // With no scripter yet, nothing runs and the answer is false.
    EXPECT_FALSE(host::RunActiveRoutineIfExists(QStringLiteral("Done"), {QStringLiteral("x")}));
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral(
        "procedure Done(Answer: String);\r\nbegin\r\n  Morvane.GlobalVariableString := Answer;\r\nend;\r\n\r\n"
        "begin\r\nend.")));
    EXPECT_TRUE(host::HasActiveRoutine(QStringLiteral("done")));
    // The text reaches the routine as its String argument, unsplit.
    EXPECT_TRUE(host::RunActiveRoutineIfExists(QStringLiteral("Done"), {QStringLiteral("params;answer")}));
    EXPECT_EQ(traceOf(app()), QStringLiteral("params;answer"));
}

TEST_F(AppObject, AFailingScriptIsReportedAndStopsTheTimersOnlyForOnTimer)
{
    struct Case {
        const char *formName;
        bool stopsTimers;
    };
    // Only names containing "OnTimer" with exactly that case stop the timers.
    for (const Case &c : {Case{"ProjectOnTimer", true}, Case{"OnTimerX", true}, Case{"ProjectONTIMER", false},
                          Case{"FrmMain", false}}) {
        bool listTimerStopped = false;
        app().StopProjectListTimer = [&] { listTimerStopped = true; };
        app().ProjectTimer()->SetEnabled(true);
        // The script compiles, then fails at run time dividing by zero, so the call answers false.
        EXPECT_FALSE(app().ExecScriptInNewScripter(QStringLiteral("var x: Integer;\r\nbegin\r\n  x := 0;\r\n  x := 1 div x;\r\nend;"),
                                                   nullptr, QLatin1String(c.formName)));
        EXPECT_EQ(listTimerStopped, c.stopsTimers) << c.formName;
        EXPECT_EQ(!app().ProjectTimer()->Enabled(), c.stopsTimers) << c.formName;
        // The report carries either the language header or the form name.
        EXPECT_TRUE(consoleText().contains(QStringLiteral("Base Language") ) ||
                    consoleText().contains(QLatin1String(c.formName)))
            << qPrintable(consoleText());
    }
    EXPECT_TRUE(consoleText().contains(QStringLiteral("Division by zero"))) << qPrintable(consoleText());
    EXPECT_TRUE(app().LocalScripterLog.contains(QStringLiteral("Division by zero")));
}

TEST_F(AppObject, AKestrelScriptRunsInAKestrelScripter)
{
    EXPECT_TRUE(app().ExecScriptInNewScripter(
        QStringLiteral("// Kestrel\r\n{\r\n  Morvane.GlobalVariableString = 'K' + IntToStr(mvRight);\r\n}\r\n")));
    EXPECT_EQ(traceOf(app()), QStringLiteral("K0")) << qPrintable(consoleText());
    EXPECT_EQ(app().ActiveScripter()->DefaultLanguage(), slKestrel);
    // A compile error is reported under the Kestrel header.
    EXPECT_FALSE(app().ExecScriptInNewScripter(QStringLiteral("// Kestrel\r\n{\r\n  x = ;\r\n}\r\n")));
    EXPECT_TRUE(consoleText().contains(QStringLiteral("Syntax error"))) << qPrintable(consoleText());
}

TEST_F(AppObject, ProjectProceduresAndUnitsComeFromTheParameters)
{
    // The placeholders are filled with trace scripts, so the procedure appends P and the unit
    // appends U.
    app().Global_ProjectParamJSON = QStringLiteral(
        R"([{"Module_Name":"PROJECT.SCRIPT.PROCEDURE","Param_Name":"Stamp","Value_Text":"%1"},)"
        R"({"Module_Name":"PROJECT.SCRIPT.UNIT","Param_Name":"Tools","Value_Text":"%2"}])")
                                        .arg(appendTrace(QStringLiteral("P")), appendTrace(QStringLiteral("U")));
    EXPECT_FALSE(app().ExecProjectProcedure(QStringLiteral("Missing")));
    EXPECT_TRUE(app().ScripterList().empty());
    // The stored name is "Stamp", yet "stamp" finds it.
    EXPECT_TRUE(app().ExecProjectProcedure(QStringLiteral("stamp")));
    app().RunUnit(QStringLiteral("Tools"));
    EXPECT_EQ(app().fLastUnitName, QStringLiteral("Tools"));
    // A unit with no stored text gives an empty string.
    EXPECT_EQ(app().GetUnitText(QStringLiteral("Nowhere")), QString());
    EXPECT_EQ(traceOf(app()), QStringLiteral("PU"));
}

TEST_F(AppObject, QuestionsAndInputsCallTheirRoutines)
{
    // Without an active scripter the question is not even asked.
    app().AskAndCall(QStringLiteral("Sure?"), QStringLiteral("Yes"), QStringLiteral("No"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("ActiveScripter is Nil")});

    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("Yes"), QStringLiteral("y")) +
                                              QString()));
    // Yes runs the Yes routine. No has an empty routine name, so nothing runs and the trace stays
    // "y".
    dialogs.answerYes();
    app().AskAndCall(QStringLiteral("Sure?"), QStringLiteral("Yes"), QString());
    dialogs.answerNo();
    app().AskAndCall(QStringLiteral("Sure?"), QStringLiteral("Yes"), QString());
    EXPECT_EQ(traceOf(app()), QStringLiteral("y"));

    // Yes stores the text even without a routine; No leaves nothing.
    dialogs.answerInput(QStringLiteral("typed"));
    // Yes returns and stores the typed text although no Yes routine is given.
    EXPECT_EQ(app().InputAndCall(QStringLiteral("T"), QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("d"),
                                 QString(), QString()),
              QStringLiteral("typed"));
    EXPECT_EQ(app().fGlobalResult, QStringLiteral("typed"));
    dialogs.cancelInput();
    // The fixture's cancel answer leads to the No routine, here "Yes", so the trace gains a second
    // y while nothing is returned or stored.
    EXPECT_EQ(app().InputAndCall(QStringLiteral("T"), QString(), QString(), QString(), QString(),
                                 QStringLiteral("Yes")),
              QString());
    EXPECT_EQ(app().fGlobalResult, QString());
    EXPECT_EQ(traceOf(app()), QStringLiteral("yy"));
}

TEST_F(AppObject, SleepAndCallRunsBeforeAtOnceAndAfterLater)
{
    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("A"), QStringLiteral("a")) +
                                              QString()));
    // With no routine to follow, the call blocks through the clock for the whole timeout.
    app().SleepAndCall(500, QString(), QString());
    EXPECT_EQ(clock.sleeps(), QList<int>{500});

    // "A" runs at once as a routine; the script after it is scheduled for 500 ms with no sleep.
    app().SleepAndCall(500, QStringLiteral("A"), appendTrace(QStringLiteral("b")));
    EXPECT_EQ(traceOf(app()), QStringLiteral("a"));
    EXPECT_EQ(clock.sleeps(), QList<int>{500});
    ASSERT_EQ(delayed.Pending(), 1);
    EXPECT_EQ(delayed.Delays().back(), 500);
    delayed.FireAll();
    EXPECT_EQ(traceOf(app()), QStringLiteral("ab"));

    // A call whose object is gone by then runs nothing.
    app().SleepAndCall(100, QString(), QStringLiteral("A"));
    // A new script host replaces the application object before the pending call fires.
    host::InitScriptHost();
    delayed.FireAll();
}

TEST_F(AppObject, LoadByProjectAcceptsOnlyGuidShapedFolders)
{
    const QString firm = QStringLiteral("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}");
    const QString project = QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e");
    services::ActiveFirmGUID = firm;
    services::ActiveProjectGUID = project;
    app().LoadByProject();
    // The folder is Temporary/ under the base path, then the firm and project texts, and it is
    // created.
    EXPECT_EQ(app().fAppFilesPath, app().fAppBasePath + QStringLiteral("Temporary/") + firm + u'/' + project + u'/');
    EXPECT_TRUE(QFileInfo(app().fAppFilesPath).isDir());
    EXPECT_EQ(app().fLocationValue, QStringLiteral("0|0"));

    // A parent-folder path, a value one character short, an empty value and a valid value followed
    // by "/.." are all refused.
    for (const QString &bad : {QStringLiteral("../../etc"), QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA42"),
                               QString(), QStringLiteral("{1B4E28BA-2FA1-11D2-883F-0016D3CCA427}/..")}) {
        services::ActiveProjectGUID = bad;
        EXPECT_THROW(app().LoadByProject(), host::EInvalidGUID) << qPrintable(bad);
    }
    // A folder that cannot be made is a clear error too.
    const QString other = QStringLiteral("{00000000-0000-0000-0000-000000000001}");
    // A plain file where the firm folder should go keeps the folder from being made.
    QFile blocker(app().fAppBasePath + QStringLiteral("Temporary/") + other);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    services::ActiveFirmGUID = other;
    services::ActiveProjectGUID = project;
    EXPECT_THROW(app().LoadByProject(), host::EFolderError);
    // The session globals are cleared so later tests start without a project.
    services::ActiveFirmGUID.clear();
    services::ActiveProjectGUID.clear();
}

TEST_F(AppObject, ANewScriptHostKeepsTheOldInstancesUsable)
{
    host::TMrvApp *old = &app();
    ASSERT_TRUE(old->ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("Keep"), QStringLiteral("k"))));
    KSTScripter *oldGlobal = host::GlobalScripter();
    // A new host replaces the global application object, its global scripter and the routines
    // hook.
    host::InitScriptHost();
    EXPECT_NE(host::MrvApp(), old);
    EXPECT_NE(host::GlobalScripter(), oldGlobal);
    EXPECT_EQ(host::ActiveRoutinesHook::get(), host::MrvApp());
    // A form of the previous project still runs its routines.
    old->RunByCallRule(QStringLiteral("Keep"));
    EXPECT_EQ(old->fGlobalVariableString, QStringLiteral("k"));
    EXPECT_EQ(app().fAppID, 1);
}

// The heap in use now, as the allocator counts it.
std::size_t heapInUse()
{
#ifdef MORVANE_ASAN
    // The sanitizer's allocator replaces malloc, so its own count is used instead of mallinfo2.
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

TEST_F(AppObject, AProjectTimerScriptEverySecondForAnHourStaysBounded)
{
    app().ProjectOnTimerScriptText = appendTrace(QStringLiteral("t"));
    const auto tick = [&] { app().ExecScriptInNewScripter(app().ProjectOnTimerScriptText, nullptr, QStringLiteral("ProjectOnTimer")); };
    // One hundred warm-up ticks settle any one-time allocations before the baseline is taken.
    for (int i = 0; i < 100; ++i)
        tick();
    const std::size_t warm = heapInUse();
    for (int i = 0; i < 3500; ++i) {
        tick();
        // Each tick frees the previous scripter, so at most one is owned and one listed at any
        // time.
        ASSERT_LE(app().OwnedScripterCount(), 1);
        ASSERT_LE(app().ScripterList().size(), 1u);
    }
    // 100 plus 3500 ticks number scripters 0 to 3599, and each tick appends one letter.
    EXPECT_EQ(app().ScripterList().back().Name, QStringLiteral("Scripter3599"));
    EXPECT_EQ(traceOf(app()).size(), 3600);
    // The trace itself grew by 3,500 characters; allow a little more.
    EXPECT_LT(heapInUse(), warm + 256 * 1024) << warm;
}

} // namespace
