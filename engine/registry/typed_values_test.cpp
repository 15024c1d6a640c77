// Kinds of host types and the conversions between script values and typed
// host values.

#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/testsupport/test_host_classes.h"
#include "engine/registry/typed_values.h"
#include "rtl/exception.h"

#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

using engine::Value;
using regtest::TTestHost;
using regtest::TTestPoint;

namespace {

// Puts the script type name before the value's text, so one string comparison checks both the kind
// and the value, for example "Int64:7" against "Integer:7".
QString typedShown(const Value &value)
{
    return engine::VarTypeName(value.type()) + QLatin1Char(':') + engine::VariantToStr(value);
}

// Returns the message of the rtl::Exception that the action raises, or "(no error)" when it
// returns normally, so a missing error fails the comparison with a readable value. Other exception
// types are not caught and escape to the test.
template <class F>
QString errorOf(F action)
{
    try {
        action();
    } catch (const rtl::Exception &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

// Checks, for each host type, its platform kind, its script kind and its script name against one
// table row.
TEST(TypedValues, KindsOfHostTypes)
{
    // One row per type: the kind the platform reports, the kind scripts see, and the name scripts
    // write. The only row where the two kinds differ is the record row.
    const struct {
        QMetaType type;
        engine::TseTypeKind platform;
        engine::TseTypeKind script;
        const char *name;
    } rows[] = {
        {QMetaType::fromType<int>(), engine::tkInteger, engine::tkInteger, "Integer"},
        {QMetaType::fromType<quint8>(), engine::tkInteger, engine::tkInteger, "Byte"},
        {QMetaType::fromType<char>(), engine::tkChar, engine::tkChar, "AnsiChar"},
        {QMetaType::fromType<QChar>(), engine::tkWChar, engine::tkWChar, "Char"},
        {QMetaType::fromType<bool>(), engine::tkEnumeration, engine::tkEnumeration, "Boolean"},
        {QMetaType::fromType<TTestHost::TColor>(), engine::tkEnumeration, engine::tkEnumeration, "TColor"},
        {QMetaType::fromType<TTestHost::TStyles>(), engine::tkSet, engine::tkSet, "TStyles"},
        {QMetaType::fromType<double>(), engine::tkFloat, engine::tkFloat, "Double"},
        {QMetaType::fromType<QDateTime>(), engine::tkFloat, engine::tkFloat, "TDateTime"},
        {QMetaType::fromType<QString>(), engine::tkUString, engine::tkUString, "string"},
        {QMetaType::fromType<QByteArray>(), engine::tkLString, engine::tkLString, "AnsiString"},
        {QMetaType::fromType<qint64>(), engine::tkInt64, engine::tkInt64, "Int64"},
        {QMetaType::fromType<QVariant>(), engine::tkVariant, engine::tkVariant, "Variant"},
        {QMetaType::fromType<Value>(), engine::tkVariant, engine::tkVariant, "Variant"},
        {QMetaType::fromType<TTestHost *>(), engine::tkClass, engine::tkClass, "TTestHost"},
        // Records travel as objects.
        {QMetaType::fromType<TTestPoint>(), engine::tkRecord, engine::tkClass, "TPoint"},
        {QMetaType::fromType<QStringList>(), engine::tkDynArray, engine::tkDynArray, "TArray<string>"},
        {QMetaType::fromType<QList<int>>(), engine::tkDynArray, engine::tkDynArray, "QList<int>"},
        {QMetaType::fromType<void *>(), engine::tkNone, engine::tkNone, "void*"},
        {QMetaType(), engine::tkNone, engine::tkNone, ""},
    };
    // Streaming `row.name` into the kind checks labels a failure with its row. The name check
    // needs no label because the name it compares is itself the label.
    for (const auto &row : rows) {
        EXPECT_EQ(engine::PlatformTypeKind(row.type), row.platform) << row.name;
        EXPECT_EQ(engine::ScrTypeKind(row.type), row.script) << row.name;
        EXPECT_EQ(engine::ScriptTypeName(row.type), QLatin1String(row.name));
    }
}

TEST(TypedValues, ScriptValuesAsTypedValues)
{
    const QMetaType color = QMetaType::fromType<TTestHost::TColor>();
    const QMetaType styles = QMetaType::fromType<TTestHost::TStyles>();
    // A Double is accepted for an enumeration, and the test expects it to become clBlue.
    EXPECT_EQ(engine::ScrPrepareValue(color, Value::makeDouble(1.6)).value<TTestHost::TColor>(), TTestHost::clBlue);
    // Elements of a set vector may be flag names or integers. An integer is a bit position, not a
    // mask: 1 selects the bit 1<<1 = 2, which is fsItalic (see the mask 2 expected for fsItalic
    // below).
    EXPECT_EQ(engine::ScrPrepareValue(styles, Value::makeVector({Value::makeUString(QStringLiteral("fsUnderline")),
                                                                 Value::makeInteger(1)}))
                  .value<TTestHost::TStyles>(),
              TTestHost::TStyles(TTestHost::fsUnderline) | TTestHost::fsItalic);
    // A flag string is split on '|'. fsBold|fsItalic gives 1|2 = 3.
    EXPECT_EQ(int(engine::ScrPrepareValue(styles, Value::makeUString(QStringLiteral("fsBold|fsItalic")))
                      .value<TTestHost::TStyles>()),
              3);
    // An empty vector is the empty set, mask 0.
    EXPECT_EQ(int(engine::ScrPrepareValue(styles, Value::makeVector({})).value<TTestHost::TStyles>()), 0);

    // A Boolean is whether the value equals True: 1 is not True, -1 is.
    const QMetaType boolean = QMetaType::fromType<bool>();
    EXPECT_TRUE(engine::ScrPrepareValue(boolean, Value::makeBoolean(true)).toBool());
    EXPECT_TRUE(engine::ScrPrepareValue(boolean, Value::makeInteger(-1)).toBool());
    EXPECT_FALSE(engine::ScrPrepareValue(boolean, Value::makeInteger(1)).toBool());
    // Null converts to false, not to an error.
    EXPECT_FALSE(engine::ScrPrepareValue(boolean, engine::NullValue()).toBool());

    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<QString>(), Value::makeDouble(1.5)).toString(),
              QStringLiteral("1.5"));
    // A string becomes a QChar through its first character. An integer is taken as a character
    // code, so 66 gives 'B'.
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<QChar>(), Value::makeUString(QStringLiteral("AB")))
                  .value<QChar>(),
              QLatin1Char('A'));
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<QChar>(), Value::makeInteger(66)).value<QChar>(),
              QLatin1Char('B'));
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<double>(), Value::makeInteger(3)).toDouble(), 3.0);
    // Null becomes 0 for an Integer parameter.
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<int>(), engine::NullValue()).toInt(), 0);
    // The integer part of a date serial counts days and the fraction is the time of day. Serial 2
    // is 1 January 1900, and .5 adds 12 hours.
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<QDateTime>(), Value::makeDate(2.5)).toDateTime(),
              QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    // Each element is converted to the list's element type, so Integer 1 becomes "1".
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<QStringList>(),
                                      Value::makeVector({Value::makeInteger(1), Value::makeUString(QStringLiteral("b"))}))
                  .toStringList(),
              QStringList({"1", "b"}));
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<QList<int>>(),
                                      Value::makeVector({Value::makeInteger(1), Value::makeInteger(2)}))
                  .value<QList<int>>(),
              QList<int>({1, 2}));
    // An engine value passes as it is.
    EXPECT_EQ(typedShown(engine::ScrPrepareValue(QMetaType::fromType<Value>(), Value::makeCurrencyScaled(15000)).value<Value>()),
              QStringLiteral("Currency:1.5"));

    // Conversions that would narrow or change meaning are refused: a numeric string to Integer, a
    // fractional Double to Integer, and a Boolean to Double. The message names the script kind
    // first and the host type's script name second.
    const struct {
        QMetaType type;
        Value value;
        const char *error;
    } refused[] = {
        {QMetaType::fromType<int>(), Value::makeUString(QStringLiteral("5")),
         "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {QMetaType::fromType<int>(), Value::makeDouble(2.5),
         "Could not convert variant of type (Double) into type (Integer)"},
        {QMetaType::fromType<double>(), Value::makeBoolean(true),
         "Could not convert variant of type (Boolean) into type (Double)"},
        {QMetaType::fromType<QByteArray>(), Value::makeInteger(1),
         "Could not convert variant of type (Integer) into type (AnsiString)"},
        {QMetaType::fromType<TTestPoint>(), Value::makeInteger(12345),
         "Could not convert variant of type (Integer) into type (TPoint)"},
        {QMetaType::fromType<QStringList>(), Value::makeInteger(1),
         "Could not convert variant of type (Integer) into type (TArray<string>)"},
    };
    for (const auto &row : refused)
        EXPECT_EQ(errorOf([&] { engine::ScrPrepareValue(row.type, row.value); }), QLatin1String(row.error));
    // PrepareArgument wraps the same message with the argument index and member name, for example
    // "Argument 2 of 'Move': ".
    EXPECT_EQ(errorOf([] { engine::PrepareArgument(QMetaType::fromType<int>(), Value::makeUString("x"), 2, "Move"); }),
              QStringLiteral("Argument 2 of 'Move': Could not convert variant of type (UnicodeString) into type (Integer)"));
}

