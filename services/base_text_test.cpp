/*
 * Tests for the text helpers against the process default format settings. The number and SQL date
 * checks run once with English and once with Turkish settings through a parameterised fixture, so
 * each expectation meets both decimal separators.
 */
#include "services/base_text.h"

#include "rtl/conversions.h"
#include "rtl/exception.h"
#include "rtl/format_settings.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace services;

namespace {
// Saves the process default format settings before each test and restores them afterwards, so the
// switch to English or Turkish settings does not leak into other tests.
class BothSettingsTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        saved = rtl::defaultFormatSettings();
        rtl::setDefaultFormatSettings(turkish() ? rtl::turkishFormatSettings() : rtl::englishFormatSettings());
    }
    void TearDown() override { rtl::setDefaultFormatSettings(saved); }
    bool turkish() const { return GetParam(); }
    rtl::FormatSettings saved;
};
} // namespace

// Each row gives the text, the clean flag and the expected pieces; with clean, blanks inside a
// piece go as well as at its ends, and a tab or LF is dropped.
TEST(BaseTextTest, SplitToListFollowsTheWalk)
{
    const struct {
        QString text;
        bool clean;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("a,b,c"), false, {"a", "b", "c"}},
        {QStringLiteral("a,b,"), false, {"a", "b"}},
        {QStringLiteral("a,,b"), false, {"a", "", "b"}},
        {QStringLiteral("x"), false, {"x"}},
        {QStringLiteral(""), false, {}},
        {QStringLiteral("   "), true, {}},
        {QStringLiteral(" a , b b ,c "), false, {" a ", " b b ", "c "}},
        {QStringLiteral(" a , b b ,c "), true, {"a", "bb", "c"}},
        {QStringLiteral("a\t,b\n"), true, {"a", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SplitToList(c.text, u',', c.clean), c.expected) << c.text.toStdString();
}

TEST(BaseTextTest, SmallTextHelpers)
{
    EXPECT_EQ(WideQuotedStr(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    // An empty text still gets its two quotes.
    EXPECT_EQ(WideQuotedStr(QString()), QStringLiteral("''"));
    EXPECT_EQ(ReplaceTextAll(QStringLiteral("Select x FROM t from"), QStringLiteral("from"), QStringLiteral("IN")),
              QStringLiteral("Select x IN t IN"));
    EXPECT_EQ(ReplaceTextCase(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("bAb"));
    EXPECT_EQ(ReplaceTextCase(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("a")), QStringLiteral("aAa"));
    EXPECT_EQ(ReplaceTextAll(QStringLiteral("abc"), QString(), QStringLiteral("x")), QStringLiteral("abc"));

    EXPECT_EQ(mvGetStringTo(QStringLiteral("key=value=x"), QStringLiteral("=")), QStringLiteral("key"));
    EXPECT_EQ(mvGetStringAfter(QStringLiteral("key=value=x"), QStringLiteral("=")), QStringLiteral("value=x"));
    EXPECT_EQ(mvGetStringTo(QStringLiteral("no separator"), QStringLiteral("|")), QStringLiteral("no separator"));
    EXPECT_EQ(mvGetStringAfter(QStringLiteral("no separator"), QStringLiteral("|")), QStringLiteral("no separator"));
    EXPECT_EQ(mvGetStringAfter(QStringLiteral("a::b"), QStringLiteral("::")), QStringLiteral("b"));

    // Leading and trailing blanks go; words start after a blank or the separator, and every other
    // letter is lowered.
    EXPECT_EQ(CapitalizeWords(QStringLiteral("  ayşe-fatma yILMAZ "), u'-'), QStringLiteral("Ayşe-Fatma Yilmaz"));
    EXPECT_EQ(CapitalizeWords(QStringLiteral("ali.veli"), u'.'), QStringLiteral("Ali.Veli"));
}

TEST(BaseTextTest, NewGUIDCodeHasThePrefixAndTheLength)
{
    const QString code = NewGUIDCode(10, QStringLiteral("TR"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^TR[0-9A-F]{8}$")).match(code).hasMatch()) << code.toStdString();
    EXPECT_NE(NewGUIDCode(10, QStringLiteral("TR")), code);
    // A length below the prefix's size gives the prefix alone.
    EXPECT_EQ(NewGUIDCode(1, QStringLiteral("TR")), QStringLiteral("TR"));
    EXPECT_EQ(NewGUIDCode(34, QString()).size(), 33);  // 32 digits and the closing brace
}

TEST(BaseTextTest, NumberReadersAndTheirDefaults)
{
    EXPECT_EQ(StrToIntDefault(QStringLiteral("  "), 7), 7);
    EXPECT_EQ(StrToIntDefault(QStringLiteral("42"), 7), 42);
    // A text that does not convert raises here, while SafeStrToInt falls back to the default.
    EXPECT_THROW(StrToIntDefault(QStringLiteral("4x"), 7), rtl::EConvertError);
    EXPECT_EQ(SafeStrToInt(QStringLiteral(" null "), 7), 0);
    EXPECT_EQ(SafeStrToInt(QStringLiteral("12a"), 7), 7);
    EXPECT_EQ(SafeStrToInt(QStringLiteral("12"), 7), 12);
    // A blank text reads as 0, not as the fallback 9.
    EXPECT_EQ(StrToFloatDefault(QStringLiteral(""), 9), 0);
    EXPECT_EQ(StrToFloatDefault(QStringLiteral("abc"), 9), 9);
    EXPECT_EQ(SafeStrToFloat(QStringLiteral("NULL"), 9), 0);
    EXPECT_EQ(SafeStrToFloat(QStringLiteral("x"), 9), 9);
}

TEST_P(BothSettingsTest, NumbersAndSQLDates)
{
    EXPECT_EQ(GetDecimalSeparator(), turkish() ? u',' : u'.');
    EXPECT_DOUBLE_EQ(StrToFloatDefault(turkish() ? QStringLiteral("2,5") : QStringLiteral("2.5"), 0), 2.5);
    // The other separator does not convert, so the fallback -1 comes back.
    EXPECT_EQ(StrToFloatDefault(turkish() ? QStringLiteral("2.5") : QStringLiteral("2,5"), -1), -1);
    // Thousands separators and the decimal separator both swap with the settings.
    EXPECT_EQ(FormatNumberText(2, 1234567.891), turkish() ? QStringLiteral("1.234.567,89") : QStringLiteral("1,234,567.89"));
    EXPECT_EQ(FormatNumberText(-1, 0.5), turkish() ? QStringLiteral("0,5000000000") : QStringLiteral("0.5000000000"));

    const rtl::DateTime moment = rtl::EncodeDate(2024, 3, 9) + rtl::EncodeTime(14, 13, 14, 0);
    // The SQL text is the same under both settings.
    EXPECT_EQ(DateTimeToSQLText(moment), QStringLiteral("2024-03-09 14:13:14"));
    EXPECT_DOUBLE_EQ(SQLTextToDateTime(QStringLiteral("2024-03-09 14:13:14.000")), moment);
    EXPECT_DOUBLE_EQ(SQLTextToDateTime(QStringLiteral("2024-03-09")), rtl::EncodeDate(2024, 3, 9));
    EXPECT_DOUBLE_EQ(SQLTextToDateTime(QStringLiteral("  ")), rtl::EncodeDate(1, 1, 1));
    // A date-time counts days, so 250 milliseconds is 0.25/86400 of a day.
    EXPECT_NEAR(SQLTextToDateTime(QStringLiteral("2024-03-09 14:13:14.250")) - moment, 0.25 / 86400, 1e-9);
    EXPECT_THROW(SQLTextToDateTime(QStringLiteral("09.03.2024")), rtl::EConvertError);
    // Month 13 and day 40 are refused, like a date in another format.
    EXPECT_THROW(SQLTextToDateTime(QStringLiteral("2024-13-40")), rtl::EConvertError);
}

// Names the two instances English and Turkish instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(BothLanguages, BothSettingsTest, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Turkish" : "English"; });
