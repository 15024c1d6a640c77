// Debugging scripts of the three languages: a line break stops a script, stepping
// goes line by line (over calls, into them, out of them), a watch reads the
// paused routine's locals, and line breaks survive a recompilation.

#include "engine/scripter/scripter_watches.h"
#include "engine/vm/breakpoints.h"
#include "languages/testsupport/running_scripter.h"

#include <gtest/gtest.h>

#include <deque>

using languages_test::LanguageProgram;
using languages_test::RunningScripter;

namespace {

// Line 5 doubles, line 6 adds; the main block calls Add on lines 10 and 11.
// The same program in each language, line for line.
const LanguageProgram kSteppingLanguages[] = {
    {"BaseLanguage", &languages_test::BaseLanguageScripts,
     "var total;\r\n"          // 1
     "procedure Add(n);\r\n"   // 2
     "var doubled;\r\n"        // 3
     "begin\r\n"               // 4
     "  doubled := n * 2;\r\n" // 5
     "  total := total + doubled;\r\n"
     "end;\r\n"                // 7
     "begin\r\n"               // 8
     "  total := 0;\r\n"       // 9
     "  Add(1);\r\n"           // 10
     "  Add(2);\r\n"           // 11
     "  Emit(total);\r\n"      // 12
     "end."},                  // 13
    {"Kestrel", &languages_test::KestrelScripts,
     "var total;\r\n"
     "void Add(n)\r\n"
     "var doubled;\r\n"
     "{\r\n"
     "  doubled = n * 2;\r\n"
     "  total = total + doubled;\r\n"
     "}\r\n"
     "{\r\n"
     "  total = 0;\r\n"
     "  Add(1);\r\n"
     "  Add(2);\r\n"
     "  Emit(total);\r\n"
     "}"},
    {"Basic", &languages_test::BasicScripts,
     "Dim total\r\n"
     "Sub Add(n)\r\n"
     "  Dim doubled\r\n"
     "  ' doubles, then adds\r\n"
     "  doubled = n * 2\r\n"
     "  total = total + doubled\r\n"
     "End Sub\r\n"
     "' the main block\r\n"
     "total = 0\r\n"
     "Add(1)\r\n"
     "Add(2)\r\n"
     "Emit(total)\r\n"
     "' done"},
};

class Stepping : public ::testing::TestWithParam<LanguageProgram> {
protected:
    enum Action { StepOverLine, TraceIntoLine, RunUntilReturn, Resume };

    RunningScripter running{GetParam().scripts()};
    std::unique_ptr<TseCustomScripter> &scripter = running.scripter;
    TseScript &script = running.script;
    QStringList &emitted = running.emitted;
    // The 1-based line of the next instruction at each pause.
    QList<int> lines;
    std::deque<Action> plan;
    // Evaluated at every pause; their values, "line: value value ...".
    QStringList watched;

    void SetUp() override
    {
        scripter->OnDebugHook = [this](TseCustomScripter &) { atPause(); };
        script.SetSourceText(QString::fromUtf8(GetParam().source));
        script.Compile();
    }

    void atPause()
    {
        const int line = scripter->DebugExecutionLine() + 1;
        lines << line;
        if (scripter->Watches().Count() > 0) {
            scripter->Watches().EvaluateAll();
            QStringList values;
            for (int i = 0; i < scripter->Watches().Count(); ++i) {
                const TseScripterWatch &watch = scripter->Watches().Items(i);
                values << (watch.WatchStatus() == wsEvaluated ? engine::VariantToStr(watch.LastResult())
                                                              : QStringLiteral("?"));
            }
            watched << QString::number(line) + QStringLiteral(": ") + values.join(QLatin1Char(' '));
        }
        const Action action = plan.empty() ? Resume : plan.front();
        if (!plan.empty())
            plan.pop_front();
        switch (action) {
        case StepOverLine: scripter->DebugStepOverLine(); break;
        case TraceIntoLine: scripter->DebugTraceIntoLine(); break;
        case RunUntilReturn: scripter->DebugRunUntilReturn(); break;
        case Resume: scripter->SetPaused(false); break;
        }
    }

