#pragma once
// Dates as day serials: whole days since 1899-12-30 plus the time of day as
// the fraction. Before that day the serial is negative and the fraction is
// still the time of day, counted away from zero: -1.25 is 1899-12-29 06:00.

#include "rtl/format_settings.h"

#include <QString>

class QDateTime;

namespace rtl {

using DateTime = double;

constexpr double kHoursPerDay = 24;
constexpr double kMSecsPerDay = 86400000;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

// Raise EConvertError "Invalid argument to date encode" / "Invalid argument
// to time encode" for parts out of range (years 1..9999, hours 0..23).
DateTime EncodeDate(int year, int month, int day);
DateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, DateTime &value);
bool TryEncodeTime(int hour, int minute, int second, int msec, DateTime &value);
// A date serial plus a time fraction, following the sign convention above.
DateTime ComposeDateTime(DateTime date, DateTime time);

// A serial within 0001-01-01 00:00 .. 9999-12-31 23:59:59.999 (a number).
// Outside it no routine here makes sense of it: the check raises
// EConvertError "'%g' is not a valid date and time", as every routine that
// names a part of the date does (DayOfWeek, IncMonth, the formatting
// routines); the Decode routines alone give all zeros for it.
bool IsValidDateTimeSerial(DateTime value);
void CheckDateTimeSerial(DateTime value, const FormatSettings &settings = defaultFormatSettings());

// Serials outside years 1..9999 decode as all zeros.
void DecodeDate(DateTime value, int &year, int &month, int &day);
void DecodeTime(DateTime value, int &hour, int &minute, int &second, int &msec);
void DecodeDateTime(DateTime value, int &year, int &month, int &day, int &hour, int &minute,
                    int &second, int &msec);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(DateTime value);
// Moves by whole months, keeping the time; the day is clamped to the last
// day of the target month (31 January + 1 month = 28/29 February). Months
// beyond the years 1..9999 raise "Invalid argument to date encode".
DateTime IncMonth(DateTime value, int months = 1);

// The whole-day and time parts under the sign convention above.
DateTime DateOf(DateTime value);
DateTime TimeOf(DateTime value);

DateTime Now();
DateTime Date();
DateTime Time();
DateTime DateTimeFromQDateTime(const QDateTime &value);  // local time
QDateTime QDateTimeFromDateTime(DateTime value);

// The picture language: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes
// when right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, t tt, c,
// am/pm a/p ampm (any of them puts the picture's hours on the 12-hour clock), / and : for the
// separators, '...' and "..." for literal text. An empty picture means "c".
QString FormatDateTime(const QString &format, DateTime value,
                       const FormatSettings &settings = defaultFormatSettings());
QString DateToStr(DateTime value, const FormatSettings &settings = defaultFormatSettings());
// The long time format (with seconds).
QString TimeToStr(DateTime value, const FormatSettings &settings = defaultFormatSettings());
// Date, and the time only when it is not midnight.
QString DateTimeToStr(DateTime value, const FormatSettings &settings = defaultFormatSettings());

// Readers by the settings' date order and separators. Errors are
// EConvertError "'%s' is not a valid date" / "... time" / "... date and time".
DateTime StrToDate(const QString &text, const FormatSettings &settings = defaultFormatSettings());
DateTime StrToTime(const QString &text, const FormatSettings &settings = defaultFormatSettings());
DateTime StrToDateTime(const QString &text,
                       const FormatSettings &settings = defaultFormatSettings());
bool TryStrToDate(const QString &text, DateTime &value,
                  const FormatSettings &settings = defaultFormatSettings());
bool TryStrToTime(const QString &text, DateTime &value,
                  const FormatSettings &settings = defaultFormatSettings());
bool TryStrToDateTime(const QString &text, DateTime &value,
                      const FormatSettings &settings = defaultFormatSettings());

} // namespace rtl
