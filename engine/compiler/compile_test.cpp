// The compile pipeline: grammar check, error reporting through the scripter,
// silent compilation, declarations, and what is refused while a script runs.

#include "engine/compiler/testsupport/compiler_fixture.h"

using namespace testsupport;

namespace {

using Compile = CompilerFixture;

// A failed compile reports the row and column the parser reached, counting from 1, and leaves both
// Compiled and Compiling false.
TEST_F(Compile, SyntaxErrorIsReportedAtTheFurthestPositionReached)
{
    // The expression is missing where ";" stands: row 2, column 6.
    EXPECT_EQ(compileError(QStringLiteral("local x;\nx := ;")),
              QStringLiteral("Syntax error.\r\nSource position: 2,6"));
    EXPECT_FALSE(script.Compiled());
    EXPECT_FALSE(script.Compiling());
}

// SilentCompile swallows the errors. Compiled stays false, SilentCompiled becomes true and
// SilentCompilation is off again afterwards.
TEST_F(Compile, SilentCompilationOfABadScriptRaisesNothing)
{
    script.SetSourceText(QStringLiteral("goto Nowhere; x := ;"));
    EXPECT_NO_THROW(script.SilentCompile());
    EXPECT_FALSE(script.Compiled());
    EXPECT_TRUE(script.SilentCompiled());
    EXPECT_FALSE(script.SilentCompilation());
    // The part of the tree that matched was still walked.
    EXPECT_EQ(Disassemble(script.FirstInstruction()), QStringList({"Jump"}));
}

// A successful compile also sets SilentCompiled and ExpandedDebugInfo and copies UnitName into
// ScriptInfo.
TEST_F(Compile, SuccessfulCompilationRecordsSizeUnitAndRows)
{
    script.UnitName = QStringLiteral("Main");
    compile(QStringLiteral("proc P;\n  ret;\nendproc"));
    EXPECT_TRUE(script.Compiled());
    EXPECT_TRUE(script.SilentCompiled());
    EXPECT_TRUE(script.ExpandedDebugInfo());
    EXPECT_EQ(script.ScriptInfo().CodeSize, 3);
    EXPECT_EQ(script.ScriptInfo().UnitName, QStringLiteral("Main"));
    EXPECT_EQ(InstructionRow(script.Instructions().At(1)), 1);
    EXPECT_EQ(InstructionCol(script.Instructions().At(1)), 4);
    // InstructionRow and InstructionCol accept nullptr and answer -1.
    EXPECT_EQ(InstructionRow(nullptr), -1);
    EXPECT_EQ(InstructionCol(nullptr), -1);
}

TEST_F(Compile, RecompilingStartsFromAnEmptyScript)
{
    compile(QStringLiteral("proc P; local x; endproc; global g"));
    compile(QStringLiteral("proc Q; endproc"));
    // Nothing survives from the first compile: one routine, no globals, two instructions and one
    // label remain.
    EXPECT_EQ(script.ScriptInfo().Routines.Count(), 1);
    EXPECT_EQ(script.ScriptInfo().Globals.Count(), 0);
    EXPECT_EQ(script.Instructions().Count(), 2);
    EXPECT_EQ(script.Labels().Count(), 1);
}

// Each error points at the second declaration: row 2, column 7 for the local, and column 18 for
// the global.
TEST_F(Compile, RedeclarationsAreErrorsAtTheSecondDeclaration)
{
    EXPECT_EQ(compileError(QStringLiteral("proc P; local x;\nlocal x; endproc")),
              QStringLiteral("Redeclaration of identifier 'x'.\r\nSource position: 2,7"));
    EXPECT_EQ(compileError(QStringLiteral("global g; global g")),
              QStringLiteral("Redeclaration of global identifier 'g'.\r\nSource position: 1,18"));
    // An argument and a local of the same name are in one routine.
    EXPECT_EQ(compileError(QStringLiteral("proc P(a); local A; endproc")),
              QStringLiteral("Redeclaration of identifier 'A'.\r\nSource position: 1,18"));
}

TEST_F(Compile, SilentCompilationKeepsDuplicatesAndFindsTheLatest)
{
    // A silent compilation registers both x and both g instead of failing on the repeats.
    script.SetSourceText(QStringLiteral("proc P; local x; local x; x := 1; endproc; global g; global g; g := 2"));
    script.SilentCompile();
    const TseRoutineInfo &routine = *script.ScriptInfo().RoutineByName(QStringLiteral("p"));
    ASSERT_EQ(routine.Variables.Count(), 2);
    // The lookup ignores case and returns the later of the two equal names, which is item 1.
    EXPECT_EQ(routine.VariableByName(QStringLiteral("X")), &routine.Variables.Items(1));
    ASSERT_EQ(script.ScriptInfo().Globals.Count(), 2);
    // Both stores went to the later declaration.
    EXPECT_EQ(Disassemble(script.FirstInstruction()),
              QStringList({"Prepare int=2 str='P'", "StoreVarInteger int=1 i64=1 str='x'", "Ret", "PushInteger i64=2",
                           "StoreGlobalVar int=1 str='g'"}));
}

TEST_F(Compile, UndeclaredVariablesWithOptionExplicit)
{
    // Without OptionExplicit, assigning to x declares it, so Prepare counts one local.
    EXPECT_EQ(compile(QStringLiteral("proc P; x := 1; endproc")),
              QStringList({"Prepare int=1 str='P'", "StoreVarInteger i64=1 str='x'", "Ret"}));

    // The same source is an error once OptionExplicit is set, reported at the assignment's
    // position 1,14.
    scripter->OptionExplicit = true;
    EXPECT_EQ(compileError(QStringLiteral("proc P; x := 1; endproc")),
              QStringLiteral("Undeclared variable 'x'.\r\nSource position: 1,14"));
    // A silent compilation declares it anyway.
    script.SilentCompile();
    // The silent compile declares x in P despite OptionExplicit.
    EXPECT_NE(script.ScriptInfo().RoutineByName(QStringLiteral("P"))->VariableByName(QStringLiteral("x")), nullptr);
}

TEST_F(Compile, ErrorsOfAUnitCarryItsName)
{
    script.UnitName = QStringLiteral("Lib");
    // Errors in a script with a UnitName are prefixed with "Unit <name>: ". The unknown goto
    // target L is at row 3, column 8.
    const QString message = compileError(QStringLiteral("ret;\n\n  goto L"));
    EXPECT_EQ(message, QStringLiteral("Unit Lib: Unknown method ou subroutine: 'L'.\r\nSource position: 3,8"));
}

TEST_F(Compile, OnCompileErrorMayRewriteTheMessage)
{
    int calls = 0;
    // The hook gets the message by reference, the row and column, and a show flag that starts
    // true. Whatever it writes into message becomes the error's originalMessage.
    scripter->OnCompileError = [&](TseCustomScripter &, QString &message, int row, int col, bool &show) {
        ++calls;
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 11);
        EXPECT_TRUE(show);
        message = QStringLiteral("[checked] ") + message;
    };
    try {
        compile(QStringLiteral("ret; goto L"));
        ADD_FAILURE() << "no error";
    } catch (const EseCompileError &error) {
        EXPECT_EQ(error.originalMessage(), QStringLiteral("[checked] Unknown method ou subroutine: 'L'"));
        EXPECT_EQ(error.row(), 1);
        EXPECT_EQ(error.col(), 11);
    }
    EXPECT_EQ(calls, 1);
}

