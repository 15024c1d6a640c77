/*
 * Checks the conversions against a loaded oracle table and against hand-made cases at the limits.
 * The table test maps each routine name to a lambda that decodes a row's arguments and format
 * settings and wraps the result as a field; StrToFloat and StrToInt, which raise EConvertError,
 * are run inside captured. checkOracleTable then compares each row with its routine. The other
 * tests cover the 64-bit integer limits and exact currency layouts under Turkish and English
 * settings.
 */
#include "rtl/conversions.h"

#include "rtl/exception.h"
#include "rtl/testsupport/oracle_table.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

using namespace testsupport;

TEST(Conversions, MatchTheOracleInBothSettings)
{
    const std::map<QString, RoutineUnderTest> routines = {
        {u"FloatToStr"_qs,
         [](const OracleRow &r) {
             return textField(FloatToStr(doubleArg(r.args[0]), r.formatSettings()));
         }},
        {u"CurrToStr"_qs,
         [](const OracleRow &r) {
             return textField(CurrToStr(integerArg(r.args[0]), r.formatSettings()));
         }},
        {u"StrToFloat"_qs,
         [](const OracleRow &r) {
             return captured([&] {
                 return doubleField(StrToFloat(textArg(r.args[0]), r.formatSettings()));
             });
         }},
        {u"StrToInt"_qs,
         [](const OracleRow &r) {
             return captured([&] { return integerField(StrToInt(textArg(r.args[0]))); });
         }},
        {u"IntToHex"_qs,
         [](const OracleRow &r) {
             return textField(IntToHex(qint32(integerArg(r.args[0])), int(integerArg(r.args[1]))));
         }},
        {u"IntToHex64"_qs,
         [](const OracleRow &r) {
             return textField(IntToHex(qint64(integerArg(r.args[0])), int(integerArg(r.args[1]))));
         }},
    };
    checkOracleTable(loadOracleTable(u"conversions"_qs), routines);
}

TEST(Conversions, Int64TextRoundTripsAtTheLimits)
{
    EXPECT_EQ(StrToInt64(u"-9223372036854775808"_qs), std::numeric_limits<qint64>::min());
    // Sixteen F's fill all 64 bits and read as the pattern for -1, while the decimal text one past
    // the maximum on the next line is refused.
    EXPECT_EQ(StrToInt64(u"$FFFFFFFFFFFFFFFF"_qs), -1);
    EXPECT_THROW(StrToInt64(u"9223372036854775808"_qs), EConvertError);
    EXPECT_EQ(StrToIntDef(u"x"_qs, 7), 7);
    // The lowest value, whose magnitude no qint64 holds, still prints in full.
    EXPECT_EQ(IntToStr(std::numeric_limits<qint64>::min()), u"-9223372036854775808"_qs);
}

TEST(Conversions, CurrencyLayoutsAreExact)
{
    const FormatSettings &tr = turkishFormatSettings();
    const FormatSettings &en = englishFormatSettings();
    struct Case {
        Currency value;
        FloatFormat format;
        int digits;
        const FormatSettings &fs;
        const char16_t *expected;
    } cases[] = {
        {12345678, FloatFormat::Currency, 2, tr, u"₺1.234,57"},
        {-12345678, FloatFormat::Currency, 2, tr, u"-₺1.234,57"},
        {-12345678, FloatFormat::Currency, 2, en, u"($1,234.57)"},
        {-50, FloatFormat::Fixed, 2, en, u"-0.01"},   // half a cent rounds away from zero
        {-49, FloatFormat::Fixed, 2, en, u"0.00"},    // and the sign goes with a zero result
        {std::numeric_limits<qint64>::min(), FloatFormat::Number, 4, en,
         u"-922,337,203,685,477.5808"},
        {99995, FloatFormat::Fixed, 0, en, u"10"},
        {10000, FloatFormat::Fixed, 6, tr, u"1,000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CurrToStrF(c.value, c.format, c.digits, c.fs), QString::fromUtf16(c.expected))
            << c.value;
}

} // namespace
} // namespace rtl
