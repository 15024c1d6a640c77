/*
 * Builds the script library Math as tables and registers them. Each Routine row pairs a script
 * name, an argument count, a result kind, hint text and a count of defaulted arguments with a
 * handler. The handler reads its arguments from the machine, computes, and answers through
 * ReturnOutputArg, or, for SinCos, Frexp and DivMod, by writing by-reference arguments with
 * SetInputArg. Float work goes through FloatWork, so the machine's emulated rounding and precision
 * modes apply, and raised flags become script exceptions or pending flags. The control routines
 * read and change that same TFloatState, collecting the hardware flags into it first. Init defines
 * the three routine tables in order, marks the by-reference arguments and then adds the constants.
 */
#include "languages/math/math_library.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "languages/math/financial.h"
#include "languages/math/float_scope.h"
#include "rtl/random.h"

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

using engine::Value;
using mathlib::FloatWork;

namespace {

using Machine = TseVirtualMachine;
constexpr double kPi = std::numbers::pi;

double arg(Machine &m, int i) { return m.GetInputArgAsFloat(i); }
int intArg(Machine &m, int i) { return m.GetInputArgAsInteger(i); }
// Every float scope and every control routine works on this one per-machine state, so a mode or
// mask set by one routine holds for the routines that follow in the same run.
engine::TFloatState &unit(Machine &m) { return m.FloatState; }

// No routine of result kind tkNone calls these helpers; SinCos, Frexp and DivMod answer by writing
// their by-reference arguments instead.
void returnFloat(Machine &m, double value) { m.ReturnOutputArg(Value::makeDouble(value)); }
void returnInt(Machine &m, std::int32_t value) { m.ReturnOutputArg(Value::makeInteger(value)); }
void returnBool(Machine &m, bool value) { m.ReturnOutputArg(Value::makeBoolean(value)); }

// An integral result that must fit 32 bits (Ceil, Floor).
std::int32_t toInteger(double value)
{
    // The range test is negated so that NaN, which fails every comparison, is rejected along with
    // out-of-range values. For example Ceil(1e20) fails the upper bound and raises EInvalidOp.
    // Only after this check is the conversion to int32 at the return defined.
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return std::int32_t(value);
}

// A routine of one float argument and a float result.
TMachineProc unary(double (*f)(double))
{
    // The argument is read before FloatWork opens its scope, so flags from its conversion are
    // collected as pending by the scope's constructor rather than raised by Finish; only f itself
    // is measured.
    return [f](Machine &m) {
        const double x = arg(m, 0);
        returnFloat(m, FloatWork(unit(m), [&] { return f(x); }));
    };
}

TMachineProc binary(double (*f)(double, double))
{
    // Works like unary with two arguments, read as positions 0 and 1 before the scope opens. They
    // are captured by reference, which holds because the work lambda runs before the handler
    // returns.
    return [f](Machine &m) {
        const double x = arg(m, 0);
        const double y = arg(m, 1);
        returnFloat(m, FloatWork(unit(m), [&] { return f(x, y); }));
    };
}

// ---- definitions that are not plain library functions ---------------------------------

double cotan(double x) { return 1.0 / std::tan(x); }
// The reciprocal forms divide by the library result, so Cotan(0) divides 1 by tan(0) = 0. The
// divide-by-zero flag this raises is turned by the enclosing float scope into an error or a
// pending flag, depending on the mask.
double secant(double x) { return 1.0 / std::cos(x); }
double cosecant(double x) { return 1.0 / std::sin(x); }
double coth(double x) { return 1.0 / std::tanh(x); }
double sech(double x) { return 1.0 / std::cosh(x); }
double csch(double x) { return 1.0 / std::sinh(x); }
// x == 0 is caught before the division, so ArcCot(0) gives pi/2 without raising a divide-by-zero
// flag. This also holds for -0, which gives +pi/2. Otherwise the result is atan(1/x); for example
// ArcCot(2) = atan(0.5).
double arcCot(double x) { return x == 0 ? kPi / 2 : std::atan(1.0 / x); }
// The inverse forms apply the library inverse to 1/x: ArcSec(2) = acos(0.5) = pi/3. For x strictly
// between -1 and 1 the reciprocal lies outside the domain of acos and asin, which then answer NaN
// with the invalid flag.
double arcSec(double x) { return std::acos(1.0 / x); }
double arcCsc(double x) { return std::asin(1.0 / x); }
double arcCoth(double x) { return std::atanh(1.0 / x); }
double arcSech(double x) { return std::acosh(1.0 / x); }
double arcCsch(double x) { return std::asinh(1.0 / x); }
// Change of base: LogN(2, 8) = log 8 / log 2 = 3. Base 1 gives a zero divisor, and x = 0 gives log
// 0 = -infinity, which raises divide-by-zero.
double logN(double base, double x) { return std::log(x) / std::log(base); }
double degNormalize(double d)
{
    // Removes whole turns using a truncated quotient, so the remainder keeps the sign of d; a
    // negative remainder is then lifted by one turn. For -90, trunc(-0.25) = 0 leaves -90, which
    // becomes 270. For -450, trunc(-1.25) = -1 leaves -90, which also becomes 270.
    const double result = d - 360.0 * std::trunc(d / 360.0);
    return result < 0 ? result + 360.0 : result;
}
// The quotient is truncated toward zero, so the remainder takes the numerator's sign: FMod(-7, 3)
// = -7 - 3 * trunc(-2.33) = -7 + 6 = -1. With d = 0 the quotient is infinite or NaN, and so the
// result is NaN.
double fmodTruncated(double n, double d) { return n - d * std::trunc(n / d); }

double power(double base, double exponent)
{
    // A zero exponent answers 1 before anything else, even for a zero, infinite or NaN base.
    if (exponent == 0)
        return 1;
    // A zero base with a positive exponent yields +0, also for a negative zero base, where pow
    // could give -0. A negative exponent is left to pow, which answers infinity with the
    // divide-by-zero flag. Power(10, 400) overflows inside pow.
    if (base == 0)
        return exponent > 0 ? 0 : std::pow(base, exponent);
    return std::pow(base, exponent);
}

double intPower(double base, int exponent)
{
    double result = 1;
    double factor = base;
    // Square and multiply over the bits of |exponent|. For 10^5 (binary 101) the loop multiplies
    // in 10 and squares to 100, squares again to 10^4, then multiplies in 10^4, giving 10^5 in
    // three rounds. The count is widened to 64 bits before llabs, so the most negative int still
    // has a magnitude.
    for (std::int64_t n = std::llabs(exponent); n > 0; n >>= 1) {
        if (n & 1)
            result *= factor;
        factor *= factor;
    }
    // A negative exponent takes the reciprocal of the positive power, so IntPower(10, -2) is 1 /
    // 100. Exponent 0 skips the loop and gives 1 for any base.
    return exponent < 0 ? 1.0 / result : result;
}

// The tolerance of SameValue when none is given.
double defaultEpsilon(double a, double b) { return std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-16, 1e-16); }

