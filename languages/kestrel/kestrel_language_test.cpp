// What Kestrel accepts and refuses where its spelling makes a difference, and
// how its programs behave on the machine.

#include "engine/registry/conversions.h"
#include "engine/vm/virtual_machine.h"
#include "languages/base/testsupport/base_fixture.h"
#include "languages/base/testsupport/host_classes.h"
#include "languages/kestrel/kestrel_profile.h"

#include <QObject>

using namespace baselang_test;

namespace {

struct AcceptCase {
    const char *name;
    const char *source;
    // "" when the source compiles, else "message @row,col".
    const char *error;
};

void PrintTo(const AcceptCase &row, std::ostream *out) { *out << row.name; }

class KestrelAccepts : public ::testing::TestWithParam<AcceptCase> {
protected:
    std::unique_ptr<TseCustomScripter> scripter = std::make_unique<TseCustomScripter>(
        TseKSTPascalScript::Factory(KestrelLanguageProfile()),
        [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });

    QString compileError(const char *source)
    {
        return baselang_test::CompileErrorText(*scripter->CurrentScript, QString::fromUtf8(source));
    }
};

TEST_P(KestrelAccepts, OrRefuses)
{
    EXPECT_EQ(compileError(GetParam().source).toStdString(), GetParam().error);
}

const AcceptCase kAcceptCases[] = {
    {"ForControlInParentheses", "var i; { for ( i = 1 to 3 ) Nothing; }", ""},
    {"ForControlWithoutParentheses", "var i; { for i = 1 to 3 Nothing; }", ""},
    {"DowntoInParentheses", "var i; { for (i = 3 downto 1) Nothing; }", ""},
    {"DowntoNeedsItsParentheses", "var i; { for i = 3 downto 1 Nothing; }", "Syntax error @1,21"},
    {"IfInParenthesesWithElse", "var a, b; { if (a) b = 1 else b = 2; }", ""},
    {"ThenIsNotAcceptedAfterTheCondition", "var a, b; { if (a) then b = 1; }", "Syntax error @1,24"},
    {"EndAndBeginAreIdentifiers", "var end, begin; { end = 1; begin = end; }", ""},
    {"AndOrAndProcedureAreIdentifiers", "var and, or, procedure; { and = 1; or = and; procedure = or; }", ""},
    {"ThenStaysReserved", "var then; { then = 1; }", "Syntax error @1,9"},
    {"RepeatStaysReserved", "var repeat; { repeat = 1; }", "Syntax error @1,11"},
    {"UntilStaysReserved", "var until; { until = 1; }", "Syntax error @1,10"},
    {"VoidIsReserved", "var void; { void = 1; }", "Syntax error @1,9"},
    // A single "=" is no operator inside an expression.
    {"SingleEqualsInAnExpression", "var a, b; { a = b = 1; }", "Syntax error @1,20"},
    {"ColonEqualsIsNoAssignment", "var a; { a := 1; }", "Syntax error @1,12"},
    {"MainBlockTakesNoDot", "var a; { a = 1; }.", "Syntax error @1,18"},
    {"BlocksTakeNoSemicolon", "var a;\r\n{\r\n  a = 1;\r\n};", "Syntax error @4,2"},
    {"AnExtraClosingBrace", "var a; { a = 1; } }", "Syntax error @1,19"},
    // Keywords end at a word end: "doWork" is no "do" loop, "forward1" no
    // forward declaration.
    {"KeywordPrefixesAreIdentifiers", "var forward1; void doWork { forward1 = 1; } { doWork(); doWork; }", ""},
    {"OperatorWordsAreWholeWords", "var divisor, a; { a = divisor div 2; }", ""},
    // Traps of the grammar as it stands: a brace or "||" must be followed by
    // a blank (their keyword ends at a word end), and an if condition that
    // opens with a parenthesis ends at its closing one.
    {"BraceFollowedByALetter", "var a; {a = 1; }", "Syntax error @1,9"},
    {"OrFollowedByADigit", "var a; { a = 1 ||2; }", "Syntax error @1,18"},
    {"IfConditionEndsAtItsClosingParenthesis", "var a, b; { if (a) && (b) b = 1; }", "Syntax error @1,20"},
    {"IfConditionInOuterParentheses", "var a, b; { if ((a) && (b)) b = 1; }", ""},
    {"CommentsOfAllThreeKinds", "var a; (* one *) { /* two */ a = 1; // three\r\n}", ""},
    {"NestedCaseAndTry", "var a; { case a of { 1: try a = 2; finally { case a of { 2: a = 3; } } } } }", ""},
};

INSTANTIATE_TEST_SUITE_P(Kestrel, KestrelAccepts, ::testing::ValuesIn(kAcceptCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(KestrelAccepts, TheSourceEditorWritesKestrel)
{
    RegisterTestHostClasses(*scripter);
    auto &script = static_cast<TseKSTPascalScript &>(*scripter->CurrentScript);
    TseClass &point = *scripter->Classes().ClassByName(QStringLiteral("TPoint"));
    EXPECT_EQ(script.Refactor()->BuildMethodHeader(*point.MethodByName(QStringLiteral("Swap"))),
              QStringLiteral("void Swap(Param0; var Param1)"));
    EXPECT_EQ(script.Refactor()->BuildMethodHeader(*point.MethodByName(QStringLiteral("Add"))),
              QStringLiteral("function Add(Param0; Param1)"));

    TseScriptInfo scratch;
    TseRoutineInfo info(scratch, QStringLiteral("OnKey"));
    info.DeclareVariable(QStringLiteral("Sender"), -1, moNone, 0).SetTypeDecl(QStringLiteral("TObject"));
    info.DeclareVariable(QStringLiteral("Key"), -1, moVar, 1).SetTypeDecl(QStringLiteral("Integer"));
    script.SetSourceText(QStringLiteral("var g;\r\n{\r\n  g = 1;\r\n}"));
    EXPECT_EQ(script.Refactor()->DeclareRoutine(info), 4);
    EXPECT_EQ(script.SourceCode(), (QStringList{"var g;", "", "void OnKey(Sender: TObject; var Key: Integer);", "{", "",
                                                "}", "", "{", "  g = 1;", "}"}));
    // What the editor wrote is Kestrel.
    EXPECT_EQ(compileError(script.SourceCode().join(QStringLiteral("\r\n")).toUtf8().constData()), QString());
}

// Kestrel programs on the machine, with Emit as their host routine.
class KestrelRuns : public ::testing::Test {
protected:
    QObject host;
    std::unique_ptr<TseCustomScripter> scripter = std::make_unique<TseCustomScripter>(
        TseKSTPascalScript::Factory(KestrelLanguageProfile()),
        [](TseScript &script) -> std::unique_ptr<IScriptMachine> { return std::make_unique<TseVirtualMachine>(script); });
    TseScript &script = *scripter->CurrentScript;
    QStringList emitted;

    void SetUp() override
    {
        TseClass &hostClass = scripter->Classes().Add(QStringLiteral("THost"));
        TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
        emitMethod.ArgCount = 1;
        emitMethod.Proc = [this](TseVirtualMachine &machine) {
            emitted << engine::VariantToStr(machine.GetInputArg(0));
        };
        // Evaluates a watch expression in the running routine's frame, as the
        // debugger does, and emits its value.
        TseMethod &watch = hostClass.AddMethod(QStringLiteral("Watch"));
        watch.ArgCount = 1;
        watch.Proc = [this](TseVirtualMachine &machine) { emitted << watchValue(machine, machine.GetInputArgAsString(0)); };
        scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    }

    QString watchValue(TseVirtualMachine &machine, const QString &expression)
    {
        const QString variable = QStringLiteral("_TseDebugWatch_expression_");
        TseScript &debugScript = scripter->Scripts().Add();
        const auto remove = qScopeGuard([&] { scripter->Scripts().Remove(&debugScript); });
        debugScript.SetDebugScript(true);
        debugScript.SetSourceText(debugScript.WatchScriptText(variable, expression));
        engine::Value value;
        if (!machine.CompileDebugScript(debugScript) || !machine.RunDebugScript(debugScript, variable, &value))
            return QStringLiteral("not evaluated");
        return engine::VariantToStr(value);
    }

    QStringList run(const char *source)
    {
        script.SetSourceText(QString::fromUtf8(source));
        script.Compile();
        static_cast<TseVirtualMachine *>(script.VirtualMachine())->Execute();
        return emitted;
    }
};

TEST_F(KestrelRuns, DoWhileEndsWhenItsConditionIsTrue)
{
    // The base language's "until" test under another name: the body runs
    // once when the condition holds after the first pass, and the loop goes
    // on while it is false. The ";" after the condition keeps the next
    // statement from being read as the body of a while loop inside the do.
    EXPECT_EQ(run("var n; { n = 0; do n = n + 1; while (n > 0); Emit(n);\r\n"
                  "n = 0; do { n = n + 1; } while (n == 3); Emit(n); }"),
              (QStringList{"1", "3"}));
}

TEST_F(KestrelRuns, EqualityBindsLooserThanAnd)
{
    // a == b && c is a == (b && c): 1 == (1 && 0) is false.
    EXPECT_EQ(run("var a, b, c; { a = 1; b = 1; c = 0; if (a == b && c) Emit('yes') else Emit('no');\r\n"
                  "if ((a == b) && (c == 0)) Emit('yes') else Emit('no'); }"),
              (QStringList{"no", "yes"}));
}

TEST_F(KestrelRuns, WatchesEvaluateInTheRunningRoutine)
{
    EXPECT_EQ(run("var g;\r\n"
                  "void P(a) var local; { local = a * 10; Watch('local + a'); Watch('g == 5'); }\r\n"
                  "{ g = 5; P(4); Watch('g * 2'); }"),
              (QStringList{"44", "True", "10"}));
    TseKSTPascalScript &kestrel = static_cast<TseKSTPascalScript &>(script);
    EXPECT_EQ(kestrel.WatchScriptText(QStringLiteral("v"), QStringLiteral("1 + 2")),
              QStringLiteral("void ____Dummy; { }\r\nvar v;\r\n{\r\n  v = 1 + 2;\r\n}"));
}

} // namespace
