/*
 * Turns doubles and currencies into text and reads floats and integers back, by the given format
 * settings. A double first becomes a DecimalNumber from floatToDecimal: a kind, a sign,
 * significant digits and an exponent that counts the digits before the decimal point. The general,
 * exponent or fixed helpers then lay those digits out, and fixed layouts pass through thousands
 * grouping and the currency layouts. A currency is rounded in integer arithmetic on its count of
 * ten-thousandths. Float reading copies the accepted characters into a plain ASCII string with '.'
 * as separator for std::from_chars, and integer reading builds an unsigned 64-bit magnitude that
 * tryParse fits into the target type.
 */
#include "rtl/conversions.h"

#include "rtl/currency_layout.h"
#include "rtl/exception.h"
#include "rtl/float_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace rtl {

using detail::DecimalNumber;
using detail::floatToDecimal;

namespace {

// Upper bound for significant digits; callers clamp precision to 1..18.
constexpr int kMaxPrecision = 18;
// Upper bound for the decimals of the fixed layouts; digits are clamped to 0..18.
constexpr int kMaxFixedDigits = 18;

// Only meaningful for the non-finite kinds; callers check the kind first, and a finite number
// gives an empty text.
QString specialText(const DecimalNumber &d)
{
    switch (d.kind) {
    case DecimalNumber::Kind::NaN: return QStringLiteral("NAN");
    case DecimalNumber::Kind::PositiveInfinity: return QStringLiteral("INF");
    case DecimalNumber::Kind::NegativeInfinity: return QStringLiteral("-INF");
    default: return {};
    }
}

// "12345" -> "12,345"
QString groupThousands(const QString &integerDigits, QChar separator)
{
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before a digit when the count of digits from it to the end is a
        // multiple of three: for "1234567" (n = 7) that is before index 1 (6 left) and index 4 (3
        // left), giving "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits[i];
    }
    return out;
}

// Exponent -5 with minDigits 2 gives "E-05"; exponent 3 with alwaysSign and minDigits 0 gives
// "E+3".
QString exponentText(int exponent, int minDigits, bool alwaysSign)
{
    QString out = QStringLiteral("E");
    if (exponent < 0)
        out += u'-';
    else if (alwaysSign)
        out += u'+';
    QString number = QString::number(std::abs(exponent));
    if (number.size() < minDigits)
        number = QString(minDigits - number.size(), u'0') + number;
    return out + number;
}

// Integer and fraction digit texts of a decimal number, the fraction exactly
// `decimals` long.
void splitFixed(const DecimalNumber &d, int decimals, QString &integerPart, QString &fraction)
{
    const std::string &digits = d.digits;
    const int count = int(digits.size());
    integerPart.clear();
    fraction.clear();
    // With digits "12345" and exponent 2, the integer part is "12"; with digits "12" and exponent
    // 4 it is "1200", padded with zeros past the digits.
    if (d.exponent <= 0) {
        integerPart = QStringLiteral("0");
    } else {
        for (int i = 0; i < d.exponent; ++i)
            integerPart += i < count ? QChar(digits[size_t(i)]) : QChar(u'0');
    }
    // Fraction positions start at index exponent and read zero outside the digits: digits "5" with
    // exponent -1 (0.05) and 3 decimals read indices -1, 0, 1, giving "050".
    for (int i = 0; i < decimals; ++i) {
        const int index = d.exponent + i;
        fraction += index >= 0 && index < count ? QChar(digits[size_t(index)]) : QChar(u'0');
    }
}

