/*
 * Checks how settings are built from Qt locale data. Qt date and time patterns are translated into
 * our picture language, Turkish locale data is compared with the frozen tr-TR table both field by
 * field and through formatted output, and English data is checked against the usual US layouts.
 * The last test swaps the process default around conversions that read it, then restores the saved
 * copy so later tests in the process start from the same settings.
 */
#include "rtl/format_settings.h"

#include "rtl/conversions.h"
#include "rtl/date_time.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace rtl {
namespace {

TEST(FormatSettings, QtPatternsBecomeOurPictures)
{
    // Each row pairs a Qt pattern with our picture. Qt's m for minutes becomes n, H becomes h, and
    // AP or ap becomes AMPM. The zone letter t is dropped together with the blank before it.
    // Single-quoted literals become double-quoted, and a doubled quote '' becomes a quoted single
    // quote.
    const struct {
        const char16_t *qt, *ours;
    } cases[] = {
        {u"d.MM.yyyy", u"d.MM.yyyy"},
        {u"M/d/yy", u"M/d/yy"},
        {u"h:mm AP", u"h:nn AMPM"},
        {u"HH:mm:ss t", u"hh:nn:ss"},
        {u"h:mm:ss ap t", u"h:nn:ss AMPM"},
        {u"dddd, MMMM d, yyyy", u"dddd, MMMM d, yyyy"},
        {u"d 'de' MMMM", u"d \"de\" MMMM"},
        {u"H'h'mm", u"h\"h\"nn"},
        {u"yyyy''MM", u"yyyy\"'\"MM"},
        {u"s.zzz", u"s.zzz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dateTimePatternFromQt(QString::fromUtf16(c.qt)), QString::fromUtf16(c.ours))
            << qPrintable(QString::fromUtf16(c.qt));
}

// The Turkish settings taken from Qt's locale data write dates, times and
// numbers as the frozen table does.
TEST(FormatSettings, TurkishLocaleDataMatchesTheFrozenTable)
{
    const FormatSettings fromQt = formatSettingsFromLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    const FormatSettings &frozen = turkishFormatSettings();
    EXPECT_EQ(fromQt.decimalSeparator, frozen.decimalSeparator);
    EXPECT_EQ(fromQt.thousandSeparator, frozen.thousandSeparator);
    EXPECT_EQ(fromQt.dateSeparator, frozen.dateSeparator);
    EXPECT_EQ(fromQt.timeSeparator, frozen.timeSeparator);
    EXPECT_EQ(fromQt.shortMonthNames, frozen.shortMonthNames);
    EXPECT_EQ(fromQt.longMonthNames, frozen.longMonthNames);
    EXPECT_EQ(fromQt.shortDayNames, frozen.shortDayNames);
    EXPECT_EQ(fromQt.longDayNames, frozen.longDayNames);
    EXPECT_EQ(fromQt.timeAMString, frozen.timeAMString);
    EXPECT_EQ(fromQt.currencyString, frozen.currencyString);
    EXPECT_EQ(fromQt.currencyFormat, frozen.currencyFormat);
    EXPECT_EQ(fromQt.currencyDecimals, 2);
    // A single-digit day, month, hour, minute and second show whether each side pads its parts.
    const DateTime moment = ComposeDateTime(EncodeDate(2024, 2, 9), EncodeTime(7, 5, 3, 0));
    for (const char16_t *picture : {u"ddddd", u"dddddd", u"t", u"tt"})
        EXPECT_EQ(FormatDateTime(QString::fromUtf16(picture), moment, fromQt),
                  FormatDateTime(QString::fromUtf16(picture), moment, frozen))
            << qPrintable(QString::fromUtf16(picture));
    // Pins the frozen table itself, so the loop above cannot pass with both sides wrong in the
    // same way: the day is unpadded and the month padded.
    EXPECT_EQ(FormatDateTime(u"ddddd"_qs, moment, frozen), u"9.02.2024"_qs);
}

TEST(FormatSettings, EnglishLocaleDataGivesTheUsualLayouts)
{
    const FormatSettings s = formatSettingsFromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(s.decimalSeparator, u'.');
    EXPECT_EQ(s.thousandSeparator, u',');
    EXPECT_EQ(s.dateSeparator, u'/');
    EXPECT_EQ(s.shortTimeFormat, u"h:nn AMPM"_qs);
    EXPECT_EQ(s.currencyFormat, 0);
    EXPECT_EQ(s.negativeCurrencyFormat, 0);  // ($1.00)
    EXPECT_EQ(s.longDayNames[0], u"Sunday"_qs);
    EXPECT_EQ(s.collationLocale, u"en-US"_qs);
}

TEST(FormatSettings, TheProcessDefaultCanBeReplaced)
{
    // Taken as a copy so the original survives the replacements below and can be restored at the
    // end.
    const FormatSettings saved = defaultFormatSettings();
    setDefaultFormatSettings(turkishFormatSettings());
    // FloatToStr and StrToFloat get no settings here, so they read the process default: a decimal
    // comma under Turkish settings, a point under English ones.
    EXPECT_EQ(FloatToStr(1.5), u"1,5"_qs);
    EXPECT_EQ(StrToFloat(u"2,5"_qs), 2.5);
    setDefaultFormatSettings(englishFormatSettings());
    EXPECT_EQ(FloatToStr(1.5), u"1.5"_qs);
    setDefaultFormatSettings(saved);
    EXPECT_EQ(defaultFormatSettings(), saved);
}

} // namespace
} // namespace rtl
