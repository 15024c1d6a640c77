// Program structure: globals, constants, arrays, routines with forward and
// external declarations, the main block and uses clauses.

#include "languages/base/testsupport/base_fixture.h"

using namespace baselang_test;

namespace {

// Each ListingCase holds a name, a source and the expected disassembly, one string per
// instruction.
class Declarations : public BaseLanguageTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(Declarations, CompileToTheListing)
{
    // The compiled listing must equal the expected lines exactly and in order.
    EXPECT_EQ(compile(QString::fromUtf8(GetParam().source)), GetParam().listing);
}

// In these listings a Jump's int is its target's index and a Prepare's int is its local count:
// "Jump int=6" below lands on the main block's Prepare after two routines of three and two
// instructions.
const ListingCase kDeclarationCases[] = {
    {"ScriptWithoutRoutinesHasNoLeadingJump", "begin x := 1; end",
     {"Prepare int=2 str='___MAIN___'", "StoreVarInteger int=1 i64=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"RoutinesAreSkippedByAJumpToTheMainBlock", "procedure P; begin end;\r\nfunction F; begin end;\r\nbegin end.",
     {"Jump int=6", "Prepare str='P'", "Ret", "Prepare int=1 str='F'", "PushVar str='Result'", "Ret",
      // the main block's code follows the last routine
      "Prepare int=1 str='___MAIN___'", "PushVar str='Result'", "Ret"}},
    {"ProgramNameIsReadAndIgnored", "program Demo;\r\nbegin end.",
     {"Prepare int=1 str='___MAIN___'", "PushVar str='Result'", "Ret"}},
    {"MainBlockAsPlainStatements", "x := 2;",
     {"Prepare int=2 str='___MAIN___'", "StoreVarInteger int=1 i64=2 str='x'", "PushVar str='Result'", "Ret"}},
    {"ResultIsWhatTheMainBlockReturns", "begin Result := 'done'; end",
     {"Prepare int=1 str='___MAIN___'", "StoreVarString int3=4 str='doneResult'", "PushVar str='Result'", "Ret"}},
    {"GlobalsAndConstants", "const k = 5; var a, b;\r\nbegin a := k; end",
     {"GlobalPrepare int=3", "PushInteger i64=5", "StoreGlobalVar str='k'", "Prepare int=1 str='___MAIN___'",
      "PushGlobalVar str='k'", "StoreGlobalVar int=1 str='a'", "PushVar str='Result'", "Ret"}},
    {"EachArrayVariableGetsItsOwnArray", "var a, b: array[10];\r\nbegin end",
     {"GlobalPrepare int=2", "PushInteger i64=10", "InitArray int=1", "StoreGlobalVar str='a'", "InitArray int=1",
      "StoreGlobalVar int=1 str='b'", "Drop int=1", "Prepare int=1 str='___MAIN___'", "PushVar str='Result'",
      "Ret"}},
    {"ArrayLowerBoundIsIgnored", "var a: array [0..10] of Integer;\r\nbegin end",
     {"GlobalPrepare int=1", "PushInteger i64=10", "InitArray int=1", "StoreGlobalVar str='a'", "Drop int=1",
      "Prepare int=1 str='___MAIN___'", "PushVar str='Result'", "Ret"}},
    {"LocalArraysAndConstants", "procedure P; const k = 'a'; var v: array[2]; begin end;\r\nbegin end",
     {"Jump int=8", "Prepare int=2 str='P'", "StoreVarString int3=1 str='ak'", "PushInteger i64=2",
      "InitArray int=1", "StoreVar int=1 str='v'", "Drop int=1", "Ret", "Prepare int=1 str='___MAIN___'",
      "PushVar str='Result'", "Ret"}},
    {"ArgumentsAreNegativeSlotsAndResultALocal",
     "function F(a; var b, c); var t; begin t := a; b := t; Result := c; end;\r\nbegin end",
     {"Jump int=7", "Prepare int=2 str='F'", "CopyVar int=-3 int2=1 int3=1 str='at'",
      "CopyVarRef int=1 int2=-2 int3=1 str='tb'", "CopyVar int=-1 int3=1 str='cResult'", "PushVar str='Result'",
      "Ret", "Prepare int=1 str='___MAIN___'", "PushVar str='Result'", "Ret"}},
    {"ArrayTypeOfAnArgumentMakesNoArray", "procedure P(a: array [0..3] of Integer); begin end;\r\nbegin end",
     {"Jump int=3", "Prepare str='P'", "Ret", "Prepare int=1 str='___MAIN___'", "PushVar str='Result'", "Ret"}},
    {"ForwardDeclarationThenImplementation",
     "procedure P(a); forward;\r\nprocedure Q; begin P(1); end;\r\nprocedure P(a); begin end;\r\nbegin Q; end",
     {"Jump int=7", "Prepare str='Q'", "PushInteger i64=1", "Call byte=1 int=5 str='P'", "Ret", "Prepare str='P'",
      "Ret", "Prepare int=1 str='___MAIN___'", "Call int=1 str='Q'", "PushVar str='Result'", "Ret"}},
    {"ExitJumpsToTheRoutineEnd", "procedure P; begin exit; x := 1; end;\r\nbegin Exit; end",
     {"Jump int=5", "Prepare int=1 str='P'", "Jump int=4 str='EXIT'", "StoreVarInteger i64=1 str='x'", "Ret",
      "Prepare int=1 str='___MAIN___'", "Jump int=7 str='EXIT'", "PushVar str='Result'", "Ret"}},
};

// Each instantiated test is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(BaseLanguage, Declarations, ::testing::ValuesIn(kDeclarationCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Each ErrorCase pairs a source with the message compileError should return, ending in "
// @row,col".
class DeclarationErrors : public BaseLanguageTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(DeclarationErrors, AreReportedWhereTheyOccur)
{
    // TFoo is registered as a class so that the type text in the TypeDiffers case names a known
    // class.
    scripter->Classes().Add(QStringLiteral("TFoo"));
    EXPECT_EQ(compileError(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().error));
}

// Positions are row and column: "@2,11" in SecondForward points at P on the second line, just
// after the ten characters of "procedure ".
const ErrorCase kDeclarationErrors[] = {
    {"SecondForward", "procedure P; forward;\r\nprocedure P; forward;\r\nbegin end",
     "Illegal redeclaration of routine 'P' @2,11"},
    {"SecondImplementation", "procedure P; begin end;\r\nprocedure P; begin end;\r\nbegin end",
     "Illegal reimplementation of routine 'P'.\r\nUse forward clause for prototyping @2,11"},
    {"ArgumentNameDiffers", "procedure P(a, b); forward;\r\nprocedure P(a, c); begin end;\r\nbegin end",
     "Implementation of routine 'P' differs from previous declaration @2,16"},
    {"ArgumentCountDiffers", "procedure P(a); forward;\r\nprocedure P(a, b); begin end;\r\nbegin end",
     "Implementation of routine 'P' differs from previous declaration @2,17"},
    {"ByReferenceMarkDiffers", "procedure P(var a); forward;\r\nprocedure P(a); begin end;\r\nbegin end",
     "Implementation of routine 'P' differs from previous declaration @2,13"},
    {"TypeDiffers", "procedure P(a: TFoo); forward;\r\nprocedure P(a); begin end;\r\nbegin end",
     "Implementation of routine 'P' differs from previous declaration @2,13"},
    {"RedeclaredGlobal", "var a;\r\nvar a;\r\nbegin end", "Redeclaration of global identifier 'a' @2,5"},
    {"UnknownLibrary", "uses Nowhere;\r\nbegin end", "INTERNAL ERROR\r\nLibrary 'Nowhere' not found @1,13"},
    {"AssignToConstant", "const k = 1;\r\nbegin k := 2; end", "Cannot assign a value to constant 'k' @2,8"},
};

INSTANTIATE_TEST_SUITE_P(BaseLanguage, DeclarationErrors, ::testing::ValuesIn(kDeclarationErrors),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A forward function and its implementation leave three routines: the renamed prototype, the
// implementation and the main block.
TEST_F(BaseLanguageTest, ForwardDeclarationIsRenamedAndLinked)
{
    compile(QStringLiteral("function F(a): TFoo; forward;\r\nfunction F(a): TFoo; begin end;\r\nbegin end"));
    const TseScriptInfo &info = script.ScriptInfo();
    ASSERT_EQ(info.Routines.Count(), 3);
    EXPECT_EQ(info.Routines.Items(0).Name, QStringLiteral("#F"));
    // The renamed prototype carries no code.
    EXPECT_EQ(info.Routines.Items(0).DeclarationInstruction, nullptr);
    EXPECT_EQ(info.Routines.Items(1).Name, QStringLiteral("F"));
    // The implementation links back to the prototype and keeps the declared result type.
    EXPECT_EQ(info.Routines.Items(1).Prototype, &info.Routines.Items(0));
    EXPECT_EQ(info.Routines.Items(1).ResultTypeDecl(), QStringLiteral("TFoo"));
    EXPECT_EQ(info.MainRoutineName(), QStringLiteral("___MAIN___"));
}

// The three declarations cover a convention with a name clause, a convention without one, and
// neither.
TEST_F(BaseLanguageTest, ExternalRoutinesTakeConventionLibraryAndEntry)
{
    compile(QStringLiteral("function Box(h, t): Integer; stdcall; external 'user32.dll' name 'MessageBoxW';\r\n"
                           "procedure Beep; cdecl; external 'kernel32.dll';\r\n"
                           "procedure Plain; external 'plain.dll';\r\n"
                           "begin end"));
    const TseRoutinesInfo &routines = script.ScriptInfo().Routines;
    // Four routines: the three externals and then the main block.
    ASSERT_EQ(routines.Count(), 4);
    const struct {
        const char *name;
        TseCallingConvention convention;
        const char *dll;
        const char *entry;
    } expected[] = {
        {"@Box", ccStdCall, "user32.dll", "MessageBoxW"},
        {"@Beep", ccCDecl, "kernel32.dll", "Beep"},
        {"@Plain", ccRegister, "plain.dll", "Plain"},
    };
    // Each external routine is listed with a leading '@'; its entry defaults to its own name, its
    // convention to register, and none has a Prepare.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(routines.Items(i).Name, QLatin1String(expected[i].name));
        EXPECT_EQ(routines.Items(i).CallingConvention, expected[i].convention) << expected[i].name;
        EXPECT_EQ(routines.Items(i).ExternalDll, QLatin1String(expected[i].dll));
        EXPECT_EQ(routines.Items(i).ExternalName, QLatin1String(expected[i].entry));
        EXPECT_EQ(routines.Items(i).DeclarationInstruction, nullptr);
    }
    // An external routine has no code, so nothing jumps over it.
    EXPECT_EQ(Disassemble(script.FirstInstruction()).first(), QStringLiteral("Jump int=1"));
}

TEST_F(BaseLanguageTest, UsesClausesLoadTheirUnitsInSourceOrder)
{
    QStringList loaded;
    baselang::UnitLoader saved = baselang::DefaultUnitLoader();
    // The replacement loader records each name with + for uses and - for imports, and calls only
    // "Scripted" a script unit.
    baselang::DefaultUnitLoader() = [&loaded](TseScript &, const QString &name, bool isDefault, bool) {
        loaded << name + (isDefault ? QStringLiteral("+") : QStringLiteral("-"));
        return name == QLatin1String("Scripted");
    };
    compile(QStringLiteral("uses Alpha, Scripted;\r\nimports Gamma;\r\nbegin end"));
    // Putting the saved loader back keeps later tests on the default loader.
    baselang::DefaultUnitLoader() = saved;
    EXPECT_EQ(loaded, (QStringList{"Alpha+", "Scripted+", "Gamma-"}));
    TseUsedUnits &units = script.UsedUnits();
    // Every loaded unit is recorded in source order with its script and default flags.
    ASSERT_EQ(units.Count(), 3);
    EXPECT_EQ(units.Items(1).UnitName, QStringLiteral("Scripted"));
    EXPECT_TRUE(units.Items(1).IsScript);
    EXPECT_FALSE(units.Items(2).IsDefault);
    // The recorded position of Gamma is one past its zero-based index in the source.
    EXPECT_EQ(units.Items(2).DeclSourcePos, QStringLiteral("uses Alpha, Scripted;\r\nimports Gamma").indexOf(QLatin1Char('G')) + 1);
}

// The source holds an unknown unit and a reimplemented routine, among other statements; silent
// compilation still runs to its end.
TEST_F(BaseLanguageTest, SilentCompilationCarriesOnPastErrors)
{
    script.SetSourceText(QStringLiteral("uses Nowhere;\r\nprocedure P; begin end;\r\nprocedure P; begin end;\r\n"
                                        "begin break; y := z; end"));
    script.SilentCompile();
    EXPECT_TRUE(script.SilentCompiled());
    // The unit is recorded even though no library came of it.
    ASSERT_EQ(script.UsedUnits().Count(), 1);
    // The loader did not report the unit as a script unit.
    EXPECT_FALSE(script.UsedUnits().Items(0).IsScript);
}
