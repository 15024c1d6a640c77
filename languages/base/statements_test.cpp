// Statements: if, case, for, while, repeat, try, and the statement words.

#include "languages/base/testsupport/base_fixture.h"

using namespace baselang_test;

namespace {

class Statements : public BaseLanguageTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(Statements, CompileToTheListing)
{
    EXPECT_EQ(compile(QString::fromUtf8(GetParam().source)), GetParam().listing);
}

// Generated from the compiler's output and checked by hand against the
// rules of each construct (labels, counters and hidden variables).
const ListingCase kStatementCases[] = {
    {"IfWithoutElseJumpsToItsEnd", "var x, y; begin if x then y := 1; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='x'", "JumpIfFalse int=6", "PushInteger i64=1", "StoreGlobalVar int=1 str='y'", "PushVar str='Result'", "Ret"}},
    {"IfWithElse", "var x, y; begin if x then y := 1 else y := 2; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='x'", "JumpIfFalse int=7", "PushInteger i64=1", "StoreGlobalVar int=1 str='y'", "Jump int=9", "PushInteger i64=2", "StoreGlobalVar int=1 str='y'", "PushVar str='Result'", "Ret"}},
    {"ForToRunsTheStoreAtTheLoopLabel", "var x; begin for i := 1 to 3 do x := i; end",
     {"GlobalPrepare int=1", "Prepare int=3 str='___MAIN___'", "PushInteger i64=1", "StoreVarInteger int=1 i64=3 str='#ForStop1'", "StoreVar int=2 str='i'", "PushVar int=2 str='i'", "PushVar int=1 str='#ForStop1'", "OperLE", "JumpIfFalse int=15", "PushVar int=2 str='i'", "StoreGlobalVar str='x'", "PushInteger i64=1", "PushVar int=2 str='i'", "OperAdd", "Jump int=4", "PushVar str='Result'", "Ret"}},
    {"DowntoUsesMinusOneAndGreaterOrEqual", "var x; begin for i := 3 downto 1 do x := i; end",
     {"GlobalPrepare int=1", "Prepare int=3 str='___MAIN___'", "PushInteger i64=3", "StoreVarInteger int=1 i64=1 str='#ForStop1'", "StoreVar int=2 str='i'", "PushVar int=2 str='i'", "PushVar int=1 str='#ForStop1'", "OperGE", "JumpIfFalse int=15", "PushVar int=2 str='i'", "StoreGlobalVar str='x'", "PushInteger i64=-1", "PushVar int=2 str='i'", "OperAdd", "Jump int=4", "PushVar str='Result'", "Ret"}},
    {"NegativeStepSwitchesToGreaterOrEqual", "var x; begin for i := 10 to 1 step -2 do x := i; end",
     {"GlobalPrepare int=1", "Prepare int=3 str='___MAIN___'", "PushInteger i64=10", "StoreVarInteger int=1 i64=1 str='#ForStop1'", "StoreVar int=2 str='i'", "PushVar int=2 str='i'", "PushVar int=1 str='#ForStop1'", "OperGE", "JumpIfFalse int=15", "PushVar int=2 str='i'", "StoreGlobalVar str='x'", "PushInteger i64=-2", "PushVar int=2 str='i'", "OperAdd", "Jump int=4", "PushVar str='Result'", "Ret"}},
    {"FractionalStepIsAddedAsAFloat", "var x; begin for i := 0 to 1 step 0.5 do x := i; end",
     {"GlobalPrepare int=1", "Prepare int=3 str='___MAIN___'", "PushInteger", "StoreVarInteger int=1 i64=1 str='#ForStop1'", "StoreVar int=2 str='i'", "PushVar int=2 str='i'", "PushVar int=1 str='#ForStop1'", "OperLE", "JumpIfFalse int=15", "PushVar int=2 str='i'", "StoreGlobalVar str='x'", "PushDouble dbl=0.5", "PushVar int=2 str='i'", "OperAdd", "Jump int=4", "PushVar str='Result'", "Ret"}},
    {"ContinueInForRunsTheIncrement", "begin for i := 1 to 3 do if i = 2 then continue else break; end",
     {"Prepare int=3 str='___MAIN___'", "PushInteger i64=1", "StoreVarInteger int=1 i64=3 str='#ForStop1'", "StoreVar int=2 str='i'", "PushVar int=2 str='i'", "PushVar int=1 str='#ForStop1'", "OperLE", "JumpIfFalse int=19", "PushVar int=2 str='i'", "PushInteger i64=2", "OperEqual", "JumpIfFalse int=14", "Jump int=15", "Jump int=15", "Jump int=19", "PushInteger i64=1", "PushVar int=2 str='i'", "OperAdd", "Jump int=3", "PushVar str='Result'", "Ret"}},
    {"WhileContinueAndBreak", "var x; begin while x < 3 do begin if x = 1 then continue; break; end; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='x'", "PushInteger i64=3", "OperLess", "JumpIfFalse int=13", "PushGlobalVar str='x'", "PushInteger i64=1", "OperEqual", "JumpIfFalse int=11", "Jump int=2", "Jump int=13", "Jump int=2", "PushVar str='Result'", "Ret"}},
    {"ContinueInRepeatRunsTheTest", "var x; begin repeat if x then continue; break; until x; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='x'", "JumpIfFalse int=5", "Jump int=6", "Jump int=8", "PushGlobalVar str='x'", "JumpIfFalse int=2", "PushVar str='Result'", "Ret"}},
    {"CaseWithTestListsAndElse", "var x, y; begin case x of 1, 2: y := 1; 3: y := 2; else y := 3; end; end",
     {"GlobalPrepare int=2", "Prepare int=2 str='___MAIN___'", "PushGlobalVar str='x'", "StoreVar int=1 str='#Case1'", "PushInteger i64=1", "VarTest byte=1 int=8 int2=1 str='#Case1'", "PushInteger i64=2", "VarTest int=11 int2=1 str='#Case1'", "PushInteger i64=1", "StoreGlobalVar int=1 str='y'", "Jump int=18", "PushInteger i64=3", "VarTest int=16 int2=1 str='#Case1'", "PushInteger i64=2", "StoreGlobalVar int=1 str='y'", "Jump int=18", "PushInteger i64=3", "StoreGlobalVar int=1 str='y'", "PushVar str='Result'", "Ret"}},
    {"CaseWithoutElse", "var x, y; begin case x of 1: y := 1; end; end",
     {"GlobalPrepare int=2", "Prepare int=2 str='___MAIN___'", "PushGlobalVar str='x'", "StoreVar int=1 str='#Case1'", "PushInteger i64=1", "VarTest int=9 int2=1 str='#Case1'", "PushInteger i64=1", "StoreGlobalVar int=1 str='y'", "Jump int=9", "PushVar str='Result'", "Ret"}},
    {"BreakAfterANestedLoopActsOnTheOuterLoop", "var a; begin while a do begin for i := 1 to 2 do break; break; end; end",
     {"GlobalPrepare int=1", "Prepare int=3 str='___MAIN___'", "PushGlobalVar str='a'", "JumpIfFalse int=18", "PushInteger i64=1", "StoreVarInteger int=1 i64=2 str='#ForStop1'", "StoreVar int=2 str='i'", "PushVar int=2 str='i'", "PushVar int=1 str='#ForStop1'", "OperLE", "JumpIfFalse int=16", "Jump int=16", "PushInteger i64=1", "PushVar int=2 str='i'", "OperAdd", "Jump int=6", "Jump int=18", "Jump int=2", "PushVar str='Result'", "Ret"}},
    {"ContinueInsideCaseActsOnTheLoop", "var x; begin while x do repeat case x of 1: continue; end; until x; end",
     {"GlobalPrepare int=1", "Prepare int=2 str='___MAIN___'", "PushGlobalVar str='x'", "JumpIfFalse int=13", "PushGlobalVar str='x'", "StoreVar int=1 str='#Case1'", "PushInteger i64=1", "VarTest int=10 int2=1 str='#Case1'", "Jump int=10", "Jump int=10", "PushGlobalVar str='x'", "JumpIfFalse int=4", "Jump int=2", "PushVar str='Result'", "Ret"}},
    {"TryExceptAndTryFinallyPositions", "begin try x := 1; except x := 2; end; try x := 3; finally x := 4; end; end",
     {"Prepare int=2 str='___MAIN___'", "TryExcept int=3 int2=4", "StoreVarInteger int=1 i64=1 str='x'", "StoreVarInteger int=1 i64=2 str='x'", "TryFinally int=6 int2=7", "StoreVarInteger int=1 i64=3 str='x'", "StoreVarInteger int=1 i64=4 str='x'", "PushVar str='Result'", "Ret"}},
    {"StatementWordNamesAVariable", "var Exit; begin Exit := 1; x := Exit; end",
     {"GlobalPrepare int=1", "Prepare int=2 str='___MAIN___'", "PushInteger i64=1", "StoreGlobalVar str='Exit'", "PushGlobalVar str='Exit'", "StoreVar int=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"AbortAndNothing", "begin Abort; Nothing; end",
     {"Prepare int=1 str='___MAIN___'", "Abort", "PushVar str='Result'", "Ret"}},
};