QString generalText(const DecimalNumber &d, int precision, int exponentDigits,
                    const FormatSettings &fs)
{
    // A zero prints as "0" without a sign, so negative zero prints "0" too.
    if (d.isZero())
        return QStringLiteral("0");
    const int count = int(d.digits.size());
    QString out = d.negative ? QStringLiteral("-") : QString();
    // Scientific when the digits before the point exceed the precision or the value is below
    // 0.0001: 1E15 at precision 15 has digits "1" and exponent 16, giving "1E15"; 0.00001 has
    // exponent -4 and stays "0.00001".
    if (d.exponent > precision || d.exponent < -4) {
        out += QChar(d.digits[0]);
        if (count > 1) {
            out += fs.decimalSeparator;
            for (int i = 1; i < count; ++i)
                out += QChar(d.digits[size_t(i)]);
        }
        return out + exponentText(d.exponent - 1, exponentDigits, false);
    }
    QString integerPart, fraction;
    // count - exponent decimals keep every significant digit after the point; max(0, ...) gives no
    // fraction when all digits lie before it.
    splitFixed(d, std::max(0, count - d.exponent), integerPart, fraction);
    out += integerPart;
    if (!fraction.isEmpty())
        out += fs.decimalSeparator + fraction;
    return out;
}

// Always exactly `precision` mantissa digits, padded with zeros: digits "123" with exponent 4,
// precision 4 and exponentDigits 2 give "1.230E+03".
QString exponentFormatText(const DecimalNumber &d, int precision, int exponentDigits,
                           const FormatSettings &fs)
{
    QString out = d.negative ? QStringLiteral("-") : QString();
    const int count = int(d.digits.size());
    out += count > 0 ? QChar(d.digits[0]) : QChar(u'0');
    if (precision > 1) {
        out += fs.decimalSeparator;
        for (int i = 1; i < precision; ++i)
            out += i < count ? QChar(d.digits[size_t(i)]) : QChar(u'0');
    }
    // A zero's exponent is not used; it is shown as 0.
    return out + exponentText(d.isZero() ? 0 : d.exponent - 1, exponentDigits, true);
}

QString amountText(const QString &integerPart, const QString &fraction, bool grouped,
                   const FormatSettings &fs)
{
    QString out = grouped ? groupThousands(integerPart, fs.thousandSeparator) : integerPart;
    if (!fraction.isEmpty())
        out += fs.decimalSeparator + fraction;
    return out;
}

// Currency is always grouped and placed by the settings' layout numbers; Number is grouped and
// Fixed is not, and both mark a negative amount with a leading "-".
QString fixedLayout(bool negative, const QString &integerPart, const QString &fraction,
                    FloatFormat format, const FormatSettings &fs)
{
    if (format == FloatFormat::Currency) {
        const QString amount = amountText(integerPart, fraction, true, fs);
        return negative ? applyNegativeCurrencyLayout(fs.negativeCurrencyFormat, amount, fs.currencyString)
                        : applyPositiveCurrencyLayout(fs.currencyFormat, amount, fs.currencyString);
    }
    const QString amount = amountText(integerPart, fraction, format == FloatFormat::Number, fs);
    return negative ? u'-' + amount : amount;
}

// Only the space counts as a blank; a tab or line break around a number makes it unreadable.
bool isBlank(QChar c) { return c == u' '; }

} // namespace

QString FloatToStrF(double value, FloatFormat format, int precision, int digits,
                    const FormatSettings &fs)
{
    // Out-of-range precisions are clamped, not rejected: 0 acts as 1 and 30 as 18.
    precision = std::clamp(precision, 1, kMaxPrecision);
    switch (format) {
    case FloatFormat::General: {
        const DecimalNumber d = floatToDecimal(value, precision);
        if (d.kind != DecimalNumber::Kind::Finite)
            return specialText(d);
        // The general form never pads the exponent.
        return generalText(d, precision, 0, fs);
    }
    case FloatFormat::Exponent: {
        const DecimalNumber d = floatToDecimal(value, precision);
        if (d.kind != DecimalNumber::Kind::Finite)
            return specialText(d);
        // The minimum exponent length is clamped to 0..4.
        return exponentFormatText(d, precision, std::clamp(digits, 0, 4), fs);
    }
    case FloatFormat::Fixed:
    case FloatFormat::Number:
    case FloatFormat::Currency: {
        digits = std::clamp(digits, 0, kMaxFixedDigits);
        const DecimalNumber d = floatToDecimal(value, precision, digits);
        if (d.kind != DecimalNumber::Kind::Finite)
            return specialText(d);
        // Too large for fixed notation at this precision: fall back to the
        // general form, as the platform does.
        if (d.exponent > precision)
            return generalText(d, precision, 0, fs);
        QString integerPart, fraction;
        splitFixed(d, digits, integerPart, fraction);
        // A value whose shown digits are all zero loses its minus sign.
        return fixedLayout(d.negative && !d.isZero(), integerPart, fraction, format, fs);
    }
    }
    return {};
}

