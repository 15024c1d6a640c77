#include "host/app/api/date_color.h"

#include "rtl/conversions.h"
#include "rtl/exception.h"

#include <cstdlib>

namespace host {

namespace {

// The moment's own fields as milliseconds: the platform's date-time has no
// time zone, so a daylight-saving change in between counts for nothing.
qint64 fieldMilliseconds(const QDateTime &moment)
{
    return moment.date().toJulianDay() * qint64(86400000) + moment.time().msecsSinceStartOfDay();
}

bool containsAny(const QString &text, std::initializer_list<const char *> parts)
{
    for (const char *part : parts)
        if (text.contains(QLatin1String(part)))
            return true;
    return false;
}

} // namespace

qint64 DateDiffOf(const QString &datePart, const QDateTime &start, const QDateTime &end)
{
    // A script's date outside the years the run-time library holds (1 to
    // 9999) arrives as no moment at all; it has no fields to count.
    if (!start.isValid() || !end.isValid())
        throw rtl::EConvertError(QStringLiteral("Invalid argument to date encode"));
    const qint64 span = std::llabs(fieldMilliseconds(end) - fieldMilliseconds(start));
    qint64 result = 0;
    if (containsAny(datePart, {"day", "dd", "d"}))
        result = span / 86400000;
    if (containsAny(datePart, {"hour", "hh"}))
        result = span / 3600000;
    if (containsAny(datePart, {"minute", "mi", "n"}))
        result = span / 60000;
    if (containsAny(datePart, {"second", "ss", "s"}))
        return span / 1000;
    return result;
}

qint64 HexToColorOf(const QString &text)
{
    if (text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return 0;
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);
    const auto pair = [&](int at) { return qint64(rtl::StrToInt(u'$' + digits.mid(at, 2))); };
    return qint64(0xFF000000) + pair(0) * 65536 + pair(2) * 256 + pair(4);
}

} // namespace host
