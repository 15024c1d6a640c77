// StrToDate, StrToTime and StrToDateTime.

#include "rtl/date_time.h"

#include "rtl/exception.h"

namespace rtl {

bool TryStrToDate(const QString &, DateTime &, const FormatSettings &) { return false; }
bool TryStrToTime(const QString &, DateTime &, const FormatSettings &) { return false; }
bool TryStrToDateTime(const QString &, DateTime &, const FormatSettings &) { return false; }

DateTime StrToDate(const QString &text, const FormatSettings &settings)
{
    DateTime value = 0;
    if (!TryStrToDate(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
    return value;
}

DateTime StrToTime(const QString &text, const FormatSettings &settings)
{
    DateTime value = 0;
    if (!TryStrToTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text));
    return value;
}

DateTime StrToDateTime(const QString &text, const FormatSettings &settings)
{
    DateTime value = 0;
    if (!TryStrToDateTime(text, value, settings))
        throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return value;
}

} // namespace rtl