TEST(TypedValues, ObjectsRecordsAndClassesAsTypedValues)
{
    TTestHost host;
    regtest::TTestBase base;
    const QMetaType hostType = QMetaType::fromType<TTestHost *>();
    // An object handle unwraps to the very same pointer. Integer 0 unwraps to nil.
    EXPECT_EQ(engine::ScrPrepareValue(hostType, engine::ObjectToVariant(&host)).value<TTestHost *>(), &host);
    EXPECT_EQ(engine::ScrPrepareValue(hostType, Value::makeInteger(0)).value<TTestHost *>(), nullptr);
    // An object of another class, or a number that is no object, is refused.
    EXPECT_EQ(errorOf([&] { engine::ScrPrepareValue(hostType, engine::ObjectToVariant(&base)); }),
              QStringLiteral("Could not convert variant of type (TTestBase) into type (TTestHost)"));
    EXPECT_EQ(errorOf([&] { engine::ScrPrepareValue(hostType, Value::makeUString(QStringLiteral("1"))); }),
              QStringLiteral("Could not convert variant of type (UnicodeString) into type (TTestHost)"));
    // A stale or forged handle is nil.
    EXPECT_EQ(engine::ScrPrepareValue(hostType, Value::makeInteger(12345)).value<TTestHost *>(), nullptr);

    // TseClasses owns the record wrappers, and a record value is only a wrapper handle into that
    // store. Unwrapping yields the TTestPoint with its Label intact.
    TseClasses classes;
    const Value record = classes.RecordWrappers().CreateValue(QVariant::fromValue(TTestPoint{1, 2, QStringLiteral("p")}));
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<TTestPoint>(), record).value<TTestPoint>().Label,
              QStringLiteral("p"));

    // A class entry handle, which is not an object handle, converts to a const QMetaObject*
    // parameter as the entry's static meta-object.
    TseClass *entry = classes.DefineClass(&TTestHost::staticMetaObject);
    const Value classValue = engine::ObjectToVariant(entry, engine::HandleKind::ClassEntry);
    EXPECT_EQ(engine::ScrPrepareValue(QMetaType::fromType<const QMetaObject *>(), classValue).value<const QMetaObject *>(),
              &TTestHost::staticMetaObject);
}