// An epsilon of 0, the script default, selects defaultEpsilon: the smaller magnitude times 1e-16,
// never below 1e-16, so 0 and 1e-17 count as the same. The difference is always larger minus
// smaller, so it is never negative. A NaN operand makes the difference NaN and the test false. A
// negative epsilon makes every pair different.
bool sameValue(double a, double b, double epsilon)
{
    if (epsilon == 0)
        epsilon = defaultEpsilon(a, b);
    return a > b ? a - b <= epsilon : b - a <= epsilon;
}

double roundTo(double value, int digit)
{
    // Only digits from -20 to 20 are accepted. The throw happens inside the float scope, so while
    // the exception unwinds, the scope's destructor restores the rounding mode and clears the
    // hardware flags.
    if (digit < -20 || digit > 20)
        throw mathlib::EInvalidArgument(QStringLiteral("Invalid argument"));
    // A negative digit gives a fractional factor. RoundTo(0.125, -2) divides by 0.01 to get 12.5,
    // which nearest mode rounds to the even 12, giving 0.12. Under rmUp, RoundTo(2.5, 0) gives 3.
    const double factor = intPower(10.0, digit);
    // nearbyint rounds under the current mode (ties to even when nearest).
    return std::nearbyint(value / factor) * factor;
}

double simpleRoundTo(double value, int digit)
{
    // Rounds half away from zero whatever the rounding mode, by shifting 0.5 toward the sign and
    // truncating. SimpleRoundTo(2.125, -2) takes 212.5 to 213 and gives 2.13; -2.125 gives -2.13.
    // Unlike roundTo, digit has no range check.
    const double factor = intPower(10.0, digit);
    return value < 0 ? std::trunc(value / factor - 0.5) * factor : std::trunc(value / factor + 0.5) * factor;
}

double randG(double mean, double stdDev)
{
    // Box-Muller on the shared generator.
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    // u1 is redrawn until it is above 0, because the distribution's range [0, 1) includes 0 and
    // log(0) would be -infinity; u2 needs no such guard. Only the cosine branch is used, so each
    // sample costs two draws from the shared generator.
    double u1 = 0;
    while (u1 <= 0)
        u1 = uniform(rtl::RandomGenerator());
    const double u2 = uniform(rtl::RandomGenerator());
    return mean + stdDev * std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * kPi * u2);
}

// Keeps only the low byte of the script integer and, within it, only the exception bits, so stray
// bits in an argument never reach the flag state.
std::uint8_t maskArg(Machine &m, int index) { return std::uint8_t(m.GetInputArgAsInteger(index)) & engine::kAllFloatExceptions; }

// ---- registration -----------------------------------------------------------------------

struct Routine {
    const char *name;
    // Counts every argument, the defaulted ones included: CompareValue has 3, one of them
    // defaulted.
    int argCount;
    // tkNone marks routines that answer only through by-reference arguments or not at all.
    engine::TseTypeKind result;
    // Script-syntax argument text. The registered method's argument names and default texts, such
    // as CompareValue's Epsilon = 0, come from here.
    const char *hints;
    // The number of trailing arguments that may be left out. Every handler with defaults checks
    // InputArgCount for them and falls back to the default named in hints.
    int defaults;
    TMachineProc proc;
};

