/*
 * Wraps cmath functions so that a result that leaves the finite numbers raises a run-time
 * exception. It also truncates a double to a 64-bit integer with a range check.
 */
#include "rtl/float_checks.h"

#include "rtl/exception.h"

#include <cmath>

namespace rtl {

namespace {

[[noreturn]] void raiseInvalidOp()
{
    throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
}

} // namespace

double CheckedFloatResult(double argument, double result)
{
    // A NaN that was already the argument passes through unraised.
    if (std::isnan(result) && !std::isnan(argument))
        raiseInvalidOp();
    if (std::isinf(result) && std::isfinite(argument))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    return result;
}

double CheckedLn(double x)
{
    // log(0) would give minus infinity, so zero is reported as a division by zero before the call.
    if (x == 0)
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    return CheckedFloatResult(x, std::log(x));
}

double CheckedSqrt(double x) { return CheckedFloatResult(x, std::sqrt(x)); }

double CheckedExp(double x) { return CheckedFloatResult(x, std::exp(x)); }

qint64 TruncToInt64(double x)
{
    // A NaN fails both comparisons below and so raises.
    const double whole = std::trunc(x);
    // -2^63 is exact as a double; 2^63 is the first value above the range.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        raiseInvalidOp();
    return qint64(whole);
}

} // namespace rtl