INSTANTIATE_TEST_SUITE_P(BaseLanguage, Statements, ::testing::ValuesIn(kStatementCases),
                         [](const auto &info) { return std::string(info.param.name); });

class StatementErrors : public BaseLanguageTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StatementErrors, AreReportedWhereTheyOccur)
{
    EXPECT_EQ(compileError(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().error));
}

const ErrorCase kStatementErrors[] = {
    {"BreakOutsideALoop", "begin\r\n  break;\r\nend", "BREAK allowed only inside FOR, WHILE or REPEAT @2,8"},
    {"ContinueInsideIfOutsideALoop", "begin if 1 then continue; end",
     "CONTINUE allowed only inside FOR, WHILE or REPEAT @1,25"},
    {"CallingAVariable", "var Exit;\r\nbegin Exit; end",
     "Variable 'Exit' cannot be called as a function or routine @2,11"},
};

INSTANTIATE_TEST_SUITE_P(BaseLanguage, StatementErrors, ::testing::ValuesIn(kStatementErrors),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST_F(BaseLanguageTest, ForOverAnUndeclaredVariableNeedsItDeclaredUnderOptionExplicit)
{
    scripter->OptionExplicit = true;
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin for i := 1 to 2 do x := i; end")),
              QStringLiteral("Undeclared variable 'i' @2,21"));
    scripter->OptionExplicit = false;
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin for i := 1 to 2 do x := i; end")), QString());
}

