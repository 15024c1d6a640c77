// The General library's routines as scripts call them, family by family,
// under the frozen en-US and tr-TR settings; errors as scripts catch them.

#include "languages/general/testsupport/general_fixture.h"

namespace {

using general_test::GeneralFixture;

// One parameterized case. Its name becomes the test-name suffix through the instantiation lambdas,
// so it must be unique within its array and use only letters, digits and underscores.
struct ScriptCase {
    const char *name;
    // Statements of a base-language main block; the variables of kVariables
    // are declared.
    const char *body;
    // What Emit wrote, lines joined by "|".
    const char *expected;
};

// Found by argument-dependent lookup, so gtest labels a failing case by its name instead of
// dumping the struct's bytes.
void PrintTo(const ScriptCase &row, std::ostream *out) { *out << row.name; }

const char kVariables[] = "var s, t, i, d, y, m, dd, hh, nn, ss, ms, a, ok;\n";

QString programOf(const char *body)
{
    return QString::fromUtf8(kVariables) + u"begin\n"_qs + QString::fromUtf8(body) + u"\nend."_qs;
}

// A statement whose error is caught and shown as "Class: message".
#define CAUGHT(statement) \
    "try " statement "; except Emit(LastExceptionClassName + ': ' + LastExceptionMessage); end;"

// Each Emit in a body gives one field of expected, in order. Booleans show as True or False. A
// CAUGHT statement is adjacent string literals that the compiler joins, giving one "Class:
// message" field; FloatErrorsAreThePlatformsOwn, for example, has four CAUGHTs and four fields.
const ScriptCase kEnglishCases[] = {
    // ---- text ----
    {"CaseFoldingIsAsciiOnlyExceptAnsi",
     "Emit(UpperCase('abc-çi')); Emit(LowerCase('ÀBC')); Emit(AnsiUpperCase('çi')); Emit(AnsiLowerCase('ÇI'));",
     "ABC-çI|Àbc|ÇI|çi"},
    {"Comparisons",
     "Emit(CompareStr('a', 'b') < 0); Emit(CompareStr('b', 'B') > 0); Emit(CompareText('abc', 'ABC'));"
     "Emit(AnsiCompareText('abc', 'ABD') < 0); Emit(AnsiCompareStr('x', 'x'));",
     "True|True|0|True|0"},
    {"TrimAndIdentifiers",
     "Emit('[' + Trim(#9' x '#13#10) + ']'); Emit('[' + TrimLeft('  x ') + ']'); Emit('[' + TrimRight(' x  ') + ']');"
     "Emit(IsValidIdent('_a1')); Emit(IsValidIdent('1a'));",
     "[x]|[x ]|[ x]|True|False"},
    {"CopyFromAnIndexWithAndWithoutCount",
     "Emit(Copy('abcdef', 3)); Emit(Copy('abcdef', 3, 100)); Emit(Copy('abcdef', 2, 2)); Emit('[' + Copy('abc', 2, -5) + ']');"
     "Emit(Copy('abcdef', -1, 2)); Emit('[' + Copy('abc', 9, 1) + ']');",
     "cdef|cdef|bc|[]|ab|[]"},
    {"DeleteAndInsertChangeTheVariable",
     "s := 'abcdef'; Delete(s, 2, 3); Emit(s); Insert('XY', s, 2); Emit(s); Delete(s, 1, -3); Emit(s);"
     "Insert('<', s, -5); Insert('>', s, 1000); Emit(s);",
     "aef|aXYef|aXYef|<aXYef>"},
    {"PosAndLength",
     "Emit(Pos('cd', 'abcdef')); Emit(Pos('z', 'abc')); Emit(Length('héllo')); Emit(Length([1, 2, 3]));"
     "Emit(Length(12345)); Emit(Length(''));",
     "3|0|5|3|5|0"},
    {"OrdAndChr",
     "Emit(Ord('A')); Emit(Ord('')); Emit(Ord(True)); Emit(Ord(-7)); Emit(Ord(2.5)); Emit(Chr(65)); Emit(Chr(350));",
     "65|0|1|-7|0|A|Ş"},
    // ---- numbers ----
    {"IntegersToAndFromText",
     "Emit(IntToStr(-42)); Emit(IntToStr(12345678901)); Emit(IntToHex(255, 4)); Emit(IntToHex(-1, 2));"
     "Emit(StrToInt(' 42')); Emit(StrToInt('$1F')); Emit(StrToIntDef('x', 7)); Emit(StrToIntDef('8', 7));",
     "-42|12345678901|00FF|FFFFFFFF|42|31|7|8"},
    {"FloatsToAndFromText",
     "Emit(FloatToStr(1 / 3)); Emit(FloatToStr(1e20)); Emit(FormatFloat('#,##0.00', 1234.5));"
     "Emit(FormatFloat('0.###E+00', 12345)); Emit(StrToFloat('2.5') * 2);",
     "0.333333333333333|1E20|1,234.50|1.235E+04|5"},
    {"RoundingHalvesToEven",
     "Emit(Round(2.5)); Emit(Round(3.5)); Emit(Round(-2.5)); Emit(Trunc(-2.7)); Emit(Int(-2.75)); Emit(Frac(-2.75));",
     "2|4|-2|-2|-2|-0.75"},
    {"MathematicalFunctions",
     "Emit(Abs(-5)); Emit(Sqr(3)); Emit(Sqrt(16)); Emit(Exp(0)); Emit(Ln(1)); Emit(Sin(0)); Emit(Cos(0));"
     "Emit(ArcTan(1) * 4); Emit(Odd(3)); Emit(Odd(-4));",
     "5|9|4|1|0|0|1|3.14159265358979|True|False"},
    {"FloatErrorsAreThePlatformsOwn",
     CAUGHT("Emit(Ln(0))") CAUGHT("Emit(Sqrt(-1))") CAUGHT("Emit(Exp(1000))") CAUGHT("Emit(Trunc(1e30))"),
     "EZeroDivide: Floating point division by zero|EInvalidOp: Invalid floating point operation|"
     "EOverflow: Floating point overflow|EInvalidOp: Invalid floating point operation"},
    {"ConversionErrorsKeepThePlatformsTexts",
     CAUGHT("StrToInt('12a')") CAUGHT("StrToFloat('x')") CAUGHT("StrToDate('31/31/2024')")
         CAUGHT("StrToTime('25:00')") CAUGHT("EncodeDate(2023, 2, 29)") CAUGHT("EncodeTime(24, 0, 0, 0)"),
     "EConvertError: '12a' is not a valid integer value|EConvertError: 'x' is not a valid floating point value|"
     "EConvertError: '31/31/2024' is not a valid date|EConvertError: '25:00' is not a valid time|"
     "EConvertError: Invalid argument to date encode|EConvertError: Invalid argument to time encode"},
    {"SerialsOutsideTheCalendarAreConversionErrors",
     CAUGHT("DateToStr(1e10)") CAUGHT("FormatDateTime('yyyy', 1e15)") CAUGHT("DayOfWeek(1e300)")
         CAUGHT("DecodeDate(-693594, y, m, dd)") CAUGHT("IncMonth(2958466, -1)")
             "Emit(DateToStr(2958465.5)); Emit(DayOfWeek(-693593));",
     "EConvertError: '10000000000' is not a valid date and time|EConvertError: '1E15' is not a valid date and time|"
     "EConvertError: '1E300' is not a valid date and time|EConvertError: '-693594' is not a valid date and time|"
     "EConvertError: '2958466' is not a valid date and time|12/31/9999|2"},
    {"RandomNumbersStayInRange",
     "ok := True; for i := 1 to 200 do begin d := Random(10); a := Random(); "
     "if (d < 0) or (d > 9) or (d <> Trunc(d)) or (a < 0) or (a >= 1) then ok := False; end; Emit(ok);",
     "True"},
    // ---- Format ----
    {"FormatUnpacksTheVectorByKind",
     "Emit(Format('%d-%s-%.2f', [7, 'x', 2.5])); Emit(Format('%5d|%-5s|%x', [42, 'ab', 255]));"
     "Emit(Format('%d %s', [12345678901, 'big'])); Emit(Format('%m|%g', [1.5, EncodeDate(1900, 1, 1)]));"
     "Emit(Format('100%%', []));",
     "7-x-2.50|   42|ab   |FF|12345678901 big|$1.50|2|100%"},
    {"FormatErrors",
     CAUGHT("Format('%d', ['x'])") CAUGHT("Format('%s', [True])") CAUGHT("Format('%999999999d', [1])"),
     "EConvertError: Format '%d' invalid or incompatible with argument|"
     "EConvertError: Format '%s' invalid or incompatible with argument|"
     "EConvertError: Format '%999999999d' invalid or incompatible with argument"},
    // ---- dates ----
    {"DatesEncodedDecodedAndShown",
     "d := EncodeDate(2024, 2, 29); Emit(DateToStr(d)); Emit(DayOfWeek(d)); Emit(IsLeapYear(2024));"
     "Emit(IsLeapYear(1900)); Emit(FormatDateTime('yyyy-mm-dd', IncMonth(d, 12)));"
     "DecodeDate(d, y, m, dd); Emit(y * 10000 + m * 100 + dd);",
     "2/29/2024|5|True|False|2025-02-28|20240229"},
    {"TimesEncodedDecodedAndShown",
     "t := EncodeTime(13, 45, 30, 250); Emit(TimeToStr(t)); DecodeTime(t, hh, nn, ss, ms);"
     "Emit(IntToStr(hh) + ':' + IntToStr(nn) + ':' + IntToStr(ss) + '.' + IntToStr(ms));"
     "Emit(DateTimeToStr(EncodeDate(2024, 3, 1) + t)); Emit(DateTimeToStr(EncodeDate(2024, 3, 1)));",
     "1:45:30 PM|13:45:30.250|3/1/2024 1:45:30 PM|3/1/2024"},
    {"DatesReadFromText",
     "Emit(FormatDateTime('dd.mm.yyyy', StrToDate('3/1/2024'))); Emit(FormatDateTime('hh:nn', StrToTime('2:05 PM')));"
     "Emit(FormatDateTime('yyyy-mm-dd hh:nn:ss', StrToDateTime('12/31/1999 23:59:58')));",
     "01.03.2024|14:05|1999-12-31 23:59:58"},
    {"TodayAndNowAgree",
     "d := Now; Emit(Trunc(Date) = Trunc(d)); Emit(Time >= 0); Emit(Time < 1); Emit(Abs(Now - d) < 1 / 24);",
     "True|True|True|True"},
    // ---- values ----
    {"NullAndText",
     "Emit(VarIsNull(Null)); Emit(VarIsNull(0)); Emit('[' + VarToStr(Null) + ']'); Emit(VarToStr(2.5));",
     "True|False|[]|2.5"},
    {"IncAndDecByReference",
     "i := 5; Inc(i); Emit(i); Dec(i); Dec(i); Emit(i); i := 2147483647; Inc(i); Emit(i);",
     "6|4|2147483648"},
    {"BoundsOfArrays",
     "a := [5, 6, 7]; Emit(High(a)); Emit(Low(a)); a := VarArrayCreate([0, 2, 1, 3], 12);"
     "Emit(VarArrayHighBound(a, 1)); Emit(VarArrayLowBound(a, 2)); Emit(VarArrayHighBound(a, 2));",
     "2|0|2|1|3"},
    {"VariantArraysStartFromTheirTypesEmptyValue",
     "a := VarArrayCreate([1, 2], 3); Emit(a[1] + a[2]); a[2] := 'x'; Emit(a[2]);"
     "a := VarArrayCreate([0, 0], 12); Emit(VarToStr(a[0]) = '');",
     "0|x|True"},
    {"ArrayErrors",
     CAUGHT("VarArrayHighBound([1], 2)") CAUGHT("High(5)") CAUGHT("VarArrayCreate([0, 1, 2], 12)")
         CAUGHT("VarArrayCreate([0, 1], 256)") CAUGHT("VarArrayCreate([0, 100000000], 12)"),
     "EVariantError: Variant or safe array index out of bounds|EVariantError: Invalid argument|"
     "EVariantError: Invalid argument|EVariantError: Invalid variant type|"
     "EVariantError: Error creating variant or safe array"},
    {"SetsAsBitMasks", "Emit(SetOf([0, 3])); Emit(SetOf([])); Emit(SetOf([31]));", "9|0|-2147483648"},
    // ---- the machine and its host ----
    {"RaiseAndAutomationObjectsAreCatchable",
     CAUGHT("Raise('boom')") CAUGHT("CreateOleObject('Word.Application')") CAUGHT("GetActiveOleObject('X.Y')"),
     "EseRuntimeError: boom|"
     "EOleSysError: Automation object 'Word.Application' cannot be created: this platform has no automation server|"
     "EOleSysError: Automation object 'X.Y' is not running: this platform has no automation server"},
    {"LastExceptionPosition",
     "try\n  i := 1;\n    StrToInt('x');\nexcept\n  Emit(LastExceptionLine); Emit(LastExceptionCol); "
     "Emit(LastExceptionHelpContext);\nend;",
     "5|18|0"},
    {"MachineAndScripterAreAssignedHandles",
     "Emit(Assigned(Machine)); Emit(Assigned(Scripter)); Emit(Machine = Machine); Emit(Machine <> Scripter);"
     "Emit(Assigned(0)); Emit(Assigned(12345));",
     "True|True|True|True|False|False"},
    {"InterpretRunsInTheRunningRoutine",
     "i := 5; Interpret('i := i * 3'); Emit(i); Interpret('Emit(UpperCase(''inner''))');", "15|INNER"},
    {"BeepWithoutAScreenDoesNothing", "Beep; Emit('after');", "after"},
};

// Runs without useSettings, so these expectations, such as '2/29/2024' and '1,234.50', depend on
// the fixture's default en-US settings.
class EnglishRoutines : public GeneralFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(EnglishRoutines, Emit)
{
    // Only the joined string is compared, so a line that itself contains '|' also works.
    // '%5d|%-5s|%x' emits one line that reads as three fields.
    EXPECT_EQ(run(programOf(GetParam().body)).join(u'|'), QString::fromUtf8(GetParam().expected));
}

// gtest rejects names with other characters, and a duplicate name within the suite is an error.
INSTANTIATE_TEST_SUITE_P(General, EnglishRoutines, ::testing::ValuesIn(kEnglishCases),
                         [](const auto &info) { return std::string(info.param.name); });

const ScriptCase kTurkishCases[] = {
    {"NumbersUseTheCommaAndTheDot",
     "Emit(FloatToStr(2.5)); Emit(FormatFloat('#,##0.00', 1234.5)); Emit(Format('%.2f|%n', [1.5, 1234.5]));"
     "Emit(StrToFloat('1,5') * 2);",
     "2,5|1.234,50|1,50|1.234,50|3"},
    {"StrToFloatTakesOnlyTheLocaleSeparator", CAUGHT("StrToFloat('1.5')"),
     "EConvertError: '1.5' is not a valid floating point value"},
    {"DatesUseTurkishNamesAndOrder",
     "d := EncodeDate(2024, 2, 9); Emit(DateToStr(d)); Emit(FormatDateTime('dddd d mmmm yyyy', d));"
     "Emit(TimeToStr(EncodeTime(13, 5, 0, 0))); Emit(FormatDateTime('dd/mm/yyyy', StrToDate('1.3.2024')));",
     "9.02.2024|Cuma 9 Şubat 2024|13:05:00|01.03.2024"},
    {"AnsiCaseFollowsTheTurkishLetterPairs",
     "Emit(AnsiUpperCase('ışık i')); Emit(AnsiLowerCase('İSTANBUL I')); Emit(AnsiCompareText('ı', 'I'));"
     "Emit(AnsiCompareText(AnsiUpperCase('istanbul'), 'istanbul')); Emit(UpperCase('ışık i'));",
     "IŞIK İ|istanbul ı|0|0|ışıK I"},
};

// A separate suite, so the settings change below applies only to these cases and not to the
// English ones.
class TurkishRoutines : public GeneralFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(TurkishRoutines, Emit)
{
    // Must come before run so that both parsing and formatting see the Turkish settings:
    // StrToFloat('1,5') * 2 gives 3 while '1.5' is a conversion error.
    useSettings(rtl::turkishFormatSettings());
    EXPECT_EQ(run(programOf(GetParam().body)).join(u'|'), QString::fromUtf8(GetParam().expected));
}

// The suite names differ, so a case name could repeat between the English and Turkish arrays
// without clashing.
INSTANTIATE_TEST_SUITE_P(General, TurkishRoutines, ::testing::ValuesIn(kTurkishCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Errors the library itself raises through the script, with their texts.
TEST_F(GeneralFixture, LibraryErrorsOutsideAnyHandler)
{
    // errorOf gives the message of an error that no handler catches. A plain 5 is not accepted as
    // Format's argument vector.
    EXPECT_EQ(errorOf(programOf("Emit(Format('%d', 5));")),
              QStringLiteral("Format function expects second argument as a variant vector"));
    // A Null element and a nested array element, as in the next check, both give the same message.
    EXPECT_EQ(errorOf(programOf("Emit(Format('%d', [Null]));")), QStringLiteral("Illegal argument to Format function"));
    EXPECT_EQ(errorOf(programOf("Emit(Format('%d', [1, VarArrayCreate([0, 1], 12)]));")),
              QStringLiteral("Illegal argument to Format function"));
    // Bounds given as a number instead of an array of pairs.
    EXPECT_EQ(errorOf(programOf("a := VarArrayCreate(5, 12);")), QStringLiteral("Invalid array dimension"));
}

// Delete and Inc both list argument 0 as by reference in the routine table, so a literal there is
// refused with the routine's name in the message.
TEST_F(GeneralFixture, ByReferenceRoutinesNeedAVariable)
{
    EXPECT_EQ(errorOf(programOf("Delete('abc', 1, 1);")), QStringLiteral("Method 'Delete' expects variable reference"));
    EXPECT_EQ(errorOf(programOf("Inc(5);")), QStringLiteral("Method 'Inc' expects variable reference"));
    // Inc and Dec take no step.
    EXPECT_FALSE(errorOf(programOf("i := 1; Inc(i, 2);")).isEmpty());
}

// The same routine table serves the Kestrel syntax, with braces for the block and '=' for
// assignment.
TEST_F(GeneralFixture, KestrelScriptsReachTheSameRoutines)
{
    // Must come before run, since the text below is Kestrel, not the base language.
    useLanguage(slKestrel);
    // Traced: s = 'abcdef', and Delete(s, 1, 2) leaves 'cdef'. Then i goes from 1 to 2, and
    // Copy(s, 2) with no Count gives 'def', so the result is "cdef/2/def".
    EXPECT_EQ(run(QStringLiteral("var s, i;\n{\n  s = 'abcdef';\n  Delete(s, 1, 2);\n  i = 1;\n  Inc(i);\n"
                                 "  Emit(Format('%s/%d/%s', [s, i, Copy(s, 2)]));\n}"))
                  .join(u'|'),
              QStringLiteral("cdef/2/def"));
}

} // namespace