// The entries' order is the class's method order: ArcCos is method 0 and SinCos method 3. The
// financial and control tables follow, making 97 methods in all.
std::vector<Routine> routines()
{
    using engine::tkEnumeration;
    using engine::tkInteger;
    using engine::tkNone;
    using engine::tkVariant;
    // Hint text shared by the one-argument routines.
    const char *x = "X: Single";
    std::vector<Routine> list = {
        {"ArcCos", 1, tkVariant, "X: Extended", 0, unary([](double v) { return std::acos(v); })},
        {"ArcSin", 1, tkVariant, "X: Extended", 0, unary([](double v) { return std::asin(v); })},
        {"ArcTan2", 2, tkVariant, "Y: Extended; X: Extended", 0, binary([](double y, double v) { return std::atan2(y, v); })},
        {"SinCos", 3, tkNone, "Theta: Single; Sin: Single; Cos: Single", 0,
         [](Machine &m) {
             // Sine and cosine each get their own float scope, so each result is rounded by the
             // precision mode. An unmasked exception from sin stops the routine before cos runs.
             const double theta = arg(m, 0);
             const double s = FloatWork(unit(m), [&] { return std::sin(theta); });
             const double c = FloatWork(unit(m), [&] { return std::cos(theta); });
             // Arguments 1 and 2 are the ones marked by reference in Init, so these writes reach
             // the script's variables.
             m.SetInputArg(1, Value::makeDouble(s));
             m.SetInputArg(2, Value::makeDouble(c));
         }},
        {"Tan", 1, tkVariant, x, 0, unary([](double v) { return std::tan(v); })},
        {"Cotan", 1, tkVariant, x, 0, unary(cotan)},
        {"Secant", 1, tkVariant, x, 0, unary(secant)},
        {"Cosecant", 1, tkVariant, x, 0, unary(cosecant)},
        {"Hypot", 2, tkVariant, "X: Single; Y: Single", 0, binary([](double a, double b) { return std::hypot(a, b); })},
        {"RadToDeg", 1, tkVariant, "Radians: Single", 0, unary([](double r) { return r * (180.0 / kPi); })},
        {"RadToGrad", 1, tkVariant, "Radians: Single", 0, unary([](double r) { return r * (200.0 / kPi); })},
        {"RadToCycle", 1, tkVariant, "Radians: Single", 0, unary([](double r) { return r / (2 * kPi); })},
        {"DegToRad", 1, tkVariant, "Degrees: Single", 0, unary([](double d) { return d * (kPi / 180.0); })},
        {"DegToGrad", 1, tkVariant, "Degrees: Single", 0, unary([](double d) { return d * (400.0 / 360.0); })},
        {"DegToCycle", 1, tkVariant, "Degrees: Single", 0, unary([](double d) { return d / 360.0; })},
        {"DegNormalize", 1, tkVariant, "Degrees: Single", 0, unary(degNormalize)},
        {"GradToRad", 1, tkVariant, "Grads: Single", 0, unary([](double g) { return g * (kPi / 200.0); })},
        {"GradToDeg", 1, tkVariant, "Grads: Single", 0, unary([](double g) { return g * (360.0 / 400.0); })},
        {"GradToCycle", 1, tkVariant, "Grads: Single", 0, unary([](double g) { return g / 400.0; })},
        {"CycleToRad", 1, tkVariant, "Cycles: Single", 0, unary([](double c) { return c * 2 * kPi; })},
        {"CycleToDeg", 1, tkVariant, "Cycles: Single", 0, unary([](double c) { return c * 360.0; })},
        {"CycleToGrad", 1, tkVariant, "Cycles: Single", 0, unary([](double c) { return c * 400.0; })},
        {"Cot", 1, tkVariant, x, 0, unary(cotan)},
        {"Sec", 1, tkVariant, x, 0, unary(secant)},
        {"Csc", 1, tkVariant, x, 0, unary(cosecant)},
        {"Cosh", 1, tkVariant, x, 0, unary([](double v) { return std::cosh(v); })},
        {"Sinh", 1, tkVariant, x, 0, unary([](double v) { return std::sinh(v); })},
        {"Tanh", 1, tkVariant, x, 0, unary([](double v) { return std::tanh(v); })},
        {"CotH", 1, tkVariant, x, 0, unary(coth)},
        {"SecH", 1, tkVariant, x, 0, unary(sech)},
        {"CscH", 1, tkVariant, x, 0, unary(csch)},
        {"ArcCot", 1, tkVariant, x, 0, unary(arcCot)},
        {"ArcSec", 1, tkVariant, x, 0, unary(arcSec)},
        {"ArcCsc", 1, tkVariant, x, 0, unary(arcCsc)},
        {"ArcCosh", 1, tkVariant, x, 0, unary([](double v) { return std::acosh(v); })},
        {"ArcSinh", 1, tkVariant, x, 0, unary([](double v) { return std::asinh(v); })},
        {"ArcTanh", 1, tkVariant, x, 0, unary([](double v) { return std::atanh(v); })},
        {"ArcCotH", 1, tkVariant, x, 0, unary(arcCoth)},
        {"ArcSecH", 1, tkVariant, x, 0, unary(arcSech)},
        {"ArcCscH", 1, tkVariant, x, 0, unary(arcCsch)},
        {"LnXP1", 1, tkVariant, x, 0, unary([](double v) { return std::log1p(v); })},
        {"Log10", 1, tkVariant, x, 0, unary([](double v) { return std::log10(v); })},
        {"Log2", 1, tkVariant, x, 0, unary([](double v) { return std::log2(v); })},
        {"LogN", 2, tkVariant, "Base: Single; X: Single", 0, binary(logN)},
        {"IntPower", 2, tkVariant, "Base: Single; Exponent: Integer", 0,
         [](Machine &m) {
             const double base = arg(m, 0);
             // The exponent is read as an integer, so this takes the square-and-multiply path
             // rather than pow.
             const int exponent = intArg(m, 1);
             returnFloat(m, FloatWork(unit(m), [&] { return intPower(base, exponent); }));
         }},
        {"Power", 2, tkVariant, "Base: Extended; Exponent: Extended", 0, binary(power)},
        {"Frexp", 3, tkNone, "X: Single; Mantissa: Single; Exponent: Integer", 0,
         [](Machine &m) {
             // No float scope is used here: frexp is exact, so no mode affects the result.
             // Frexp(12) gives mantissa 0.75 and exponent 4, since 12 = 0.75 * 2^4; zero gives 0
             // and 0.
             int exponent = 0;
             const double mantissa = std::frexp(arg(m, 0), &exponent);
             m.SetInputArg(1, Value::makeDouble(mantissa));
             m.SetInputArg(2, Value::makeInteger(exponent));
         }},
        {"Ldexp", 2, tkVariant, "X: Single; P: Integer", 0,
         [](Machine &m) {
             const double v = arg(m, 0);
             const int p = intArg(m, 1);
             // Scaling by a power of two can overflow or underflow, and the scope raises or
             // records those flags.
             returnFloat(m, FloatWork(unit(m), [&] { return std::ldexp(v, p); }));
         }},
        {"Ceil", 1, tkInteger, x, 0, [](Machine &m) { returnInt(m, toInteger(std::ceil(arg(m, 0)))); }},
        {"Floor", 1, tkInteger, x, 0, [](Machine &m) { returnInt(m, toInteger(std::floor(arg(m, 0)))); }},
        {"Min", 2, tkInteger, "A: Integer; B: Integer", 0,
         [](Machine &m) { returnInt(m, std::min(intArg(m, 0), intArg(m, 1))); }},
        {"Max", 2, tkInteger, "A: Integer; B: Integer", 0,
         [](Machine &m) { returnInt(m, std::max(intArg(m, 0), intArg(m, 1))); }},
        {"RandG", 2, tkVariant, "Mean: Single; StdDev: Single", 0, binary(randG)},
        {"IsNan", 1, tkVariant, "AValue: Single", 0, [](Machine &m) { returnBool(m, std::isnan(arg(m, 0))); }},
        {"IsInfinite", 1, tkVariant, "AValue: Single", 0, [](Machine &m) { returnBool(m, std::isinf(arg(m, 0))); }},
        {"Sign", 1, tkEnumeration, "AValue: Integer", 0,
         [](Machine &m) {
             const int v = intArg(m, 0);
             // The argument is read as an integer, and the enumeration result is -1, 0 or 1.
             returnInt(m, v > 0 ? 1 : v < 0 ? -1 : 0);
         }},
        {"CompareValue", 3, tkVariant, "A: Extended; B: Extended; Epsilon: Extended = 0", 1,
         [](Machine &m) {
             const double a = arg(m, 0);
             const double b = arg(m, 1);
             // The third argument counts only when the call supplies it; otherwise the value 0
             // makes sameValue use its default tolerance.
             const double epsilon = m.InputArgCount() > 2 ? arg(m, 2) : 0;
             // Gives 0 within tolerance and otherwise -1 or 1 by plain order. With a NaN operand
             // both tests are false, so the answer is 1. The result goes out as a ShortInt.
             const int order = sameValue(a, b, epsilon) ? 0 : a < b ? -1 : 1;
             m.ReturnOutputArg(Value::makeShortInt(std::int8_t(order)));
         }},
        {"SameValue", 3, tkVariant, "A: Extended; B: Extended; Epsilon: Extended = 0", 1,
         [](Machine &m) { returnBool(m, sameValue(arg(m, 0), arg(m, 1), m.InputArgCount() > 2 ? arg(m, 2) : 0)); }},
        {"IsZero", 2, tkVariant, "A: Extended; Epsilon: Extended = 0", 1,
         [](Machine &m) {
             // Unlike SameValue, the default here is a fixed absolute 1e-16, not a tolerance
             // scaled to the operand.
             double epsilon = m.InputArgCount() > 1 ? arg(m, 1) : 0;
             if (epsilon == 0)
                 epsilon = 1e-16;
             returnBool(m, std::fabs(arg(m, 0)) <= epsilon);
         }},
        {"IfThen", 3, tkInteger, "AValue: Boolean; ATrue: Integer; AFalse: Integer = 0", 1,
         [](Machine &m) {
             const bool condition = m.GetInputArgAsBoolean(0);
             // Only the chosen value argument is read; a false condition without a third argument
             // gives 0.
             returnInt(m, condition ? intArg(m, 1) : m.InputArgCount() > 2 ? intArg(m, 2) : 0);
         }},
        {"FMod", 2, tkVariant, "ANumerator: Single; ADenominator: Single", 0, binary(fmodTruncated)},
        {"RandomRange", 2, tkInteger, "AFrom: Integer; ATo: Integer", 0,
         [](Machine &m) {
             const std::int64_t from = intArg(m, 0);
             const std::int64_t to = intArg(m, 1);
             // Computed in 64 bits, so the span between the int32 extremes (2^32 - 1) does not
             // overflow. The draw is from 0 to span - 1, so the larger bound is never returned:
             // RandomRange(10, 5) has span 5 and yields 5 to 9. Equal bounds skip the draw and
             // give the bound.
             const std::int64_t span = from > to ? from - to : to - from;
             std::int64_t offset = 0;
             if (span > 0)
                 offset = std::uniform_int_distribution<std::int64_t>(0, span - 1)(rtl::RandomGenerator());
             returnInt(m, std::int32_t(std::min(from, to) + offset));
         }},
        {"InRange", 3, tkVariant, "AValue: Integer; AMin: Integer; AMax: Integer", 0,
         [](Machine &m) {
             const int v = intArg(m, 0);
             // Both bounds are inclusive; when AMin exceeds AMax, no value passes.
             returnBool(m, v >= intArg(m, 1) && v <= intArg(m, 2));
         }},
        {"EnsureRange", 3, tkInteger, "AValue: Integer; AMin: Integer; AMax: Integer", 0,
         [](Machine &m) {
             const int v = intArg(m, 0);
             const int low = intArg(m, 1);
             // The lower bound is checked first. With low 1 and high 5, 0 gives 1 and 7 gives 5.
             // With crossed bounds, low 10 and high 5, 3 gives 10 but 12 gives 5.
             returnInt(m, v < low ? low : std::min(v, intArg(m, 2)));
         }},
        {"DivMod", 4, tkNone, "Dividend: Cardinal; Divisor: Word; Result: Word; Remainder: Word", 0,
         [](Machine &m) {
             // The dividend is taken as 32 unsigned bits and the divisor as its low 16 bits, so a
             // divisor of 65536 reads as 0.
             const std::uint32_t dividend = std::uint32_t(m.GetInputArgAsInteger(0));
             const std::uint16_t divisor = std::uint16_t(m.GetInputArgAsInteger(1));
             // A zero divisor and a quotient beyond 16 bits raise the same EZeroDivide: 7000000 /
             // 2 = 3500000 exceeds 65535. DivMod(100000, 7) passes and writes 14285 and 5 to
             // arguments 2 and 3.
             if (divisor == 0 || dividend / divisor > 0xFFFF)
                 throw rtl::EZeroDivide(QStringLiteral("Division by zero"));
             m.SetInputArg(2, Value::makeInteger(std::int32_t(dividend / divisor)));
             m.SetInputArg(3, Value::makeInteger(std::int32_t(dividend % divisor)));
         }},
        {"RoundTo", 2, tkVariant, "AValue: Extended; ADigit: TRoundToEXRangeExtended", 0,
         [](Machine &m) {
             const double v = arg(m, 0);
             // digit is read before the scope opens; its range is checked inside roundTo, within
             // the scope.
             const int digit = intArg(m, 1);
             returnFloat(m, FloatWork(unit(m), [&] { return roundTo(v, digit); }));
         }},
        {"SimpleRoundTo", 2, tkVariant, "AValue: Single; ADigit: TRoundToRange = -2", 1,
         [](Machine &m) {
             const double v = arg(m, 0);
             // An omitted digit means -2, two decimal places, as the hint states.
             const int digit = m.InputArgCount() > 1 ? intArg(m, 1) : -2;
             returnFloat(m, FloatWork(unit(m), [&] { return simpleRoundTo(v, digit); }));
         }},
    };
    return list;
}

} // namespace

