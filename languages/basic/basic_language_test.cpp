// The Basic dialect: what it accepts and refuses, and how its programs run.

#include "engine/registry/conversions.h"
#include "engine/vm/virtual_machine.h"
#include "languages/base/testsupport/base_fixture.h"
#include "languages/base/testsupport/host_classes.h"
#include "languages/basic/basic_rules.h"
#include "languages/basic/basic_script.h"
#include "languages/embedded_texts.h"
#include "languages/testsupport/running_scripter.h"

#include <QObject>
#include <QScopeGuard>

using namespace baselang_test;

namespace {

// Basic programs on the machine, with Emit as their host routine.
class BasicTest : public ::testing::Test {
protected:
    // RunningScripter owns the scripter, and the members below are references into it; emitted
    // collects what Emit receives.
    languages_test::RunningScripter running{TseBasicScript::Factory()};
    std::unique_ptr<TseCustomScripter> &scripter = running.scripter;
    TseBasicScript &script = static_cast<TseBasicScript &>(running.script);
    QStringList &emitted = running.emitted;

    // Option Explicit makes undeclared names errors, which the UndeclaredVariable case relies on.
    void SetUp() override { scripter->OptionExplicit = true; }

    TseVirtualMachine &machine() { return *static_cast<TseVirtualMachine *>(script.VirtualMachine()); }

    QStringList run(const char *source)
    {
        // Cleared first, so each run returns only this source's output.
        emitted.clear();
        script.SetSourceText(QString::fromUtf8(source));
        script.Compile();
        machine().Execute();
        return emitted;
    }

