// What the General library registers: every routine in its published order
// with its hint, counts, result kind and by-reference arguments; the
// last-exception properties; TObject; and its place in the library list.

#include "engine/compiler/script.h"
#include "engine/registry/class_registry.h"
#include "languages/app_scripter.h"
#include "languages/general/system_library.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine;

// One row of the published table. Its fields mirror the routine table's rows minus the callback:
// args is the argument count, defaults the number of trailing arguments that may be left out, and
// byRef the 0-based indexes written back. byRef must be in ascending order, because byRefOf
// collects indexes in that order and the vectors are compared as a whole.
struct ExpectedRoutine {
    const char *name;
    const char *hint;
    int args;
    TseTypeKind result;
    int defaults;
    std::vector<int> byRef;
};

// The published table, row for row.
const std::vector<ExpectedRoutine> kRoutines = {
    {"UpperCase", "S: string", 1, tkString, 0, {}},
    {"LowerCase", "S: string", 1, tkString, 0, {}},
    {"CompareStr", "S1:string;S2:string", 2, tkInteger, 0, {}},
    {"CompareText", "S1:string;S2:string", 2, tkInteger, 0, {}},
    {"AnsiUpperCase", "S: string", 1, tkString, 0, {}},
    {"AnsiLowerCase", "S: string", 1, tkString, 0, {}},
    {"AnsiCompareStr", "S1:string;S2:string", 2, tkInteger, 0, {}},
    {"AnsiCompareText", "S1:string;S2:string", 2, tkInteger, 0, {}},
    {"Trim", "S: string", 1, tkString, 0, {}},
    {"TrimLeft", "S: string", 1, tkString, 0, {}},
    {"TrimRight", "S: string", 1, tkString, 0, {}},
    {"IsValidIdent", "Ident: string", 1, tkInteger, 0, {}},
    {"IntToStr", "Value: integer", 1, tkString, 0, {}},
    {"IntToHex", "Value: integer; Digits: integer", 2, tkString, 0, {}},
    {"StrToInt", "S: string", 1, tkInteger, 0, {}},
    {"StrToIntDef", "S: string; Default: integer", 2, tkInteger, 0, {}},
    {"FloatToStr", "Value: extended", 1, tkString, 0, {}},
    {"Format", "Format: string; Args: VariantArray", 2, tkString, 0, {}},
    {"FormatFloat", "Format: string; Value: extended", 2, tkString, 0, {}},
    {"StrToFloat", "S: string", 1, tkFloat, 0, {}},
    {"EncodeDate", "Year: Word; Month: Word; Day: Word", 3, tkFloat, 0, {}},
    {"EncodeTime", "Hour: Word; Min: Word; Sec: Word; MSec: Word", 4, tkFloat, 0, {}},
    {"DecodeDate", "DateTime: TDateTime; Year: Word; Month: Word; Day: Word", 4, tkInteger, 0, {1, 2, 3}},
    {"DecodeTime", "DateTime: TDateTime; Hour: Word; Min: Word; Sec: Word; MSec: Word", 5, tkInteger, 0,
     {1, 2, 3, 4}},
    {"DayOfWeek", "Datetime: TDateTime", 1, tkInteger, 0, {}},
    {"Date", "", 0, tkFloat, 0, {}},
    {"Time", "", 0, tkFloat, 0, {}},
    {"Now", "", 0, tkFloat, 0, {}},
    {"IncMonth", "DateTime: TDateTime; NumberOfMonths: integer", 2, tkFloat, 0, {}},
    {"IsLeapYear", "Year: Word", 1, tkInteger, 0, {}},
    {"DateToStr", "DateTime: TDateTime", 1, tkString, 0, {}},
    {"TimeToStr", "DateTime: TDateTime", 1, tkString, 0, {}},
    {"DateTimeToStr", "DateTime: TDateTime", 1, tkString, 0, {}},
    {"StrToDate", "S: string", 1, tkFloat, 0, {}},
    {"StrToTime", "S: string", 1, tkFloat, 0, {}},
    {"StrToDateTime", "S: string", 1, tkFloat, 0, {}},
    {"FormatDateTime", "Format: string; DateTime: TDateTime", 2, tkString, 0, {}},
    {"Beep", "", 0, tkNone, 0, {}},
    {"VarIsNull", "V: Variant", 1, tkInteger, 0, {}},
    {"Round", "X: Real", 1, tkInt64, 0, {}},
    {"Trunc", "X: Real", 1, tkInt64, 0, {}},
    {"Copy", "S: string; Index: integer; Count: integer", 3, tkString, 1, {}},
    {"Delete", "S: string; Index: integer; Count: integer", 3, tkString, 0, {0}},
    {"Insert", "SubStr: string; Dest: string; Index: integer", 3, tkString, 0, {1}},
    {"Pos", "SubStr: string; Str: string", 2, tkInteger, 0, {}},
    {"Length", "S: string or array", 1, tkInteger, 0, {}},
    {"ShowMessage", "Msg: string", 1, tkString, 0, {}},
    {"InputQuery", "ACaption: string; APrompt: string; Value: string", 3, tkString, 0, {2}},
    {"Raise", "ExceptionMsg: string", 1, tkNone, 0, {}},
    {"CreateOleObject", "ClassName: string", 1, tkVariant, 0, {}},
    {"GetActiveOleObject", "ClassName: string", 1, tkVariant, 0, {}},
    {"VarToStr", "V: Variant", 1, tkString, 0, {}},
    {"Dec", "X: Ordinal", 1, tkInteger, 0, {0}},
    {"Inc", "X: Ordinal", 1, tkInteger, 0, {0}},
    {"High", "X: VariantArray or Array", 1, tkInteger, 0, {}},
    {"Low", "X: VariantArray or Array", 1, tkInteger, 0, {}},
    {"VarArrayHighBound", "A: variant; Dim: integer", 2, tkInteger, 0, {}},
    {"VarArrayLowBound", "A: variant; Dim: integer", 2, tkInteger, 0, {}},
    {"VarArrayCreate", "Bounds: VariantArray; AVarType: integer", 2, tkVariant, 0, {}},
    {"Random", "ARange: integer", 1, tkFloat, 1, {}},
    {"Machine", "", 0, tkClass, 0, {}},
    {"Scripter", "", 0, tkClass, 0, {}},
    {"Assigned", "P: Variant", 1, tkInteger, 0, {}},
    {"Interpret", "ScriptCode: string", 1, tkNone, 0, {}},
    {"SetOf", "Values: VariantArray", 1, tkSet, 0, {}},
    {"Sin", "X: extended", 1, tkFloat, 0, {}},
    {"Cos", "X: extended", 1, tkFloat, 0, {}},
    {"Abs", "X: Real", 1, tkFloat, 0, {}},
    {"ArcTan", "X: extended", 1, tkFloat, 0, {}},
    {"Chdir", "S: string", 1, tkNone, 0, {}},
    {"Chr", "X: Byte", 1, tkString, 0, {}},
    {"Exp", "X: extended", 1, tkFloat, 0, {}},
    {"Frac", "X: extended", 1, tkFloat, 0, {}},
    {"Int", "X: extended", 1, tkInteger, 0, {}},
    {"Ln", "X: extended", 1, tkFloat, 0, {}},
    {"Odd", "X: integer", 1, tkEnumeration, 0, {}},
    {"Ord", "X: Ordinal", 1, tkInteger, 0, {}},
    {"Sqr", "X: Real", 1, tkFloat, 0, {}},
    {"Sqrt", "X: extended", 1, tkFloat, 0, {}},
    {"AssignFile", "F: File; FileName: string", 2, tkClass, 0, {0}},
    {"Reset", "F: File", 1, tkNone, 0, {}},
    {"Rewrite", "F: File", 1, tkNone, 0, {}},
    {"Append", "F: File", 1, tkNone, 0, {}},
    {"CloseFile", "F: File", 1, tkNone, 0, {}},
    {"Write", "F: File; Value", 2, tkNone, 0, {}},
    {"WriteLn", "F: File; Value", 2, tkNone, 0, {}},
    {"ReadLn", "F: File", 1, tkVariant, 0, {}},
    {"EOF", "F: File", 1, tkVariant, 0, {}},
    {"FilePos", "F: File", 1, tkInteger, 0, {}},
    {"FileSize", "F: File", 1, tkInteger, 0, {}},
};

