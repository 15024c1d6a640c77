// Statements: if, case, for, while, repeat, try, and the statement words.

#include "languages/base/testsupport/base_fixture.h"

#include "engine/registry/conversions.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

using namespace baselang_test;

namespace {

// Each statement runs, and the main block's Result shows what it did.
struct StatementCase {
    // Also used as the parameterised test's name suffix.
    const char *name;
    const char *source;
    // The expected VariantDebugText of the main block's result: type name, a colon, then the
    // value.
    const char *result;
};

// Makes gtest print a failing row by its name instead of raw bytes.
void PrintTo(const StatementCase &row, std::ostream *out) { *out << row.name; }

class Statements : public ::testing::TestWithParam<StatementCase> {};

TEST_P(Statements, DoWhatTheySay)
{
    // A fresh scripter for each row, so no variable or label carries over between cases.
    TseCustomScripter scripter(TseKSTPascalScript::Factory());
    scripter.CurrentScript->SetSourceText(QString::fromUtf8(GetParam().source));
    EXPECT_EQ(engine::VariantDebugText(scripter.Execute()), QString::fromUtf8(GetParam().result));
}

// Worked traces: step -3 adds 10, 7, 4 and 1 as two-digit groups, giving 10070401. In the for with
// continue and break, i = 2 is skipped and i = 4 stops the loop, leaving 13. In the while, x = 2
// is skipped and x = 5 stops it, leaving 134.
const StatementCase kStatementCases[] = {
    {"IfWithoutElse", "var y; begin y := 0; if False then y := 1; if True then y := y + 10; Result := y; end",
     "Integer:10"},
    {"IfWithElse", "begin if 1 > 2 then Result := 'then' else Result := 'else'; end", "UnicodeString:else"},
    {"ForTo", "var s; begin s := 0; for i := 1 to 3 do s := s * 10 + i; Result := s; end", "Integer:123"},
    {"ForDownto", "var s; begin s := 0; for i := 3 downto 1 do s := s * 10 + i; Result := s; end", "Integer:321"},
    {"NegativeStep", "var s; begin s := 0; for i := 10 to 1 step -3 do s := s * 100 + i; Result := s; end",
     "Integer:10070401"},
    {"FractionalStep", "var s; begin s := 0; for i := 0 to 1 step 0.5 do s := s + i; Result := s; end",
     "Double:1.5"},
    {"ContinueAndBreakInFor",
     "var s; begin s := 0; for i := 1 to 5 do begin if i = 2 then continue; if i = 4 then break; "
     "s := s * 10 + i; end; Result := s; end",
     "Integer:13"},
    {"ContinueAndBreakInWhile",
     "var x, s; begin x := 0; s := 0; while x < 10 do begin x := x + 1; if x = 2 then continue; "
     "if x = 5 then break; s := s * 10 + x; end; Result := s; end",
     "Integer:134"},
    // continue goes to the test, which ends the loop here.
    {"ContinueInRepeatRunsTheTest",
     "var x; begin x := 0; repeat x := x + 1; if x = 3 then continue; until x >= 3; Result := x; end", "Integer:3"},
    {"CaseWithTestListsAndElse",
     "function F(x); begin case x of 1, 2: Result := 'a'; 3: Result := 'b'; else Result := 'c'; end; end; "
     "begin Result := F(1) + F(2) + F(3) + F(4); end",
     "UnicodeString:aabc"},
    {"CaseWithoutElseDoesNothingUnmatched", "var y; begin y := 0; case 5 of 1: y := 1; end; Result := y; end",
     "Integer:0"},
    {"BreakAfterANestedLoopActsOnTheOuterLoop",
     "var s, n; begin s := 0; n := 0; while n < 5 do begin n := n + 1; for i := 1 to 2 do break; s := s + 1; "
     "break; end; Result := s * 10 + n; end",
     "Integer:11"},
    {"ContinueInsideCaseActsOnTheLoop",
     "var x, s; begin x := 0; s := 0; while x < 3 do begin x := x + 1; case x of 2: continue; end; "
     "s := s * 10 + x; end; Result := s; end",
     "Integer:13"},
    {"TryExceptAndTryFinally",
     "var s, x; begin s := ''; try x := 1 div 0; s := s + 'no'; except s := s + 'e'; end; "
     "try s := s + 't'; finally s := s + 'f'; end; Result := s; end",
     "UnicodeString:etf"},
    {"StatementWordNamesAVariable", "var Exit; begin Exit := 1; Result := Exit + 1; end", "Integer:2"},
    {"NothingDoesNothing", "begin Result := 1; Nothing; Result := Result + 1; end", "Integer:2"},
};

// Names each instance after its row.
INSTANTIATE_TEST_SUITE_P(BaseLanguage, Statements, ::testing::ValuesIn(kStatementCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Abort ends the run without an error report.
TEST(StatementAbort, EndsTheRunSilently)
{
    TseCustomScripter scripter(TseKSTPascalScript::Factory());
    scripter.CurrentScript->SetSourceText(QStringLiteral("var x; begin x := 1; Abort; x := 2; end"));
    // Abort reaches the caller as EAbort.
    EXPECT_THROW(scripter.Execute(), EAbort);
    // Global 0 (x) still holds 1, so the statement after Abort never ran.
    EXPECT_EQ(engine::VariantDebugText(scripter.CurrentMachine().GlobalEntry(0)), QStringLiteral("Integer:1"));
}

class StatementErrors : public BaseLanguageTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(StatementErrors, AreReportedWhereTheyOccur)
{
    // compileError gives the message followed by the position as "@line,column".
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
    // The same source fails only under OptionExplicit.
    scripter->OptionExplicit = true;
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin for i := 1 to 2 do x := i; end")),
              QStringLiteral("Undeclared variable 'i' @2,21"));
    scripter->OptionExplicit = false;
    // An empty message means the source compiled.
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin for i := 1 to 2 do x := i; end")), QString());
}

TEST_F(BaseLanguageTest, NestedConstructsRestoreTheirNumbers)
{
    // After the inner loop and the nested ifs, the outer loop's increment
    // still refers to the outer loop variable, and both ifs end before the
    // statement that follows them.
    const QStringList listing = compile(QStringLiteral(
        "var x; begin for i := 1 to 2 do begin for j := 1 to 2 do x := j; if i then if j then x := 0; x := i; end; end"));
    // Each for stores and pushes its stop once, so two loops give four #ForStop lines.
    EXPECT_EQ(listing.filter(QStringLiteral("#ForStop")).size(), 4);
    EXPECT_TRUE(listing.contains(QStringLiteral("PushVar int=2 str='i'")));
    // The outer increment's push of i is the last reference to i in the listing.
    const int outerIncrement = int(listing.lastIndexOf(QStringLiteral("PushVar int=2 str='i'")));
    EXPECT_EQ(listing.at(outerIncrement + 1), QStringLiteral("OperAdd"));
    // The step of 1 is whole, so it is pushed as an integer.
    EXPECT_EQ(listing.at(outerIncrement - 1), QStringLiteral("PushInteger i64=1"));
    // The outer loop is numbered 1, and its @ForStep label sits right before the step push.
    EXPECT_EQ(script.Labels().Find(QStringLiteral("@ForStep1"))->Address + 1, outerIncrement - 1);
    // Both ifs end just before x := i, whose push and store are the two instructions before the
    // step push.
    EXPECT_EQ(script.Labels().Find(QStringLiteral("@EndIf1"))->Address + 1, outerIncrement - 3);
    EXPECT_EQ(script.Labels().Find(QStringLiteral("@EndIf2"))->Address + 1, outerIncrement - 3);
    // The inner loop ends before the ifs that follow it.
    EXPECT_LT(script.Labels().Find(QStringLiteral("@EndFor2"))->Address, outerIncrement - 3);
}
