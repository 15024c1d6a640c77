// The Basic source editor: argument lists, declared routines, the uses
// clause and the form directive, and that what it writes compiles.

#include "languages/base/testsupport/base_fixture.h"
#include "languages/base/testsupport/host_classes.h"
#include "languages/basic/basic_script.h"

using namespace baselang_test;

namespace {

// Each test gets a new scripter whose factory makes Basic scripts. The `script` and `editor()`
// members reach the script that is current when the test begins.
class BasicRefactor : public ::testing::Test {
protected:
    // Every script gets an IdleMachine. These tests only compile and edit source, so the machine
    // does nothing here.
    std::unique_ptr<TseCustomScripter> scripter = std::make_unique<TseCustomScripter>(
        TseBasicScript::Factory(),
        [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });
    // This member must be declared after `scripter` because it is initialized from it. The
    // static_cast holds because the factory above only makes TseBasicScript.
    TseBasicScript &script = static_cast<TseBasicScript &>(*scripter->CurrentScript);
    // A reference dynamic_cast throws std::bad_cast if the refactor is of another type.
    // TseBasicScript's constructor installs a TseBasicRefactor.
    TseBasicRefactor &editor() { return dynamic_cast<TseBasicRefactor &>(*script.Refactor()); }

    // Sets the source, runs the edit and returns the result as lines. The expected lists show
    // "\r\n" splitting lines and not being kept in them.
    QStringList edited(const QString &source, const std::function<void()> &edit)
    {
        script.SetSourceText(source);
        edit();
        return script.SourceCode();
    }
    void expectCompiles()
    {
        script.Compile();
        EXPECT_TRUE(script.Compiled());
    }
};

TEST_F(BasicRefactor, ArgumentListsInBasicSyntax)
{
    RegisterTestHostClasses(*scripter);
    TseClass &point = *scripter->Classes().ClassByName(QStringLiteral("TPoint"));
    // Swap has no parameter hints, so its arguments take the names Param0 and Param1, and the
    // second is by reference.
    EXPECT_EQ(editor().DoBuildMethodArgs(*point.MethodByName(QStringLiteral("Swap"))),
              QStringLiteral("Param0, ByRef Param1"));
    TseMethod &hinted = point.AddMethod(QStringLiteral("Hinted"));
    hinted.SetArgCount(2);
    // The hints use the base language's "name: type = default" form. They come out in Basic form
    // with " AS ", and the default is copied as written.
    hinted.UpdateParameterHints(QStringLiteral("A: Integer; B: string = 'x'"));
    EXPECT_EQ(editor().DoBuildMethodArgs(hinted), QStringLiteral("A AS Integer, B AS string = 'x'"));
    EXPECT_EQ(editor().BuildMethodHeader(hinted), QStringLiteral("SUB Hinted(A AS Integer, B AS string = 'x')"));
    TseProperty &cells = point.AddProperty(QStringLiteral("Cells"));
    cells.IndexCount = 2;
    // Property indexes are joined with ";" and no space, unlike method arguments, which use ", ".
    EXPECT_EQ(editor().BuildPropertyDeclaration(cells), QStringLiteral("PROPERTY Cells(Index0;Index1)"));

    script.SetSourceText(QStringLiteral("Sub S(ByRef a As Integer, b)\r\nEnd Sub"));
    // The script must compile before its ScriptInfo holds routine S.
    script.Compile();
    EXPECT_EQ(editor().BuildRoutineArgs(*script.ScriptInfo().RoutineByName(QStringLiteral("S"))),
              QStringLiteral("ByRef a AS Integer, b"));
    for (const char c : {'\r', '\n', ':'})
        EXPECT_TRUE(editor().IsStatementTerminator(QLatin1Char(c)));
    EXPECT_FALSE(editor().IsStatementTerminator(QLatin1Char(';')));
}

TEST_F(BasicRefactor, DeclaredRoutinesGoBeforeTheMainBlock)
{
    // A scratch ScriptInfo only owns this routine description; it is not the edited script's.
    TseScriptInfo scratch;
    TseRoutineInfo info(scratch, QStringLiteral("OnKey"));
    info.IsFunction = true;
    info.SetResultTypeDecl(QStringLiteral("Boolean"));
    info.DeclareVariable(QStringLiteral("Sender"), -1, moNone, 0).SetTypeDecl(QStringLiteral("TObject"));
    info.DeclareVariable(QStringLiteral("Key"), -1, moVar, 1).SetTypeDecl(QStringLiteral("Integer"));
    int line = -1;
    const QStringList lines =
        edited(QStringLiteral("Dim g\r\ng = 1"), [&] { line = editor().DeclareRoutine(info); });
    // The Function goes after "Dim g" and before the main block's first statement, with blank
    // lines around it. The header spells BYREF in capitals.
    EXPECT_EQ(lines, (QStringList{"Dim g", "", "FUNCTION OnKey(Sender AS TObject, BYREF Key AS Integer) AS Boolean", "",
                                  "END FUNCTION", "", "g = 1"}));
    EXPECT_EQ(line, 3);
    expectCompiles();
    // Asking again finds it: the line after its header.
    EXPECT_EQ(editor().DeclareRoutine(QStringLiteral("OnKey")), 3);
    // Tick also goes before "g = 1", which was at index 6. So SUB Tick lands at 6, its empty body
    // line at 7, and END SUB at 8, and 7 is returned.
    EXPECT_EQ(script.DeclareRoutineInSource(QStringLiteral("Tick")), 7);
    EXPECT_EQ(script.SourceCode().mid(6, 3), (QStringList{"SUB Tick", "", "END SUB"}));
    expectCompiles();
}

TEST_F(BasicRefactor, UnitsJoinTheUsesClauseOrMakeOne)
{
    // "math" is left out because "Math" is already in the clause, so matching ignores case. Other
    // joins the existing line.
    EXPECT_EQ(edited(QStringLiteral("uses Math\r\nDim a"), [&] { editor().AddUsedUnit(QStringLiteral("math, Other")); }),
              (QStringList{"uses Math, Other", "Dim a"}));
    // Without a uses clause, one goes after the #CLASS line, with each unit indented on its own
    // line and a blank line after it.
    EXPECT_EQ(edited(QStringLiteral("#CLASS TMine\r\nDim a"), [&] { editor().AddUsedUnit(QStringLiteral("Math")); }),
              (QStringList{"#CLASS TMine", "uses", "  Math", "", "Dim a"}));
    // Without a directive line the clause opens the script.
    EXPECT_EQ(edited(QStringLiteral("Dim a"), [&] { editor().AddUsedUnit(QStringLiteral("Math")); }),
              (QStringList{"uses", "  Math", "Dim a"}));
}

TEST_F(BasicRefactor, TheFormDirectiveIsReplacedOrPutFirst)
{
    EXPECT_EQ(edited(QStringLiteral("Dim a"), [&] { editor().UpdateFormHeader(QStringLiteral("TOne"), QStringLiteral("one.frm")); }),
              (QStringList{"#FORM TOne, one.frm", "Dim a"}));
    // The lowercase "#form" line is found and rewritten where it stands, in capitals, so its
    // position after "Dim a" is kept.
    EXPECT_EQ(edited(QStringLiteral("Dim a\r\n#form TOld, old.frm\r\na = 1"),
                     [&] { editor().UpdateFormHeader(QStringLiteral("TNew"), QStringLiteral("new.frm")); }),
              (QStringList{"Dim a", "#FORM TNew, new.frm", "a = 1"}));
}

} // namespace
