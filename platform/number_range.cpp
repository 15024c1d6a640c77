/*
 * Converts a double to a 64-bit or 32-bit integer by truncating or rounding it first, then
 * checking the whole number against the target range, so an infinite, NaN or out-of-range value
 * gives nullopt instead of an undefined cast.
 */
#include "platform/number_range.h"

#include <cmath>

namespace platform {

namespace {

// -2^63 is a double; 2^63 is the first one above the range.
constexpr double kLowestInt64 = -9223372036854775808.0;
constexpr double kAboveInt64 = 9223372036854775808.0;

// Both bounds are exact doubles, so the test is exact: -2^63 passes and 2^63 fails, while NaN and
// the infinities already fail isfinite.
std::optional<qint64> fitting(double whole)
{
    if (!std::isfinite(whole) || whole < kLowestInt64 || whole >= kAboveInt64)
        return std::nullopt;
    return static_cast<qint64>(whole);
}

} // namespace

std::optional<qint64> truncatedInt64(double value) { return fitting(std::trunc(value)); }

// std::round takes halves away from zero: 2.5 gives 3, and -2.5 gives -3.
std::optional<qint64> roundedInt64(double value) { return fitting(std::round(value)); }

std::optional<qint32> truncatedInt32(double value)
{
    const double whole = std::trunc(value);
    // The check comes after truncation, so 2147483647.9 becomes 2147483647 and fits, while
    // 2147483648.0 does not.
    if (!std::isfinite(whole) || whole < -2147483648.0 || whole > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(whole);
}

} // namespace platform
