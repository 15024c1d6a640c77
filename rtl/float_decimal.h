#pragma once
// A double as decimal digits, the common ground of FloatToStr, FormatFloat and
// Format: 0.d1d2d3... x 10^exponent. Conversions first take the value to
// `sourceDigits` significant digits (18, what the platform's extended type
// carries; correctly rounded from the exact binary value) and round that text
// again, halves away from zero, at the place the caller asks for.

#include <string>

namespace rtl::detail {

struct DecimalNumber {
    enum class Kind { Finite, NaN, PositiveInfinity, NegativeInfinity };
    Kind kind = Kind::Finite;
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int exponent = 0;    // position of the decimal point relative to digits

    bool isZero() const { return kind == Kind::Finite && digits.empty(); }
};

constexpr int kNoDecimalLimit = 9999;
constexpr int kSourceDigits = 18;

// At most `precision` significant digits (1..sourceDigits) and, unless
// `decimals` is kNoDecimalLimit, at most `decimals` digits after the decimal
// point. FormatFloat reads 17 source digits, the other routines 18.
DecimalNumber floatToDecimal(double value, int precision, int decimals = kNoDecimalLimit,
                             int sourceDigits = kSourceDigits);

} // namespace rtl::detail
