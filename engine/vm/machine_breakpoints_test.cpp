// Breakpoints patched into the instruction list: where they land, what a
// stop does, that the patched instruction still runs exactly once, and that
// nothing stays patched when a script is cleared or freed. Line breaks that a
// script keeps across compilations, and running to a point or a line.

#include "engine/vm/breakpoints.h"

#include "engine/compiler/disassembler.h"
#include "engine/vm/testsupport/machine_fixture.h"

using namespace vmtest;
using engine::Value;

namespace {

class BreakPoints : public MachineFixture {
protected:
    // How often "Count" ran, and the 0-based row of the next instruction at
    // each stop.
    int counted = 0;
    QList<int> stops;
    // What the debug hook does at a stop; by default it goes on.
    std::function<void(TseVirtualMachine &)> atStop = [](TseVirtualMachine &vm) { vm.SetPaused(false); };

    std::int32_t count = 0;

    void SetUp() override
    {
        count = hostMethod(QStringLiteral("Count"), [this](TseVirtualMachine &) { ++counted; });
        scripter->OnDebugHook = [this](TseCustomScripter &) {
            stops.append(machine().DebugExecutionLine());
            atStop(machine());
            // A hook that leaves the machine paused would wait forever here.
            if (machine().Paused() && stops.size() > 50)
                machine().SetPaused(false);
        };
        assembleProgram();
    }

    void assembleProgram()
    {
        // Rows 1 to 3 are P: its entry and its first call share row 2; row 4
        // has no code. The main block calls Count on row 6, loops three
        // times through row 8, and calls P on row 10. Row 13 is never reached.
        assemble({
            "Jump int=@MAIN at=1,1",
            "P:",
            "Prepare str='P' at=2,1",
            QStringLiteral("CallProc small=1 int=0 int3=%1 str='Count' str2='THost' at=2,5").arg(count),
            "Ret at=3,1",
            "MAIN:",
            "Prepare int=1 str='Main' at=5,1",
            QStringLiteral("CallProc small=1 int=0 int3=%1 str='Count' str2='THost' at=6,1").arg(count),
            "StoreVarInteger int=0 i64=0 at=7,1",
            "LOOP:",
            QStringLiteral("CallProc small=1 int=0 int3=%1 str='Count' str2='THost' at=8,1").arg(count),
            "PushVar int=0 at=9,1",
            "PushInteger i64=1 at=9,5",
            "OperAdd at=9,7",
            "StoreVar int=0 at=9,9",
            "PushVar int=0 at=9,12",
            "PushInteger i64=3 at=9,16",
            "OperLess at=9,18",
            "JumpIfTrue int=@LOOP at=9,20",
            "Call int=@P at=10,1",
            "PushVar int=0 at=11,1",
            "Ret at=12,1",
            "Drop int=1 at=13,1",
        });
    }

