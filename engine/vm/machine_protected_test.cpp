// Protected blocks: finally parts, except parts, and control leaving a block
// by return, break, continue and exit.

#include "engine/vm/testsupport/machine_fixture.h"

using namespace vmtest;
using engine::Value;

namespace {

using Protected = MachineFixture;

TEST_F(Protected, ReturnInsideTryFinallyRunsTheFinallyPartAndStillReturns)
{
    assemble({
        "GlobalPrepare int=1",
        "Jump int=@MAIN",
        "F:",
        "Prepare str='F'",
        "TryFinally int=@FIN int2=@END",
        "PushString str='returned'",
        "Ret",
        "FIN:",
        "PushString str='finally ran'",
        "StoreGlobalVar int=0",
        "END:",
        "PushString str='fell through'",
        "Ret",
        "MAIN:",
        "Prepare str='Main'",
        "Call int=@F",
        "PushOutput",
        "PushGlobalVar int=0",
        "ArrayOf int=2",
        "Ret",
    });
    const Value result = machine().Execute();
    ASSERT_TRUE(result.isArray());
    EXPECT_EQ(shown(result.asArray().elements()[0]), QStringLiteral("UnicodeString:returned"));
    EXPECT_EQ(shown(result.asArray().elements()[1]), QStringLiteral("UnicodeString:finally ran"));
}

// A `continue` inside try/finally leaves the block through its finally part
// and starts the next pass; nesting one native loop per pass would overflow
// long before 100,000 passes.
TEST_F(Protected, HundredThousandContinuesInsideTryFinally)
{
    assemble({
        "Prepare int=2 str='Main'",
        "StoreVarInteger int=0 i64=0 str='i'",
        "StoreVarInteger int=1 i64=0 str='finallies'",
        "LOOP:",
        "PushVar int=0",
        "PushInteger i64=100000",
        "OperLess",
        "JumpIfFalse int=@DONE",
        "PushVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=0",
        "TryFinally int=@FIN int2=@END",
        "Jump int=@LOOP",
        "StoreVarInteger int=1 i64=-1000000",
        "FIN:",
        "PushVar int=1",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=1",
        "END:",
        "Jump int=@LOOP",
        "DONE:",
        "PushVar int=1",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:100000"));
}

TEST_F(Protected, BreakOutOfTryExceptDropsTheExceptFrame)
{
    assemble({
        "Prepare int=1 str='Main'",
        "LOOP:",
        "TryExcept int=@EXC int2=@END",
        "Jump int=@AFTER",
        "EXC:",
        "PushString str='caught'",
        "StoreVar int=0",
        "END:",
        "Jump int=@LOOP",
        "AFTER:",
        "PushInteger i64=1 at=9,2",
        "PushInteger i64=0",
        "OperDiv at=9,5",
        "StoreVar int=0",
        "Ret",
    });
    try {
        machine().Execute();
        FAIL() << "the error after the loop was swallowed";
    } catch (const EseScripterRuntime &error) {
        EXPECT_TRUE(error.OriginalMessage.startsWith(QStringLiteral("Division by zero when evaluating instruction OperDiv")))
            << error.OriginalMessage.toStdString();
        EXPECT_EQ(error.Row, 9);
        EXPECT_EQ(error.Col, 5);
    }
    EXPECT_FALSE(machine().Running());
}

TEST_F(Protected, NestedBlocksLeftByOneJumpRunEveryFinallyPartInnerFirst)
{
    assemble({
        "Prepare int=1 str='Main'",
        "StoreVarString int=0 int3=0 str='log'",
        "LOOP:",
        "TryFinally int=@OUTERFIN int2=@OUTEREND",
        "TryFinally int=@INNERFIN int2=@INNEREND",
        "Jump int=@AFTER",
        "INNERFIN:",
        "PushVar int=0",
        "PushString str='inner '",
        "OperConcat",
        "StoreVar int=0",
        "INNEREND:",
        "PushString str='never'",
        "StoreVar int=0",
        "OUTERFIN:",
        "PushVar int=0",
        "PushString str='outer'",
        "OperConcat",
        "StoreVar int=0",
        "OUTEREND:",
        "Jump int=@LOOP",
        "AFTER:",
        "PushVar int=0",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:inner outer"));
}

// A loop whose condition leaves the protected part it sits in, as the last
// step of one fused handler: the finally part still runs once per pass.
QStringList loopLeavingTheBlock(const QStringList &condition)
{
    QStringList lines = {
        "GlobalPrepare int=2",
        "Prepare int=0 str='Main'",
        "PushInteger i64=0",
        "StoreGlobalVar int=0 str='i'",
        "PushInteger i64=0",
        "StoreGlobalVar int=1 str='finallies'",
        "LOOP:",
        "TryFinally int=@FIN int2=@END",
        "PushGlobalVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreGlobalVar int=0",
    };
    lines << condition;
    lines << QStringList{
        "JumpIfTrue int=@AFTER",
        "FIN:",
        "PushGlobalVar int=1",
        "PushInteger i64=1",
        "OperAdd",
        "StoreGlobalVar int=1",
        "END:",
        "Jump int=@LOOP",
        "AFTER:",
        "PushGlobalVar int=1",
        "Ret",
    };
    return lines;
}

TEST_F(Protected, FusedConditionJumpingOutOfTheBlockRunsTheFinallyPart)
{
    // A comparison and its jump.
    assemble(loopLeavingTheBlock({"PushGlobalVar int=0", "PushInteger i64=1000", "OperGE"}));
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:1000"));

    // Two comparisons joined by or: the operator and the jump.
    assemble(loopLeavingTheBlock({"PushGlobalVar int=0", "PushInteger i64=1000", "OperGE", "PushGlobalVar int=0",
                                  "PushInteger i64=0", "OperLess", "OperOr"}));
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:1000"));
}

// A while loop inside the protected part whose condition leaves the block:
// its step must not run the condition inline, or the jump out would go
// unseen and the finally part would not run.
TEST_F(Protected, LoopConditionLeavingTheBlockAfterTheStepRunsTheFinallyPart)
{
    assemble({
        "GlobalPrepare int=2",
        "Prepare int=0 str='Main'",
        "PushInteger i64=0",
        "StoreGlobalVar int=0 str='i'",
        "PushInteger i64=0",
        "StoreGlobalVar int=1 str='finallies'",
        "TryFinally int=@FIN int2=@END",
        "LOOP:",
        "PushGlobalVar int=0",
        "PushInteger i64=1000",
        "OperLess",
        "JumpIfFalse int=@AFTER",
        "PushGlobalVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreGlobalVar int=0",
        "Jump int=@LOOP",
        "FIN:",
        "PushGlobalVar int=1",
        "PushInteger i64=1",
        "OperAdd",
        "StoreGlobalVar int=1",
        "END:",
        "PushString str='fell through'",
        "Ret",
        "AFTER:",
        "PushGlobalVar int=0",
        "PushGlobalVar int=1",
        "ArrayOf int=2",
        "Ret",
    });
    const Value result = machine().Execute();
    ASSERT_TRUE(result.isArray());
    EXPECT_EQ(shown(result.asArray().elements()[0]), QStringLiteral("Integer:1000"));
    EXPECT_EQ(shown(result.asArray().elements()[1]), QStringLiteral("Integer:1"));
}

TEST_F(Protected, JumpWithinTheProtectedPartStaysInside)
{
    // A loop inside the protected part: its backward jump stays in the block.
    assemble({
        "Prepare int=1 str='Main'",
        "StoreVarInteger int=0 i64=0 str='n'",
        "TryFinally int=@FIN int2=@END",
        "LOOP:",
        "PushVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=0",
        "PushVar int=0",
        "PushInteger i64=5",
        "OperLess",
        "JumpIfTrue int=@LOOP",
        "FIN:",
        "PushVar int=0",
        "PushInteger i64=100",
        "OperAdd",
        "StoreVar int=0",
        "END:",
        "PushVar int=0",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:105"));
}

TEST_F(Protected, ErrorInProtectedPartRunsFinallyAndIsReportedWhereItHappened)
{
    assemble({
        "GlobalPrepare int=1",
        "Prepare int=0 str='Main'",
        "TryFinally int=@FIN int2=@END",
        "PushString str='abc' at=3,1",
        "PushInteger i64=2 at=3,7",
        "OperMul at=3,9",
        "FIN:",
        "PushString str='finally ran' at=5,1",
        "StoreGlobalVar int=0 at=5,2",
        "END:",
        "Ret",
    });
    try {
        machine().Execute();
        FAIL() << "no error";
    } catch (const EseScripterRuntime &error) {
        EXPECT_EQ(error.Row, 3);
        EXPECT_EQ(error.Col, 9);
        EXPECT_TRUE(error.OriginalMessage.contains(QStringLiteral("when evaluating instruction OperMul")))
            << error.OriginalMessage.toStdString();
    }
    EXPECT_EQ(shown(machine().GlobalEntry(0)), QStringLiteral("UnicodeString:finally ran"));
}

TEST_F(Protected, ExceptPartHandlesTheErrorAndLaterErrorsAreDecorated)
{
    assemble({
        "Prepare int=1 str='Main'",
        "TryExcept int=@EXC int2=@END",
        "PushInteger i64=1",
        "PushInteger i64=0",
        "OperMod",
        "StoreVar int=0",
        "EXC:",
        "PushString str='handled'",
        "StoreVar int=0",
        "END:",
        "PushVar int=0 at=12,1",
        "PushString str='x' at=12,3",
        "PushInteger i64=2 at=12,5",
        "OperMul at=12,7",
        "Ret",
    });
    const QString message = runtimeMessageOf([&] { machine().Execute(); });
    EXPECT_EQ(message, QStringLiteral("Could not convert variant of type (UnicodeString) into type (Double) when "
                                      "evaluating instruction OperMul ($0,$0,$0,$0,'').\r\nStack content is: "
                                      "[Integer:2,UnicodeString:x,UnicodeString:handled,UnicodeString:handled]"
                                      ".\r\nSource position: 12,7"));
    EXPECT_EQ(machine().LastExceptionClassName(), QStringLiteral("EVariantError"));
}

// Leaving a finally part early (exit, break, continue) goes where it says
// when the protected part ended normally; when the protected part failed,
// the error goes on outward after the finally part, whatever the finally part
// does and whatever follows the block.
struct FinallyLeavingCase {
    const char *name;
    // What ends the finally part: nothing, or a jump to one of the labels.
    const char *leave;
    bool fails;
    // The trace the run leaves; the error's text, when it fails.
    const char *trace;
    const char *error;
};

class FinallyLeaving : public MachineFixture, public ::testing::WithParamInterface<FinallyLeavingCase> {
protected:
    // note: appends "<what>;" to the trace in global 0.
    static QStringList note(const char *what)
    {
        return {"PushGlobalVar int=0", QStringLiteral("PushString str='%1;'").arg(QLatin1String(what)), "OperConcat",
                "StoreGlobalVar int=0"};
    }
};

TEST_P(FinallyLeaving, GoesWhereItSaysUnlessAnErrorIsPending)
{
    const FinallyLeavingCase &c = GetParam();
    QStringList listing{"GlobalPrepare int=1", "PushString str=''", "StoreGlobalVar int=0",
                        // Two passes of a loop around the block.
                        "Prepare int=1 str='Main'", "StoreVarInteger int=0 i64=0 str='i'", "LOOP:", "PushVar int=0",
                        "PushInteger i64=2", "OperLess", "JumpIfFalse int=@DONE", "PushVar int=0",
                        "PushInteger i64=1", "OperAdd", "StoreVar int=0", "TryFinally int=@FIN int2=@END"};
    if (c.fails)
        listing << "PushInteger i64=1"
                << "PushInteger i64=0"
                << "OperDiv"
                << "Drop int=1";
    listing << note("body") << "FIN:" << note("finally");
    if (*c.leave)
        listing << QStringLiteral("Jump int=@%1").arg(QLatin1String(c.leave));
    listing << "END:" << note("after") << "Jump int=@LOOP"
            << "DONE:" << note("done") << "EXIT:" << "PushGlobalVar int=0" << "Ret";
    assemble(listing);

    if (c.fails) {
        EXPECT_TRUE(runtimeMessageOf([&] { machine().Execute(); }).startsWith(QLatin1String(c.error)));
        EXPECT_EQ(shown(machine().GlobalEntry(0)), QStringLiteral("UnicodeString:") + QLatin1String(c.trace));
    } else {
        EXPECT_EQ(shown(machine().Execute()), QStringLiteral("UnicodeString:") + QLatin1String(c.trace));
    }
}

constexpr const char *kDivisionError = "Division by zero when evaluating instruction OperDiv";

INSTANTIATE_TEST_SUITE_P(
    Cases, FinallyLeaving,
    ::testing::Values(
        FinallyLeavingCase{"NormalEnd", "", false, "body;finally;after;body;finally;after;done;", nullptr},
        FinallyLeavingCase{"Exit", "EXIT", false, "body;finally;", nullptr},
        FinallyLeavingCase{"Break", "DONE", false, "body;finally;done;", nullptr},
        FinallyLeavingCase{"Continue", "LOOP", false, "body;finally;body;finally;done;", nullptr},
        FinallyLeavingCase{"NormalEndWithError", "", true, "finally;", kDivisionError},
        FinallyLeavingCase{"ExitWithError", "EXIT", true, "finally;", kDivisionError},
        FinallyLeavingCase{"BreakWithError", "DONE", true, "finally;", kDivisionError},
        FinallyLeavingCase{"ContinueWithError", "LOOP", true, "finally;", kDivisionError}),
    [](const auto &info) { return std::string(info.param.name); });

// A return out of the finally part of a failed block: the error still goes
// on, also when nothing follows the block.
TEST_F(Protected, ReturnOutOfTheFinallyPartKeepsAPendingError)
{
    assemble({
        "Prepare int=0 str='Main'",
        "TryFinally int=@FIN int2=@END",
        "PushInteger i64=1",
        "PushInteger i64=0",
        "OperDiv",
        "FIN:",
        "PushString str='left the finally part'",
        "Ret",
        "END:",
        "Ret",
    });
    EXPECT_TRUE(runtimeMessageOf([&] { machine().Execute(); }).startsWith(QLatin1String(kDivisionError)));
}

// Each handled error may leave values on the temporary stack (a default
// property's index values wait there); the block gives back what it took,
// so the temporary stack never fills up over many handled errors.
TEST_F(Protected, HandledErrorsGiveTheTemporaryStackBack)
{
    assemble({
        "Prepare int=1 str='Main'",
        "StoreVarInteger int=0 i64=0 str='i'",
        "LOOP:",
        "PushVar int=0",
        "PushInteger i64=200",
        "OperLess",
        "JumpIfFalse int=@DONE",
        "PushVar int=0",
        "PushInteger i64=1",
        "OperAdd",
        "StoreVar int=0",
        "TryExcept int=@HANDLER int2=@END",
        "PushInteger i64=7",
        "SaveStackValue int=1",
        "PushInteger i64=1",
        "PushInteger i64=0",
        "OperDiv",
        "HANDLER:",
        "END:",
        "Jump int=@LOOP",
        "DONE:",
        "PushInteger i64=5",
        "SaveStackValue int=1",
        "LoadStackValue int=1",
        "Ret",
    });
    EXPECT_EQ(shown(machine().Execute()), QStringLiteral("Integer:5"));
}

} // namespace
