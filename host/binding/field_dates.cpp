/*
 * Converts between optional dates and fields. The date 1/1/1 is the empty-date marker. FieldDate
 * turns null, blank, unparsable or marker values into nullopt. SameControlDate compares a shown
 * date with a held one, and StoredDate gives the value to write back for the field's type.
 */
#include "host/binding/field_dates.h"

#include "platform/field.h"
#include "platform/field_type.h"
#include "services/base_text.h"

namespace host {

rtl::DateTime EmptyDateMarker()
{
    static const rtl::DateTime marker = rtl::EncodeDate(1, 1, 1);
    return marker;
}

// Only the date part is compared, so the marker day at any time of day counts as empty.
bool IsEmptyDateMarker(rtl::DateTime value) { return rtl::DateOf(value) == EmptyDateMarker(); }

std::optional<rtl::DateTime> FieldDate(const platform::Field &field)
{
    if (field.isNull())
        return std::nullopt;
    rtl::DateTime value = 0;
    if (platform::isTextType(field.type())) {
        const QString text = field.asString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        // The SQL text form is tried first and the general parse second; if both fail, the result
        // is nullopt instead of an error.
        if (!services::TrySQLTextToDateTime(text, value) && !rtl::TryStrToDateTime(text, value))
            return std::nullopt;
    } else {
        value = field.asDateTime();
    }
    if (IsEmptyDateMarker(value))
        return std::nullopt;
    return value;
}

bool SameControlDate(const std::optional<rtl::DateTime> &shown, const std::optional<rtl::DateTime> &held)
{
    // Both empty counts as the same, and exactly one empty counts as different.
    if (!shown || !held)
        return !shown && !held;
    if (*shown == *held)
        return true;
    // A held value at midnight matches any time on the same day, so a shown 14:30 equals it; a
    // held value with a time of day must match exactly.
    const bool dayOnly = rtl::TimeOf(*held) == 0;
    return dayOnly && rtl::DateOf(*shown) == rtl::DateOf(*held);
}

QVariant StoredDate(const platform::Field &field, const std::optional<rtl::DateTime> &value)
{
    if (!value)
        return QVariant();
    if (platform::isTextType(field.type()))
        return services::DateTimeToSQLText(*value);
    // Text fields get SQL date text and other fields get field.toStored; nullopt becomes a null
    // QVariant.
    return field.toStored(*value);
}

} // namespace host