TEST_F(Compile, OnCompileErrorMaySuppressTheReport)
{
    // Clearing show raises EAbort instead of EseCompileError. The script is still left neither
    // compiled nor compiling.
    scripter->OnCompileError = [](TseCustomScripter &, QString &, int, int, bool &show) { show = false; };
    EXPECT_THROW(compile(QStringLiteral("ret; goto L")), EAbort);
    EXPECT_FALSE(script.Compiled());
    EXPECT_FALSE(script.Compiling());
}

TEST_F(Compile, DebugScriptsBypassOnCompileError)
{
    bool called = false;
    scripter->OnCompileError = [&](TseCustomScripter &, QString &, int, int, bool &show) {
        called = true;
        show = false;
    };
    // A debug script raises EseCompileError without calling OnCompileError, and its counter starts
    // at kDebugScriptCounterInit.
    script.SetDebugScript(true);
    EXPECT_THROW(compile(QStringLiteral("ret; goto L")), EseCompileError);
    EXPECT_FALSE(called);
    EXPECT_EQ(script.CounterInit(), kDebugScriptCounterInit);
}

TEST_F(Compile, ARunningScriptRefusesChanges)
{
    script.SetSourceText(QStringLiteral("ret"));
    script.Compile();
    // While the machine is marked running, every request to change, compile or clear the script
    // raises EseScripterFatal.
    machine().running = true;

    EXPECT_EQ(messageOf<EseScripterFatal>([&] { script.SetSourceText(QStringLiteral("goto L")); }),
              QStringLiteral("Cannot change script source code while script is running."));
    // A refused change leaves the source, the compiled state and the single instruction as they
    // were.
    EXPECT_EQ(script.SourceCode(), QStringList({"ret"}));
    EXPECT_EQ(messageOf<EseScripterFatal>([&] { script.Compile(); }),
              QStringLiteral("Cannot compile script while script is running."));
    EXPECT_EQ(messageOf<EseScripterFatal>([&] { script.Clear(); }),
              QStringLiteral("Cannot clear script while script is running."));
    EXPECT_TRUE(script.Compiled());
    EXPECT_EQ(script.Instructions().Count(), 1);

    machine().running = false;
    // Once the machine has stopped, a source change is accepted and drops the compiled state.
    script.SetSourceText(QStringLiteral("goto L"));
    EXPECT_FALSE(script.Compiled());
}

