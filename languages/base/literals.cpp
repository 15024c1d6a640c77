/*
 * Turns the text of base-language literal tokens into values: string literals built from quoted
 * parts and # character codes, the length of such a token, hexadecimal integers cut to 32 bits and
 * sign-extended, decimal integers through rtl::StrToInt64, and floating-point numbers. hexDigit
 * serves both the hexadecimal reading and the token-length scan. Both float functions go through
 * readFloat, which uses std::from_chars, so no locale is involved. FloatLiteralValue turns a
 * number too small for a double into zero and throws EConvertError for any other failure, while
 * FloatLiteralValueUnchecked never throws and clamps to zero or infinity.
 */
#include "languages/base/literals.h"

#include "rtl/conversions.h"
#include "rtl/exception.h"

#include <charconv>
#include <limits>

namespace baselang {

namespace {

// The value of a hexadecimal digit; -1 for any other character.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Fails on empty digits or on any non-hex character, and then returns 0. Each digit shifts the
// value four bits left within 32 bits, so digits beyond the eighth push the oldest ones out:
// 1FFFFFFFF leaves FFFFFFFF.
std::uint32_t accumulateHex(QStringView digits, bool &ok)
{
    std::uint32_t value = 0;
    ok = !digits.isEmpty();
    for (QChar c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            ok = false;
            return 0;
        }
        value = (value << 4) | std::uint32_t(digit);
    }
    return value;
}

// A pending "#" code: decimal, or hexadecimal after "#$".
QChar codeCharacter(const QString &code)
{
    bool ok = false;
    std::uint32_t value = 0;
    // A leading $ selects hexadecimal, and the digits after it are read.
    if (code.startsWith(QLatin1Char('$'))) {
        value = accumulateHex(QStringView(code).mid(1), ok);
    } else {
        const QByteArray digits = code.toLatin1();
        const auto [end, error] = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
        // A decimal code must be all digits and fit in 32 bits; an empty code or one that
        // overflows is not ok.
        ok = !digits.isEmpty() && error == std::errc() && end == digits.constData() + digits.size();
    }
    // Only the low 16 bits become the character, so 65601 gives the same character as 65. A code
    // that failed, such as a bare # or #$, becomes a dot.
    return ok ? QChar(char16_t(value & 0xFFFF)) : QLatin1Char('.');
}

} // namespace

// Outside quotes, a delimiter opens a quoted part, # starts a code, and $ right after # marks that
// code as hexadecimal; each new part first flushes the pending code. Any other character outside
// quotes and codes is dropped. Traced: #$41'b'#$263A collects $41, which the quote flushes as hex
// 41, then adds b, then collects $263A, which is flushed at the end.
QString DecodeStringLiteral(const QString &text, QChar delimiter)
{
    QString result;
    QString code;
    bool inCode = false;
    bool quoted = false;
    const auto flushCode = [&] {
        if (inCode)
            result += codeCharacter(code);
        inCode = false;
        code.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != delimiter) {
                result += c;
            } else if (i + 1 < text.size() && text.at(i + 1) == delimiter) {
                result += c;
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == delimiter) {
            flushCode();
            quoted = true;
        } else if (c == QLatin1Char('#')) {
            flushCode();
            inCode = true;
        } else if (c == QLatin1Char('$') && !(inCode && code.isEmpty())) {
            // "#$" opens a hexadecimal code; a "$" anywhere else ends one.
            flushCode();
        } else if (inCode) {
            code += c;
        }
    }
    // A code at the very end, as in #13#10, is only emitted by this last flush.
    flushCode();
    return result;
}

