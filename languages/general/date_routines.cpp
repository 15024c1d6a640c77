// The General library's date routines, on the run time's day serials and
// date texts (the process's format settings). Dates and times are returned
// as date values.

#include "languages/general/arguments.h"
#include "languages/general/routines.h"
#include "rtl/date_time.h"

namespace general {

namespace {

using DateToText = QString (*)(rtl::DateTime);
using TextToDate = rtl::DateTime (*)(const QString &);

// Shared by the three ...ToStr routines: argument 0 is read as a date-time and given to the
// matching run-time formatter.
void dateText(TseVirtualMachine &machine, DateToText toText)
{
    ReturnText(machine, toText(machine.GetInputArgAsDateTime(0)));
}

// converted must outlive the call to fromText, because TextArgument can return a reference to it.
void dateFromText(TseVirtualMachine &machine, TextToDate fromText)
{
    QString converted;
    ReturnDate(machine, fromText(TextArgument(machine, 0, converted)));
}

// The settings-taking run-time routines with the process's settings.
QString dateToStr(rtl::DateTime value) { return rtl::DateToStr(value); }
// Plain functions so they fit the DateToText and TextToDate pointer types that dateText and
// dateFromText take.
QString timeToStr(rtl::DateTime value) { return rtl::TimeToStr(value); }
QString dateTimeToStr(rtl::DateTime value) { return rtl::DateTimeToStr(value); }
rtl::DateTime strToDate(const QString &text) { return rtl::StrToDate(text); }
rtl::DateTime strToTime(const QString &text) { return rtl::StrToTime(text); }
rtl::DateTime strToDateTime(const QString &text) { return rtl::StrToDateTime(text); }

} // namespace

// Arguments 0 to 2 are year, month and day, read as integers and passed on in that order.
void EncodeDate(TseVirtualMachine &machine)
{
    ReturnDate(machine, rtl::EncodeDate(machine.GetInputArgAsInteger(0), machine.GetInputArgAsInteger(1),
                                        machine.GetInputArgAsInteger(2)));
}

// Arguments 0 to 3 are hour, minute, second and millisecond.
void EncodeTime(TseVirtualMachine &machine)
{
    ReturnDate(machine, rtl::EncodeTime(machine.GetInputArgAsInteger(0), machine.GetInputArgAsInteger(1),
                                        machine.GetInputArgAsInteger(2), machine.GetInputArgAsInteger(3)));
}

// A script's serial outside the calendar is a conversion error, not zeros
// (the run time's Decode routines give zeros for the host's own callers).
void DecodeDate(TseVirtualMachine &machine)
{
    // The check comes before the decode, so a serial out of range raises before any of the
    // by-reference arguments is written.
    int year, month, day;
    const rtl::DateTime value = machine.GetInputArgAsDateTime(0);
    rtl::CheckDateTimeSerial(value);
    rtl::DecodeDate(value, year, month, day);
    // Each part is written back into by-reference arguments 1 to 3 as a Word value.
    machine.SetInputArg(1, engine::Value::makeWord(std::uint16_t(year)));
    machine.SetInputArg(2, engine::Value::makeWord(std::uint16_t(month)));
    machine.SetInputArg(3, engine::Value::makeWord(std::uint16_t(day)));
}

// The same pattern as DecodeDate, with four parts written back into arguments 1 to 4.
void DecodeTime(TseVirtualMachine &machine)
{
    int hour, minute, second, msec;
    const rtl::DateTime value = machine.GetInputArgAsDateTime(0);
    rtl::CheckDateTimeSerial(value);
    rtl::DecodeTime(value, hour, minute, second, msec);
    machine.SetInputArg(1, engine::Value::makeWord(std::uint16_t(hour)));
    machine.SetInputArg(2, engine::Value::makeWord(std::uint16_t(minute)));
    machine.SetInputArg(3, engine::Value::makeWord(std::uint16_t(second)));
    machine.SetInputArg(4, engine::Value::makeWord(std::uint16_t(msec)));
}

// Returns the run time's day number for argument 0 as an Integer value.
void DayOfWeek(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInteger(rtl::DayOfWeek(machine.GetInputArgAsDateTime(0))));
}

// Each of these returns a date value, not a text.
void Date(TseVirtualMachine &machine) { ReturnDate(machine, rtl::Date()); }
void Time(TseVirtualMachine &machine) { ReturnDate(machine, rtl::Time()); }
void Now(TseVirtualMachine &machine) { ReturnDate(machine, rtl::Now()); }

// Argument 0 is the date and argument 1 the number of months to add.
void IncMonth(TseVirtualMachine &machine)
{
    ReturnDate(machine, rtl::IncMonth(machine.GetInputArgAsDateTime(0), machine.GetInputArgAsInteger(1)));
}

// The year is read as an integer, not as a date.
void IsLeapYear(TseVirtualMachine &machine) { ReturnBoolean(machine, rtl::IsLeapYear(machine.GetInputArgAsInteger(0))); }

void DateToStr(TseVirtualMachine &machine) { dateText(machine, dateToStr); }
void TimeToStr(TseVirtualMachine &machine) { dateText(machine, timeToStr); }
void DateTimeToStr(TseVirtualMachine &machine) { dateText(machine, dateTimeToStr); }
void StrToDate(TseVirtualMachine &machine) { dateFromText(machine, strToDate); }
void StrToTime(TseVirtualMachine &machine) { dateFromText(machine, strToTime); }
void StrToDateTime(TseVirtualMachine &machine) { dateFromText(machine, strToDateTime); }

// Argument 0 is the format text and argument 1 the date; converted is declared here so that a
// returned reference to it stays valid during the call.
void FormatDateTime(TseVirtualMachine &machine)
{
    QString converted;
    ReturnText(machine, rtl::FormatDateTime(TextArgument(machine, 0, converted), machine.GetInputArgAsDateTime(1)));
}

} // namespace general