// Always at 18 significant digits and with no scientific fallback; General and Exponent requests
// are laid out as Fixed.
QString FloatToFixedText(double value, FloatFormat format, int digits, const FormatSettings &fs)
{
    digits = std::clamp(digits, 0, kMaxFixedDigits);
    const DecimalNumber d = floatToDecimal(value, kMaxPrecision, digits);
    if (d.kind != DecimalNumber::Kind::Finite)
        return specialText(d);
    QString integerPart, fraction;
    splitFixed(d, digits, integerPart, fraction);
    if (format != FloatFormat::Number && format != FloatFormat::Currency)
        format = FloatFormat::Fixed;
    return fixedLayout(d.negative && !d.isZero(), integerPart, fraction, format, fs);
}

QString FloatToStr(double value, const FormatSettings &settings)
{
    return FloatToStrF(value, FloatFormat::General, 15, 0, settings);
}

QString CurrToStrF(Currency value, FloatFormat format, int digits, const FormatSettings &fs)
{
    digits = std::clamp(digits, 0, kMaxFixedDigits);
    const bool negative = value < 0;
    // Work on the unsigned magnitude so that the lowest value has one too.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    quint64 whole = magnitude / kCurrencyScale;
    quint64 fractional = magnitude % kCurrencyScale;  // 0..9999
    // Rounds the four stored decimals to `digits`: for 0.5678 and 2 digits, unit is 100, rest 78
    // is dropped and, as 156 >= 100, a unit is added, giving 5700, i.e. ".57".
    if (digits < 4) {
        quint64 unit = 1;
        for (int i = digits; i < 4; ++i)
            unit *= 10;
        const quint64 rest = fractional % unit;
        fractional -= rest;
        if (rest * 2 >= unit) {  // halves away from zero
            fractional += unit;
            // A carry out of the fraction moves into the whole part: 9.9995 at 0 digits rounds
            // 9995 up to 10000, which becomes 0 with whole 10.
            if (fractional >= quint64(kCurrencyScale)) {
                fractional -= kCurrencyScale;
                ++whole;
            }
        }
    }
    const QString integerPart = QString::number(whole);
    // Zero-padded to four places, so 50 ten-thousandths read "0050" before truncation or extra
    // zeros.
    QString fraction = QStringLiteral("%1").arg(fractional, 4, 10, QChar(u'0'));
    if (digits < 4)
        fraction.truncate(digits);
    else
        fraction += QString(digits - 4, u'0');
    // Zero when the whole part is 0 and every fraction digit is '0' (an empty fraction counts);
    // -0.0049 at 2 digits rounds to "00" and so prints "0.00" without a sign.
    const bool isZero = whole == 0 && fraction.count(u'0') == fraction.size();
    // Currencies have no general or exponent form; those requests use the Fixed layout.
    if (format == FloatFormat::General || format == FloatFormat::Exponent)
        format = FloatFormat::Fixed;
    return fixedLayout(negative && !isZero, integerPart, fraction, format, fs);
}

QString CurrToStr(Currency value, const FormatSettings &fs)
{
    QString text = CurrToStrF(value, FloatFormat::Fixed, 4, fs);
    // Zeros are only stripped after a separator, so "10" keeps its zero while "1234.5000" becomes
    // "1234.5" and "1.0000" becomes "1".
    if (text.contains(fs.decimalSeparator)) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(fs.decimalSeparator))
            text.chop(1);
    }
    return text;
}