// Returns how many leading characters of token belong to a literal. These are quoted parts, with
// doubled delimiters kept inside, and, when characterCodes is set, # codes made of an optional $
// and hex digits; the first other character ends the count. For 'it''s'#13#10; the result is 13,
// stopping at the semicolon.
qsizetype StringLiteralLength(QStringView token, QChar delimiter, bool characterCodes)
{
    qsizetype i = 0;
    while (i < token.size()) {
        const QChar c = token[i];
        if (c == delimiter) {
            for (++i; i < token.size(); ++i) {
                if (token[i] != delimiter)
                    continue;
                if (i + 1 < token.size() && token[i + 1] == delimiter) {
                    ++i;
                    continue;
                }
                break;
            }
            // Steps past the closing delimiter.
            ++i;
        } else if (characterCodes && c == QLatin1Char('#')) {
            ++i;
            if (i < token.size() && token[i] == QLatin1Char('$'))
                ++i;
            while (i < token.size() && hexDigit(token[i]) >= 0)
                ++i;
        } else {
            break;
        }
    }
    return i;
}

// Skips the first character, the $, and keeps 32 bits. The cast through int32 sign-extends, so
// FFFFFFFF gives -1 and 7fffffff gives 2147483647; text with no valid digits gives 0.
std::int64_t HexLiteralValue(const QString &text)
{
    bool ok = false;
    const std::uint32_t value = accumulateHex(QStringView(text).mid(1), ok);
    return std::int64_t(std::int32_t(value));
}

std::int64_t IntegerLiteralValue(const QString &text) { return rtl::StrToInt64(text); }

// Any dot, e or E marks the literal as a double, so 2e3 reads as 2000.0 while 2000 stays an
// integer.
bool IsFloatLiteral(const QString &text)
{
    for (QChar c : text)
        if (c == QLatin1Char('.') || c == QLatin1Char('e') || c == QLatin1Char('E'))
            return true;
    return false;
}

namespace {

// The literal read by from_chars: its value, whether the whole text was a
// number, and whether it lay beyond the double's range (below it when its
// exponent is negative).
struct FloatReading {
    double value = 0;
    bool whole = false;
    bool outOfRange = false;
    // tiny comes from the text containing e-, not from the value, and it only matters together
    // with outOfRange.
    bool tiny = false;
    bool negative = false;
};

FloatReading readFloat(const QString &text)
{
    // The text goes to Latin-1 bytes for from_chars, which follows no locale.
    QByteArray bytes = text.toLatin1();
    // from_chars takes no "+", which the grammar allows before digits and exponents.
    bytes.replace("e+", "e").replace("E+", "E");
    const char *first = bytes.constData();
    if (*first == '+')
        ++first;
    FloatReading reading;
    const char *last = bytes.constData() + bytes.size();
    const auto [end, error] = std::from_chars(first, last, reading.value);
    // whole needs a non-empty text read up to its end. For an out-of-range number, from_chars
    // still consumes the whole pattern, so 1e999 stays whole.
    reading.whole = end == last && first != last;
    reading.outOfRange = error == std::errc::result_out_of_range;
    reading.tiny = bytes.toLower().contains("e-");
    reading.negative = bytes.startsWith('-');
    // Any other error, such as text that is not a number, clears whole.
    if (error != std::errc() && !reading.outOfRange)
        reading.whole = false;
    return reading;
}

} // namespace

double FloatLiteralValue(const QString &text)
{
    const FloatReading reading = readFloat(text);
    // 1e-999 is out of range, whole and tiny, so it becomes 0.0, or -0.0 when it is written with a
    // leading minus.
    if (reading.outOfRange && reading.whole && reading.tiny) {
        // Too small for a double: it reads as zero, as the wider float would
        // have become on its way into the instruction.
        return reading.negative ? -0.0 : 0.0;
    }
    // A value that is too large, such as 1e999, or text with trailing characters throws
    // EConvertError with the text quoted.
    if (reading.outOfRange || !reading.whole)
        throw rtl::EConvertError(QStringLiteral("Invalid number \"%1\"").arg(text));
    return reading.value;
}

double FloatLiteralValueUnchecked(const QString &text)
{
    // Never throws.
    const FloatReading reading = readFloat(text);
    // An in-range reading returns the value that was read even when the text was not whole; this
    // is 0 when nothing could be read.
    if (!reading.outOfRange)
        return reading.value;
    // Out of range clamps to 0.0 when tiny and to infinity otherwise, with the sign of the text.
    const double limit = reading.tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return reading.negative ? -limit : limit;
}

} // namespace baselang
