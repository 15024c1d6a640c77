/*
 * Pins down the engine's value conversions by example. It covers how text, floats, booleans,
 * currency, dates, 64-bit and character values become integers, floats, booleans, characters and
 * text, and which inputs raise which exception. It also covers how reference chains are followed,
 * and how ordinals, sets, array-of-const elements and sized ordinals are read and written. Tests
 * whose results depend on number formatting set the process-wide default format settings through
 * the WithSettings guard, so the outcome depends on neither the machine's locale nor the tests run
 * before them.
 */
#include "engine/registry/conversions.h"

#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "rtl/conversions.h"
#include "rtl/exception.h"
#include "rtl/format_settings.h"

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QObject>

#include <cmath>

using namespace engine;

namespace {

// Format settings frozen for the test, restored afterwards.
class WithSettings {
public:
    // The member initializer copies the current defaults before the body replaces them, so the
    // destructor puts back exactly what was there, even when the test leaves early through an
    // exception.
    explicit WithSettings(const rtl::FormatSettings &settings) : saved_(rtl::defaultFormatSettings())
    {
        rtl::setDefaultFormatSettings(settings);
    }
    // Restoring on destruction keeps one test's settings from leaking into the tests that run
    // after it.
    ~WithSettings() { rtl::setDefaultFormatSettings(saved_); }

private:
    rtl::FormatSettings saved_;
};

// One row of the parameterized ToInt table. The lambda at the end of INSTANTIATE_TEST_SUITE_P
// turns `name` into the gtest case name, so each name must be unique and made of letters and
// digits only.
struct IntCase {
    const char *name;
    Value value;
    std::int32_t expected;
};

class ToInt : public testing::TestWithParam<IntCase> {};

TEST_P(ToInt, FollowsTheEngineRules)
{
    EXPECT_EQ(VariantToInt(GetParam().value), GetParam().expected);
}

// Halves round to even: 2.5 gives 2, 3.5 gives 4 and -3.5 gives -4. Text may use a comma as the
// decimal point, and blanks around it are ignored (" 7.5 " gives 8). Currency is scaled by 10000,
// so 25000 is 2.5 and gives 2, while 25001 is 2.5001 and gives 3. The date 45000.75 rounds to
// 45001. Wider integers keep their low 32 bits: 5000000000 - 4294967296 = 705032704, and the
// LongWord 4294967295 reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToInt,
    testing::Values(
        IntCase{"TextCommaHalfDown", Value::makeUString("2,5"), 2},
        IntCase{"TextCommaHalfUp", Value::makeUString("3,5"), 4},
        IntCase{"TextPoint", Value::makeUString(" 7.5 "), 8},
        IntCase{"TextOnlyFirstCommaIsPoint", Value::makeUString("-4,49"), -4},
        IntCase{"FloatHalfToEven", Value::makeDouble(2.5), 2},
        IntCase{"NegativeHalfToEven", Value::makeDouble(-3.5), -4},
        IntCase{"True", Value::makeBoolean(true), 1},
        IntCase{"False", Value::makeBoolean(false), 0},
        IntCase{"Null", Value::makeNull(), 0},
        IntCase{"Empty", Value(), 0},
        IntCase{"CurrencyHalfToEven", Value::makeCurrencyScaled(25000), 2},
        IntCase{"CurrencyRoundsUp", Value::makeCurrencyScaled(25001), 3},
        IntCase{"Date", Value::makeDate(45000.75), 45001},
        IntCase{"ErrorCode", Value::makeError(7), 7},
        IntCase{"LongWordKeepsLow32Bits", Value::makeLongWord(4294967295u), -1},
        IntCase{"Int64KeepsLow32Bits", Value::makeInt64(5000000000), 705032704},
        IntCase{"ShortInt", Value::makeShortInt(-8), -8}),
    [](const testing::TestParamInfo<IntCase> &info) { return std::string(info.param.name); });