namespace {

// "INF", "-INF", "NAN" in any letter case, as the platform's reader takes them.
bool specialFloat(const QString &trimmed, double &value)
{
    QStringView body(trimmed);
    bool negative = false;
    // One sign is allowed; it negates infinity and is ignored for NaN.
    if (body.startsWith(u'+') || body.startsWith(u'-')) {
        negative = body.startsWith(u'-');
        body = body.mid(1);
    }
    if (body.compare(u"INF", Qt::CaseInsensitive) == 0) {
        value = negative ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
        return true;
    }
    if (body.compare(u"NAN", Qt::CaseInsensitive) == 0) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// Decimal order of magnitude of "[sign]digits[.digits][e[sign]digits]".
long orderOfMagnitude(const std::string &plain)
{
    // The power of ten of the first nonzero digit: "123.4e5" gives 3 - 0 - 1 + 5 = 7, and
    // "0.00012e-400" gives -4 - 400 = -404.
    const size_t e = plain.find('e');
    const std::string mantissa = plain.substr(0, e);
    long exponent = 0;
    if (e != std::string::npos) {
        const std::string digits = plain.substr(e + 1);
        // Clamp absurd exponents; only the sign of the order matters then.
        exponent = digits.size() > 7 ? (digits[0] == '-' ? -9999999 : 9999999) : std::stol(digits);
    }
    const size_t point = mantissa.find('.');
    const std::string integerPart = mantissa.substr(0, point);
    const size_t firstNonZero = integerPart.find_first_not_of("+-0");
    if (firstNonZero != std::string::npos)
        return long(integerPart.size() - firstNonZero) - 1 + exponent;
    const std::string fraction = point == std::string::npos ? "" : mantissa.substr(point + 1);
    const size_t firstFractionDigit = fraction.find_first_not_of('0');
    // With no nonzero digit at all the order is 0.
    return firstFractionDigit == std::string::npos ? 0 : -long(firstFractionDigit) - 1 + exponent;
}

} // namespace

// Only the settings' decimal separator counts, as the platform's reader does:
// under tr-TR "1.5" is no number here, while the script engine's own text
// conversion ('2.5' * 2) reads it. That difference is kept on purpose (see
// the header).
bool TryStrToFloat(const QString &text, double &value, const FormatSettings &fs)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Leading blanks are skipped before the special texts are tried on the text without blanks at
    // either end.
    while (i < n && isBlank(text[i]))
        ++i;
    {
        qsizetype end = n;
        while (end > i && isBlank(text[end - 1]))
            --end;
        if (specialFloat(text.mid(i, end - i), value))
            return true;
    }
    std::string plain;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        plain += char(text[i++].unicode());
    // At least one digit must stand before or after the separator: "-" or a lone separator is no
    // number.
    bool anyDigit = false;
    while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
        plain += char(text[i++].unicode());
        anyDigit = true;
    }
    if (i < n && text[i] == fs.decimalSeparator) {
        plain += '.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            plain += char(text[i++].unicode());
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            plain += char(text[i++].unicode());
        bool exponentDigit = false;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            plain += char(text[i++].unicode());
            exponentDigit = true;
        }
        // An "e" must be followed by at least one digit, after an optional sign.
        if (!exponentDigit)
            return false;
    }
    while (i < n && isBlank(text[i]))
        ++i;
    // Anything but blanks after the number makes the whole text unreadable.
    if (i != n)
        return false;
    const char *begin = plain.data();
    // The '+' is skipped before std::from_chars, which reads a leading '-' but no '+'.
    if (*begin == '+')
        ++begin;
    double parsed = 0;
    const auto result = std::from_chars(begin, plain.data() + plain.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large is no double at all.
        if (orderOfMagnitude(plain) > 0)
            return false;
        parsed = plain[0] == '-' ? -0.0 : 0.0;
    } else if (result.ec != std::errc() || result.ptr != plain.data() + plain.size()) {
        return false;
    }
    value = parsed;
    return true;
}

double StrToFloat(const QString &text, const FormatSettings &fs)
{
    double value = 0;
    if (!TryStrToFloat(text, value, fs))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

double StrToFloatDef(const QString &text, double fallback, const FormatSettings &fs)
{
    double value = 0;
    return TryStrToFloat(text, value, fs) ? value : fallback;
}

namespace {

// Reads the integer syntax into a magnitude and sign; the caller checks the
// range. Hexadecimal texts may fill all bits of the target (a two's
// complement pattern), decimal ones may not.
bool parseInteger(const QString &text, bool &negative, quint64 &magnitude, bool &hex)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    hex = false;
    // The sign comes before the prefix, so "-$10" is -16.
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // A text with nothing after its blanks, sign or prefix ("", "-", "$") is no number; blanks
    // after the digits are rejected by the digit loop.
    if (i == n)
        return false;
    const quint64 base = hex ? 16 : 10;
    magnitude = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        quint64 digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // magnitude * base + digit stays within 64 bits exactly when magnitude <= (max - digit) /
        // base, checked before multiplying.
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / base)
            return false;
        magnitude = magnitude * base + digit;
    }
    return true;
}

