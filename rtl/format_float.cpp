/*
 * Lays out a double by a picture in four steps. The picture is split into up to three sections,
 * and one is chosen by the value's sign or by the value being exactly zero. That section is
 * analysed into placeholder counts, the magnitude is rounded to those counts, and the digits are
 * written back through the section's characters. analyse and render each scan the same section, so
 * they must agree on what counts as a placeholder, the decimal point, an exponent marker and
 * quoted text. An empty picture, a value that is not finite, or a fixed layout with more than 17
 * integer digits gives FloatToStr's text instead.
 */
#include "rtl/format_float.h"

#include "rtl/conversions.h"
#include "rtl/float_decimal.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace rtl {

using detail::DecimalNumber;
using detail::floatToDecimal;

namespace {

// A double carries 17 significant digits into a picture; with more integer
// digits than that the picture gives way to FloatToStr's text.
constexpr int kMaxDigits = 17;

// Splits the picture at unquoted ";".
QStringList sections(const QString &format)
{
    QStringList result;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            // Quote characters are kept in the section text, so render can still tell quoted
            // literals apart; a ";" inside quotes does not split.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            result << current;
            current.clear();
            // Anything after the third ";" is dropped: "a;b;c;d" gives the sections a, b and c.
            if (result.size() == 3)
                return result;
            continue;
        }
        current += c;
    }
    result << current;
    return result;
}

struct Picture {
    // Example "#,##0.00": 4 integer placeholders, leadingZeros 1, 2 fraction placeholders,
    // fractionZeros 2, grouping on.
    int integerPlaceholders = 0;
    // Counted from the first integer '0' to the point, so "#0#" writes at least 2 integer digits.
    int leadingZeros = 0;      // integer digits always written
    int fractionPlaceholders = 0;
    // The position of the last '0' after the point, so ".0#0#" always writes 3 decimals.
    int fractionZeros = 0;     // decimals always written
    bool grouping = false;
    bool scientific = false;
    int exponentDigits = 0;
};

// Walks a section once, calling `visit` for each unquoted character with its
// position, and skipping quoted text.
template <typename Visit>
void walk(const QString &section, Visit visit)
{
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            // An unterminated quote hides the rest of the section.
            const qsizetype close = section.indexOf(c, i + 1);
            i = close < 0 ? n : close;
            continue;
        }
        if (!visit(c, i))
            return;
    }
}

bool isExponentAt(const QString &s, qsizetype i)
{
    // An E with no sign after it is literal text, not an exponent.
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size()
           && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

Picture analyse(const QString &section)
{
    Picture p;
    bool afterPoint = false;
    int firstZero = -1;
    int lastFractionZero = 0;
    walk(section, [&](QChar c, qsizetype i) {
        // Analysis stops at the exponent marker, so placeholders after it are not counted; at most
        // 4 exponent zeros are counted.
        if (isExponentAt(section, i)) {
            p.scientific = true;
            qsizetype j = i + 2;
            while (j < section.size() && section[j] == u'0' && p.exponentDigits < 4) {
                ++p.exponentDigits;
                ++j;
            }
            return false;
        }
        // Only the first '.' is the point, and a ',' after it does not turn grouping on.
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == u',' && !afterPoint) {
            p.grouping = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++p.fractionPlaceholders;
                if (c == u'0')
                    lastFractionZero = p.fractionPlaceholders;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = p.integerPlaceholders;
                ++p.integerPlaceholders;
            }
        }
        return true;
    });
    p.leadingZeros = firstZero < 0 ? 0 : p.integerPlaceholders - firstZero;
    p.fractionZeros = lastFractionZero;
    return p;
}

// Positions outside the stored digits read as '0'. Example: digits "5" with exponent -1 and 2
// decimals give "05", so 0.05 renders as ".05".
QString digitsOf(const DecimalNumber &d, int from, int count)
{
    QString out;
    for (int i = from; i < from + count; ++i)
        out += i >= 0 && i < int(d.digits.size()) ? QChar(d.digits[size_t(i)]) : QChar(u'0');
    return out;
}

