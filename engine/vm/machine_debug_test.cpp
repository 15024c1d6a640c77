// What debuggers need of the machine: the exec hook, pausing, the stepping
// operations (which may run an instruction from inside the pause loop), and
// debug scripts that run inside a running routine's frame.

#include "engine/vm/testsupport/machine_fixture.h"

#include <deque>

using namespace vmtest;
using engine::Value;

namespace {

// A fixture whose debug hook records each stop and performs the next queued stepping operation.
class Debugging : public MachineFixture {
protected:
    enum Step { TraceInto, StepOver, TraceIntoLine, StepOverLine, RunUntilReturn };
    std::deque<Step> steps;
    // The 0-based row of the next instruction at each stop.
    QList<int> stops;

    // Main pauses through a host call on row 2, so every run first stops before the Call on row 3.
    // F spans rows 10 to 13, which lets the tests tell caller rows from callee rows.
    void SetUp() override
    {
        // Pause only sets the paused flag from inside the call; this produces the first stop of
        // each run.
        const auto pause = hostMethod(QStringLiteral("Pause"), [](TseVirtualMachine &vm) { vm.SetPaused(true); });
        // Each stop records where it is and takes the next step; with no step
        // left the run goes on.
        scripter->OnDebugHook = [this](TseCustomScripter &) {
            TseVirtualMachine &vm = machine();
            stops.append(vm.DebugExecutionLine());
            // With no step left the hook unpauses, otherwise the run would stay paused.
            if (steps.empty()) {
                vm.SetPaused(false);
                return;
            }
            const Step step = steps.front();
            steps.pop_front();
            switch (step) {
            case TraceInto: vm.DebugTraceInto(); break;
            case StepOver: vm.DebugStepOver(); break;
            case TraceIntoLine: vm.DebugTraceIntoLine(); break;
            case StepOverLine: vm.DebugStepOverLine(); break;
            case RunUntilReturn: vm.DebugRunUntilReturn(); break;
            }
        };
        assemble({
            "Jump int=@MAIN",
            "F:",
            "Prepare str='F' at=10,1",
            "PushInteger i64=1 at=11,1",
            "Drop int=1 at=11,5",
            "PushInteger i64=2 at=12,1",
            "Drop int=1 at=12,5",
            "Ret at=13,1",
            "MAIN:",
            "Prepare str='Main' at=1,1",
            QStringLiteral("CallProc small=1 int=0 int3=%1 str='Pause' str2='THost' at=2,1").arg(pause),
            "Call int=@F at=3,1",
            "PushString str='done' at=4,1",
            "Ret at=5,1",
        });
    }

