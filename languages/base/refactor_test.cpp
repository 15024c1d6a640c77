// The source editor: declaration texts, empty routines, uses clauses and the
// form directive.

#include "languages/base/testsupport/base_fixture.h"
#include "languages/base/testsupport/host_classes.h"

using namespace baselang_test;

namespace {

// Each test edits the fixture's script through its editor and compares the resulting source lines.
class Refactor : public BaseLanguageTest {
protected:
    // Registers the test host classes, among them TPoint, whose members the tests below look up.
    void SetUp() override { RegisterTestHostClasses(*scripter); }
    // A reference dynamic_cast throws std::bad_cast if the script's editor is not a
    // TseKSTPascalRefactor.
    TseKSTPascalRefactor &editor() { return dynamic_cast<TseKSTPascalRefactor &>(*script.Refactor()); }
    TseClass &point() { return *scripter->Classes().ClassByName(QStringLiteral("TPoint")); }
    // Sets the source, runs the edit, and returns the source as a list of lines, so the expected
    // lists hold no line ends.
    QStringList edited(const QString &source, const std::function<void()> &edit)
    {
        script.SetSourceText(source);
        edit();
        return script.SourceCode();
    }
};

} // namespace

TEST_F(Refactor, DeclarationTextsOfRegisteredMembers)
{
    // Arguments without hints are named ParamN by position, and a by-reference one gets var. A
    // method with no arguments gets no parentheses.
    EXPECT_EQ(editor().BuildMethodHeader(*point().MethodByName(QStringLiteral("Swap"))),
              QStringLiteral("procedure Swap(Param0; var Param1)"));
    EXPECT_EQ(editor().BuildMethodHeader(*point().MethodByName(QStringLiteral("Add"))),
              QStringLiteral("function Add(Param0; Param1)"));
    EXPECT_EQ(editor().BuildMethodHeader(*point().MethodByName(QStringLiteral("Clone"))), QStringLiteral("function Clone"));
    EXPECT_EQ(editor().BuildPropertyDeclaration(*point().PropertyByName(QStringLiteral("X"))), QStringLiteral("property X"));
    EXPECT_EQ(editor().BuildPropertyDeclaration(*point().PropertyByName(QStringLiteral("Items"))),
              QStringLiteral("property Items[Index]"));
    // Three indexes are named Index0 to Index2 and joined by semicolons with no blanks, unlike the
    // single Index of Items.
    TseProperty &cube = point().AddProperty(QStringLiteral("Cube"));
    cube.IndexCount = 3;
    EXPECT_EQ(editor().BuildPropertyDeclaration(cube), QStringLiteral("property Cube[Index0;Index1;Index2]"));
    // Argument names, types and defaults come from the method's hints.
    TseMethod *named = point().DefineMethod(QStringLiteral("Named"), 3, engine::tkNone, nullptr, nullptr, false, 1,
                                            QStringLiteral("AOwner:TComponent; AName: string = 'x'"));
    // Argument 1 is by reference, so var goes before its hinted name. The third argument has no
    // hint and falls back to Param2. The hint's "AOwner:TComponent" comes out as "AOwner:
    // TComponent".
    named->SetVarArgs({1});
    EXPECT_EQ(editor().BuildMethodHeader(*named),
              QStringLiteral("procedure Named(AOwner: TComponent; var AName: string = 'x'; Param2)"));
    // ';' ends a statement in this language; a line end does not.
    EXPECT_TRUE(editor().IsStatementTerminator(QLatin1Char(';')));
    EXPECT_FALSE(editor().IsStatementTerminator(QLatin1Char('\r')));
}

TEST_F(Refactor, DeclaredRoutineGoesBeforeTheMainBlockWithGroupedArguments)
{
    // The routine is built in a scratch script info, so the declared routine exists only in the
    // edited text.
    TseScriptInfo scratch;
    TseRoutineInfo info(scratch, QStringLiteral("OnKey"));
    // Key and Shift share mode var and a type spelled "Integer" and "integer", and they come out
    // grouped as "var Key, Shift: Integer". Tag has no type and stands alone.
    info.DeclareVariable(QStringLiteral("Sender"), -1, moNone, 0).SetTypeDecl(QStringLiteral("TObject"));
    info.DeclareVariable(QStringLiteral("Key"), -1, moVar, 1).SetTypeDecl(QStringLiteral("Integer"));
    info.DeclareVariable(QStringLiteral("Shift"), -1, moVar, 2).SetTypeDecl(QStringLiteral("integer"));
    info.DeclareVariable(QStringLiteral("Tag"), -1, moNone, 3);
    int line = -1;
    // The new routine goes after the global var section and before the main begin, with blank
    // lines around it and an empty body line.
    const QStringList lines = edited(QStringLiteral("var g;\r\nbegin\r\n  g := 1;\r\nend."),
                                     [&] { line = editor().DeclareRoutine(info); });
    EXPECT_EQ(lines, (QStringList{"var g;", "", "procedure OnKey(Sender: TObject; var Key, Shift: Integer; Tag);",
                                  "begin", "", "end;", "", "begin", "  g := 1;", "end."}));
    EXPECT_EQ(line, 4);
    // The edited script compiles, and asking again finds the routine.
    script.Compile();
    EXPECT_EQ(editor().DeclareRoutine(QStringLiteral("OnKey")), 4);
}