TEST_F(BaseLanguageTest, NestedConstructsRestoreTheirNumbers)
{
    // After the inner loop and the nested ifs, the outer loop's increment
    // still refers to the outer loop variable, and both ifs end before the
    // statement that follows them.
    const QStringList listing = compile(QStringLiteral(
        "var x; begin for i := 1 to 2 do begin for j := 1 to 2 do x := j; if i then if j then x := 0; x := i; end; end"));
    EXPECT_EQ(listing.filter(QStringLiteral("#ForStop")).size(), 4);
    EXPECT_TRUE(listing.contains(QStringLiteral("PushVar int=2 str='i'")));
    const int outerIncrement = int(listing.lastIndexOf(QStringLiteral("PushVar int=2 str='i'")));
    EXPECT_EQ(listing.at(outerIncrement + 1), QStringLiteral("OperAdd"));
    EXPECT_EQ(listing.at(outerIncrement - 1), QStringLiteral("PushInteger i64=1"));
    EXPECT_EQ(script.Labels().Find(QStringLiteral("@ForStep1"))->Address + 1, outerIncrement - 1);
    EXPECT_EQ(script.Labels().Find(QStringLiteral("@EndIf1"))->Address + 1, outerIncrement - 3);
    EXPECT_EQ(script.Labels().Find(QStringLiteral("@EndIf2"))->Address + 1, outerIncrement - 3);
    EXPECT_LT(script.Labels().Find(QStringLiteral("@EndFor2"))->Address, outerIncrement - 3);
}