template <typename Int>
bool tryParse(const QString &text, Int &value)
{
    using Unsigned = std::make_unsigned_t<Int>;
    bool negative, hex;
    quint64 magnitude;
    if (!parseInteger(text, negative, magnitude, hex))
        return false;
    if (hex) {
        // A hexadecimal text may fill all bits of the unsigned type, then is negated modulo
        // 2^bits: for int, "$FFFFFFFF" reads as -1 and "-$1" as -1 too.
        if (magnitude > std::numeric_limits<Unsigned>::max())
            return false;
        Unsigned pattern = Unsigned(magnitude);
        if (negative)
            pattern = Unsigned(Unsigned(0) - pattern);
        value = Int(pattern);
        return true;
    }
    // Decimal texts get one more on the negative side, so "-2147483648" fits an int and
    // "2147483648" does not.
    const quint64 limit = quint64(std::numeric_limits<Int>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return false;
    // Negating in the unsigned type avoids overflow for the lowest value.
    value = negative ? Int(Unsigned(0) - Unsigned(magnitude)) : Int(magnitude);
    return true;
}

[[noreturn]] void raiseNotInteger(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

bool TryStrToInt(const QString &text, int &value) { return tryParse(text, value); }
bool TryStrToInt64(const QString &text, qint64 &value) { return tryParse(text, value); }

int StrToInt(const QString &text)
{
    int value = 0;
    if (!TryStrToInt(text, value))
        raiseNotInteger(text);
    return value;
}

qint64 StrToInt64(const QString &text)
{
    qint64 value = 0;
    if (!TryStrToInt64(text, value))
        raiseNotInteger(text);
    return value;
}

int StrToIntDef(const QString &text, int fallback)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : fallback;
}

qint64 StrToInt64Def(const QString &text, qint64 fallback)
{
    qint64 value = 0;
    return TryStrToInt64(text, value) ? value : fallback;
}

// Twenty characters hold the longest text, "-9223372036854775808" (a sign and 19 digits); the view
// points into the caller's buffer and is valid only while that buffer is.
QStringView IntToStr(qint64 value, std::array<char16_t, 20> &buffer)
{
    // Scripts turn numbers into text all the time: the digits are written
    // here directly instead of through the locale machinery of
    // QString::number.
    char16_t *start = buffer.data() + buffer.size();
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // A do-while so that zero still writes one digit, "0".
    do {
        *--start = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--start = u'-';
    return QStringView(start, buffer.data() + buffer.size());
}

QString IntToStr(qint64 value)
{
    std::array<char16_t, 20> buffer;
    return IntToStr(value, buffer).toString();
}

// Pads no further than a Format width may reach; a script asking for more
// gets that many digits, not an allocation of its choosing.
constexpr int kMaxHexDigits = 1000000;

QString IntToHex(qint32 value, int digits)
{
    // The unsigned cast gives the two's complement pattern, so -1 prints as "FFFFFFFF"; a digits
    // count at or below the text's length, negative ones included, adds no padding.
    QString text = QString::number(quint32(value), 16).toUpper();
    digits = std::min(digits, kMaxHexDigits);
    if (text.size() < digits)
        text = QString(digits - text.size(), u'0') + text;
    return text;
}

QString IntToHex(qint64 value, int digits)
{
    // The 64-bit form of the same, so -1 prints as sixteen F's.
    QString text = QString::number(quint64(value), 16).toUpper();
    digits = std::min(digits, kMaxHexDigits);
    if (text.size() < digits)
        text = QString(digits - text.size(), u'0') + text;
    return text;
}

} // namespace rtl