    // Every plan must end with the script returning "done" and the machine unpaused, so a step
    // that leaves the machine paused fails here.
    void runWith(std::initializer_list<Step> plan)
    {
        steps = plan;
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:done"));
        EXPECT_FALSE(machine().Paused());
    }
};

TEST_F(Debugging, StepOverLinePausesOnTheNextRowOfTheSameRoutine)
{
    // The call to F on row 3 runs whole, and the next stop is PushString on row 4, which is
    // 0-based 3.
    runWith({StepOverLine});
    EXPECT_EQ(stops, (QList<int>{2, 3}));
}

TEST_F(Debugging, TraceIntoLinePausesInsideTheCallee)
{
    runWith({TraceIntoLine});
    // The next row stop after tracing in is F's PushInteger on row 11, which is 0-based 10, the
    // first row after its entry.
    EXPECT_EQ(stops, (QList<int>{2, 10}));
}

TEST_F(Debugging, RunUntilReturnPausesInTheCaller)
{
    runWith({TraceIntoLine, RunUntilReturn});
    // From inside F, running to the return stops on Main's row 4, 0-based 3.
    EXPECT_EQ(stops, (QList<int>{2, 10, 3}));
}

TEST_F(Debugging, StepOverRunsTheWholeCallAndPausesAgain)
{
    runWith({StepOver});
    // Step over treats the whole call to F as one step.
    EXPECT_EQ(stops, (QList<int>{2, 3}));
}

TEST_F(Debugging, TraceIntoRunsSingleInstructionsFromInsideThePauseLoop)
{
    runWith({TraceInto, TraceInto, TraceInto});
    // Single steps can land on instructions that share a row, so 10 appears twice before the stop
    // on 11.
    EXPECT_EQ(stops, (QList<int>{2, 10, 10, 11}));
}

TEST_F(Debugging, SteppingWhileNotPausedDoesNothing)
{
    // Counts whether any of the stepping calls reached the scripter.
    int singleSteps = 0;
    scripter->OnSingleDebugHook = [&](TseCustomScripter &) { ++singleSteps; };
    TseVirtualMachine &vm = machine();
    const auto stepAll = [&vm] {
        vm.DebugTraceInto();
        vm.DebugStepOver();
        vm.DebugTraceIntoLine();
        vm.DebugStepOverLine();
        vm.DebugRunUntilReturn();
    };
    stepAll();
    EXPECT_FALSE(vm.Running());
    EXPECT_FALSE(vm.Paused());
    EXPECT_EQ(singleSteps, 0);
    // No line pause was left armed: the next run stops only where it pauses.
    runWith({});
    // Only Pause's stop occurs; a line pause armed by the earlier calls would add more stops.
    EXPECT_EQ(stops, (QList<int>{2}));
}

TEST_F(Debugging, ExecHookFiresAfterEveryInstruction)
{
    steps.clear();
    scripter->OnDebugHook = nullptr;
    int hooks = 0;
    // The eleven are Main's Prepare, the Pause call and Call, F's six instructions, then
    // PushString and Ret.
    machine().OnExecHook = [&](TseVirtualMachine &) { ++hooks; };
    machine().SetCallExecHookEvent(true);
    machine().SetPaused(false);
    // Without a debug hook a pause cannot be waited out: the run goes on.
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:done"));
    // Eleven instructions run; the first jump belongs to the global
    // initialisation, which runs without hooks.
    EXPECT_EQ(hooks, 11);
}

// ---- debug scripts --------------------------------------------------------------------

class DebugScripts : public MachineFixture {
protected:
    QString interpreted;

    void SetUp() override
    {
        // Passes the first argument, a source text, to InProcessExecute, which runs it in Main's
        // frame while Main is inside this call.
        const auto interpret = hostMethod(QStringLiteral("Interpret"), [this](TseVirtualMachine &vm) {
            vm.InProcessExecute(vm.GetInputArgAsString(0));
        });
        // Main keeps two locals. The CallProc takes one argument (byte=1), the text pushed from
        // slot -1, which leaves 'pending' below it on the stack.
        assemble({
            "Jump int=@MAIN",
            "SEVEN:",
            "Prepare str='Seven'",
            "PushInteger i64=7",
            "Ret",
            "MAIN:",
            "Prepare int=2 str='Main'",
            "StoreVarInteger int=0 i64=40 str='x'",
            "PushString str='pending'",
            "PushVar int=-1 str='text'",
            QStringLiteral("CallProc byte=1 small=1 int=0 int3=%1 str='Interpret' str2='THost'").arg(interpret),
            "PushVar int=0",
            "PushVar int=1",
            "ArrayOf int=3",
            "Ret",
        });
        // Naming the argument and the two local slots lets the interpreted text address text, x
        // and y by name.
        declareArguments(QStringLiteral("Main"), {QStringLiteral("text")});
        TseRoutineInfo *main = script.ScriptInfo().RoutineByName(QStringLiteral("Main"));
        main->DeclareVariable(QStringLiteral("x"), -1, moNone, -1);
        main->DeclareVariable(QStringLiteral("y"), -1, moNone, -1);
    }

