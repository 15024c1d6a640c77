/*
 * Converts between day serials and calendar parts, and between serials and QDateTime. Dates go
 * through daysFromCivil and civilFromDays, which count days in 400-year cycles of a calendar whose
 * years start on 1 March. Times are milliseconds of the day divided by kMSecsPerDay. Each decoding
 * path first runs the serial through splitSerial, which rounds to the millisecond and splits it
 * into whole days toward zero plus a non-negative time of day. Range checks use the whole-day
 * bounds of years 1 to 9999.
 */
#include "rtl/date_time.h"

#include "rtl/exception.h"
#include "rtl/format.h"

#include <QDateTime>
#include <cmath>

namespace rtl {

namespace {

constexpr qint64 kMSecsPerDayInt = 86400000;
// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr qint64 kDateDelta = 693594;

// Days since 1899-12-30 of a civil date (proleptic Gregorian).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // January and February count as months 13 and 14 of the previous year, so the leap day falls
    // last in the shifted year and needs no special case.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Days since 1 March: (153 * month + 2) / 5 gives the days before each month of the 31/30
    // pattern, so 30 December is 275 + 29 = 304.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    // For 1899-12-30, era 4, yoe 299 and doy 304 give doe 109511, and 4 * 146097 + 109511 =
    // 693899, so the result is 0.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era * 146097 + doe counts from 0000-03-01; 1899-12-30 is day 693899.
    return era * 146097 + qint64(doe) - 693899;
}

// The inverse of daysFromCivil: serial 0 gives era 4, doe 109511, yoe 299, doy 304 and mp 9, that
// is 30 December 1899.
void civilFromDays(qint64 z, int &year, int &month, int &day)
{
    z += 693899;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = int(doy - (153 * mp + 2) / 5 + 1);
    month = int(mp < 10 ? mp + 3 : mp - 9);
    year = int(qint64(yoe) + era * 400 + (month <= 2));
}

// Splits a serial into whole days (towards zero) and milliseconds of the day,
// rounding to the millisecond with the carry going into the day.
bool splitSerial(DateTime value, qint64 &days, qint64 &msecOfDay)
{
    // The bound lies beyond both ends of the date range and keeps value * kMSecsPerDay far inside
    // what llround can return. NaN, infinities and larger values fail.
    if (!std::isfinite(value) || std::fabs(value) > 3e6)
        return false;
    // Rounding before the split lets a value just below a whole day carry over: 0.9999999999
    // becomes 86400000 ms, so days is 1 and msecOfDay is 0.
    const qint64 total = qint64(std::llround(value * kMSecsPerDay));
    days = total / kMSecsPerDayInt;
    // Integer division truncates toward zero, so -1.25 gives days -1 and a remainder of -21600000,
    // whose absolute value is 06:00.
    msecOfDay = std::llabs(total % kMSecsPerDayInt);
    return true;
}

// Whole days of 0001-01-01 and 9999-12-31.
constexpr qint64 kFirstDay = -kDateDelta + 1;
constexpr qint64 kLastDay = 2958465;

} // namespace

bool IsValidDateTimeSerial(DateTime value)
{
    qint64 days = 0, msec = 0;
    return splitSerial(value, days, msec) && days >= kFirstDay && days <= kLastDay;
}

