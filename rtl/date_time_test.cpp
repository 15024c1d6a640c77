/*
 * Checks the date and time routines against a stored oracle table in two settings, then adds
 * targeted cases. These cover two-part dates, round trips across the epoch, literal letters in
 * pictures, settings formats that refer to each other, and conversion to and from QDateTime. Each
 * table routine is a lambda that reads its arguments from an OracleRow and returns a result field
 * for checkOracleTable to compare.
 */
#include "rtl/date_time.h"

#include "rtl/exception.h"
#include "rtl/testsupport/oracle_table.h"

#include <QDate>
#include <gtest/gtest.h>

namespace rtl {
namespace {

using namespace testsupport;

// Serves every routine that returns a serial: the double result goes to doubleField inside
// captured.
QString serialResult(const std::function<DateTime()> &call)
{
    return captured([&] { return doubleField(call()); });
}

TEST(DateTime, MatchesTheOracleInBothSettings)
{
    // The keys are routine names as the table lists them. Each lambda converts the row's arguments
    // to the routine's parameter types.
    const std::map<QString, RoutineUnderTest> routines = {
        {u"EncodeDate"_qs,
         [](const OracleRow &r) {
             return serialResult([&] {
                 return EncodeDate(int(integerArg(r.args[0])), int(integerArg(r.args[1])),
                                   int(integerArg(r.args[2])));
             });
         }},
        {u"EncodeTime"_qs,
         [](const OracleRow &r) {
             return serialResult([&] {
                 return EncodeTime(int(integerArg(r.args[0])), int(integerArg(r.args[1])),
                                   int(integerArg(r.args[2])), int(integerArg(r.args[3])));
             });
         }},
        {u"DecodeDate"_qs,
         [](const OracleRow &r) {
             // DecodeDate and DecodeTime give zeros for bad serials instead of raising, so their
             // rows skip captured and print the parts as text.
             int y, m, d;
             DecodeDate(doubleArg(r.args[0]), y, m, d);
             return textField(QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(d));
         }},
        {u"DecodeTime"_qs,
         [](const OracleRow &r) {
             int h, n, s, z;
             DecodeTime(doubleArg(r.args[0]), h, n, s, z);
             return textField(QStringLiteral("%1:%2:%3.%4").arg(h).arg(n).arg(s).arg(z));
         }},
        {u"IsLeapYear"_qs,
         [](const OracleRow &r) { return integerField(IsLeapYear(int(integerArg(r.args[0]))) ? 1 : 0); }},
        {u"DaysInMonth"_qs,
         [](const OracleRow &r) {
             return integerField(DaysInMonth(int(integerArg(r.args[0])), int(integerArg(r.args[1]))));
         }},
        {u"DayOfWeek"_qs,
         [](const OracleRow &r) { return captured([&] { return integerField(DayOfWeek(doubleArg(r.args[0]))); }); }},
        {u"IncMonth"_qs,
         [](const OracleRow &r) {
             return serialResult(
                 [&] { return IncMonth(doubleArg(r.args[0]), int(integerArg(r.args[1]))); });
         }},
        {u"DateTimeToStr"_qs,
         [](const OracleRow &r) {
             return captured([&] { return textField(DateTimeToStr(doubleArg(r.args[0]), r.formatSettings())); });
         }},
        {u"DateToStr"_qs,
         [](const OracleRow &r) {
             return captured([&] { return textField(DateToStr(doubleArg(r.args[0]), r.formatSettings())); });
         }},
        {u"TimeToStr"_qs,
         [](const OracleRow &r) {
             return captured([&] { return textField(TimeToStr(doubleArg(r.args[0]), r.formatSettings())); });
         }},
        {u"FormatDateTime"_qs,
         [](const OracleRow &r) {
             return captured([&] {
                 return textField(FormatDateTime(textArg(r.args[0]), doubleArg(r.args[1]), r.formatSettings()));
             });
         }},
        {u"StrToDate"_qs,
         [](const OracleRow &r) {
             return serialResult([&] { return StrToDate(textArg(r.args[0]), r.formatSettings()); });
         }},
        {u"StrToTime"_qs,
         [](const OracleRow &r) {
             return serialResult([&] { return StrToTime(textArg(r.args[0]), r.formatSettings()); });
         }},
        {u"StrToDateTime"_qs,
         [](const OracleRow &r) {
             return serialResult(
                 [&] { return StrToDateTime(textArg(r.args[0]), r.formatSettings()); });
         }},
    };
    // A tolerance of 1e-9 of a day is 86.4 microseconds, below the millisecond the routines round
    // to.
    checkOracleTable(loadOracleTable(u"date_time"_qs), routines, 1e-9);
}

TEST(DateTime, TwoPartDatesTakeTheCurrentYear)
{
    // The expected serial uses the current year, the year StrToDate fills in when the text has
    // only two parts.
    const int year = QDate::currentDate().year();
    DateTime expected = 0;
    ASSERT_TRUE(TryEncodeDate(year, 3, 14, expected));
    EXPECT_EQ(StrToDate(u"3/14"_qs, englishFormatSettings()), expected);
    EXPECT_EQ(StrToDate(u"14.3"_qs, turkishFormatSettings()), expected);
}

TEST(DateTime, SerialsRoundTripAcrossTheEpoch)
{
    // Every day from 1899-11-01 to 1900-03-31, with a time, survives
    // encode -> text -> parse -> decode in both settings.
    for (const FormatSettings *fs : {&englishFormatSettings(), &turkishFormatSettings()}) {
        for (qint64 day = -59; day <= 91; ++day) {
            // For negative days the time is subtracted, so day -1 becomes about -1.771, still
            // 18:30:15 on 1899-12-29.
            const DateTime value = ComposeDateTime(DateTime(day), EncodeTime(18, 30, 15, 0));
            const DateTime back = StrToDateTime(DateTimeToStr(value, *fs), *fs);
            EXPECT_NEAR(back, value, 1e-9) << day;
        }
    }
}

// Letters that are no token, and an "a" that starts no am/pm marker, stand
// for themselves.
TEST(DateTime, OtherLettersAreLiteral)
{
    const DateTime value = ComposeDateTime(EncodeDate(2024, 2, 29), EncodeTime(13, 5, 0, 0));
    // g, e and x are no tokens and print as they are. hh stays on the 24-hour clock because the
    // picture has no am/pm marker.
    EXPECT_EQ(FormatDateTime(u"g e x hh"_qs, value, englishFormatSettings()), u"g e x 13"_qs);
    // An "a" followed by a space starts no marker, so 13 stays 13.
    EXPECT_EQ(FormatDateTime(u"a hh:nn"_qs, value, englishFormatSettings()), u"a 13:05"_qs);
    // "a/p" puts the picture on the 12-hour clock, so 13 becomes 01 and the marker prints "p".
    EXPECT_EQ(FormatDateTime(u"hh:nn a/p"_qs, value, turkishFormatSettings()), u"01:05 p"_qs);
}

// Settings come from outside; formats that name each other must not loop.
TEST(DateTime, SelfReferringSettingsFormatsStop)
{
    FormatSettings fs = englishFormatSettings();
    // These two pictures expand through each other by way of "c". The test asks only for a
    // non-empty result shorter than 200 characters, not for a particular text.
    fs.shortDateFormat = u"c"_qs;
    fs.longTimeFormat = u"ddddd tt"_qs;
    const QString text = FormatDateTime(u"c"_qs, 45351.5, fs);
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LT(text.size(), 200);
}

TEST(DateTime, QtConversionKeepsLocalWallTime)
{
    const QDateTime wall(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    const DateTime serial = DateTimeFromQDateTime(wall);
    // 13:45:30.250 is 49530.25 seconds, and 49530.25 / 86400 = 0.5732667824, added to day 45351.
    EXPECT_NEAR(serial, 45351.573266782407, 1e-9);
    EXPECT_EQ(QDateTimeFromDateTime(serial), wall);
    // A negative serial keeps its fraction as the time of day.
    EXPECT_EQ(QDateTimeFromDateTime(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
}

} // namespace
} // namespace rtl