TEST(Conversions, SixtyFourBitRulesAreExact)
{
    // 9007199254740993 is 2^53 + 1, which no double can hold, so exact equality shows the text is
    // parsed straight to a 64-bit integer without passing through floating point.
    EXPECT_EQ(VariantToInt64(Value::makeUString("9007199254740993")), 9007199254740993);
    EXPECT_EQ(VariantToInt64(Value::makeInt64(INT64_MIN)), INT64_MIN);
    // Half to even also holds for 64 bits: -2.5 gives -2.
    EXPECT_EQ(VariantToInt64(Value::makeDouble(-2.5)), -2);
    // 1.5e19 is beyond INT64_MAX but within the unsigned range, so the unsigned conversion takes
    // it. An Integer of -1 reads as all bits set.
    EXPECT_EQ(VariantToUInt64(Value::makeDouble(1.5e19)), 15000000000000000000u);
    EXPECT_EQ(VariantToUInt64(Value::makeUInt64(UINT64_MAX)), UINT64_MAX);
    EXPECT_EQ(VariantToUInt64(Value::makeInteger(-1)), UINT64_MAX);
    // Out-of-range floats (1e19 for a signed 64-bit target), NaN and infinity raise EInvalidOp
    // rather than wrapping or saturating.
    EXPECT_THROW(VariantToInt64(Value::makeDouble(1e19)), rtl::EInvalidOp);
    EXPECT_THROW(VariantToInt(Value::makeDouble(std::nan(""))), rtl::EInvalidOp);
    EXPECT_THROW(VariantToInt(Value::makeDouble(INFINITY)), rtl::EInvalidOp);
}

TEST(Conversions, TextThatIsNoNumberRaises)
{
    try {
        VariantToInt(Value::makeUString("abc"));
        FAIL();
    } catch (const rtl::EConvertError &e) {
        // The exact message text is pinned, so any change to its wording breaks this test.
        EXPECT_EQ(e.message(), "'abc' is not a valid floating point value");
    }
    EXPECT_THROW(VariantToFloat(Value::makeUString("")), rtl::EConvertError);
    EXPECT_THROW(VariantToFloat(Value::makeUString("inf")), rtl::EConvertError);
    EXPECT_THROW(VariantToFloat(Value::makeUString("1.5x")), rtl::EConvertError);
    // VariantToInt accepts decimal text only, whereas VariantAsInt64 further down accepts "$FF" as
    // 255.
    EXPECT_THROW(VariantToInt(Value::makeUString("$10")), rtl::EConvertError) << "decimal only";
    // A non-numeric value type raises EVariantError, whereas text that fails to parse raises
    // EConvertError.
    EXPECT_THROW(VariantToInt(Value::makeVector({})), rtl::EVariantError);
}

TEST(Conversions, TextToNumberIgnoresTheLocale)
{
    // Under Turkish defaults, whose decimal separator is a comma, text-to-number still accepts
    // both "1.5" and "1,5", and exponent notation also parses.
    WithSettings turkish(rtl::turkishFormatSettings());
    EXPECT_EQ(VariantToFloat(Value::makeUString("1.5")), 1.5);
    EXPECT_EQ(VariantToFloat(Value::makeUString("1,5")), 1.5);
    EXPECT_EQ(VariantAsDouble(Value::makeUString("-2.25e1")), -22.5);
}

TEST(Conversions, FloatsAndBooleans)
{
    // The To family maps True to 1.0 and Null to 0.0. Currency 12345 is 1.2345 because of the
    // 10000 scale.
    EXPECT_EQ(VariantToFloat(Value::makeBoolean(true)), 1.0);
    EXPECT_EQ(VariantToFloat(Value::makeNull()), 0.0);
    EXPECT_EQ(VariantToFloat(Value::makeCurrencyScaled(12345)), 1.2345);
    // The As family maps True to -1. It parses hex text, but raises EVariantError for Null and for
    // fractional text such as "2.5".
    EXPECT_EQ(VariantAsDouble(Value::makeBoolean(true)), -1.0);
    EXPECT_EQ(VariantAsInt64(Value::makeBoolean(true)), -1);
    EXPECT_EQ(VariantAsInt64(Value::makeUString("$FF")), 255);
    EXPECT_THROW(VariantAsInt64(Value::makeNull()), rtl::EVariantError);
    EXPECT_THROW(VariantAsInt64(Value::makeUString("2.5")), rtl::EVariantError);
}

TEST(Conversions, BoolUsesTheWholeValue)
{
    // The whole value is rounded and then tested for nonzero. 0.4 and 0.5 round to 0 (half to
    // even) and give false; 0.6 rounds to 1 and gives true. 1 << 32 is true even though its low 32
    // bits are zero, and 1e30 is true although no integer holds it.
    EXPECT_TRUE(VariantToBool(Value::makeInteger(-1)));
    EXPECT_FALSE(VariantToBool(Value::makeDouble(0.4)));
    EXPECT_FALSE(VariantToBool(Value::makeDouble(0.5)));
    EXPECT_TRUE(VariantToBool(Value::makeDouble(0.6)));
    EXPECT_FALSE(VariantToBool(Value::makeNull()));
    EXPECT_FALSE(VariantToBool(Value::makeUString("0")));
    EXPECT_TRUE(VariantToBool(Value::makeInt64(std::int64_t(1) << 32))) << "low 32 bits are 0, the value is not";
    EXPECT_TRUE(VariantToBool(Value::makeDouble(1e30)));
}

