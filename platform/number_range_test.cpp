/*
 * Checks the three conversions against a table of values (halves, huge and non-finite numbers, and
 * the exact edges of both integer ranges), expecting nullopt wherever a value does not fit.
 */
#include "platform/number_range.h"

#include <gtest/gtest.h>

#include <limits>

using namespace platform;

TEST(NumberRange, OnlyValuesThatFitConvert)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row holds one input and the expected result of each conversion; 9223372036854774784.0
    // is 2^63 minus 1024, the largest double below 2^63, so it still fits 64 bits.
    const struct {
        double value;
        std::optional<qint64> truncated;
        std::optional<qint64> rounded;
        std::optional<qint32> truncated32;
    } rows[] = {
        {2.5, 2, 3, 2},
        {-2.5, -2, -3, -2},
        {1e300, std::nullopt, std::nullopt, std::nullopt},
        {-1e300, std::nullopt, std::nullopt, std::nullopt},
        {inf, std::nullopt, std::nullopt, std::nullopt},
        {nan, std::nullopt, std::nullopt, std::nullopt},
        // The edges of the 64-bit range: -2^63 fits, 2^63 does not.
        {-9223372036854775808.0, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min(),
         std::nullopt},
        {9223372036854775808.0, std::nullopt, std::nullopt, std::nullopt},
        {9223372036854774784.0, 9223372036854774784LL, 9223372036854774784LL, std::nullopt},
        {2147483647.9, 2147483647, 2147483648LL, 2147483647},
        {-2147483648.9, -2147483648LL, -2147483649LL, std::numeric_limits<qint32>::min()},
        {2147483648.0, 2147483648LL, 2147483648LL, std::nullopt},
    };
    for (const auto &row : rows) {
        // Labels any failure with the row's input, since all rows share one loop.
        SCOPED_TRACE(row.value);
        EXPECT_EQ(truncatedInt64(row.value), row.truncated);
        // A rounded value may fit 64 bits where no 32-bit result would: 2147483647.9 rounds to
        // 2147483648.
        EXPECT_EQ(roundedInt64(row.value), row.rounded);
        EXPECT_EQ(truncatedInt32(row.value), row.truncated32);
    }
}