    void run(std::initializer_list<Action> actions)
    {
        plan = actions;
        scripter->Execute();
        EXPECT_EQ(emitted.takeLast(), QStringLiteral("6"));
        EXPECT_FALSE(scripter->Paused());
    }
};

TEST_P(Stepping, StepOverGoesLineByLineAndOverCalls)
{
    script.Breaks().ToggleBreak(9);
    run({StepOverLine, StepOverLine, StepOverLine});
    EXPECT_EQ(lines, (QList<int>{9, 10, 11, 12}));
}

TEST_P(Stepping, TraceIntoEntersTheCalledRoutineAndRunUntilReturnLeavesIt)
{
    script.Breaks().ToggleBreak(10);
    run({TraceIntoLine, TraceIntoLine, RunUntilReturn});
    EXPECT_EQ(lines.mid(0, 3), (QList<int>{10, 5, 6}));
    // Back in the main block, after the call.
    EXPECT_EQ(lines.at(3), 11);
}

TEST_P(Stepping, AWatchReadsTheLocalsOfThePausedRoutine)
{
    for (const char *expression : {"n", "doubled", "total", "missing +"})
        scripter->Watches().Add().SetExpression(QString::fromLatin1(expression));
    script.Breaks().ToggleBreak(6);
    run({});
    EXPECT_EQ(watched, (QStringList{"6: 1 2 0 ?", "6: 2 4 2 ?"}));
}

TEST_P(Stepping, LineBreaksSurviveARecompilation)
{
    TseScriptBreak *lineBreak = script.Breaks().ToggleBreak(6);
    run({});
    EXPECT_EQ(lines, (QList<int>{6, 6}));
    ASSERT_EQ(lineBreak->BreakList().size(), 1u);
    EXPECT_EQ(lineBreak->BreakList()[0].Point->PassCount, 2);

    script.Compile();
    lines.clear();
    run({});
    EXPECT_EQ(lines, (QList<int>{6, 6}));
    // Toggled off, the script runs through.
    script.Breaks().ToggleBreak(6);
    lines.clear();
    run({});
    EXPECT_TRUE(lines.isEmpty());
}

TEST_P(Stepping, BreakpointsOnInstructionsGoWithTheCompilation)
{
    // A toggle on a line is a breakpoint of the machine, not of the script.
    TSimplifiedCode *at = scripter->DebugToggleBreakLine(12);
    ASSERT_NE(at, nullptr);
    run({});
    EXPECT_EQ(lines, (QList<int>{12}));
    EXPECT_EQ(scripter->BreakPoints().Count(), 1);
    script.Compile();
    EXPECT_EQ(scripter->BreakPoints().Count(), 0);
    lines.clear();
    run({});
    EXPECT_TRUE(lines.isEmpty());
    // A line without code takes none.
    EXPECT_EQ(scripter->DebugToggleBreakLine(3), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, Stepping, ::testing::ValuesIn(kSteppingLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

// A for loop on lines 4 and 5 and a while loop on lines 8 and 9, each
// followed by a statement (lines 6 and 10); the same in each language.
const LanguageProgram kLoopLanguages[] = {
    {"BaseLanguage", &languages_test::BaseLanguageScripts,
     "var i, s;\r\n"           // 1
     "begin\r\n"               // 2
     "  s := 0;\r\n"           // 3
     "  for i := 1 to 3 do\r\n" // 4
     "    s := s + i;\r\n"     // 5
     "  s := s * 2;\r\n"       // 6
     "  i := 0;\r\n"           // 7
     "  while i < 3 do\r\n"    // 8
     "    i := i + 1;\r\n"     // 9
     "  s := s + i;\r\n"       // 10
     "  Emit(s);\r\n"          // 11
     "end."},                   // 12
    {"Kestrel", &languages_test::KestrelScripts,
     "var i, s;\r\n"
     "{\r\n"
     "  s = 0;\r\n"
     "  for (i = 1 to 3)\r\n"
     "    s = s + i;\r\n"
     "  s = s * 2;\r\n"
     "  i = 0;\r\n"
     "  while (i < 3)\r\n"
     "    i = i + 1;\r\n"
     "  s = s + i;\r\n"
     "  Emit(s);\r\n"
     "}"},
    {"Basic", &languages_test::BasicScripts,
     "Dim i, s\r\n"
     "' the loops\r\n"
     "s = 0\r\n"
     "For i = 1 To 3\r\n"
     "  s = s + i : Next\r\n"
     "s = s * 2\r\n"
     "i = 0\r\n"
     "While i < 3\r\n"
     "  i = i + 1 : End While\r\n"
     "s = s + i\r\n"
     "Emit(s)\r\n"
     "' done"},
};

class LoopLines : public ::testing::TestWithParam<LanguageProgram> {
protected:
    RunningScripter running{GetParam().scripts()};
    std::unique_ptr<TseCustomScripter> &scripter = running.scripter;
    TseScript &script = running.script;
    // The 1-based line of the next instruction at each pause.
    QList<int> lines;
    int steps = 0;

    void SetUp() override
    {
        scripter->OnDebugHook = [this](TseCustomScripter &) {
            lines << scripter->DebugExecutionLine() + 1;
            if (steps > 0) {
                --steps;
                scripter->DebugStepOverLine();
            } else {
                scripter->SetPaused(false);
            }
        };
        script.SetSourceText(QString::fromUtf8(GetParam().source));
        script.Compile();
    }
};

// The statement after a loop is not part of the loop's step: a line break
// on it stops once, after the loop, not at every turn.
TEST_P(LoopLines, ABreakOnTheStatementAfterALoopStopsOnce)
{
    script.Breaks().ToggleBreak(6);
    script.Breaks().ToggleBreak(10);
    scripter->Execute();
    EXPECT_EQ(running.emitted, (QStringList{"15"}));
    EXPECT_EQ(lines, (QList<int>{6, 10}));
}

// Stepping over a loop's body goes back to the loop's head.
TEST_P(LoopLines, SteppingOverALoopsBodyGoesToItsHead)
{
    script.Breaks().ToggleBreak(5);
    steps = 1;
    scripter->Execute();
    EXPECT_EQ(lines.mid(0, 2), (QList<int>{5, 4}));
}

INSTANTIATE_TEST_SUITE_P(Languages, LoopLines, ::testing::ValuesIn(kLoopLanguages),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