TEST_F(Refactor, DeclaredFunctionSplitsALineThatHoldsTheMainBlock)
{
    TseScriptInfo scratch;
    TseRoutineInfo info(scratch, QStringLiteral("Area"));
    info.IsFunction = true;
    info.SetResultTypeDecl(QStringLiteral("Double"));
    int line = -1;
    // Here routine A and the main block share one line. That line is split before the main begin,
    // and the first part keeps its trailing blank.
    const QStringList lines =
        edited(QStringLiteral("procedure A; begin end; begin A; end."), [&] { line = editor().DeclareRoutine(info); });
    EXPECT_EQ(lines, (QStringList{"procedure A; begin end; ", "", "function Area: Double;", "begin", "", "end;", "",
                                  "begin A; end."}));
    EXPECT_EQ(line, 4);
    // Compiling checks that the split source still parses.
    script.Compile();
}

TEST_F(Refactor, UsedUnitsAreAddedOnceAndWrapped)
{
    // Names are compared without case, so "alpha" is dropped after "Alpha". A new clause puts uses
    // on its own line, with the names indented below it.
    EXPECT_EQ(edited(QStringLiteral("begin end."), [&] { editor().AddUsedUnit(QStringLiteral("Alpha, Beta, alpha")); }),
              (QStringList{"uses", "  Alpha, Beta;", "begin end."}));
    // An existing clause is extended on its own line: ALPHA and the repeated Beta are dropped, and
    // Beta and Gamma are appended.
    EXPECT_EQ(edited(QStringLiteral("uses Alpha;\r\nbegin end."),
                     [&] { editor().AddUsedUnit(QStringLiteral("Beta,ALPHA, Gamma,Beta")); }),
              (QStringList{"uses Alpha, Beta, Gamma;", "begin end."}));
    // A name that is already used leaves the source as it was.
    EXPECT_EQ(edited(QStringLiteral("uses Alpha;\r\nbegin end."), [&] { editor().AddUsedUnit(QStringLiteral("alpha")); }),
              (QStringList{"uses Alpha;", "begin end."}));
    const QString twenty = QStringLiteral("UnitNameOfTwentyChar");
    // Three 21-character names do not fit on one indented line, so the clause wraps after the
    // second name, with the comma staying at the line end.
    EXPECT_EQ(edited(QStringLiteral("begin end."),
                     [&] { editor().AddUsedUnit(QStringList{twenty + "1", twenty + "2", twenty + "3"}.join(',')); }),
              (QStringList{"uses", "  UnitNameOfTwentyChar1, UnitNameOfTwentyChar2,", "  UnitNameOfTwentyChar3;",
                           "begin end."}));
}

TEST_F(Refactor, FormDirectiveIsReplacedOrPutFirst)
{
    // With no directive in the source, one is inserted as the first line.
    EXPECT_EQ(edited(QStringLiteral("begin end."),
                     [&] { editor().UpdateFormHeader(QStringLiteral("TForm1"), QStringLiteral("unit1.xfm")); }),
              (QStringList{"{$FORM TForm1, unit1.xfm}", "begin end."}));
    // A directive inside a line comment is rewritten in place, with its opening upper-cased and
    // the text around it kept. ExtractDirective would ignore this comment, since it does not start
    // with the opening.
    EXPECT_EQ(edited(QStringLiteral("// {$form TOld, old.xfm} kept\r\nbegin end."),
                     [&] { editor().UpdateFormHeader(QStringLiteral("TNew"), QStringLiteral("new.xfm")); }),
              (QStringList{"// {$FORM TNew, new.xfm} kept", "begin end."}));
}

TEST_F(Refactor, TheScriptTellsItsEditorWhenItsSourceChanges)
{
    script.SetSourceText(QStringLiteral("begin end."));
    // Positions count from 1: "END" is found at the seventh character of "begin end.", so the
    // search ignores case.
    EXPECT_EQ(editor().FindInSource(QStringLiteral("END"), 1), 7);
    script.SetSourceText(QStringLiteral("var x;\r\nbegin x := 1; end."));
    // The editor searches the new text. "var x;\r\n" is 8 characters and "begin x := 1; " 14 more,
    // so END is at 23, with the line end counted as two characters.
    EXPECT_EQ(editor().FindInSource(QStringLiteral("END"), 1), 23);
    // Declaring a routine is one edit: the script's bindings stay.
    EXPECT_FALSE(script.Refactoring());
    editor().DeclareRoutine(QStringLiteral("Button1Click"));
    EXPECT_FALSE(script.Refactoring());
    // The upper-case pattern finds the inserted "procedure Button1Click;" header.
    EXPECT_GT(editor().FindInSource(QStringLiteral("PROCEDURE BUTTON1CLICK;"), 1), 0);
}
