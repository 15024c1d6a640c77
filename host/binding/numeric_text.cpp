/*
 * Reads the number in a field's text, trying the locale's decimal mark and grouping first and then
 * the other of '.' and ','. Each attempt parses the text as it stands. Failing that, it strips
 * thousands separators, but only when they sit between groups of three digits of the whole part.
 */
#include "host/binding/numeric_text.h"

#include "rtl/conversions.h"
#include "rtl/exception.h"

#include <QRegularExpression>

#include <cmath>

namespace host {

namespace {

// A convention: its decimal mark and its thousands separator (null: none).
bool readInConvention(const QString &text, QChar decimal, QChar thousands, const rtl::FormatSettings &settings,
                      double &value)
{
    // Only the two separators differ from the caller's settings.
    rtl::FormatSettings convention = settings;
    convention.decimalSeparator = decimal;
    convention.thousandSeparator = thousands;
    if (rtl::TryStrToFloat(text, value, convention))
        return true;
    // With no thousands mark, or one equal to the decimal mark, stripping would lose the number,
    // so there is no second try.
    if (thousands.isNull() || thousands == decimal)
        return false;
    // Separators only between groups of three digits of the whole part.
    const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(?:%1\\d{3})+(?:%2\\d*)?$")
                                         .arg(QRegularExpression::escape(QString(thousands)),
                                              QRegularExpression::escape(QString(decimal))));
    if (!grouped.match(text).hasMatch())
        return false;
    QString plain = text;
    plain.remove(thousands);
    return rtl::TryStrToFloat(plain, value, convention);
}

} // namespace

std::optional<double> TryNumericFieldValue(const QString &text, const rtl::FormatSettings &settings)
{
    const QString trimmed = text.trimmed();
    // Blank text is 0, not a refusal.
    if (trimmed.isEmpty())
        return 0.0;
    double value = 0;
    bool read = readInConvention(trimmed, settings.decimalSeparator, settings.thousandSeparator, settings, value);
    // At most one other convention is tried. The loop skips the locale's own decimal mark and
    // stops trying once a reading succeeds.
    for (const QChar mark : {QChar(u'.'), QChar(u',')}) {
        if (read || mark == settings.decimalSeparator)
            continue;
        // The other convention groups with the locale's decimal mark.
        const QChar thousands = settings.thousandSeparator == mark ? settings.decimalSeparator
                                                                   : settings.thousandSeparator;
        read = readInConvention(trimmed, mark, thousands, settings, value);
    }
    // Non-finite values such as NAN are refused if the parser accepts them.
    if (!read || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double NumericFieldValue(const QString &text, const rtl::FormatSettings &settings)
{
    if (const std::optional<double> value = TryNumericFieldValue(text, settings))
        return *value;
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

} // namespace host
