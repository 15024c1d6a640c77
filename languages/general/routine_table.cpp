#include "languages/general/routine_table.h"

#include "languages/general/routines.h"
#include "languages/general/text_file_class.h"

namespace general {

using namespace engine;

const std::vector<TRoutine> &Routines()
{
    static const char *const kText = "S: string";
    static const char *const kTwoTexts = "S1:string;S2:string";
    static const char *const kDateTime = "DateTime: TDateTime";
    static const char *const kFloat = "X: extended";
    static const char *const kFile = "F: File";
    static const std::vector<TRoutine> routines = {
        {"UpperCase", kText, 1, tkString, 0, {}, UpperCase},
        {"LowerCase", kText, 1, tkString, 0, {}, LowerCase},
        {"CompareStr", kTwoTexts, 2, tkInteger, 0, {}, CompareStr},
        {"CompareText", kTwoTexts, 2, tkInteger, 0, {}, CompareText},
        {"AnsiUpperCase", kText, 1, tkString, 0, {}, AnsiUpperCase},
        {"AnsiLowerCase", kText, 1, tkString, 0, {}, AnsiLowerCase},
        {"AnsiCompareStr", kTwoTexts, 2, tkInteger, 0, {}, AnsiCompareStr},
        {"AnsiCompareText", kTwoTexts, 2, tkInteger, 0, {}, AnsiCompareText},
        {"Trim", kText, 1, tkString, 0, {}, Trim},
        {"TrimLeft", kText, 1, tkString, 0, {}, TrimLeft},
        {"TrimRight", kText, 1, tkString, 0, {}, TrimRight},
        {"IsValidIdent", "Ident: string", 1, tkInteger, 0, {}, IsValidIdent},
        {"IntToStr", "Value: integer", 1, tkString, 0, {}, IntToStr},
        {"IntToHex", "Value: integer; Digits: integer", 2, tkString, 0, {}, IntToHex},
        {"StrToInt", kText, 1, tkInteger, 0, {}, StrToInt},
        {"StrToIntDef", "S: string; Default: integer", 2, tkInteger, 0, {}, StrToIntDef},
        {"FloatToStr", "Value: extended", 1, tkString, 0, {}, FloatToStr},
        {"Format", "Format: string; Args: VariantArray", 2, tkString, 0, {}, Format},
        {"FormatFloat", "Format: string; Value: extended", 2, tkString, 0, {}, FormatFloat},
        {"StrToFloat", kText, 1, tkFloat, 0, {}, StrToFloat},
        {"EncodeDate", "Year: Word; Month: Word; Day: Word", 3, tkFloat, 0, {}, EncodeDate},
        {"EncodeTime", "Hour: Word; Min: Word; Sec: Word; MSec: Word", 4, tkFloat, 0, {}, EncodeTime},
        {"DecodeDate", "DateTime: TDateTime; Year: Word; Month: Word; Day: Word", 4, tkInteger, 0, {1, 2, 3},
         DecodeDate},
        {"DecodeTime", "DateTime: TDateTime; Hour: Word; Min: Word; Sec: Word; MSec: Word", 5, tkInteger, 0,
         {1, 2, 3, 4}, DecodeTime},
        {"DayOfWeek", "Datetime: TDateTime", 1, tkInteger, 0, {}, DayOfWeek},
        {"Date", "", 0, tkFloat, 0, {}, Date},
        {"Time", "", 0, tkFloat, 0, {}, Time},
        {"Now", "", 0, tkFloat, 0, {}, Now},
        {"IncMonth", "DateTime: TDateTime; NumberOfMonths: integer", 2, tkFloat, 0, {}, IncMonth},
        {"IsLeapYear", "Year: Word", 1, tkInteger, 0, {}, IsLeapYear},
        {"DateToStr", kDateTime, 1, tkString, 0, {}, DateToStr},
        {"TimeToStr", kDateTime, 1, tkString, 0, {}, TimeToStr},
        {"DateTimeToStr", kDateTime, 1, tkString, 0, {}, DateTimeToStr},
        {"StrToDate", kText, 1, tkFloat, 0, {}, StrToDate},
        {"StrToTime", kText, 1, tkFloat, 0, {}, StrToTime},
        {"StrToDateTime", kText, 1, tkFloat, 0, {}, StrToDateTime},
        {"FormatDateTime", "Format: string; DateTime: TDateTime", 2, tkString, 0, {}, FormatDateTime},
        {"Beep", "", 0, tkNone, 0, {}, Beep},
        {"VarIsNull", "V: Variant", 1, tkInteger, 0, {}, VarIsNull},
        {"Round", "X: Real", 1, tkInt64, 0, {}, Round},
        {"Trunc", "X: Real", 1, tkInt64, 0, {}, Trunc},
        {"Copy", "S: string; Index: integer; Count: integer", 3, tkString, 1, {}, Copy},
        {"Delete", "S: string; Index: integer; Count: integer", 3, tkString, 0, {0}, Delete},
        {"Insert", "SubStr: string; Dest: string; Index: integer", 3, tkString, 0, {1}, Insert},
        {"Pos", "SubStr: string; Str: string", 2, tkInteger, 0, {}, Pos},
        {"Length", "S: string or array", 1, tkInteger, 0, {}, Length},
        {"ShowMessage", "Msg: string", 1, tkString, 0, {}, ShowMessage},
        {"InputQuery", "ACaption: string; APrompt: string; Value: string", 3, tkString, 0, {2}, InputQuery},
        {"Raise", "ExceptionMsg: string", 1, tkNone, 0, {}, Raise},
        {"CreateOleObject", "ClassName: string", 1, tkVariant, 0, {}, CreateOleObject},
        {"GetActiveOleObject", "ClassName: string", 1, tkVariant, 0, {}, GetActiveOleObject},
        {"VarToStr", "V: Variant", 1, tkString, 0, {}, VarToStr},
        {"Dec", "X: Ordinal", 1, tkInteger, 0, {0}, Dec},
        {"Inc", "X: Ordinal", 1, tkInteger, 0, {0}, Inc},
        {"High", "X: VariantArray or Array", 1, tkInteger, 0, {}, High},
        {"Low", "X: VariantArray or Array", 1, tkInteger, 0, {}, Low},
        {"VarArrayHighBound", "A: variant; Dim: integer", 2, tkInteger, 0, {}, VarArrayHighBound},
        {"VarArrayLowBound", "A: variant; Dim: integer", 2, tkInteger, 0, {}, VarArrayLowBound},
        {"VarArrayCreate", "Bounds: VariantArray; AVarType: integer", 2, tkVariant, 0, {}, VarArrayCreate},
        {"Random", "ARange: integer", 1, tkFloat, 1, {}, Random},
        {"Machine", "", 0, tkClass, 0, {}, Machine},
        {"Scripter", "", 0, tkClass, 0, {}, Scripter},
        {"Assigned", "P: Variant", 1, tkInteger, 0, {}, Assigned},
        {"Interpret", "ScriptCode: string", 1, tkNone, 0, {}, Interpret},
        {"SetOf", "Values: VariantArray", 1, tkSet, 0, {}, SetOf},
        {"Sin", kFloat, 1, tkFloat, 0, {}, Sin},
        {"Cos", kFloat, 1, tkFloat, 0, {}, Cos},
        {"Abs", "X: Real", 1, tkFloat, 0, {}, Abs},
        {"ArcTan", kFloat, 1, tkFloat, 0, {}, ArcTan},
        {"Chdir", kText, 1, tkNone, 0, {}, Chdir},
        {"Chr", "X: Byte", 1, tkString, 0, {}, Chr},
        {"Exp", kFloat, 1, tkFloat, 0, {}, Exp},
        {"Frac", kFloat, 1, tkFloat, 0, {}, Frac},
        {"Int", kFloat, 1, tkInteger, 0, {}, Int},
        {"Ln", kFloat, 1, tkFloat, 0, {}, Ln},
        {"Odd", "X: integer", 1, tkEnumeration, 0, {}, Odd},
        {"Ord", "X: Ordinal", 1, tkInteger, 0, {}, Ord},
        {"Sqr", "X: Real", 1, tkFloat, 0, {}, Sqr},
        {"Sqrt", kFloat, 1, tkFloat, 0, {}, Sqrt},
        {"AssignFile", "F: File; FileName: string", 2, tkClass, 0, {0}, AssignFile, &TFileClass::staticMetaObject},
        {"Reset", kFile, 1, tkNone, 0, {}, Reset},
        {"Rewrite", kFile, 1, tkNone, 0, {}, Rewrite},
        {"Append", kFile, 1, tkNone, 0, {}, Append},
        {"CloseFile", kFile, 1, tkNone, 0, {}, CloseFile},
        {"Write", "F: File; Value", 2, tkNone, 0, {}, Write},
        {"WriteLn", "F: File; Value", 2, tkNone, 0, {}, WriteLn},
        {"ReadLn", kFile, 1, tkVariant, 0, {}, ReadLn},
        {"EOF", kFile, 1, tkVariant, 0, {}, EndOfFile},
        {"FilePos", kFile, 1, tkInteger, 0, {}, FilePos},
        {"FileSize", kFile, 1, tkInteger, 0, {}, FileSize},
    };
    return routines;
}

} // namespace general