    // "message @row,col" of the compile error; empty when the source compiles.
    QString compileError(const char *source)
    {
        return baselang_test::CompileErrorText(script, QString::fromUtf8(source));
    }
};

// The embedded grammar splits on CRLF into one line per rule, and each rule constant must index a
// line that starts with "<name>".
TEST(BasicGrammar, RuleNumbersMatchTheGrammarText)
{
    const QStringList rules = languages::EmbeddedText("basic.grammar").split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(rules.size(), kBasicRuleCount);
    const std::pair<int, const char *> named[] = {
        {bProgram, "program"},   {bMain, "main"},         {bSubroutine, "subroutine"}, {bFunction, "function"},
        {bExternal, "external"}, {bInputArgs, "inputargs"}, {bArgType, "argtype"},    {bVarList, "varlist"},
        {bCallCode, "call_code"}, {bNewCallCode, "new_call_code"}, {bStep, "step"},  {bLoopTestExpr, "loop_test_expr"},
        {bElseIf, "elseif"},     {bExpression, "expression"}, {bLabel, "label"},      {bId, "id"},
        {bExcept, "except"},     {bCaseMatch, "case_match"}, {bExitFor, "exit_for"},  {bWithObj, "with_obj"},
    };
    for (const auto &[rule, name] : named)
        EXPECT_TRUE(rules[rule].startsWith(QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>'))) << name;
}

TEST_F(BasicTest, DoLoopsTestBeforeOrAfterTheBody)
{
    // Until tests first: 0 counts to 4, and 10 skips the body and stays 10. Loop Until runs the
    // body once, giving 11; Loop While False also runs once, giving 1. Do While x < 5 steps 0, 2,
    // 4, 6 and gives 6.
    EXPECT_EQ(run("Dim x = 0\r\nDo Until x > 3\r\n  x = x + 1\r\nLoop\r\nEmit(x)\r\n"
                  "x = 10\r\nDo Until x > 3\r\n  x = x + 1\r\nLoop\r\nEmit(x)\r\n"
                  "x = 10\r\nDo\r\n  x = x + 1\r\nLoop Until x > 3\r\nEmit(x)\r\n"
                  "x = 0\r\nDo\r\n  x = x + 1\r\nLoop While False\r\nEmit(x)\r\n"
                  "x = 0\r\nDo While x < 5\r\n  x = x + 2 : Loop\r\nEmit(x)\r\n"
                  "x = 0\r\nDo\r\n  x = x + 1 : Loop While x < 4\r\nEmit(x)"),
              (QStringList{"4", "10", "11", "1", "6", "4"}));
}

TEST_F(BasicTest, ExitLeavesTheInnermostLoopOfItsKind)
{
    // Exit Do leaves the While at n = 3; Exit For leaves i at 4; the inner Exit For leaves i at 2
    // before Exit Do; Step -3 emits 10, 7, 4, 1 and stops at -2.
    EXPECT_EQ(run("Dim i, n = 0\r\n"
                  "While True\r\n  n = n + 1\r\n  If n = 3 Then Exit Do\r\nEnd While\r\nEmit(n)\r\n"
                  "For i = 1 To 10\r\n  If i = 4 Then Exit For\r\nNext\r\nEmit(i)\r\n"
                  "Do\r\n  For i = 1 To 3\r\n    If i = 2 Then Exit For\r\n  Next\r\n  Exit Do\r\nLoop While True\r\nEmit(i)\r\n"
                  "For i = 10 To 1 Step -3\r\n  Emit(i) : Next"),
              (QStringList{"3", "4", "2", "10", "7", "4", "1"}));
}

TEST_F(BasicTest, FunctionsReturnThroughTheirNameOrReturn)
{
    // FirstOver(50) returns 8 since 8*8 = 64 > 50. A bare Return keeps the value already assigned
    // to the name, so Kept(5) gives 6, while Kept(-5) reaches Kept = 0. Show sets b through ByRef,
    // and Exit Sub skips the second assignment.
    EXPECT_EQ(run("Function Twice(x)\r\n  Twice = x * 2\r\nEnd Function\r\n"
                  "Function FirstOver(limit)\r\n  Dim i\r\n  For i = 1 To 100\r\n    If i * i > limit Then Return i\r\n"
                  "  Next\r\n  Return -1\r\nEnd Function\r\n"
                  "Function Kept(x)\r\n  Kept = x + 1\r\n  If x > 0 Then Return\r\n  Kept = 0\r\nEnd Function\r\n"
                  "Sub Show(ByVal a, ByRef b)\r\n  b = a & \"!\"\r\n  Exit Sub\r\n  b = \"never\"\r\nEnd Sub\r\n"
                  "Dim t\r\nEmit(Twice(21))\r\nEmit(FirstOver(50))\r\nEmit(Kept(5))\r\nEmit(Kept(-5))\r\n"
                  "Show(\"hi\", t)\r\nEmit(t)"),
              (QStringList{"42", "8", "6", "0", "hi!"}));
}

TEST_F(BasicTest, ExitFunctionInTheMainBlockEndsTheScript)
{
    // Exit Function in the main block stops before the second Emit.
    EXPECT_EQ(run("Emit(1)\r\nExit Function\r\nEmit(2)"), (QStringList{"1"}));
    EXPECT_EQ(run("Main = 7\r\nReturn 8\r\n"), QStringList());
    // Executing again returns the main routine's result, which is the value of Return 8 rather
    // than the earlier assignment to Main.
    EXPECT_EQ(engine::VariantToStr(machine().Execute()), QStringLiteral("8"));
}

TEST_F(BasicTest, IfFormsAndElseIfChains)
{
    EXPECT_EQ(run("Dim a, b\r\n"
                  "For a = 1 To 4\r\n"
                  "  If a = 1 Then\r\n    Emit(\"one\")\r\n  ElseIf a = 2 Then\r\n    Emit(\"two\")\r\n"
                  "  ElseIf a = 3 Then\r\n    Emit(\"three\")\r\n  Else\r\n    Emit(\"many\")\r\n  End If\r\n"
                  "Next\r\n"
                  "If a > 1 Then b = 1 : Emit(\"big\") Else b = 2 : Emit(\"small\")\r\n"
                  "If a < 1 Then Emit(\"no\") Else Emit(\"yes\") End If\r\nEmit(b)"),
              (QStringList{"one", "two", "three", "many", "big", "yes", "1"}));
}

TEST_F(BasicTest, SelectCaseTestsEachValueOfABranch)
{
    // A branch listing 1 and 3 matches either one; 4 and 5 match no branch and take Case Else.
    EXPECT_EQ(run("Dim i\r\nFor i = 1 To 5\r\n  Select Case i\r\n    Case 1, 3\r\n      Emit(\"odd\")\r\n"
                  "    Case 2\r\n      Emit(\"two\")\r\n    Case Else\r\n      Emit(\"other\")\r\n  End Select\r\nNext"),
              (QStringList{"odd", "two", "odd", "other", "other"}));
}

TEST_F(BasicTest, LiteralsOperatorsAndComments)
{
    // Doubled quotes make one quote, and "'", "#" and "REM" inside a string stay text. 2^64-1
    // compiles through the unsigned path. 7 Mod 4 + 2 ^ 3 is 3 + 8 = 11, and Empty prints as an
    // empty string.
    EXPECT_EQ(run("' a comment\r\nREM another one\r\n"
                  "Emit(\"ab\" & \"cd\") ' joined\r\nEmit(0xFF) # after a blank\r\n"
                  "Emit(\"say \"\"hi\"\"\")\r\nEmit(\"it's # REM\") ' it's\r\nEmit(18446744073709551615)\r\nEmit(9223372036854775807)\r\n"
                  "Emit(2.5e1)\r\nEmit(7 Mod 4 + 2 ^ 3)\r\nEmit(Not True)\r\nEmit(Empty)\r\nEmit(1) : Emit(2)"),
              (QStringList{"abcd", "255", "say \"hi\"", "it's # REM", "18446744073709551615", "9223372036854775807", "25", "11",
                           "False", "", "1", "2"}));
}

// "Dim a, b, c = 5" gives all three the value 5, so a & b & c is "555"; in Many, the last pass
// sets p and q to 2000, so p + q is 4000.
TEST_F(BasicTest, DimListsGiveEveryNameTheValueAndKeepTheStackBalanced)
{
    // Each name gets the one value; the stack holds nothing stray
    // afterwards, even in a loop that runs the declaration many times.
    EXPECT_EQ(run("Sub Many\r\n  Dim i\r\n  For i = 1 To 2000\r\n    Dim p, q = i\r\n  Next\r\n  Emit(p + q)\r\nEnd Sub\r\n"
                  "Dim a, b, c = 5\r\nEmit(a & b & c)\r\nDim x = 1, y = 2\r\nEmit(x & y)\r\nMany()"),
              (QStringList{"555", "12", "4000"}));
}

TEST_F(BasicTest, NewCallsTheClassConstructor)
{
    // Registered before compiling, so New TPoint() finds the class and its Create class method.
    RegisterTestHostClasses(*scripter);
    script.SetSourceText(QStringLiteral("Dim p = New TPoint()\r\np = New TPoint()"));
    script.Compile();
    const QStringList listing = Disassemble(script.FirstInstruction());
    // Both the initialised Dim and the plain assignment call Create through CallClassProc.
    EXPECT_EQ(listing.filter(QStringLiteral("CallClassProc")).filter(QStringLiteral("'Create'")).size(), 2)
        << listing.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(compileError("Dim p = New TNowhere()").toStdString(),
              "Unknown class or create method not found in class: 'TNowhere' @2,1");
}

TEST_F(BasicTest, GlobalsWithVisibilityAndConstants)
{
    // d = 1 + 2 + 3 + 10 = 16; Public and Private on the globals do not stop S from using them.
    EXPECT_EQ(run("Public a = 1\r\nPrivate b = 2\r\nConst c = 3\r\nDim d\r\n"
                  "Sub S\r\n  Const k = 10\r\n  d = a + b + c + k\r\nEnd Sub\r\nS()\r\nEmit(d)"),
              (QStringList{"16"}));
    const TseVariablesInfo &globals = script.ScriptInfo().Globals;
    EXPECT_EQ(globals.VariableByName(QStringLiteral("a"))->Visibility, vvPublic);
    EXPECT_EQ(globals.VariableByName(QStringLiteral("b"))->Visibility, vvPrivate);
    // The program opens with the global-prepare instruction, and its count equals the number of
    // globals declared.
    EXPECT_EQ(script.FirstInstruction()->OpCode, inGlobalPrepare);
    EXPECT_EQ(script.FirstInstruction()->vInteger, globals.Count());
}

// One row of the accept-or-refuse table; name becomes the test's name.
struct BasicAcceptCase {
    const char *name;
    const char *source;
    // "" when the source compiles, else "message @row,col".
    const char *error;
};

void PrintTo(const BasicAcceptCase &row, std::ostream *out) { *out << row.name; }

// Built on BasicTest, so each case compiles with Option Explicit on.
class BasicAccepts : public BasicTest, public ::testing::WithParamInterface<BasicAcceptCase> {};

TEST_P(BasicAccepts, OrRefuses)
{
    // The whole error text is compared, so a case passes only with the exact message, row and
    // column.
    EXPECT_EQ(compileError(GetParam().source).toStdString(), GetParam().error);
}

// E.g. Exit For inside a While is refused at its own position, and a literal above 2^64-1 is
// refused because neither the signed nor the unsigned reading takes it.
const BasicAcceptCase kBasicAcceptCases[] = {
    {"ExitForInAWhileLoop", "Dim i\r\nWhile True\r\n  Exit For\r\nEnd While", "Invalid EXIT @3,10"},
    {"ExitDoInAForLoop", "Dim i\r\nFor i = 1 To 2\r\n  Exit Do\r\nNext", "Invalid EXIT @3,9"},
    {"ExitDoOutsideLoops", "Exit Do", "Invalid EXIT @1,7"},
    {"ExitSubInTheMainBlock", "Exit Sub", "Invalid EXIT @1,8"},
    {"ExitFunctionInASub", "Sub S\r\n  Exit Function\r\nEnd Sub", "Invalid EXIT @2,15"},
    {"ReturnWithAValueFromASub", "Sub S\r\n  Return 1\r\nEnd Sub", "RETURN statement cannot return a value from SUB @2,3"},
    {"ReturnWithoutValueFromASub", "Sub S\r\n  Return\r\nEnd Sub", ""},
    {"PrivateImplementationOfAPublicPrototype", "Sub S Forward\r\nPrivate Sub S\r\nEnd Sub",
     "Cannot redeclare routine \"S\" with a different visibility (public/private) than its prototype. @2,13"},
    {"MatchingVisibility", "Private Sub S Forward\r\nPrivate Sub S\r\nEnd Sub", ""},
    {"BlockIfNeedsALineBreakAfterThen", "Dim a\r\nIf a Then a = 1 : a = 2 End If", ""},
    {"BlockIfWithItsBody", "Dim a\r\nIf a Then\r\n  a = 1\r\nElse\r\n  a = 2\r\nEnd If", ""},
    {"ClassDirective", "#CLASS TMine\r\nDim a", ""},
    {"FormDirectiveWithoutFile", "#FORM TFormOne\r\nDim a",
     "Invalid FORM directive syntax. Correct syntax is: \"#FORM CLASSNAME, FILENAME\" @1,14"},
    {"ClassDirectiveWithoutName", "#CLASS \r\nDim a", "Invalid CLASS directive syntax. Correct syntax is \"#CLASS CLASSNAME\" @1,7"},
    {"HashInsideAWordIsNoComment", "Dim a#b", "Syntax error @1,6"},
    {"RemNeedsItsBlank", "REMARK = 1", "Unknown identifier or variable is not declared: 'REMARK' @1,7"},
    {"KeywordPrefixesAreIdentifiers", "Dim whileCount, forEach, nextOne\r\nwhileCount = 1", ""},
    {"ReservedWordsAreNoNames", "Dim loop", "Syntax error @2,1"},
    {"UndeclaredVariable", "x = 1", "Unknown identifier or variable is not declared: 'x' @1,2"},
    {"UnsignedLiteral", "Dim a = 18446744073709551615", ""},
    {"LiteralBeyondBothRanges", "Dim a = 99999999999999999999", "'99999999999999999999' is not a valid integer value @1,9"},
};

// The row's name becomes the test name, so names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Basic, BasicAccepts, ::testing::ValuesIn(kBasicAcceptCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BasicTest, WatchesUseBasicSyntax)
{
    // The profile's template puts the name at %1 and the expression at %2: a dummy Sub, a Dim of
    // the variable, then the assignment.
    EXPECT_EQ(script.WatchScriptText(QStringLiteral("v"), QStringLiteral("1 + 2")),
              QStringLiteral("SUB ____Dummy____ END SUB\r\nDIM v\r\nv = 1 + 2"));
    // The generated watch text must itself compile.
    EXPECT_EQ(compileError(script.WatchScriptText(QStringLiteral("v"), QStringLiteral("1 + 2")).toUtf8().constData()),
              QString());
}

} // namespace