TEST(Conversions, Characters)
{
    // Empty text gives 0 and longer text gives its first character. An integer keeps its low byte
    // (0x141 gives 0x41) for a Char, and its low 16 bits (0x1011F gives 0x011F) for a WideChar.
    EXPECT_EQ(VariantToChar(Value::makeUString("")), 0);
    EXPECT_EQ(VariantToChar(Value::makeUString("AB")), 'A');
    EXPECT_EQ(VariantToChar(Value::makeInteger(0x141)), 0x41);
    EXPECT_EQ(VariantToChar(Value::makeNull()), 0);
    EXPECT_EQ(VariantToChar(Value::makeBoolean(true)), 1);
    EXPECT_EQ(VariantToWideChar(Value::makeUString(QString::fromUtf8("ğx"))), char16_t(0x011F));
    EXPECT_EQ(VariantToWideChar(Value::makeInteger(0x1011F)), char16_t(0x011F));
    EXPECT_EQ(VariantToWideChar(Value::makeUString("")), char16_t(0));
}

TEST(Conversions, TextOfValues)
{
    // English settings make "True" and the float text predictable. Float and currency results are
    // compared with the rtl formatters' output rather than with literals.
    WithSettings english(rtl::englishFormatSettings());
    EXPECT_EQ(VariantToStr(Value::makeNull()), "");
    EXPECT_EQ(VariantToStr(Value()), "");
    EXPECT_EQ(VariantToStr(Value::makeBoolean(true)), "True");
    EXPECT_EQ(VariantToStr(Value::makeInt64(-9000000000)), "-9000000000");
    EXPECT_EQ(VariantToStr(Value::makeUInt64(UINT64_MAX)), "18446744073709551615");
    EXPECT_EQ(VariantToStr(Value::makeDouble(2.5)), rtl::FloatToStr(2.5));
    EXPECT_EQ(VariantToStr(Value::makeCurrencyScaled(12345)), rtl::CurrToStr(12345));
    Value target = Value::makeUString("through");
    // Converting a reference yields the text of the value it points at.
    EXPECT_EQ(VariantToStr(VariantMakeRef(target)), "through");
    EXPECT_THROW(VariantToStr(Value::makeVector({})), rtl::EVariantError);
}

TEST(Conversions, TextOfFloatsFollowsTheDefaultSettings)
{
    WithSettings turkish(rtl::turkishFormatSettings());
    EXPECT_EQ(VariantToStr(Value::makeDouble(1.5)), "1,5");
}