// The registered argument definitions written back as a hint, without
// blanks: "S1:string;S2:string", "F:File;Value".
QString hintOf(const TseMethod &method)
{
    // Rebuilds a hint from the registered argument definitions: "Name" when a definition has no
    // type name, otherwise "Name:Type", joined by ';'. All spaces are then removed, so "F: File;
    // Value" comes back as "F:File;Value". Type names with blanks, such as "string or array", lose
    // them too, which is why the expected hint is stripped the same way.
    QStringList pieces;
    for (int i = 0; i < method.ArgDefs.Count(); ++i) {
        const TseDataDef &def = method.ArgDefs.Items(i);
        pieces << (def.DataTypeName.isEmpty() ? def.Name : def.Name + u':' + def.DataTypeName);
    }
    return pieces.join(u';').remove(u' ');
}

// Walks the arguments 0 to ArgCount-1 in order, so the indexes come out ascending. DecodeTime, for
// example, gives {1, 2, 3, 4}.
std::vector<int> byRefOf(const TseMethod &method)
{
    std::vector<int> indexes;
    for (int i = 0; i < method.ArgCount; ++i)
        if (method.IsByRefArg(i))
            indexes.push_back(i);
    return indexes;
}

// Compares the registered library against kRoutines by position, so two swapped rows fail even
// when both routines exist.
TEST(GeneralRegistration, EveryRoutineInOrderWithItsHintCountsKindAndReferences)
{
    KSTScripter scripter(slPascal);
    const TseClass *library = scripter.SystemLibrary();
    ASSERT_NE(library, nullptr);
    // Checks the expected table itself first, so a row added there but not registered shows up as
    // a size mismatch instead of an out-of-range read.
    ASSERT_EQ(kRoutines.size(), 90u);
    // An exact count keeps Method(i) in range for the loop and catches extra routines that the
    // comparison by position would not reach.
    ASSERT_EQ(library->MethodCount(), 90);
    for (int i = 0; i < 90; ++i) {
        const ExpectedRoutine &expected = kRoutines[std::size_t(i)];
        const TseMethod &method = library->Method(i);
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(method.Name(), QLatin1String(expected.name));
        // The expected hint loses its blanks as well, so "S: string" matches the registered
        // "S:string".
        EXPECT_EQ(hintOf(method), QString::fromLatin1(expected.hint).remove(u' '));
        EXPECT_EQ(method.ArgCount, expected.args);
        EXPECT_EQ(method.ResultDataType, expected.result);
        EXPECT_EQ(method.DefArgCount, expected.defaults);
        EXPECT_EQ(byRefOf(method), expected.byRef);
        // Library routines are plain methods, unlike TObject.Create, and each must carry "General"
        // as its library context.
        EXPECT_FALSE(method.IsClassMethod);
        EXPECT_EQ(method.LibContext, QStringLiteral("General"));
    }
    // AssignFile is the only row with a result class, and its meta-object must name TFileClass.
    EXPECT_EQ(library->MethodByName(QStringLiteral("AssignFile"))->ResultClass->className(),
              QByteArrayLiteral("TFileClass"));
}