// Lays a rounded number into the section's placeholders.
QString render(const QString &section, const Picture &p, const DecimalNumber &d, bool minus,
               const FormatSettings &fs)
{
    QString integerDigits, fraction;
    int exponent = 0;
    if (p.scientific) {
        // The integer placeholders take the leading digits.
        const int integerCount = std::max(p.integerPlaceholders, 1);
        // Example: 1234.5 in "0.00E+00" rounds to the digits "123" with exponent 4. integerCount 1
        // gives exponent 3, integer "1" and fraction "23", so the text is "1.23E+03".
        exponent = d.isZero() ? 0 : d.exponent - integerCount;
        integerDigits = digitsOf(d, 0, integerCount);
        if (d.isZero())
            integerDigits = QStringLiteral("0");
        fraction = digitsOf(d, integerCount, p.fractionPlaceholders);
    } else {
        if (d.exponent > 0)
            integerDigits = digitsOf(d, 0, d.exponent);
        fraction = digitsOf(d, d.exponent, p.fractionPlaceholders);
    }
    // Leading zeros are stripped, except the single digit of a scientific layout; leadingZeros
    // then pads back, so 0.5 in "#.##" gives ".5" and in "0.00" gives "0.50".
    while (integerDigits.startsWith(u'0') && !(p.scientific && integerDigits.size() == 1))
        integerDigits.remove(0, 1);
    if (integerDigits.size() < p.leadingZeros)
        integerDigits = QString(p.leadingZeros - integerDigits.size(), u'0') + integerDigits;
    // Trailing zeros are trimmed only down to fractionZeros: 1.5 in "0.0#" gives "1.5", not
    // "1.50".
    while (fraction.size() > p.fractionZeros && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString out;
    if (minus)
        out += u'-';
    const int totalInteger = int(integerDigits.size());
    int integerSeen = 0;   // integer placeholders passed
    int fractionSeen = 0;  // fraction placeholders passed
    int written = 0;       // integer digits written
    bool afterPoint = false;
    // Writes integer digits up to index upTo. A separator goes in wherever the remaining count is
    // a positive multiple of 3, so 1234567 becomes 1,234,567.
    auto writeInteger = [&](int upTo) {
        while (written < upTo) {
            out += integerDigits[written++];
            const int remaining = totalInteger - written;
            if (p.grouping && remaining > 0 && remaining % 3 == 0)
                out += fs.thousandSeparator;
        }
    };
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            out += QStringView(section).mid(i + 1, end - i - 1);
            i = end;
            continue;
        }
        if (isExponentAt(section, i)) {
            // Any unwritten integer digits are flushed first. A minus is always written for a
            // negative exponent; a plus is written only for E+. The sign and the exponent zeros of
            // the picture are consumed.
            writeInteger(totalInteger);
            out += c;
            if (exponent < 0)
                out += u'-';
            else if (section[i + 1] == u'+')
                out += u'+';
            QString e = QString::number(std::abs(exponent));
            if (e.size() < p.exponentDigits)
                e = QString(p.exponentDigits - e.size(), u'0') + e;
            out += e;
            i += 1;
            while (i + 1 < n && section[i + 1] == u'0')
                ++i;
            continue;
        }
        if (!afterPoint && c == u'.') {
            writeInteger(totalInteger);
            afterPoint = true;
            // The separator is written only if fraction digits survived trimming, so 3 in "#.##"
            // gives "3".
            if (!fraction.isEmpty())
                out += fs.decimalSeparator;
            continue;
        }
        if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (fractionSeen < fraction.size())
                    out += fraction[fractionSeen];
                ++fractionSeen;
            } else {
                ++integerSeen;
                // Digits beyond the placeholders go at the first one.
                writeInteger(totalInteger - (p.integerPlaceholders - integerSeen));
            }
            continue;
        }
        // Commas only switch grouping on; they are never copied.
        if (c == u',')
            continue;
        out += c;
    }
    // This flushes the integer digits when there is no point. A section with no placeholders
    // writes no digits at all.
    if (p.integerPlaceholders + p.fractionPlaceholders > 0)
        writeInteger(totalInteger);
    return out;
}

DecimalNumber roundFor(const Picture &p, double magnitude)
{
    // A scientific layout asks for the total placeholder count, clamped to 1..17, with no decimal
    // limit. A fixed layout passes the fraction placeholder count as the decimal limit.
    if (p.scientific)
        return floatToDecimal(magnitude,
                              std::clamp(p.integerPlaceholders + p.fractionPlaceholders, 1, kMaxDigits),
                              detail::kNoDecimalLimit, kMaxDigits);
    return floatToDecimal(magnitude, kMaxDigits, p.fractionPlaceholders, kMaxDigits);
}

} // namespace

QString FormatFloat(const QString &format, double value, const FormatSettings &fs)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToStr(value, fs);
    const QStringList parts = sections(format);
    const bool negative = value < 0;
    int chosen = 0;
    // An empty negative section falls back to the first.
    if (negative && parts.size() > 1 && !parts[1].isEmpty())
        chosen = 1;
    // The zero section is for a value that is zero, not one that rounds to it.
    if (value == 0 && parts.size() > 2 && !parts[2].isEmpty())
        chosen = 2;
    const Picture picture = analyse(parts[chosen]);
    const DecimalNumber d = roundFor(picture, std::fabs(value));
    // Example: 1e20 in "0" has 21 integer digits, so FloatToStr's text is returned.
    if (!picture.scientific && d.exponent > kMaxDigits)
        return FloatToStr(value, fs);
    // A small negative value that rounds to zero keeps its sign ("-0.00").
    const bool minus = negative && chosen == 0;
    return render(parts[chosen], picture, d, minus, fs);
}

} // namespace rtl
