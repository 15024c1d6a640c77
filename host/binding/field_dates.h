#pragma once
// Dates between a record's field and a date control. The cloud sends dates
// as text "yyyy-mm-dd hh:nn:ss" and sends none as null or an empty text;
// they go back in the same form, never in the user's locale, whose text may
// not even read back (a short date with month names). A date control without
// a date of its own shows 1 January of year 1, which is what an empty SQL
// date text reads as; that day always means "no date".

#include "rtl/date_time.h"

#include <QVariant>

#include <optional>

namespace platform {
class Field;
}

namespace host {

// The day a date control holds when there is no date.
rtl::DateTime EmptyDateMarker();
bool IsEmptyDateMarker(rtl::DateTime value);

// The date the field holds; nullopt when it holds none: null, blank, the
// empty-date marker, or text that is no date (shown as none and left as it
// is unless the user picks a date). Text is read as SQL text, then in the
// locale's form that earlier versions wrote.
std::optional<rtl::DateTime> FieldDate(const platform::Field &field);

// Whether a control showing `shown` and now holding `held` was left alone. A
// control that keeps only the day drops the time of day it was shown.
bool SameControlDate(const std::optional<rtl::DateTime> &shown, const std::optional<rtl::DateTime> &held);

// What the field stores for a picked date: null for none; SQL text in a text
// field; the value in a date field.
QVariant StoredDate(const platform::Field &field, const std::optional<rtl::DateTime> &value);

} // namespace host
