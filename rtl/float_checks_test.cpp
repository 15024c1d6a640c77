/*
 * Compares Ln, Sqrt, Exp and Trunc with the oracle table and checks CheckedFloatResult directly.
 * It also tests that the random generator repeats under one seed and keeps its ranges.
 */
#include "rtl/float_checks.h"

#include "rtl/exception.h"
#include "rtl/random.h"
#include "rtl/testsupport/oracle_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace rtl {
namespace {

using namespace testsupport;

// Adapts a one-argument double function into a table routine, with the call run inside captured.
RoutineUnderTest floatFunction(double (*function)(double))
{
    return [function](const OracleRow &r) { return captured([&] { return doubleField(function(doubleArg(r.args[0]))); }); };
}

TEST(FloatChecks, MatchTheOracleInBothSettings)
{
    const std::map<QString, RoutineUnderTest> routines = {
        {u"Ln"_qs, floatFunction(CheckedLn)},
        {u"Sqrt"_qs, floatFunction(CheckedSqrt)},
        {u"Exp"_qs, floatFunction(CheckedExp)},
        {u"Trunc"_qs,
         [](const OracleRow &r) { return captured([&] { return integerField(TruncToInt64(doubleArg(r.args[0]))); }); }},
    };
    checkOracleTable(loadOracleTable(u"float_checks"_qs), routines);
}

TEST(FloatChecks, ResultsThatLeaveTheFiniteNumbersRaise)
{
    EXPECT_EQ(CheckedFloatResult(2, 4), 4);
    // 1e200 squared overflows to infinity from a finite argument.
    EXPECT_THROW(CheckedFloatResult(1e200, 1e200 * 1e200), EOverflow);
    EXPECT_THROW(CheckedFloatResult(-1, std::sqrt(-1.0)), EInvalidOp);
    // What was already infinite or NaN is passed on, not blamed on this step.
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CheckedFloatResult(infinity, infinity), infinity);
}

TEST(Random, OneSeedRepeatsTheDrawsAndRangesHold)
{
    // Reseeding with the same value must repeat the draws, mixing the real and integer forms.
    SetRandomSeed(42);
    const double first = Random();
    const qint64 second = Random(10);
    SetRandomSeed(42);
    EXPECT_EQ(Random(), first);
    EXPECT_EQ(Random(10), second);

    std::set<qint64> seen;
    for (int i = 0; i < 2000; ++i) {
        const double x = Random();
        ASSERT_TRUE(x >= 0 && x < 1);
        const qint64 k = Random(10);
        ASSERT_TRUE(k >= 0 && k < 10);
        seen.insert(k);
        // A negative range gives results in (range, 0]: Random(-3) is -2, -1 or 0.
        const qint64 negative = Random(-3);
        ASSERT_TRUE(negative > -3 && negative <= 0);
    }
    // 2000 draws must reach all ten values of Random(10).
    EXPECT_EQ(seen.size(), 10u);
    // Ranges 0 and 1 both give only 0.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(1), 0);
}

} // namespace
} // namespace rtl