    // Runs the main block; its result is the loop counter.
    void runMain()
    {
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:3"));
        EXPECT_FALSE(machine().Paused());
    }
    QStringList listing() { return Disassemble(script.FirstInstruction(), loPlain); }
    static bool patched(const QStringList &lines) { return !lines.filter(QStringLiteral("BreakPoint")).isEmpty(); }
};

TEST_F(BreakPoints, AResumedStopRunsThePatchedInstructionOnceAndGoesOn)
{
    machine().SolveAbsoluteAddressing();
    const QStringList before = listing();
    TseScriptBreakPoint *point = machine().BreakPoints().InsertNormalBreak(machine().InstructionByLine(8));
    ASSERT_NE(point, nullptr);
    int breakpointStops = 0;
    scripter->OnBreakpointStop = [&](TseCustomScripter &) { ++breakpointStops; };

    runMain();
    // Three passes through the loop: three stops, each before the call.
    EXPECT_EQ(stops, (QList<int>{7, 7, 7}));
    EXPECT_EQ(point->PassCount, 3);
    EXPECT_EQ(breakpointStops, 3);
    // Count ran once on row 6, once per loop pass and once in P.
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(point->OriginalInst().OpCode, inCallProc);
    EXPECT_EQ(point->BreakInst(), machine().InstructionByLine(8));
    EXPECT_EQ(machine().BreakPoints().BreakPointByLine(8), point);
    EXPECT_EQ(machine().BreakPoints().BreakPointByLine(9), nullptr);

    // Removing it puts the very same instruction back.
    EXPECT_TRUE(machine().DebugToggleBreakPoint(machine().InstructionByLine(8)));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(machine().BreakPoints().Count(), 0);
}

// A computation stored into a variable runs in one step; a breakpoint on
// a line in its middle still stops at every pass.
TEST_F(BreakPoints, StopsInsideAComputationThatRunsInOneStep)
{
    // y := y * 2 + x (rows 3 and 4); x := x + 1; three passes.
    assemble({"Prepare int=2 str='Main' at=1,1", "StoreVarInteger int=0 i64=0 at=2,1",
              "StoreVarInteger int=1 i64=0 at=2,5", "LOOP:", "PushVar int=1 at=3,1", "PushInteger i64=2 at=3,5",
              "OperMul at=3,7", "PushVar int=0 at=4,1", "OperAdd at=4,3", "StoreVar int=1 at=4,5",
              "PushVar int=0 at=5,1", "PushInteger i64=1 at=5,3", "OperAdd at=5,5", "StoreVar int=0 at=5,7",
              "PushVar int=0 at=6,1", "PushInteger i64=3 at=6,3", "OperLess at=6,5", "JumpIfTrue int=@LOOP at=6,7",
              "PushVar int=1 at=7,1", "Ret at=8,1"});
    machine().SolveAbsoluteAddressing();
    ASSERT_NE(machine().BreakPoints().InsertNormalBreak(machine().InstructionByLine(4)), nullptr);
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:4"));
    EXPECT_EQ(stops, (QList<int>{3, 3, 3}));

    // Taken out again, the computation runs in one step with the same result.
    EXPECT_TRUE(machine().DebugToggleBreakPoint(machine().InstructionByLine(4)));
    stops.clear();
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:4"));
    EXPECT_TRUE(stops.isEmpty());
}

TEST_F(BreakPoints, StopsInsideAForLoopsTurnThatRunsInOneStep)
{
    // for x := 1 to 3 do y := y + x; the head's comparison with the limit
    // is on row 3, the step on row 5.
    assemble({"Prepare int=3 str='Main' at=1,1", "StoreVarInteger int=1 i64=0 at=2,1",
              "StoreVarInteger int=2 i64=3 at=2,5", "PushInteger i64=1 at=2,9", "HEAD:", "StoreVar int=0 at=2,11",
              "PushVar int=0 at=3,1", "PushVar int=2 at=3,3", "OperLE at=3,5", "JumpIfFalse int=@E at=3,7",
              "PushVar int=1 at=4,1", "PushVar int=0 at=4,3", "OperAdd at=4,5", "StoreVar int=1 at=4,7",
              "PushInteger i64=1 at=5,1", "PushVar int=0 at=5,3", "OperAdd at=5,5", "Jump int=@HEAD at=5,7",
              "E:", "PushVar int=1 at=6,1", "Ret at=7,1"});
    machine().SolveAbsoluteAddressing();
    ASSERT_NE(machine().BreakPoints().InsertNormalBreak(machine().InstructionByLine(3)), nullptr);
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:6"));
    // Before each of the three passes and before the exit.
    EXPECT_EQ(stops, (QList<int>{2, 2, 2, 2}));

    EXPECT_TRUE(machine().DebugToggleBreakPoint(machine().InstructionByLine(3)));
    stops.clear();
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:6"));
    EXPECT_TRUE(stops.isEmpty());
}

TEST_F(BreakPoints, StopsWhereverTheLoopJumpsBackTo)
{
    // The jump back lands on the patched instruction itself.
    machine().SolveAbsoluteAddressing();
    machine().DebugToggleBreakLine(9);
    runMain();
    EXPECT_EQ(stops, (QList<int>{8, 8, 8}));
    EXPECT_EQ(counted, 5);
}

TEST_F(BreakPoints, AnEntryLineBreaksOnTheFirstInstructionAfterTheEntry)
{
    machine().SolveAbsoluteAddressing();
    // Row 2 starts with P's entry; its call shares the row and takes the
    // breakpoint. Row 5 holds only the main block's entry: nothing to break on.
    TSimplifiedCode *entry = machine().DebugToggleBreakLine(2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->OpCode, inPrepare);
    ASSERT_EQ(machine().BreakPoints().Count(), 1);
    EXPECT_EQ(machine().BreakPoints().GetItem(0).BreakInst(), entry->Next);

    const QStringList before = listing();
    EXPECT_NE(machine().DebugToggleBreakLine(5), nullptr);
    EXPECT_EQ(machine().DebugToggleBreakLine(4), nullptr);
    EXPECT_EQ(machine().DebugToggleBreakLine(40), nullptr);
    EXPECT_FALSE(machine().DebugToggleBreakPoint(nullptr));
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(machine().BreakPoints().Count(), 1);

    runMain();
    EXPECT_EQ(stops, (QList<int>{1}));
    // The toggle on the entry finds the breakpoint it moved there.
    EXPECT_TRUE(machine().DebugToggleBreakPoint(entry));
    EXPECT_EQ(machine().BreakPoints().Count(), 0);
}

TEST_F(BreakPoints, AnEntryLineBreaksWhenTheHostCallsTheRoutineByName)
{
    machine().SolveAbsoluteAddressing();
    ASSERT_NE(machine().DebugToggleBreakLine(2), nullptr);
    EXPECT_TRUE(run(QStringLiteral("P")).isNull());
    EXPECT_EQ(stops, (QList<int>{1}));
    EXPECT_EQ(counted, 1);
    EXPECT_TRUE(run(QStringLiteral("P")).isNull());
    EXPECT_EQ(stops, (QList<int>{1, 1}));
    EXPECT_EQ(counted, 2);
}

TEST_F(BreakPoints, RemovedWhileItsCopyIsNextTheRestoredInstructionRunsNext)
{
    machine().SolveAbsoluteAddressing();
    TSimplifiedCode *call = machine().InstructionByLine(6);
    machine().DebugToggleBreakPoint(call);
    atStop = [&](TseVirtualMachine &vm) {
        // Paused after the stop: the machine goes on with the saved copy.
        EXPECT_EQ(vm.NextInstruction(), &vm.BreakPoints().GetItem(0).OriginalInst());
        EXPECT_TRUE(vm.DebugToggleBreakPoint(call));
        EXPECT_EQ(vm.NextInstruction(), call);
        EXPECT_EQ(call->OpCode, inCallProc);
        vm.SetPaused(false);
    };
    runMain();
    EXPECT_EQ(stops, (QList<int>{5}));
    EXPECT_EQ(counted, 5);
}

TEST_F(BreakPoints, SteppingFromAStopRunsTheCopyOnce)
{
    machine().SolveAbsoluteAddressing();
    machine().DebugToggleBreakLine(6);
    int steps = 0;
    atStop = [&](TseVirtualMachine &vm) {
        if (steps++ < 2)
            vm.DebugTraceInto();
        else
            vm.SetPaused(false);
    };
    runMain();
    // The stop before the copy of the call, then the store of row 7 (Count
    // ran), then the loop's call on row 8.
    EXPECT_EQ(stops, (QList<int>{5, 6, 7}));
    EXPECT_EQ(counted, 5);
}

TEST_F(BreakPoints, ADisabledBreakpointDoesNotStop)
{
    machine().SolveAbsoluteAddressing();
    machine().DebugToggleBreakLine(8);
    machine().BreakPoints().GetItem(0).Enabled = false;
    runMain();
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_EQ(machine().BreakPoints().GetItem(0).PassCount, 0);
    EXPECT_EQ(counted, 5);
}

TEST_F(BreakPoints, RunToPointStopsOnceAndLeavesNothingBehind)
{
    machine().SolveAbsoluteAddressing();
    const QStringList before = listing();
    // Not running: the run starts and stops at the point, once.
    machine().DebugRunToPoint(machine().InstructionByLine(8));
    EXPECT_EQ(stops, (QList<int>{7}));
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(machine().BreakPoints().Count(), 0);
    EXPECT_EQ(listing(), before);
}

TEST_F(BreakPoints, RunToLineGoesAtTheFirstStopOrWaitsForALineNeverReached)
{
    int hooks = 0;
    scripter->OnSingleDebugHook = [&](TseCustomScripter &) { ++hooks; };
    machine().DebugRunToLine(9);
    EXPECT_EQ(stops, (QList<int>{8}));
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(script.Breaks().Count(), 0);
    EXPECT_EQ(machine().BreakPoints().Count(), 0);
    EXPECT_GE(hooks, 2);

    // Row 13 is never reached: the break stays, with its breakpoint.
    stops.clear();
    machine().DebugRunToLine(13);
    EXPECT_TRUE(stops.isEmpty());
    ASSERT_EQ(script.Breaks().Count(), 1);
    const TseScriptBreak &waiting = script.Breaks().Items(0);
    EXPECT_TRUE(waiting.AutoDestroy);
    EXPECT_EQ(waiting.Line(), 13);
    ASSERT_EQ(waiting.BreakList().size(), 1u);
    EXPECT_EQ(waiting.BreakList()[0].Point->PassCount, 0);
}

TEST_F(BreakPoints, LineBreaksAreAppliedAgainAfterEveryCompilation)
{
    TseScriptBreak *lineBreak = script.Breaks().ToggleBreak(6);
    ASSERT_NE(lineBreak, nullptr);
    // Nothing solved yet: the break waits for the run.
    EXPECT_TRUE(lineBreak->BreakList().empty());
    runMain();
    EXPECT_EQ(stops, (QList<int>{5}));
    ASSERT_EQ(lineBreak->BreakList().size(), 1u);
    EXPECT_EQ(lineBreak->BreakList()[0].Point->PassCount, 1);

    // Compiled again (here: assembled again), the script stops there again.
    assembleProgram();
    stops.clear();
    EXPECT_FALSE(patched(listing()));
    EXPECT_TRUE(lineBreak->BreakList().empty());
    runMain();
    EXPECT_EQ(stops, (QList<int>{5}));
    EXPECT_EQ(script.Breaks().FindByLine(6), lineBreak);

    // Toggled off, it takes its breakpoint with it.
    EXPECT_EQ(script.Breaks().ToggleBreak(6), nullptr);
    EXPECT_FALSE(patched(listing()));
    EXPECT_EQ(machine().BreakPoints().Count(), 0);
}

TEST_F(BreakPoints, ALineWithoutCodeWaitsForCode)
{
    machine().SolveAbsoluteAddressing();
    TseScriptBreak &lineBreak = script.Breaks().Add();
    lineBreak.SetLine(4);
    EXPECT_TRUE(lineBreak.BreakList().empty());
    EXPECT_EQ(lineBreak.Line(), 4);
    runMain();
    EXPECT_TRUE(stops.isEmpty());
}

TEST_F(BreakPoints, NothingStaysPatchedWhenTheScriptIsClearedOrFreed)
{
    machine().SolveAbsoluteAddressing();
    machine().DebugToggleBreakLine(6);
    machine().DebugToggleBreakLine(8);
    script.Breaks().ToggleBreak(10);
    script.Clear();
    EXPECT_EQ(machine().BreakPoints().Count(), 0);
    EXPECT_EQ(script.Breaks().Count(), 1);

    assembleProgram();
    machine().SolveAbsoluteAddressing();
    machine().DebugToggleBreakLine(6);
    EXPECT_TRUE(patched(listing()));
    // Freed with breakpoints and line breaks set (the sanitizer watches).
    scripter.reset();
}

} // namespace