TEST(GeneralRegistration, LastExceptionPropertiesAreReadOnly)
{
    KSTScripter scripter(slPascal);
    const TseClass *library = scripter.SystemLibrary();
    const std::vector<std::pair<const char *, TseTypeKind>> properties = {
        {"LastExceptionMessage", tkString},   {"LastExceptionHelpContext", tkInteger},
        {"LastExceptionClassName", tkString}, {"LastExceptionLine", tkInteger},
        {"LastExceptionCol", tkInteger},
    };
    // Exactly five properties, in the order of the list above.
    ASSERT_EQ(library->PropertyCount(), 5);
    for (int i = 0; i < 5; ++i) {
        const TseProperty &property = library->Property(i);
        EXPECT_EQ(property.Name(), QLatin1String(properties[std::size_t(i)].first));
        EXPECT_EQ(property.DataType, properties[std::size_t(i)].second);
        // Each property must be readable through a getter, must not be writeable, and must have an
        // IndexCount of 0.
        EXPECT_TRUE(bool(property.Getter));
        EXPECT_FALSE(property.Writeable());
        EXPECT_EQ(property.IndexCount, 0);
    }
}

// Matches DefineObjectClass: Create is registered with the class-method flag and a class result,
// while Free is an instance method with no arguments and no result.
TEST(GeneralRegistration, TObjectHasAClassMethodCreateAndAMethodFree)
{
    KSTScripter scripter(slPascal);
    // TObject is added to the class list by DefineObjectClass through FindOrAdd, so a lookup by
    // name must find it.
    const TseClass *object = scripter.ClassByName(QStringLiteral("TObject"));
    ASSERT_NE(object, nullptr);
    const TseMethod *create = object->MethodByName(QStringLiteral("Create"));
    const TseMethod *free = object->MethodByName(QStringLiteral("Free"));
    ASSERT_TRUE(create && free);
    EXPECT_TRUE(create->IsClassMethod);
    EXPECT_EQ(create->ArgCount, 0);
    EXPECT_EQ(create->ResultDataType, tkClass);
    EXPECT_FALSE(free->IsClassMethod);
    EXPECT_EQ(free->ArgCount, 0);
    EXPECT_EQ(free->ResultDataType, tkNone);
}

// Built for slKestrel while the other tests use slPascal, so the library instance does not depend
// on the pascal language being chosen.
TEST(GeneralRegistration, ANewScripterHoldsExactlyTheGeneralLibraryAsADefaultInstance)
{
    KSTScripter scripter(slKestrel);
    // Exactly one library instance, the General library, exists before anything is loaded.
    ASSERT_EQ(scripter.LibraryInstanceCount(), 1);
    TseScripterLibrary &general = scripter.LibraryInstance(0);
    // qobject_cast checks the instance's dynamic type, not just its name.
    EXPECT_NE(qobject_cast<TseSystemLibrary *>(&general), nullptr);
    EXPECT_EQ(general.LibraryName(), QStringLiteral("General"));
    // Being a default instance, and a TseScripterLibrary, is what makes heldByHost refuse
    // TObject(General).Free.
    EXPECT_GE(scripter.DefaultInstances().IndexOf(QStringLiteral("General")), 0);
    // Loading it again by name, in any case, gives the same instance.
    EXPECT_EQ(scripter.LoadLibrary(QStringLiteral("gENERAL")), &general);
    // The count staying at 1 shows the lookup by name ignored case and did not create a second
    // instance.
    EXPECT_EQ(scripter.LibraryInstanceCount(), 1);
}

} // namespace