TEST(Conversions, DebugText)
{
    struct Case {
        Value value;
        const char *text;
    };
    WithSettings english(rtl::englishFormatSettings());
    // Most types print as "TypeName:value". Int64 and ShortInt print the bare number, and unknown
    // types such as a vector print "(unknown)".
    const Case cases[] = {
        {Value::makeInteger(5), "Integer:5"},
        {Value::makeNull(), "Null"},
        {Value(), "Empty"},
        {Value::makeUString("a"), "UnicodeString:a"},
        {Value::makeString("a"), "String:a"},
        {Value::makeOleStr("a"), "OleStr:a"},
        {Value::makeBoolean(false), "Boolean:False"},
        {Value::makeSmallint(2), "Smallint:2"},
        {Value::makeByte(3), "Byte:3"},
        {Value::makeWord(4), "Word:4"},
        {Value::makeLongWord(6), "Longword:6"},
        {Value::makeError(9), "Error:9"},
        {Value::makeInt64(8), "8"},     // no prefix of its own
        {Value::makeShortInt(-1), "-1"}, // no prefix of its own
        {Value::makeVector({}), "(unknown)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VariantDebugText(c.value).toStdString(), c.text);
}

TEST(Conversions, BoundsAndLength)
{
    // Bounds are inclusive, so 2..5 has length 4. For non-arrays the length is that of the value's
    // text: -12 is "-12", length 3, and Null gives 0. Asking a non-array for its high bound raises
    // EVariantError.
    const ArrayBound bounds[] = {{2, 5}};
    Value a = Value::makeArray(bounds);
    EXPECT_EQ(VariantLowBound(a), 2);
    EXPECT_EQ(VariantHighBound(a), 5);
    EXPECT_EQ(VariantLength(a), 4);
    EXPECT_EQ(VariantLength(Value::makeUString("abc")), 3);
    EXPECT_EQ(VariantLength(Value::makeInteger(-12)), 3);
    EXPECT_EQ(VariantLength(Value::makeNull()), 0);
    EXPECT_THROW(VariantHighBound(Value::makeInteger(1)), rtl::EVariantError);
    EXPECT_TRUE(VariantIsStr(Value::makeOleStr("")));
    EXPECT_FALSE(VariantIsStr(Value::makeInteger(1)));
    EXPECT_TRUE(VariantIsOrdinal(Value::makeBoolean(true)));
    EXPECT_TRUE(VariantIsOrdinal(Value::makeUInt64(1)));
    EXPECT_FALSE(VariantIsOrdinal(Value::makeDouble(1)));
}

TEST(Conversions, References)
{
    Value slot = Value::makeInteger(1);
    Value ref = VariantMakeRef(slot);
    // A reference to a reference, a chain two levels deep. VariantRefTarget follows one level and
    // VariantFinal follows the chain to the end.
    Value refToRef = Value::makeByRef(&ref);
    EXPECT_TRUE(VariantIsByRef(refToRef));
    EXPECT_EQ(&VariantRefTarget(refToRef), &ref) << "one level";
    EXPECT_EQ(&VariantFinal(refToRef), &slot) << "to the end";
    // A new reference made from a reference points at the final slot, not at the intermediate one.
    EXPECT_EQ(VariantMakeRef(ref).asByRef(), &slot) << "new references skip the chain";
    // Assigning through the chain changes the final slot.
    VariantAssignThroughRef(refToRef, Value::makeUString("new"));
    EXPECT_EQ(slot.asText(), "new");
    // VariantDeref copies the final value, so assigning 2 to the slot afterwards leaves `copy`
    // holding "new".
    Value copy = VariantDeref(ref);
    slot = Value::makeInteger(2);
    EXPECT_EQ(copy.asText(), "new");
    Value plain = Value::makeInteger(3);
    // On a value that is not a reference, the assignment replaces the value itself.
    VariantAssignThroughRef(plain, Value::makeInteger(4));
    EXPECT_EQ(plain.asInteger(), 4);
}

TEST(Conversions, ReferenceLoopsRaiseInsteadOfHanging)
{
    // `a` and `b` point at each other. Converting must raise EVariantError rather than follow the
    // chain forever.
    Value a, b;
    a = Value::makeByRef(&b);
    b = Value::makeByRef(&a);
    EXPECT_THROW(VariantToInt(a), rtl::EVariantError);
}

TEST(Conversions, SharedConstants)
{
    // Indexes 0 to 4 are valid, and 5 raises EseInternalError. Constant 4 is a Byte that converts
    // to 0.
    EXPECT_TRUE(ScriptConstant(0).asBoolean());
    EXPECT_FALSE(ScriptConstant(1).asBoolean());
    EXPECT_TRUE(ScriptConstant(2).isNull());
    EXPECT_TRUE(ScriptConstant(3).isEmpty());
    EXPECT_TRUE(ScriptConstant(4).isByte());
    EXPECT_EQ(VariantToInt(ScriptConstant(4)), 0);
    EXPECT_THROW(ScriptConstant(5), EseInternalError);
}

TEST(Conversions, OrdinalsFromNamesAndSetsFromArrays)
{
    // TopLeftCorner 0, TopRightCorner 1, BottomLeftCorner 2, BottomRightCorner 3.
    QMetaEnum corner = QMetaEnum::fromType<Qt::Corner>();
    // Names match in any case. A float is rounded (1.4 gives 1), and an unknown name raises
    // EConvertError.
    EXPECT_EQ(VariantToOrdinal(Value::makeUString("BottomLeftCorner"), corner), 2);
    EXPECT_EQ(VariantToOrdinal(Value::makeUString("toprightCORNER"), corner), 1);
    EXPECT_EQ(VariantToOrdinal(Value::makeDouble(1.4), corner), 1);
    EXPECT_THROW(VariantToOrdinal(Value::makeUString("Middle"), corner), rtl::EConvertError);

    Value names = Value::makeVector({Value::makeUString("TopLeftCorner"), Value::makeUString("BottomLeftCorner")});
    // Each element sets bit (ordinal mod 32). TopLeftCorner 0 and BottomLeftCorner 2 set bits 0
    // and 2, giving 0b101.
    EXPECT_EQ(VariantToOrdinalOfType(names, &corner), 0b101);
    Value ordinals = Value::makeVector({Value::makeInteger(1), Value::makeInteger(33)});
    // Without enum info, elements must be numbers. Here 1 and 33 both land on bit 1, giving 0b10.
    EXPECT_EQ(VariantToOrdinalOfType(ordinals, nullptr), 0b10) << "bit (ordinal mod 32)";
    EXPECT_EQ(VariantToOrdinalOfType(Value::makeVector({}), &corner), 0);
    // A value that is not a vector is taken as an already built mask. An empty vector gives 0.
    EXPECT_EQ(VariantToOrdinalOfType(Value::makeInteger(6), &corner), 6) << "a mask passes as it is";
    // Ordinal 31 sets bit 31, the sign bit of the 32-bit result, hence INT32_MIN.
    EXPECT_EQ(VariantToOrdinalOfType(Value::makeVector({Value::makeInteger(31)}), nullptr), INT32_MIN);
}

TEST(Conversions, ArrayOfConstElements)
{
    Value variable = Value::makeUString("v");
    auto object = std::make_unique<QObject>();
    // Each element kind becomes the matching value type. AnsiString text becomes varString, while
    // ShortString and UnicodeString text read back as text.
    EXPECT_EQ(VarRecToVariant(ConstArg::ofInteger(-4)).asInteger(), -4);
    EXPECT_TRUE(VarRecToVariant(ConstArg::ofBoolean(true)).asBoolean());
    EXPECT_EQ(VarRecToVariant(ConstArg::ofChar('x')).asText(), "x");
    EXPECT_EQ(VarRecToVariant(ConstArg::ofWideChar(u'ş')).asText(), QString::fromUtf8("ş"));
    EXPECT_EQ(VarRecToVariant(ConstArg::ofExtended(0.25)).asDouble(), 0.25);
    EXPECT_EQ(VarRecToVariant(ConstArg::ofText(ConstArgKind::ShortString, "s")).asText(), "s");
    EXPECT_EQ(VarRecToVariant(ConstArg::ofText(ConstArgKind::AnsiString, "a")).type(), varString);
    EXPECT_EQ(VarRecToVariant(ConstArg::ofText(ConstArgKind::UnicodeString, "u")).type(), varUString);
    EXPECT_EQ(VarRecToVariant(ConstArg::ofCurrencyScaled(5)).asCurrencyScaled(), 5);
    EXPECT_EQ(VarRecToVariant(ConstArg::ofInt64(INT64_MAX)).asInt64(), INT64_MAX);
    // A variant element is read through its pointer, and an object element round-trips to the same
    // QObject.
    EXPECT_EQ(VarRecToVariant(ConstArg::ofVariant(&variable)).asText(), "v");
    EXPECT_EQ(VariantToObject(VarRecToVariant(ConstArg::ofObject(object.get()))), object.get());

    const ConstArgKind unsupported[] = {ConstArgKind::Pointer, ConstArgKind::PChar, ConstArgKind::Class,
                                        ConstArgKind::PWideChar, ConstArgKind::Interface, ConstArgKind::WideString};
    // Each kind in `unsupported` must raise EseScripterFatal with the kind's number in the
    // message; reaching FAIL means nothing was raised.
    for (ConstArgKind kind : unsupported) {
        try {
            VarRecToVariant(ConstArg::ofPointer(kind, nullptr));
            FAIL() << int(kind);
        } catch (const EseScripterFatal &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unsupported parameter type in array of const: %1").arg(int(kind)));
        }
    }
}

TEST(Conversions, OrdinalsBySize)
{
    // The 0xAA fill shows which bytes a write touched.
    unsigned char buffer[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    // Size 2 writes only the low two bytes, 0x5678, at an odd address, and leaves buffer[3]
    // untouched.
    WriteOrdBySize(buffer + 1, 0x12345678, 2); // unaligned on purpose
    EXPECT_EQ(ReadOrdBySize(buffer + 1, 2), 0x5678u);
    EXPECT_EQ(buffer[3], 0xAA) << "only two bytes written";
    // Size 1 stores 0xFF, and reading zero-extends it to 0xFF rather than -1.
    WriteOrdBySize(buffer, 0xFFFFFFFF, 1);
    EXPECT_EQ(ReadOrdBySize(buffer, 1), 0xFFu) << "reading is unsigned";
    // Size 0 writes all four bytes, as reading four bytes back at the same place shows.
    WriteOrdBySize(buffer + 3, 0xDEADBEEF, 0);
    EXPECT_EQ(ReadOrdBySize(buffer + 3, 4), 0xDEADBEEFu);
}

} // namespace
