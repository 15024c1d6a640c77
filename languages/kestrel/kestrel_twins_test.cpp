// Kestrel is the base language with other spellings: for every rule whose
// text differs, a base-language program and its Kestrel twin must compile to
// the same instructions (source positions aside).

#include "languages/base/testsupport/base_fixture.h"
#include "languages/base/testsupport/host_classes.h"
#include "languages/kestrel/kestrel_profile.h"

using namespace baselang_test;

namespace {

// One row: the name gives the test its suffix, and the two sources are programs meant to compile
// to identical instruction listings, one in each language.
struct TwinCase {
    const char *name;
    const char *base;
    const char *kestrel;
};

// GoogleTest finds this through argument lookup, so failure messages show a row by its name rather
// than as raw bytes.
void PrintTo(const TwinCase &row, std::ostream *out) { *out << row.name; }

// Builds a scripter for one profile whose machine is an IdleMachine, so scripts are only compiled,
// and registers the test host classes so that names such as TPoint resolve alike for both
// languages.
std::unique_ptr<TseCustomScripter> idleScripter(const TLanguageProfile &profile)
{
    // The script factory is the same for both languages; only the profile handed to it differs.
    auto scripter = std::make_unique<TseCustomScripter>(
        TseKSTPascalScript::Factory(profile),
        [](TseScript &) -> std::unique_ptr<IScriptMachine> { return std::make_unique<IdleMachine>(); });
    RegisterTestHostClasses(*scripter);
    return scripter;
}

// Compiles the source into the scripter's current script, replacing whatever the previous call
// left there, and returns the disassembly from its first instruction; the compile's outcome is not
// checked here, only the listing it leaves.
QStringList listingOf(TseCustomScripter &scripter, const char *source, bool shortCircuit)
{
    // The setting lives on the scripter and both passes of a test reuse the same scripter, so it
    // is written before every compile rather than once.
    scripter.ShortBooleanEval = shortCircuit;
    TseScript &script = *scripter.CurrentScript;
    script.SetSourceText(QString::fromUtf8(source));
    script.Compile();
    return Disassemble(script.FirstInstruction());
}

// GoogleTest builds a new fixture for each row, so every row starts with two fresh scripters, one
// per profile.
class Twins : public ::testing::TestWithParam<TwinCase> {
protected:
    std::unique_ptr<TseCustomScripter> base = idleScripter(BaseLanguageProfile());
    std::unique_ptr<TseCustomScripter> kestrel = idleScripter(KestrelLanguageProfile());
};

TEST_P(Twins, CompileToTheSameInstructions)
{
    // Each pair is compared with short-circuit evaluation off and then on, since and, or, && and
    // || may compile to different instructions in the two modes.
    for (const bool shortCircuit : {false, true}) {
        const QStringList expected = listingOf(*base, GetParam().base, shortCircuit);
        // An empty base listing would let the comparison pass with two empty lists, so the row
        // stops here instead.
        ASSERT_FALSE(expected.isEmpty());
        // The mode is streamed into the message so a failure tells which of the two passes
        // differed.
        EXPECT_EQ(listingOf(*kestrel, GetParam().kestrel, shortCircuit), expected) << "short circuit " << shortCircuit;
    }
}

// One row per rule that Kestrel spells differently (its number first), then
// the unchanged rules inside Kestrel's blocks.
const TwinCase kTwins[] = {
    {"R02MainBlockWithoutDot", "var x; begin x := 1; end.", "var x; { x = 1; }"},
    {"R02MainBlockAfterABlank", "var x;\r\nbegin\r\n  x := 1;\r\nend", "var x;\r\n {\r\n  x = 1;\r\n}"},
    {"R02MainAsPlainStatements", "x := 1; y := x;", "x = 1; y = x;"},
    {"R11VoidProcedure", "var x; procedure P(a; var b); begin b := a; end; begin P(1, x); end",
     "var x; void P(a; var b) { b = a; } { P(1, x); }"},
    {"R12FunctionWithResultType", "function F(a: Integer): Integer; begin Result := a * 2; end; begin x := F(2); end",
     "function F(a: Integer): Integer { Result = a * 2; } { x = F(2); }"},
    {"R24NestedBlocks", "begin begin x := 1; end; begin end; end", "{ { x = 1; } { } }"},
    {"R35Assignment", "var a; begin a := 1 + 2; a[1] := a; end", "var a; { a = 1 + 2; a[1] = a; }"},
    {"R37R38ForWithoutParentheses", "begin for i := 1 to 3 do x := i; end", "{ for i = 1 to 3 x = i; }"},
    {"R38ForInParentheses", "begin for i := 1 to 3 do x := i; end", "{ for ( i = 1 to 3 ) x = i; }"},
    {"R38ForInParenthesesWithoutBlanks", "begin for i := 1 to 3 do x := i; end", "{ for(i = 1 to 3) x = i; }"},
    {"R40ForWithStep", "begin for i := 10 to 1 step -2 do begin x := i; end; end",
     "{ for (i = 10 to 1) step -2 { x = i; } }"},
    {"R39Downto", "begin for i := 3 downto 1 do x := i; end", "{ for ( i = 3 downto 1 ) x = i; }"},
    {"R41While", "var n; begin while n < 3 do n := n + 1; end", "var n; { while (n < 3) n = n + 1; }"},
    {"R41WhileWithBlock", "var n; begin while n < 3 do begin n := n + 1; if n = 2 then continue; break; end; end",
     "var n; { while ( n < 3 ) { n = n + 1; if n == 2 continue; break; } }"},
    {"R43R44RepeatIsDoWhile", "var n; begin repeat n := n + 1; until n >= 4; end",
     "var n; { do n = n + 1; while (n >= 4) }"},
    {"R43DoWithBlock", "var n; begin repeat begin n := n + 1; continue; end; until n; end",
     "var n; { do { n = n + 1; continue; } while (n) }"},
    {"R45R46IfWithoutParentheses", "var a, b; begin if a then b := 1; end", "var a, b; { if a b = 1; }"},
    {"R45R46IfInParentheses", "var a, b; begin if a = 1 then b := 1 else b := 2; end",
     "var a, b; { if (a == 1) b = 1 else b = 2; }"},
    {"R46ThenBlock", "var a, b; begin if a then begin b := 1; end else begin b := 2; end; end",
     "var a, b; { if (a) { b = 1; } else { b = 2; } }"},
    {"R48ParenthesisedOperandAfterABlank", "var a, b; begin a := (b + 1) * 2; end", "var a, b; { a = (b + 1) * 2; }"},
    {"R49Equality", "var a, b; begin a := a = b; end", "var a, b; { a = a == b; }"},
    {"R49AndOr", "var a, b, c; begin a := a and b or c; end", "var a, b, c; { a = a && b || c; }"},
    {"R49ComparisonBindsLoosest", "var a, b, c; begin a := a = b and c; end", "var a, b, c; { a = a == b && c; }"},
    {"R49WordOperators", "var a; begin a := a div 2 mod 3 xor 4 shl 1 shr 1; a := a is TPoint; a := not a; end",
     "var a; { a = a div 2 mod 3 xor 4 shl 1 shr 1; a = a is TPoint; a = not a; }"},
    {"R59TryExcept", "begin try x := 1; except x := 2; end; end", "{ try x = 1; except x = 2; } }"},
    {"R59TryFinallyWithBlocks", "begin try begin x := 1; end; finally begin x := 2; end; end; end",
     "{ try { x = 1; } finally { x = 2; } } }"},
    {"R64Case", "var x, y; begin case x of 1, 2: y := 1; 3: begin y := 2; end; else y := 3; end; end",
     "var x, y; { case x of { 1, 2: y = 1; 3: { y = 2; } else y = 3; } }"},
    {"R64CaseWithoutElse", "var x, y; begin case x of 1: y := 1; end; end", "var x, y; { case x of { 1: y = 1; } }"},
    // Unchanged rules, reached through Kestrel's blocks and statements.
    {"ConstAndArrayDeclarations", "const k = 3; var a: array[0..3]; begin a[0] := k; end",
     "const k = 3; var a: array[0..3]; { a[0] = k; }"},
    {"ForwardDeclaration", "procedure P; forward; procedure Q; begin P; end; procedure P; begin end; begin Q; end",
     "void P; forward; void Q { P; } void P { } { Q; }"},
    {"WithAndCasts", "var p: TPoint; begin with p do Move(1, 2); x := p as TPoint; end",
     "var p: TPoint; { with p do Move(1, 2); x = p as TPoint; }"},
    {"MembersAndHostCalls", "var p; begin p := TPoint.Create; p.X := p.Items[1]; Emit(p.Count); end",
     "var p; { p = TPoint.Create; p.X = p.Items[1]; Emit(p.Count); }"},
    {"StatementWords", "function F; begin Exit; end; begin while 1 do break; Abort; Nothing; end",
     "function F { Exit; } { while (1) break; Abort; Nothing; }"},
    {"Literals", "var x; begin x := $FF + 1.5e2 + #65'a''b'#$41 + [1, 'a'] + True + nil; end",
     "var x; { x = $FF + 1.5e2 + #65'a''b'#$41 + [1, 'a'] + True + nil; }"},
};

// Each row's name becomes its test name, so names must be unique and use only letters, digits and
// underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Kestrel, Twins, ::testing::ValuesIn(kTwins),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