    // The values Main leaves: the working value, x and y.
    QStringList runMain(const QString &text)
    {
        // The result is the three-element array built by ArrayOf: the 'pending' string pushed
        // before the call, then x and y.
        const Value result = machine().ExecuteSubroutine(QStringLiteral("Main"), Value::makeUString(text));
        QStringList shownValues;
        for (const Value &element : result.asArray().elements())
            shownValues << shown(element);
        return shownValues;
    }
};

TEST_F(DebugScripts, TextRunsInsideTheRunningRoutinesFrame)
{
    // x starts at 40 from StoreVarInteger, so x + 2 stores 42 in Main's own slot.
    EXPECT_EQ(runMain(QStringLiteral("x := (x + 2); y := #stack1")),
              (QStringList{"UnicodeString:pending", "Integer:42", "UnicodeString:pending"}));
}

TEST_F(DebugScripts, TextCallsRoutinesOfTheRunningScriptAndKeepsItsOwnLocals)
{
    // Seven pushes 7, so y becomes 7 + 40 = 47 while x stays 40. own belongs to the text alone,
    // and a count of 1 shows no extra script is left behind.
    EXPECT_EQ(runMain(QStringLiteral("own := call Seven; y := (own + x)")),
              (QStringList{"UnicodeString:pending", "Integer:40", "Integer:47"}));
    EXPECT_EQ(scripter->Scripts().Count(), 1);
}

TEST_F(DebugScripts, ErrorsOfTheTextReachTheCaller)
{
    // Raised inside a host call, the compile error reaches the script as a
    // run-time error of that call.
    EXPECT_TRUE(runtimeMessageOf([&] { runMain(QStringLiteral("x := ")); })
                    .startsWith(QStringLiteral("Syntax error.\r\nSource position: ")));
    // The failed text leaves no script behind, and the next run works normally.
    EXPECT_EQ(scripter->Scripts().Count(), 1);
    EXPECT_EQ(runMain(QStringLiteral("y := 'after the error'")),
              (QStringList{"UnicodeString:pending", "Integer:40", "UnicodeString:after the error"}));
}

TEST_F(DebugScripts, NothingRunsWhileTheScriptIsIdle)
{
    // Called outside any run, InProcessExecute raises an error instead of running the text.
    EXPECT_EQ(runtimeMessageOf([&] { machine().InProcessExecute(QStringLiteral("x := 1")); }),
              QStringLiteral("Script is not running for debug"));
}

TEST_F(DebugScripts, WatchReadsItsVariableBeforeTheFrameIsRestored)
{
    Value watched;
    bool found = false;
    // The watch is compiled and run while Main is inside this host call, so x reads 40 and the
    // watch stores 41, while Main's own result stays 40.
    const auto watch = hostMethod(QStringLiteral("Watch"), [&](TseVirtualMachine &vm) {
        TseScript &debugScript = scripter->Scripts().Add();
        debugScript.SetDebugScript(true);
        debugScript.SetSourceText(QStringLiteral("_TseDebugWatch_expression_ := (x + 1)"));
        if (vm.CompileDebugScript(debugScript))
            found = vm.RunDebugScript(debugScript, QStringLiteral("_TseDebugWatch_expression_"), &watched);
        scripter->Scripts().Remove(&debugScript);
    });
    assemble({
        "Prepare int=1 str='Main'",
        "StoreVarInteger int=0 i64=40 str='x'",
        QStringLiteral("CallProc small=1 int=0 int3=%1 str='Watch' str2='THost'").arg(watch),
        "PushVar int=0",
        "Ret",
    });
    // Naming slot 0 as x lets the watch expression find it.
    script.ScriptInfo().RoutineByName(QStringLiteral("Main"))->DeclareVariable(QStringLiteral("x"), -1, moNone, -1);
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:40"));
    EXPECT_TRUE(found);
    EXPECT_EQ(shown(watched), QStringLiteral("Integer:41"));
}

} // namespace
