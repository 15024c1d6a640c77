/*
 * Turns a double into the digits and exponent of a DecimalNumber. std::to_chars gives the
 * correctly rounded scientific text, its digits are gathered, and they are rounded again, half
 * away from zero, to the precision and decimals asked for. NaN, infinities and zero return early.
 */
#include "rtl/float_decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rtl::detail {

namespace {

// Adds one unit at the last place of `digits`; true when the carry ran out of
// the front (all nines), leaving "1".
bool incrementDigits(std::string &digits)
{
    // "199" becomes "200" and returns false, while "99" becomes "1" and returns true, so the
    // caller raises the exponent.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.assign(1, '1');
    return true;
}

} // namespace

DecimalNumber floatToDecimal(double value, int precision, int decimals, int sourceDigits)
{
    DecimalNumber result;
    if (std::isnan(value)) {
        result.kind = DecimalNumber::Kind::NaN;
        return result;
    }
    if (std::isinf(value)) {
        result.kind = value > 0 ? DecimalNumber::Kind::PositiveInfinity
                                : DecimalNumber::Kind::NegativeInfinity;
        return result;
    }
    if (value == 0)
        return result;
    result.negative = value < 0;

    if (precision < 1)
        precision = 1;
    sourceDigits = std::clamp(sourceDigits, 1, kSourceDigits);
    if (precision > sourceDigits)
        precision = sourceDigits;

    // "d.ddddddddddddddddde+XX": sourceDigits significant digits.
    char buffer[64];
    const auto conv = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific, sourceDigits - 1);
    std::string digits;
    const char *p = buffer;
    for (; p < conv.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    // The text's exponent is for d.ddd, so one more puts the point before the first digit: 1.5e+02
    // becomes 0.15 x 10^3.
    int exponent = std::atoi(std::string(p + 1, static_cast<const char *>(conv.ptr)).c_str()) + 1;

    long keep = precision;
    // With a decimals limit, only exponent + decimals significant digits reach the allowed place:
    // 0.00612 at 2 decimals has exponent -2 and keeps 0.
    if (decimals != kNoDecimalLimit && long(exponent) + decimals < keep)
        keep = long(exponent) + decimals;
    // A place further right than the first digit's neighbour rounds to zero: 0.000612 at 2
    // decimals gives keep -1.
    if (keep < 0)
        return DecimalNumber{};
    const bool roundUp = keep < long(digits.size()) && digits[size_t(keep)] >= '5';
    digits.resize(size_t(keep));
    if (roundUp) {
        // With keep 0 the rounding creates a new leading digit: 0.00612 at 2 decimals becomes "1"
        // with exponent -1, that is 0.01.
        if (digits.empty()) {
            digits.assign(1, '1');
            ++exponent;
        } else if (incrementDigits(digits)) {
            ++exponent;
        }
    }
    // The digits are the magnitude, so trailing zeros are dropped and an all-zero result comes
    // back as zero.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return DecimalNumber{};
    result.digits = std::move(digits);
    result.exponent = exponent;
    return result;
}

} // namespace rtl::detail