// Checks the reverse direction: host values as script values.
TEST(TypedValues, TypedValuesAsScriptValues)
{
    TseClasses classes;
    engine::TRecordWrappers &wrappers = classes.RecordWrappers();
    const int number = 7;
    // With the default Result use an int widens to Int64. Under ByRefArgument the same value stays
    // Integer.
    EXPECT_EQ(typedShown(engine::toValue(number, &wrappers)), QStringLiteral("Int64:7"));
    EXPECT_EQ(typedShown(engine::toValue(number, &wrappers, engine::TTypedUse::ByRefArgument)), QStringLiteral("Integer:7"));
    // Smaller integer types such as short also come back as Int64.
    EXPECT_EQ(typedShown(engine::toValue(short(-3))), QStringLiteral("Int64:-3"));
    EXPECT_EQ(typedShown(engine::toValue(true)), QStringLiteral("Boolean:True"));
    // An enumeration comes back as its ordinal Int64 (clGreen is 1). A set comes back as an
    // Integer mask (fsItalic is 2).
    EXPECT_EQ(typedShown(engine::toValue(TTestHost::clGreen)), QStringLiteral("Int64:1"));
    EXPECT_EQ(typedShown(engine::toValue(TTestHost::TStyles(TTestHost::fsItalic))), QStringLiteral("Integer:2"));
    // A QChar comes back as its character code, 'A' giving 65.
    EXPECT_EQ(typedShown(engine::toValue(QChar(u'A'))), QStringLiteral("Int64:65"));
    EXPECT_EQ(typedShown(engine::toValue(2.5)), QStringLiteral("Double:2.5"));
    EXPECT_EQ(typedShown(engine::toValue(QStringLiteral("s"))), QStringLiteral("UnicodeString:s"));
    // 6:00 is a quarter of a day, so 1 January 1900 at 6:00 is serial 2 + 0.25 = 2.25.
    EXPECT_EQ(engine::VariantToFloat(engine::toValue(QDateTime(QDate(1900, 1, 1), QTime(6, 0)))), 2.25);
    // A QStringList becomes a script array. Its high bound is 1 for two elements, so indexing
    // starts at 0.
    const Value list = engine::toValue(QStringList({"a", "b"}));
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(engine::VariantHighBound(list), 1);
    // A QVariant is converted by the type it holds, so an int inside gives Int64:5.
    EXPECT_EQ(typedShown(engine::toValue(QVariant(5))), QStringLiteral("Int64:5"));

    TTestHost host;
    EXPECT_EQ(engine::VariantToObject(engine::toValue(&host)), &host);
    // A record result needs the wrappers store to own its new wrapper.
    const Value record = engine::toValue(TTestPoint{8, 9, QString()}, &wrappers);
    ASSERT_NE(engine::TGenericRecordWrapper::FromValue(record), nullptr);
    // Without a store (`wrappers` defaults to nullptr) the conversion raises the internal error,
    // which carries an "INTERNAL ERROR" line before the message.
    EXPECT_EQ(errorOf([] { engine::toValue(TTestPoint{}); }),
              QStringLiteral("INTERNAL ERROR\r\nNo scripter to hold a record of type TPoint"));

    // fromValue goes through ScrPrepareValue, so a Byte converts to int and an Integer converts to
    // QString like any argument would.
    EXPECT_EQ(engine::fromValue<int>(Value::makeByte(4)), 4);
    EXPECT_EQ(engine::fromValue<QString>(Value::makeInteger(4)), QStringLiteral("4"));
}

namespace {

// A host list of lists takes a native frame per level; a script's arrays
// nested deeper than that are an error, not the end of the process.
TEST(TypedValues, DeeplyNestedArraysAreRefusedAsHostValues)
{
    // 100 levels of nesting convert normally. Unwrapping the same 100 levels of QVariantList
    // reaches the original Integer 1.
    Value shallow = Value::makeInteger(1);
    for (int i = 0; i < 100; ++i)
        shallow = Value::makeVector({shallow});
    QVariant list = engine::VariantToQVariant(shallow);
    for (int i = 0; i < 100; ++i)
        list = list.toList().value(0);
    EXPECT_EQ(list.toInt(), 1);

    // 300000 levels are far beyond the nesting that can be converted. The conversion must raise
    // EVariantError with this message instead of exhausting the native stack.
    Value deep = Value::makeInteger(1);
    for (int i = 0; i < 300000; ++i)
        deep = Value::makeVector({deep});
    try {
        engine::VariantToQVariant(deep);
        // Reached only if the conversion returned without raising. Any other exception type
        // escapes the catch and fails the test.
        ADD_FAILURE() << "no error";
    } catch (const rtl::EVariantError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Arrays nested too deeply for a host value"));
    }
}

} // namespace
