/*
 * Works out what a typed edit of each kind accepts and how its text reads as a number under given
 * format settings. TypedFieldInput gives a kind's filter and virtual keyboard, FieldTextAsFloat
 * reads text leniently with either decimal mark and never raises, and FieldTextIsNull uses it for
 * float fields.
 */
#include "host/controls/styled/typed_field.h"

#include "rtl/conversions.h"

namespace host::controls {

std::optional<TTypedFieldInput> TypedFieldInput(TTypeOfField kind, const rtl::FormatSettings &settings)
{
    switch (kind) {
    case taString:
    case taDate:
        return TTypedFieldInput{QString(), toolkit::TVirtualKeyboardType::Default};
    case taFloat: {
        // The comma is always allowed and the local separator is added only if it is missing, so
        // Turkish settings give "0123456789," and English ones "0123456789,.".
        QString filter = QStringLiteral("0123456789,");
        if (!filter.contains(settings.decimalSeparator))
            filter += settings.decimalSeparator;
        return TTypedFieldInput{filter, toolkit::TVirtualKeyboardType::DecimalNumberPad};
    }
    case taInteger:
        return TTypedFieldInput{QStringLiteral("0123456789"), toolkit::TVirtualKeyboardType::NumberPad};
    default:
        return std::nullopt;
    }
}

double FieldTextAsFloat(const QString &text, const rtl::FormatSettings &settings)
{
    const QString trimmed = text.trimmed();
    // These inputs are answered with 0 before any parsing is tried.
    if (trimmed.isEmpty() || trimmed == u'+' || trimmed == u'-' || trimmed.compare(u"INF", Qt::CaseInsensitive) == 0)
        return 0;
    double value = 0;
    if (rtl::TryStrToFloat(trimmed, value, settings))
        return value;
    // The mark of the other convention, which users type as well.
    for (const QChar mark : {QChar(u'.'), QChar(u',')}) {
        if (mark == settings.decimalSeparator)
            continue;
        // The retry swaps the marks: under Turkish settings, trying "." as decimal moves the
        // thousands mark to ",", so "1.5" then reads as 1.5.
        rtl::FormatSettings other = settings;
        other.decimalSeparator = mark;
        if (other.thousandSeparator == mark)
            other.thousandSeparator = settings.decimalSeparator;
        if (rtl::TryStrToFloat(trimmed, value, other))
            return value;
    }
    return 0;
}

bool FieldTextIsNull(TTypeOfField kind, const QString &text, const rtl::FormatSettings &settings)
{
    const QString trimmed = text.trimmed();
    switch (kind) {
    case taString:
        return trimmed.isEmpty();
    case taFloat:
        // Besides empty text and "0", any text reading as 0 is null, including unreadable text
        // such as "abc".
        return trimmed.isEmpty() || trimmed == u'0' || FieldTextAsFloat(trimmed, settings) == 0;
    default:
        return false;
    }
}

} // namespace host::controls
