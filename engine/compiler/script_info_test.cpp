// The symbol tables: slots, lookups, by-reference masks, declared types, and
// variable values read through a running machine.

#include "engine/compiler/testsupport/compiler_fixture.h"

#include "engine/registry/conversions.h"

using namespace testsupport;

namespace {

using ScriptInfo = CompilerFixture;

TEST_F(ScriptInfo, SlotsPutArgumentsBelowTheStackBase)
{
    // One by-value argument x, one var argument y and one local z give positions 0, 1, 2 in P.
    compile(QStringLiteral("global a; global b; proc P(x, var y); local z; endproc"));
    const TseScriptInfo &info = script.ScriptInfo();
    // b is the second global, so its slot is its position, 1.
    EXPECT_EQ(info.Globals.VariableByName(QStringLiteral("b"))->VarIndex(), 1);
    const TseRoutineInfo &routine = *info.RoutineByName(QStringLiteral("P"));
    EXPECT_EQ(routine.ArgCount, 2);
    EXPECT_EQ(routine.LocalVarCount(), 1);
    // Subtracting ArgCount 2 puts the arguments at -2 and -1 and the first local at 0.
    EXPECT_EQ(routine.VariableByName(QStringLiteral("x"))->VarIndex(), -2);
    EXPECT_EQ(routine.VariableByName(QStringLiteral("y"))->VarIndex(), -1);
    EXPECT_EQ(routine.VariableByName(QStringLiteral("z"))->VarIndex(), 0);
    // y is argument 1 and declared var, so only bit 1 of the mask is set.
    EXPECT_TRUE(routine.IsByRefArg(1));
    EXPECT_FALSE(routine.IsByRefArg(0));
    EXPECT_EQ(routine.VariableByName(QStringLiteral("y"))->ArgIndex, 1);
    EXPECT_EQ(routine.VariableByName(QStringLiteral("z"))->ArgIndex, -1);
    // P's declaration instruction is expected to be the first instruction of the compiled code.
    EXPECT_EQ(routine.DeclarationInstruction, script.FirstInstruction());
}

TEST_F(ScriptInfo, ByReferenceMaskWrapsAt32Arguments)
{
    TseRoutineInfo &routine = script.ScriptInfo().DeclareRoutine(QStringLiteral("Many"), nullptr, false);
    // 34 arguments, of which only the last, index 33, is by reference.
    for (int i = 0; i < 34; ++i)
        routine.DeclareVariable(QStringLiteral("a%1").arg(i), 1, i == 33 ? moVar : moNone, i);
    // 33 % 32 = 1, so the mask is 2; argument 1 reads as by-reference through the same bit, while
    // 32 maps to the unset bit 0.
    EXPECT_EQ(routine.ByRefArgMask, 1u << 1);
    EXPECT_TRUE(routine.IsByRefArg(33));
    EXPECT_TRUE(routine.IsByRefArg(1));
    EXPECT_FALSE(routine.IsByRefArg(32));
    // Negative indexes are rejected before the shift.
    EXPECT_FALSE(routine.IsByRefArg(-1));
    EXPECT_EQ(routine.ArgCount, 34);
}

TEST_F(ScriptInfo, RoutineLookupTakesTheFirstAndVariablesTheLast)
{
    TseScriptInfo &info = script.ScriptInfo();
    TseRoutineInfo &first = info.DeclareRoutine(QStringLiteral("Twice"), nullptr, false);
    // The second declaration differs only in case and is added anyway.
    info.DeclareRoutine(QStringLiteral("TWICE"), nullptr, true);
    // The lookup returns the first of the two.
    EXPECT_EQ(info.RoutineByName(QStringLiteral("twice")), &first);
    EXPECT_EQ(info.RoutineByName(QStringLiteral("none")), nullptr);
    EXPECT_EQ(first.Index(), 0);

    info.Globals.Add(QStringLiteral("v"));
    TseVariableInfo &later = info.Globals.Add(QStringLiteral("V"));
    // The hash entry for "v" now points at the later "V", which hides the earlier one.
    EXPECT_EQ(info.Globals.VariableByName(QStringLiteral("v")), &later);

    info.SetMainRoutineName(QStringLiteral("tWiCe"));
    EXPECT_EQ(info.MainRoutine, &first);
    // The main routine name comes from the routine found, so it keeps the declared casing rather
    // than the casing asked for.
    EXPECT_EQ(info.MainRoutineName(), QStringLiteral("Twice"));
    info.Clear();
    EXPECT_EQ(info.MainRoutine, nullptr);
    EXPECT_EQ(info.Routines.Count(), 0);
    EXPECT_EQ(info.Behavior, sbNormal);
}

// Routine names compare ignoring the case of ASCII letters only: no
// Turkish folding, and no pair of other characters 32 apart.
TEST_F(ScriptInfo, RoutineNamesFoldOnlyAsciiLetters)
{
    struct Row {
        const char *declared;
        const char *asked;
        bool found;
    };
    // F12 against F1 fails on length and against f13 on a digit; '[' and '{', like '@' and '`',
    // are 32 apart but are not letters. Non-ASCII letters do not fold, and the sharp s does not
    // expand into two letters.
    const Row rows[] = {
        {"MixedCase_1", "mIXEDcASE_1", true}, {"F12", "F1", false},       {"F12", "f13", false},
        {"A[", "a{", false},                  {"Z@", "z`", false},        {"Işık", "IŞIK", false},
        {"Işık", "Işık", true},               {"straße", "STRASSE", false}, {"x", "X", true},
    };
    for (const Row &row : rows) {
        TseScriptInfo &info = script.ScriptInfo();
        // Clearing before each row leaves the row's routine as the only candidate.
        info.Clear();
        TseRoutineInfo &declared = info.DeclareRoutine(QString::fromUtf8(row.declared), nullptr, false);
        EXPECT_EQ(info.RoutineByName(QString::fromUtf8(row.asked)), row.found ? &declared : nullptr)
            << row.declared << " / " << row.asked;
    }
}

TEST_F(ScriptInfo, InternalNamesBeginWithAHash)
{
    // Only the leading '#' decides Internal, for routines and variables alike.
    TseRoutineInfo &routine = script.ScriptInfo().DeclareRoutine(QStringLiteral("#Proto"), nullptr, false);
    EXPECT_TRUE(routine.Internal());
    EXPECT_TRUE(routine.DeclareVariable(QStringLiteral("#With1"), 1, moNone, -1).Internal());
    EXPECT_FALSE(routine.DeclareVariable(QStringLiteral("Result"), 1, moNone, -1).Internal());
}

TEST_F(ScriptInfo, DeclaredTypesResolveAgainstTheRegistry)
{
    // The class is registered under its mixed-case name.
    TseClass &strings = scripter->Classes().Add(QStringLiteral("TStringList"));
    TseRoutineInfo &routine = script.ScriptInfo().DeclareRoutine(QStringLiteral("F"), nullptr, true);
    TseVariableInfo &list = routine.DeclareVariable(QStringLiteral("L"), 1, moNone, 0);
    // The lower-case text still resolves to the registry class, and the stored class name takes
    // the registry's casing.
    list.SetTypeFromString(QStringLiteral("tstringlist"));
    list.SetTypeDecl(QStringLiteral("tstringlist"));
    EXPECT_EQ(list.DeclaredClass(), &strings);
    EXPECT_EQ(list.DeclaredClassName(), QStringLiteral("TStringList"));
    // tstringlist is outside the table but names a registry class, so SetTypeDecl derives 7.
    EXPECT_EQ(list.SystemType, 7);

    TseVariableInfo &count = routine.DeclareVariable(QStringLiteral("N"), 1, moNone, 1);
    count.SetTypeFromString(QStringLiteral("Integer"));
    count.SetTypeDecl(QStringLiteral("Integer"));
    // Integer names no registry class, so the declared class is null, while the table gives code
    // 0.
    EXPECT_EQ(count.DeclaredClass(), nullptr);
    EXPECT_EQ(count.SystemType, 0);

    routine.SetResultTypeDecl(QStringLiteral("TStringList"));
    EXPECT_EQ(routine.ResultClass, &strings);
    EXPECT_EQ(routine.ResultClassName(), QStringLiteral("TStringList"));

    // Same declaration: name without case, argument index, modifier, class.
    TseRoutineInfo &other = script.ScriptInfo().DeclareRoutine(QStringLiteral("G"), nullptr, true);
    // The name differs in case and the source position differs, but neither counts; the class is
    // set here by name.
    TseVariableInfo &same = other.DeclareVariable(QStringLiteral("l"), 9, moNone, 0);
    same.SetDeclaredClassName(QStringLiteral("TStringList"));
    EXPECT_TRUE(same.SameDeclaration(list));
    same.Modifier = moVar;
    // Changing only the modifier breaks the match.
    EXPECT_FALSE(same.SameDeclaration(list));
}

TEST(SystemTypeCodes, FollowTheDeclaredTypeText)
{
    // Lookups ignore case, and PChar and PWideChar share code 10.
    const std::pair<const char *, int> rows[] = {
        {"Integer", 0},     {"BOOLEAN", 1},  {"extended", 3}, {"pchar", 10},    {"PWideChar", 10},
        {"string", 17},     {"longint", 100}, {"Single", 400}, {"word", 709},    {"Double", 912},
        {"TDateTime", 1112}, {"real", 1012},  {"comp", 1212},  {"variant", 13},  {"int64", 16},
    };
    for (const auto &[text, code] : rows)
        EXPECT_EQ(SystemTypeCode(QString::fromLatin1(text), false), code) << text;
    // Outside the table, only the class flag decides between 7 and -1.
    EXPECT_EQ(SystemTypeCode(QStringLiteral("TMyForm"), true), 7);
    EXPECT_EQ(SystemTypeCode(QStringLiteral("TMyForm"), false), -1);
    EXPECT_EQ(SystemTypeCode(QString(), false), -1);
}

TEST_F(ScriptInfo, RebuildingFromLoadedCodeFindsEveryRoutine)
{
    TseRoutineInfo &known = script.ScriptInfo().DeclareRoutine(QStringLiteral("Known"), nullptr, true);
    TseScript &loaded = script;
    // The loaded code is jump, prepare KNOWN, ret, prepare Fresh: four instructions.
    loaded.Instructions().Append(inJump);
    TSimplifiedCode *knownEntry = loaded.Instructions().Append(inPrepare);
    knownEntry->vString = QStringLiteral("KNOWN");
    loaded.Instructions().Append(inRet);
    TSimplifiedCode *newEntry = loaded.Instructions().Append(inPrepare);
    newEntry->vString = QStringLiteral("Fresh");
    loaded.ScriptInfo().RebuildFromCode(loaded.FirstInstruction());

    // KNOWN matched the existing Known instead of adding a second routine.
    EXPECT_EQ(known.DeclarationInstruction, knownEntry);
    ASSERT_NE(loaded.ScriptInfo().RoutineByName(QStringLiteral("Fresh")), nullptr);
    EXPECT_EQ(loaded.ScriptInfo().RoutineByName(QStringLiteral("Fresh"))->DeclarationInstruction, newEntry);
    // CodeSize counts all four instructions, not just the two inPrepare ones.
    EXPECT_EQ(loaded.ScriptInfo().CodeSize, 4);
}

// ---- values --------------------------------------------------------------------

class VariableValues : public CompilerFixture {
protected:
    void SetUp() override
    {
        // One global g, routine P with var argument r and local x, and an empty routine Q.
        compile(QStringLiteral("global g; proc P(var r); local x; endproc; proc Q; endproc"));
        info = &script.ScriptInfo();
        p = info->RoutineByName(QStringLiteral("P"));
        q = info->RoutineByName(QStringLiteral("Q"));
        x = p->VariableByName(QStringLiteral("x"));
        r = p->VariableByName(QStringLiteral("r"));
    }