void CheckDateTimeSerial(DateTime value, const FormatSettings &settings)
{
    if (!IsValidDateTimeSerial(value))
        throw EConvertError(Format(QStringLiteral("'%g' is not a valid date and time"), {FormatArg::floating(value)},
                                   settings));
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month)
{
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, DateTime &value)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1
        || day > DaysInMonth(year, month))
        return false;
    value = DateTime(daysFromCivil(year, unsigned(month), unsigned(day)));
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, DateTime &value)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || msec < 0 || msec > 999)
        return false;
    value = DateTime(((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec) / kMSecsPerDay;
    return true;
}

DateTime EncodeDate(int year, int month, int day)
{
    DateTime value = 0;
    if (!TryEncodeDate(year, month, day, value))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return value;
}

DateTime EncodeTime(int hour, int minute, int second, int msec)
{
    DateTime value = 0;
    if (!TryEncodeTime(hour, minute, second, msec, value))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return value;
}

DateTime ComposeDateTime(DateTime date, DateTime time)
{
    // Before the epoch the time is subtracted, so date -1 and time 0.25 give -1.25. Date 0 counts
    // as non-negative and adds.
    return date < 0 ? date - time : date + time;
}

void DecodeDate(DateTime value, int &year, int &month, int &day)
{
    qint64 days = 0, msec = 0;
    year = month = day = 0;
    if (!splitSerial(value, days, msec))
        return;
    if (days < kFirstDay || days > kLastDay)
        return;
    civilFromDays(days, year, month, day);
}

void DecodeTime(DateTime value, int &hour, int &minute, int &second, int &msec)
{
    qint64 days = 0, ms = 0;
    hour = minute = second = msec = 0;
    if (!splitSerial(value, days, ms))
        return;
    // Here ms is below 86400000, so hour stays in 0..23. The time still decodes for serials
    // outside the date range that splitSerial accepts.
    msec = int(ms % 1000);
    ms /= 1000;
    second = int(ms % 60);
    ms /= 60;
    minute = int(ms % 60);
    hour = int(ms / 60);
}

void DecodeDateTime(DateTime value, int &year, int &month, int &day, int &hour, int &minute,
                    int &second, int &msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
}

int DayOfWeek(DateTime value)
{
    // After this check the split below succeeds and days + kDateDelta is at least 1. Day 0 gives
    // 693594 % 7 + 1 = 7.
    CheckDateTimeSerial(value);
    qint64 days = 0, msec = 0;
    splitSerial(value, days, msec);
    // 1899-12-30 was a Saturday.
    return int(((days + kDateDelta) % 7 + 7) % 7) + 1;
}

DateTime DateOf(DateTime value)
{
    qint64 days = 0, msec = 0;
    if (!splitSerial(value, days, msec))
        return std::trunc(value);
    return DateTime(days);
}

DateTime TimeOf(DateTime value)
{
    qint64 days = 0, msec = 0;
    if (!splitSerial(value, days, msec))
        return 0;
    // msecOfDay is never negative, so TimeOf(-1.25) is 0.25, and ComposeDateTime(DateOf(v),
    // TimeOf(v)) rebuilds v.
    return DateTime(msec) / kMSecsPerDay;
}

DateTime IncMonth(DateTime value, int months)
{
    CheckDateTimeSerial(value);
    int year, month, day;
    DecodeDate(value, year, month, day);
    // Counts months from year 0. For 2024-01-31 plus 1, the index is 24289, which gives year 2024
    // and month 2, and the day is then clamped to 29.
    qint64 index = qint64(year) * 12 + (month - 1) + months;
    const qint64 newYear = index >= 0 ? index / 12 : (index - 11) / 12;
    const int newMonth = int(index - newYear * 12) + 1;
    if (newYear < 1 || newYear > 9999)
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    const int newDay = std::min(day, DaysInMonth(int(newYear), newMonth));
    return ComposeDateTime(EncodeDate(int(newYear), newMonth, newDay), TimeOf(value));
}

DateTime DateTimeFromQDateTime(const QDateTime &value)
{
    const QDate date = value.date();
    const QTime time = value.time();
    DateTime d = 0, t = 0;
    if (!TryEncodeDate(date.year(), date.month(), date.day(), d))
        return 0;
    // A time that fails to encode leaves t at 0, midnight.
    TryEncodeTime(time.hour(), time.minute(), time.second(), time.msec(), t);
    return ComposeDateTime(d, t);
}

QDateTime QDateTimeFromDateTime(DateTime value)
{
    int y, m, d, h, n, s, z;
    DecodeDateTime(value, y, m, d, h, n, s, z);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, z));
}

DateTime Now() { return DateTimeFromQDateTime(QDateTime::currentDateTime()); }
DateTime Date() { return DateOf(Now()); }
DateTime Time() { return TimeOf(Now()); }

} // namespace rtl
