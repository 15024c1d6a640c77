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

} // namespace
