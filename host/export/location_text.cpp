/*
 * Turns a record's "latitude|longitude" text into a point. The text is split at its first bar and
 * each side is trimmed; a comma becomes a dot and the C locale reads the number, so either decimal
 * mark works under any format settings. Blank text, and a point that is zero on both axes, give no
 * place. RecordLocationPoint tries the record's own text first, then the device's.
 */
#include "host/export/location_text.h"

#include "rtl/exception.h"

#include <QLocale>

#include <cmath>

namespace host {

namespace {

[[noreturn]] void invalid(const QString &text)
{
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid location").arg(text));
}

double coordinate(const QString &part, double limit, const QString &text)
{
    QString number = part.trimmed();
    number.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // Without isfinite a nan would pass, because every comparison with nan is false.
    if (!ok || !std::isfinite(value) || std::abs(value) > limit)
        invalid(text);
    return value;
}

} // namespace

std::optional<TGeoPoint> ParseLocationText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const qsizetype bar = trimmed.indexOf(u'|');
    if (bar < 0)
        invalid(text);
    const TGeoPoint point{coordinate(trimmed.left(bar), 90, text), coordinate(trimmed.mid(bar + 1), 180, text)};
    if (point.latitude == 0 && point.longitude == 0)
        return std::nullopt;
    return point;
}

std::optional<TGeoPoint> RecordLocationPoint(const QString &location, const QString &currentLocation)
{
    if (std::optional<TGeoPoint> own = ParseLocationText(location))
        return own;
    return ParseLocationText(currentLocation);
}

} // namespace host
