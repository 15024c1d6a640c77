/*
 * Builds the General library's routine table once, on first use, and hands out the same vector on
 * every later call. Each row pairs what the registry is told about a routine with the callback
 * declared in routines.h that does its work. Row order is the published order: the registration
 * test's expected table lists the same rows and compares them position by position, so adding,
 * removing or moving a row here needs the same change there. Repeated parameter hints are named
 * constants so that rows sharing a signature share one literal.
 */
#include "languages/general/routine_table.h"

#include "languages/general/routines.h"
#include "languages/general/text_file_class.h"

namespace general {

using namespace engine;

// A function-local static is built once, even with concurrent first calls, and lives until program
// exit. Callers get a reference to that one vector, so every registration sees the same rows and
// the same string views.
const std::vector<TRoutine> &Routines()
{
    // A QStringView of a u"" literal points at the literal's static storage, so these views, and
    // the rows that copy them, stay valid for the whole run. That lets the registry keep them
    // without a copy.
    static constexpr QStringView kText = u"S: string";
    // Written without blanks, unlike the other hints. The registration test strips blanks from
    // both sides before comparing, so spacing inside any hint may differ without failing it.
    static constexpr QStringView kTwoTexts = u"S1:string;S2:string";
    static constexpr QStringView kDateTime = u"DateTime: TDateTime";
    static constexpr QStringView kFloat = u"X: extended";
    // Shared by the eight routines that take only a file: Reset, Rewrite, Append, CloseFile,
    // ReadLn, EOF, FilePos and FileSize. Write and WriteLn add a Value, and AssignFile a FileName,
    // so they spell out their own hints.
    static constexpr QStringView kFile = u"F: File";
    // Field order per row is Name, Hint, ArgCount, ResultKind, DefaultArgCount, ByRef, Proc, then
    // the optional ResultClass. For example, Copy has 3 arguments with 1 optional, so
    // Copy('abcdef', 3) is accepted. Delete lists {0}, so its first argument is written back. The
    // EOF row calls EndOfFile, and only AssignFile sets a ResultClass.
    static const std::vector<TRoutine> routines = {
        {u"UpperCase", kText, 1, tkString, 0, {}, UpperCase},
        {u"LowerCase", kText, 1, tkString, 0, {}, LowerCase},
        {u"CompareStr", kTwoTexts, 2, tkInteger, 0, {}, CompareStr},
        {u"CompareText", kTwoTexts, 2, tkInteger, 0, {}, CompareText},
        {u"AnsiUpperCase", kText, 1, tkString, 0, {}, AnsiUpperCase},
        {u"AnsiLowerCase", kText, 1, tkString, 0, {}, AnsiLowerCase},
        {u"AnsiCompareStr", kTwoTexts, 2, tkInteger, 0, {}, AnsiCompareStr},
        {u"AnsiCompareText", kTwoTexts, 2, tkInteger, 0, {}, AnsiCompareText},
        {u"Trim", kText, 1, tkString, 0, {}, Trim},
        {u"TrimLeft", kText, 1, tkString, 0, {}, TrimLeft},
        {u"TrimRight", kText, 1, tkString, 0, {}, TrimRight},
        {u"IsValidIdent", u"Ident: string", 1, tkInteger, 0, {}, IsValidIdent},
        {u"IntToStr", u"Value: integer", 1, tkString, 0, {}, IntToStr},
        {u"IntToHex", u"Value: integer; Digits: integer", 2, tkString, 0, {}, IntToHex},
        {u"StrToInt", kText, 1, tkInteger, 0, {}, StrToInt},
        {u"StrToIntDef", u"S: string; Default: integer", 2, tkInteger, 0, {}, StrToIntDef},
        {u"FloatToStr", u"Value: extended", 1, tkString, 0, {}, FloatToStr},
        {u"Format", u"Format: string; Args: VariantArray", 2, tkString, 0, {}, Format},
        {u"FormatFloat", u"Format: string; Value: extended", 2, tkString, 0, {}, FormatFloat},
        {u"StrToFloat", kText, 1, tkFloat, 0, {}, StrToFloat},
        {u"EncodeDate", u"Year: Word; Month: Word; Day: Word", 3, tkFloat, 0, {}, EncodeDate},
        {u"EncodeTime", u"Hour: Word; Min: Word; Sec: Word; MSec: Word", 4, tkFloat, 0, {}, EncodeTime},
        {u"DecodeDate", u"DateTime: TDateTime; Year: Word; Month: Word; Day: Word", 4, tkInteger, 0, {1, 2, 3},
         DecodeDate},
        {u"DecodeTime", u"DateTime: TDateTime; Hour: Word; Min: Word; Sec: Word; MSec: Word", 5, tkInteger, 0,
         {1, 2, 3, 4}, DecodeTime},
        {u"DayOfWeek", u"Datetime: TDateTime", 1, tkInteger, 0, {}, DayOfWeek},
        {u"Date", u"", 0, tkFloat, 0, {}, Date},
        {u"Time", u"", 0, tkFloat, 0, {}, Time},
        {u"Now", u"", 0, tkFloat, 0, {}, Now},
        {u"IncMonth", u"DateTime: TDateTime; NumberOfMonths: integer", 2, tkFloat, 0, {}, IncMonth},
        {u"IsLeapYear", u"Year: Word", 1, tkInteger, 0, {}, IsLeapYear},
        {u"DateToStr", kDateTime, 1, tkString, 0, {}, DateToStr},
        {u"TimeToStr", kDateTime, 1, tkString, 0, {}, TimeToStr},
        {u"DateTimeToStr", kDateTime, 1, tkString, 0, {}, DateTimeToStr},
        {u"StrToDate", kText, 1, tkFloat, 0, {}, StrToDate},
        {u"StrToTime", kText, 1, tkFloat, 0, {}, StrToTime},
        {u"StrToDateTime", kText, 1, tkFloat, 0, {}, StrToDateTime},
        {u"FormatDateTime", u"Format: string; DateTime: TDateTime", 2, tkString, 0, {}, FormatDateTime},
        {u"Beep", u"", 0, tkNone, 0, {}, Beep},
        {u"VarIsNull", u"V: Variant", 1, tkInteger, 0, {}, VarIsNull},
        {u"Round", u"X: Real", 1, tkInt64, 0, {}, Round},
        {u"Trunc", u"X: Real", 1, tkInt64, 0, {}, Trunc},
        {u"Copy", u"S: string; Index: integer; Count: integer", 3, tkString, 1, {}, Copy},
        {u"Delete", u"S: string; Index: integer; Count: integer", 3, tkString, 0, {0}, Delete},
        {u"Insert", u"SubStr: string; Dest: string; Index: integer", 3, tkString, 0, {1}, Insert},
        {u"Pos", u"SubStr: string; Str: string", 2, tkInteger, 0, {}, Pos},
        {u"Length", u"S: string or array", 1, tkInteger, 0, {}, Length},
        {u"ShowMessage", u"Msg: string", 1, tkString, 0, {}, ShowMessage},
        {u"InputQuery", u"ACaption: string; APrompt: string; Value: string", 3, tkString, 0, {2}, InputQuery},
        {u"Raise", u"ExceptionMsg: string", 1, tkNone, 0, {}, Raise},
        {u"CreateOleObject", u"ClassName: string", 1, tkVariant, 0, {}, CreateOleObject},
        {u"GetActiveOleObject", u"ClassName: string", 1, tkVariant, 0, {}, GetActiveOleObject},
        {u"VarToStr", u"V: Variant", 1, tkString, 0, {}, VarToStr},
        {u"Dec", u"X: Ordinal", 1, tkInteger, 0, {0}, Dec},
        {u"Inc", u"X: Ordinal", 1, tkInteger, 0, {0}, Inc},
        {u"High", u"X: VariantArray or Array", 1, tkInteger, 0, {}, High},
        {u"Low", u"X: VariantArray or Array", 1, tkInteger, 0, {}, Low},
        {u"VarArrayHighBound", u"A: variant; Dim: integer", 2, tkInteger, 0, {}, VarArrayHighBound},
        {u"VarArrayLowBound", u"A: variant; Dim: integer", 2, tkInteger, 0, {}, VarArrayLowBound},
        {u"VarArrayCreate", u"Bounds: VariantArray; AVarType: integer", 2, tkVariant, 0, {}, VarArrayCreate},
        {u"Random", u"ARange: integer", 1, tkFloat, 1, {}, Random},
        {u"Machine", u"", 0, tkClass, 0, {}, Machine},
        {u"Scripter", u"", 0, tkClass, 0, {}, Scripter},
        {u"Assigned", u"P: Variant", 1, tkInteger, 0, {}, Assigned},
        {u"Interpret", u"ScriptCode: string", 1, tkNone, 0, {}, Interpret},
        {u"SetOf", u"Values: VariantArray", 1, tkSet, 0, {}, SetOf},
        {u"Sin", kFloat, 1, tkFloat, 0, {}, Sin},
        {u"Cos", kFloat, 1, tkFloat, 0, {}, Cos},
        {u"Abs", u"X: Real", 1, tkFloat, 0, {}, Abs},
        {u"ArcTan", kFloat, 1, tkFloat, 0, {}, ArcTan},
        {u"Chdir", kText, 1, tkNone, 0, {}, Chdir},
        {u"Chr", u"X: Byte", 1, tkString, 0, {}, Chr},
        {u"Exp", kFloat, 1, tkFloat, 0, {}, Exp},
        {u"Frac", kFloat, 1, tkFloat, 0, {}, Frac},
        {u"Int", kFloat, 1, tkInteger, 0, {}, Int},
        {u"Ln", kFloat, 1, tkFloat, 0, {}, Ln},
        {u"Odd", u"X: integer", 1, tkEnumeration, 0, {}, Odd},
        {u"Ord", u"X: Ordinal", 1, tkInteger, 0, {}, Ord},
        {u"Sqr", u"X: Real", 1, tkFloat, 0, {}, Sqr},
        {u"Sqrt", kFloat, 1, tkFloat, 0, {}, Sqrt},
        {u"AssignFile", u"F: File; FileName: string", 2, tkClass, 0, {0}, AssignFile, &TFileClass::staticMetaObject},
        {u"Reset", kFile, 1, tkNone, 0, {}, Reset},
        {u"Rewrite", kFile, 1, tkNone, 0, {}, Rewrite},
        {u"Append", kFile, 1, tkNone, 0, {}, Append},
        {u"CloseFile", kFile, 1, tkNone, 0, {}, CloseFile},
        {u"Write", u"F: File; Value", 2, tkNone, 0, {}, Write},
        {u"WriteLn", u"F: File; Value", 2, tkNone, 0, {}, WriteLn},
        {u"ReadLn", kFile, 1, tkVariant, 0, {}, ReadLn},
        {u"EOF", kFile, 1, tkVariant, 0, {}, EndOfFile},
        {u"FilePos", kFile, 1, tkInteger, 0, {}, FilePos},
        {u"FileSize", kFile, 1, tkInteger, 0, {}, FileSize},
    };
    // Returns the static itself, not a copy, so the views inside remain tied to static storage.
    return routines;
}

} // namespace general