namespace {

// A financial routine: its float and integer arguments by position, the
// payment time last, computed in a float scope.
template <class F>
TMachineProc financial(F f)
{
    // Unlike unary and binary, f reads its own arguments inside the scope, so flags from their
    // conversion count toward Finish.
    return [f](Machine &m) { returnFloat(m, FloatWork(unit(m), [&] { return f(m); })); };
}

std::vector<Routine> financialRoutines()
{
    using engine::tkVariant;
    // One hint text for the two routines that take a period within the term.
    const char *period = "Rate: Extended; Period: Integer; NPeriods: Integer; PresentValue: Extended; FutureValue: "
                         "Extended; PaymentTime: TPaymentTime";
    return {
        {"DoubleDecliningBalance", 4, tkVariant, "Cost: Extended; Salvage: Extended; Life: Integer; Period: Integer", 0,
         financial([](Machine &m) {
             return mathlib::DoubleDecliningBalance(arg(m, 0), arg(m, 1), intArg(m, 2), intArg(m, 3));
         })},
        {"FutureValue", 5, tkVariant,
         "Rate: Extended; NPeriods: Integer; Payment: Extended; PresentValue: Extended; PaymentTime: TPaymentTime", 0,
         financial([](Machine &m) {
             return mathlib::FutureValue(arg(m, 0), intArg(m, 1), arg(m, 2), arg(m, 3), intArg(m, 4));
         })},
        {"InterestPayment", 6, tkVariant, period, 0, financial([](Machine &m) {
             // Argument positions follow the hint text. PaymentTime goes in as an integer: 0 for
             // ptEndOfPeriod and 1 for ptStartOfPeriod, as the constants define them.
             return mathlib::InterestPayment(arg(m, 0), intArg(m, 1), intArg(m, 2), arg(m, 3), arg(m, 4), intArg(m, 5));
         })},
        {"PeriodPayment", 6, tkVariant, period, 0, financial([](Machine &m) {
             return mathlib::PeriodPayment(arg(m, 0), intArg(m, 1), intArg(m, 2), arg(m, 3), arg(m, 4), intArg(m, 5));
         })},
        {"InterestRate", 5, tkVariant,
         "NPeriods: Integer; Payment: Extended; PresentValue: Extended; FutureValue: Extended; PaymentTime: "
         "TPaymentTime",
         0, financial([](Machine &m) {
             return mathlib::InterestRate(intArg(m, 0), arg(m, 1), arg(m, 2), arg(m, 3), intArg(m, 4));
         })},
        {"NumberOfPeriods", 5, tkVariant,
         "Rate: Extended; Payment: Extended; PresentValue: Extended; FutureValue: Extended; PaymentTime: "
         "TPaymentTime",
         0, financial([](Machine &m) {
             return mathlib::NumberOfPeriods(arg(m, 0), arg(m, 1), arg(m, 2), arg(m, 3), intArg(m, 4));
         })},
        {"Payment", 5, tkVariant,
         "Rate: Extended; NPeriods: Integer; PresentValue: Extended; FutureValue: Extended; PaymentTime: "
         "TPaymentTime",
         0, financial([](Machine &m) {
             return mathlib::Payment(arg(m, 0), intArg(m, 1), arg(m, 2), arg(m, 3), intArg(m, 4));
         })},
        {"PresentValue", 5, tkVariant,
         "Rate: Extended; NPeriods: Integer; Payment: Extended; FutureValue: Extended; PaymentTime: TPaymentTime", 0,
         financial([](Machine &m) {
             return mathlib::PresentValue(arg(m, 0), intArg(m, 1), arg(m, 2), arg(m, 3), intArg(m, 4));
         })},
        {"SLNDepreciation", 3, tkVariant, "Cost: Extended; Salvage: Extended; Life: Integer", 0,
         financial([](Machine &m) { return mathlib::SLNDepreciation(arg(m, 0), arg(m, 1), intArg(m, 2)); })},
        {"SYDDepreciation", 4, tkVariant, "Cost: Extended; Salvage: Extended; Life: Integer; Period: Integer", 0,
         financial([](Machine &m) {
             return mathlib::SYDDepreciation(arg(m, 0), arg(m, 1), intArg(m, 2), intArg(m, 3));
         })},
    };
}

// ---- the floating-point unit's control ------------------------------------------------

// A Get routine of one field, and the Set routine that returns the previous
// value; the combined routines act on both units and answer the x87-style one.
TMachineProc getField(std::uint8_t engine::TFloatState::*field)
{
    // Reads the stored field as it stands, with nothing collected from the hardware; GetExceptions
    // therefore has its own handler for Flags.
    return [field](Machine &m) { returnInt(m, unit(m).*field); };
}

TMachineProc setFields(std::uint8_t engine::TFloatState::*field, std::uint8_t engine::TFloatState::*second,
                       std::uint8_t range)
{
    return [field, second, range](Machine &m) {
        engine::TFloatState &state = unit(m);
        const std::uint8_t previous = state.*field;
        // The argument is cut to the field's range: for modes the range is 3, so
        // SetPrecisionMode(5) stores 1; for masks and flags it is the exception bits.
        const std::uint8_t value = std::uint8_t(m.GetInputArgAsInteger(0)) & range;
        // Flags the script's arithmetic left are pending before they change.
        engine::CollectFloatFlags(state);
        state.*field = value;
        if (second)
            state.*second = value;
        // Applies the state's rounding to the hardware again, so the script's own arithmetic
        // follows a changed mode at once.
        engine::ApplyFloatRounding(state);
        returnInt(m, previous);
    };
}

// Clears the pending flags; the pending ones among `raise` are raised.
void clearAndRaise(engine::TFloatState &state, std::uint8_t raise)
{
    // Hardware flags are collected first, so flags from the script's own arithmetic count as
    // pending. All flags are cleared before raising, which leaves the state clean even when the
    // raise throws. ClearExceptions(False) passes 0 and only clears.
    engine::CollectFloatFlags(state);
    const std::uint8_t pending = state.Flags & raise;
    state.Flags = 0;
    mathlib::RaiseFloatExceptions(pending);
}

std::vector<Routine> controlRoutines()
{
    using engine::tkEnumeration;
    using engine::tkInteger;
    using engine::tkNone;
    using S = engine::TFloatState;
    // Mode fields take two bits, values 0 to 3.
    const std::uint8_t modes = 3;
    const std::uint8_t all = engine::kAllFloatExceptions;
    return {
        {"GetFPURoundMode", 0, tkEnumeration, "", 0, getField(&S::FpuRoundMode)},
        {"GetSSERoundMode", 0, tkEnumeration, "", 0, getField(&S::SseRoundMode)},
        {"GetRoundMode", 0, tkEnumeration, "", 0, getField(&S::FpuRoundMode)},
        {"GetPrecisionMode", 0, tkEnumeration, "", 0, getField(&S::PrecisionMode)},
        {"SetFPURoundMode", 1, tkEnumeration, "RoundMode: TFPURoundingMode", 0,
         setFields(&S::FpuRoundMode, nullptr, modes)},
        {"SetSSERoundMode", 1, tkEnumeration, "RoundMode: TSSERoundingMode", 0,
         setFields(&S::SseRoundMode, nullptr, modes)},
        {"SetRoundMode", 1, tkEnumeration, "RoundMode: TRoundingMode", 0,
         setFields(&S::FpuRoundMode, &S::SseRoundMode, modes)},
        {"SetPrecisionMode", 1, tkEnumeration, "Precision: TFPUPrecisionMode", 0,
         setFields(&S::PrecisionMode, nullptr, modes)},
        {"GetFPUExceptionMask", 0, tkInteger, "", 0, getField(&S::FpuMask)},
        {"GetSSEExceptionMask", 0, tkInteger, "", 0, getField(&S::SseMask)},
        {"GetExceptionMask", 0, tkInteger, "", 0, getField(&S::FpuMask)},
        {"GetExceptions", 0, tkInteger, "", 0,
         [](Machine &m) {
             engine::CollectFloatFlags(unit(m));
             returnInt(m, unit(m).Flags);
         }},
        {"SetFPUExceptionMask", 1, tkInteger, "Mask: TFPUExceptionMask", 0, setFields(&S::FpuMask, nullptr, all)},
        {"SetSSEExceptionMask", 1, tkInteger, "Mask: TSSEExceptionMask", 0, setFields(&S::SseMask, nullptr, all)},
        {"SetExceptionMask", 1, tkInteger, "Mask: TArithmeticExceptionMask", 0,
         setFields(&S::FpuMask, &S::SseMask, all)},
        {"SetExceptions", 1, tkInteger, "Exceptions: TArithmeticExceptions", 0, setFields(&S::Flags, nullptr, all)},
        {"ClearFPUExceptions", 1, tkNone, "RaisePending: Boolean = True", 1,
         [](Machine &m) {
             // Only exceptions the mask lets through would have trapped.
             const bool raisePending = m.InputArgCount() > 0 ? m.GetInputArgAsBoolean(0) : true;
             clearAndRaise(unit(m), raisePending ? std::uint8_t(~unit(m).FpuMask) : 0);
         }},
        {"ClearSSEExceptions", 1, tkNone, "RaisePending: Boolean = True", 1,
         [](Machine &m) {
             const bool raisePending = m.InputArgCount() > 0 ? m.GetInputArgAsBoolean(0) : true;
             // Same as the FPU form, but the SSE-style mask decides which pending flags would have
             // trapped.
             clearAndRaise(unit(m), raisePending ? std::uint8_t(~unit(m).SseMask) : 0);
         }},
        {"ClearExceptions", 2, tkNone,
         "RaisePending: Boolean = True; ExceptionFlags: TArithmeticExceptions = DefaultExceptionFlags", 2,
         [](Machine &m) {
             const bool raisePending = m.InputArgCount() > 0 ? m.GetInputArgAsBoolean(0) : true;
             // With the default flags of 0, nothing is raised even when RaisePending is true; only
             // the flags named here can be raised.
             const std::uint8_t flags = m.InputArgCount() > 1 ? maskArg(m, 1) : 0;
             clearAndRaise(unit(m), raisePending ? flags : 0);
         }},
        {"RaiseExceptions", 1, tkNone, "ExceptionFlags: TArithmeticExceptions = DefaultExceptionFlags", 1,
         [](Machine &m) {
             engine::TFloatState &state = unit(m);
             engine::CollectFloatFlags(state);
             // Only pending flags that are also named are raised, and only those are cleared, so
             // other pending flags remain. No mask is consulted here. With no argument nothing is
             // raised.
             const std::uint8_t raise = state.Flags & (m.InputArgCount() > 0 ? maskArg(m, 0) : 0);
             state.Flags &= std::uint8_t(~raise);
             mathlib::RaiseFloatExceptions(raise);
         }},
    };
}

// ---- constants ---------------------------------------------------------------------------

std::vector<std::pair<const char *, Value>> constants()
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The extended-precision limits do not fit a double: the minimums are
    // below its smallest denormal (0), the maximums above its largest
    // (infinity, as with a masked overflow).
    std::vector<std::pair<const char *, Value>> list = {
        {"ptEndOfPeriod", Value::makeByte(0)},
        {"ptStartOfPeriod", Value::makeByte(1)},
        {"rmNearest", Value::makeByte(0)},
        {"rmDown", Value::makeByte(1)},
        {"rmUp", Value::makeByte(2)},
        {"rmTruncate", Value::makeByte(3)},
        {"pmSingle", Value::makeByte(0)},
        {"pmReserved", Value::makeByte(1)},
        {"pmDouble", Value::makeByte(2)},
        {"pmExtended", Value::makeByte(3)},
        {"exInvalidOp", Value::makeByte(0)},
        {"exDenormalized", Value::makeByte(1)},
        {"exZeroDivide", Value::makeByte(2)},
        {"exOverflow", Value::makeByte(3)},
        {"exUnderflow", Value::makeByte(4)},
        {"exPrecision", Value::makeByte(5)},
        {"MinSingle", Value::makeDouble(std::numeric_limits<float>::min())},
        {"MinSingleDenormal", Value::makeDouble(std::numeric_limits<float>::denorm_min())},
        {"MaxSingle", Value::makeDouble(std::numeric_limits<float>::max())},
        {"MinDouble", Value::makeDouble(std::numeric_limits<double>::min())},
        {"MinDoubleDenormal", Value::makeDouble(std::numeric_limits<double>::denorm_min())},
        {"MaxDouble", Value::makeDouble(std::numeric_limits<double>::max())},
        {"MinExtended80", Value::makeDouble(0)},
        {"MinExtended80Denormal", Value::makeDouble(0)},
        {"MaxExtended80", Value::makeDouble(infinity)},
        {"MinExtended", Value::makeDouble(0)},
        {"MinExtendedDenormal", Value::makeDouble(0)},
        {"MaxExtended", Value::makeDouble(infinity)},
        {"MinComp", Value::makeInt64(-9223372036854775807LL)},
        {"MaxComp", Value::makeInt64(9223372036854775807LL)},
        {"NaN", Value::makeDouble(std::bit_cast<double>(std::uint64_t(0xFFF8000000000000ULL)))},
        {"Infinity", Value::makeDouble(infinity)},
        {"NegInfinity", Value::makeDouble(-infinity)},
        {"NegativeValue", Value::makeShortInt(-1)},
        {"ZeroValue", Value::makeByte(0)},
        {"PositiveValue", Value::makeShortInt(1)},
        {"exAllArithmeticExceptions", Value::makeInteger(63)},
        {"DefaultExceptionFlags", Value::makeInteger(0)},
        {"seSSE", Value::makeByte(1)},
        {"seSSE2", Value::makeByte(2)},
        {"seSSE3", Value::makeByte(4)},
        {"seSSSE3", Value::makeByte(8)},
        {"seSSE41", Value::makeByte(16)},
        {"seSSE42", Value::makeByte(32)},
        {"sePOPCNT", Value::makeByte(64)},
        {"seAESNI", Value::makeByte(128)},
        {"sePCLMULQDQ", Value::makeWord(256)},
    };
    return list;
}

} // namespace