TEST(CompileWithoutMachine, IsAnInternalError)
{
    // Constructed with both factory arguments empty, so the script has no VirtualMachine. Compile
    // and Clear then raise the same internal error.
    TseCustomScripter scripter({}, {});
    TseScript &script = *scripter.CurrentScript;
    ASSERT_EQ(script.VirtualMachine(), nullptr);
    const QString expected = QStringLiteral(
        "INTERNAL ERROR\r\nVirtual Machine class not specified. Please add unit \"ScriptMachineInit\" to the uses "
        "clause of your application");
    EXPECT_EQ(messageOf<EseInternalError>([&] { script.Compile(); }), expected);
    EXPECT_EQ(messageOf<EseInternalError>([&] { script.Clear(); }), expected);
}

TEST_F(Compile, ClearingResetsTheMachineAndDropsExtraMachines)
{
    compile(QStringLiteral("ret"));
    script.AddMachine();
    ASSERT_EQ(script.MachineCount(), 2);
    const int clears = machine().clearCount;
    // SetCompiled(false) drops every machine beyond the first, clears that machine once, and
    // resets FirstInstruction and CodeLine.
    script.SetCompiled(false);
    EXPECT_EQ(script.MachineCount(), 1);
    EXPECT_EQ(machine().clearCount, clears + 1);
    EXPECT_EQ(script.FirstInstruction(), nullptr);
    EXPECT_EQ(script.CodeLine(), -1);
    script.SetCompiled(true);
    EXPECT_TRUE(script.Compiled());
}

TEST_F(Compile, ExpandingOnDemandCompilesAndSolvesFirst)
{
    script.SetSourceText(QStringLiteral("ret"));
    // Expanding the debug info of an uncompiled script compiles it and solves its addressing
    // first.
    script.ExpandDebugInfo(true);
    EXPECT_TRUE(script.Compiled());
    EXPECT_TRUE(script.SolvedAddressing());
    EXPECT_EQ(machine().solveCount, 1);
    // A second request finds the addressing already solved, so solveCount stays at 1.
    script.ExpandDebugInfo(true);
    EXPECT_EQ(machine().solveCount, 1);
}

class CountingScripter : public TseCustomScripter {
public:
    // Scripts are created as TestScript, and machines come from FakeMachine::Make.
    CountingScripter()
        : TseCustomScripter(
              [](TseScripts &collection) -> std::unique_ptr<TseScript> {
                  return std::make_unique<TestScript>(collection, TTestText::Routines);
              },
              &FakeMachine::Make)
    {
    }
    int beforeCompile = 0;
    int sourceChanged = 0;
    void BeforeCompile(TseScript &) override { ++beforeCompile; }
    void SourceChanged(TseScript &) override { ++sourceChanged; }
};

TEST(CompileHooks, FireBeforeCompilingAndOnSourceChanges)
{
    CountingScripter scripter;
    TseScript &script = *scripter.CurrentScript;
    script.SetSourceText(QStringLiteral("ret"));
    EXPECT_EQ(scripter.sourceChanged, 1);
    scripter.Compile();
    scripter.SilentCompile();
    // Compile and SilentCompile each fire BeforeCompile once, 2 in all.
    EXPECT_EQ(scripter.beforeCompile, 2);

    // Debug scripts are the debugger's own: the host hears nothing of them.
    script.SetDebugScript(true);
    script.SetSourceText(QStringLiteral("ret; ret"));
    // A debug script's source change does not reach SourceChanged, so the count stays at 1.
    EXPECT_EQ(scripter.sourceChanged, 1);
}

TEST(ScriptCollection, AddsScriptsOfTheLanguageAndFindsUnits)
{
    auto scripter = MakeMiniScripter();
    TseScripts &scripts = scripter->Scripts();
    TseScript &unit = scripts.Add();
    unit.UnitName = QStringLiteral("Tools");
    // Add creates a script of the scripter's own script type, TestScript here.
    EXPECT_NE(dynamic_cast<TestScript *>(&unit), nullptr);
    // Unit lookup ignores case, and an unknown unit gives nullptr.
    EXPECT_EQ(scripts.FindByUnitName(QStringLiteral("TOOLS")), &unit);
    EXPECT_EQ(scripts.FindByUnitName(QStringLiteral("Other")), nullptr);

    TseScript *first = scripter->CurrentScript;
    scripter->CurrentScript = &unit;
    // Removing the script that is CurrentScript sets CurrentScript back to the first script.
    scripts.Remove(&unit);
    EXPECT_EQ(scripts.Count(), 1);
    EXPECT_EQ(scripter->CurrentScript, first);
}

TEST_F(Compile, UnknownElementsGoToTheScripter)
{
    TElementContext seen;
    // The handler receives the caller's context object, so a RepeatChecking value set here is seen
    // by the caller after DoUnknownElement returns.
    scripter->OnUnknownElement = [&](TseCustomScripter &, TElementContext &context) {
        seen = context;
        context.RepeatChecking = true;
    };
    TElementContext context;
    context.ElementName = QStringLiteral("Missing");
    context.Operation = doExec;
    context.ArgCount = 2;
    script.DoUnknownElement(context);
    EXPECT_EQ(seen.ElementName, QStringLiteral("Missing"));
    EXPECT_EQ(seen.Operation, doExec);
    EXPECT_EQ(seen.ArgCount, 2);
    EXPECT_TRUE(context.RepeatChecking);
}

} // namespace