    TseScriptInfo *info = nullptr;
    TseRoutineInfo *p = nullptr;
    TseRoutineInfo *q = nullptr;
    TseVariableInfo *x = nullptr;
    TseVariableInfo *r = nullptr;
};

TEST_F(VariableValues, GlobalsAreTheirStackEntries)
{
    TseVariableInfo &g = *info->Globals.VariableByName(QStringLiteral("g"));
    // g is the only global, so its slot is 0 and it lives in stack[0].
    g.SetValue(engine::Value::makeInteger(42));
    EXPECT_EQ(engine::VariantToInt(machine().stack[0]), 42);
    machine().stack[0] = engine::Value::makeUString(QStringLiteral("s"));
    // Writing the stack directly shows that Value reads the live entry.
    EXPECT_EQ(engine::VariantToStr(g.Value()), QStringLiteral("s"));
}

TEST_F(VariableValues, LocalsExistOnlyWhileTheirRoutineRuns)
{
    // With no routine running, reading and writing fail with the same message.
    EXPECT_EQ(messageOf<EseScriptInfoError>([&] { x->Value(); }),
              QStringLiteral("ScriptInfo ERROR\r\nVariable 'x' is only available while routine 'P' is running"));
    EXPECT_EQ(messageOf<EseScriptInfoError>([&] { x->SetValue(engine::Value::makeInteger(1)); }),
              QStringLiteral("ScriptInfo ERROR\r\nVariable 'x' is only available while routine 'P' is running"));

    // While Q runs, the read message names both routines but the write message names only Q.
    machine().runningPrepare = q->DeclarationInstruction;
    EXPECT_EQ(messageOf<EseScriptInfoError>([&] { x->Value(); }),
              QStringLiteral("ScriptInfo ERROR\r\nVariable 'x' of routine 'P' is not available during execution of "
                             "routine 'Q'"));
    EXPECT_EQ(messageOf<EseScriptInfoError>([&] { x->SetValue(engine::Value::makeInteger(1)); }),
              QStringLiteral("ScriptInfo ERROR\r\nVariable 'x' is not available during execution of routine 'Q'"));

    machine().runningPrepare = p->DeclarationInstruction;
    x->SetValue(engine::Value::makeInteger(5));
    // x is P's slot 0, which the test expects at stackBase.
    EXPECT_EQ(engine::VariantToInt(machine().stack[std::size_t(machine().stackBase)]), 5);
    EXPECT_EQ(engine::VariantToInt(x->Value()), 5);
}

TEST_F(VariableValues, ByReferenceArgumentsShowWhatTheyReferTo)
{
    machine().runningPrepare = p->DeclarationInstruction;
    engine::Value &callerVariable = machine().stack[3];
    callerVariable = engine::Value::makeInteger(7);
    // r is P's only argument, so its slot is -1, just below stackBase; it holds a reference to
    // stack[3].
    machine().stack[std::size_t(machine().stackBase - 1)] = engine::Value::makeByRef(&callerVariable);

    // Value follows the reference to the caller's value.
    EXPECT_EQ(engine::VariantToInt(r->Value()), 7);
    r->SetValue(engine::Value::makeInteger(8));
    // SetValue writes through the reference into the caller's variable rather than replacing the
    // reference.
    EXPECT_EQ(engine::VariantToInt(callerVariable), 8);
}

} // namespace