void TseMathLibrary::Init()
{
    TseCustomScripter &scripter = Scripter();
    // EInvalidArgument is added to the scripter's classes first, so scripts can name it as a
    // class.
    scripter.Classes().Add(QStringLiteral("EInvalidArgument"));
    TseClass *own = scripter.DefineClass(metaObject());
    // Groups go in the order routines, financial, control, which fixes the method indices.
    for (const auto &group : {routines(), financialRoutines(), controlRoutines()})
        for (const Routine &routine : group)
            own->DefineMethod(QLatin1String(routine.name), routine.argCount, routine.result, nullptr, routine.proc,
                              false, routine.defaults, QLatin1String(routine.hints));
    // Marks argument indices 1 and 2 as by reference; the registered method reports this as
    // ByRefArgMask 0b110. The lookup by name needs the definitions made above.
    own->MethodByName(QStringLiteral("SinCos"))->SetVarArgs({1, 2});
    own->MethodByName(QStringLiteral("Frexp"))->SetVarArgs({1, 2});
    own->MethodByName(QStringLiteral("DivMod"))->SetVarArgs({2, 3});
    // Constants are added to the scripter itself, not to the library class.
    for (const auto &[name, value] : constants())
        scripter.AddConstant(QLatin1String(name), value);
}

void RegisterMathLibrary()
{
    RegisterLibraryClass<TseMathLibrary>(true);
}
