#include "engine/registry/value_ops.h"

#include "engine/registry/conversions.h"
#include "rtl/exception.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

// ============================================================================
// The rule table
// ============================================================================

// Operand classes: every kind falls in one.
enum Cls : std::uint8_t {
    cE, // Empty
    cN, // Null
    cI, // Smallint, Integer, ShortInt, Byte, Word
    cW, // LongWord, Int64, UInt64
    cF, // Single, Double
    cC, // Currency
    cD, // Date
    cB, // Boolean
    cS, // OleStr, String, UString
    cX, // everything else: Error, Dispatch, Unknown, arrays
    kClassCount
};

Cls classOf(std::uint16_t type)
{
    switch (type) {
    case varEmpty: return cE;
    case varNull: return cN;
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord: return cI;
    case varLongWord:
    case varInt64:
    case varUInt64: return cW;
    case varSingle:
    case varDouble: return cF;
    case varCurrency: return cC;
    case varDate: return cD;
    case varBoolean: return cB;
    case varOleStr:
    case varString:
    case varUString: return cS;
    default: return cX;
    }
}

// What an arithmetic operator makes of a pair of classes.
enum Arith : std::uint8_t {
    I, // exact integers: Integer when it fits, else Int64, else Double
    W, // exact integers: Int64, else Double
    F, // Double
    C, // Currency
    D, // Date (a Double moved into the date range)
    S, // concatenated text
    N, // Null
    X, // no arithmetic: "Invalid variant operation"
};

using ArithTable = std::array<std::array<Arith, kClassCount>, kClassCount>;

// Rows are the left operand, columns the right, both in class order:
//                       E  N  I  W  F  C  D  B  S  X
constexpr std::array<ArithTable, 4> kArithRules = {{
    // Add
    {{{I, N, I, W, F, C, D, I, S, X},   // E
      {N, N, N, N, N, N, N, N, N, X},   // N
      {I, N, I, W, F, C, D, I, F, X},   // I
      {W, N, W, W, F, C, D, W, F, X},   // W
      {F, N, F, F, F, C, D, F, F, X},   // F
      {C, N, C, C, C, C, D, C, C, X},   // C
      {D, N, D, D, D, D, D, D, D, X},   // D
      {I, N, I, W, F, C, D, I, F, X},   // B
      {S, N, F, F, F, C, D, F, S, X},   // S
      {X, X, X, X, X, X, X, X, X, X}}}, // X
    // Sub: as Add, but text subtracts as numbers and two dates give days
    {{{I, N, I, W, F, C, D, I, F, X},
      {N, N, N, N, N, N, N, N, N, X},
      {I, N, I, W, F, C, D, I, F, X},
      {W, N, W, W, F, C, D, W, F, X},
      {F, N, F, F, F, C, D, F, F, X},
      {C, N, C, C, C, C, D, C, C, X},
      {D, N, D, D, D, D, F, D, D, X},
      {I, N, I, W, F, C, D, I, F, X},
      {F, N, F, F, F, C, D, F, F, X},
      {X, X, X, X, X, X, X, X, X, X}}},
    // Mul: a product with a date is a plain number
    {{{I, N, I, W, F, C, F, I, F, X},
      {N, N, N, N, N, N, N, N, N, X},
      {I, N, I, W, F, C, F, I, F, X},
      {W, N, W, W, F, C, F, W, F, X},
      {F, N, F, F, F, C, F, F, F, X},
      {C, N, C, C, C, C, F, C, C, X},
      {F, N, F, F, F, F, F, F, F, X},
      {I, N, I, W, F, C, F, I, F, X},
      {F, N, F, F, F, C, F, F, F, X},
      {X, X, X, X, X, X, X, X, X, X}}},
    // Divide: always floating, except that Currency divided stays Currency
    {{{F, N, F, F, F, F, F, F, F, X},
      {N, N, N, N, N, N, N, N, N, X},
      {F, N, F, F, F, F, F, F, F, X},
      {F, N, F, F, F, F, F, F, F, X},
      {F, N, F, F, F, F, F, F, F, X},
      {C, N, C, C, C, C, F, C, C, X},
      {F, N, F, F, F, F, F, F, F, X},
      {F, N, F, F, F, F, F, F, F, X},
      {F, N, F, F, F, F, F, F, F, X},
      {X, X, X, X, X, X, X, X, X, X}}},
}};

// How a comparison reads a pair of classes.
enum Cmp : std::uint8_t {
    Ord, // Empty below Null below everything else; Empty = Empty, Null = Null
    Int, // exact integers
    Flt, // numbers (Currency beside a float as a Double)
    Cur, // two Currencies, exactly
    Txt, // texts by character codes
    Bad, // "Invalid variant operation"
};

//                                                                E    N    I    W    F    C    D    B    S    X
constexpr std::array<std::array<Cmp, kClassCount>, kClassCount> kCompareRules = {{
    {Ord, Ord, Ord, Ord, Ord, Ord, Ord, Ord, Ord, Bad}, // E
    {Ord, Ord, Ord, Ord, Ord, Ord, Ord, Ord, Ord, Bad}, // N
    {Ord, Ord, Int, Int, Flt, Flt, Flt, Int, Flt, Bad}, // I
    {Ord, Ord, Int, Int, Flt, Flt, Flt, Int, Flt, Bad}, // W
    {Ord, Ord, Flt, Flt, Flt, Flt, Flt, Flt, Flt, Bad}, // F
    {Ord, Ord, Flt, Flt, Flt, Cur, Flt, Flt, Flt, Bad}, // C
    {Ord, Ord, Flt, Flt, Flt, Flt, Flt, Flt, Flt, Bad}, // D
    {Ord, Ord, Int, Int, Flt, Flt, Flt, Int, Flt, Bad}, // B
    {Ord, Ord, Flt, Flt, Flt, Flt, Flt, Flt, Txt, Bad}, // S
    {Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad, Bad}, // X
}};

// ============================================================================
// Coercion
// ============================================================================

[[noreturn]] void raiseInvalidOperation()
{
    throw rtl::EVariantError(QStringLiteral("Invalid variant operation"));
}

[[noreturn]] void raiseFloatDivideByZero(bool zeroByZero)
{
    if (zeroByZero)
        RaiseInvalidFloatOperation();
    throw rtl::EZeroDivide(QStringLiteral("Floating point division by zero"));
}

[[noreturn]] void raiseIntOverflow()
{
    throw rtl::EIntOverflow(QStringLiteral("Integer overflow"));
}

// Day serials of 0001-01-01 and of the day after 9999-12-31.
constexpr double kMinDate = -693593.0;
constexpr double kMaxDateExclusive = 2958466.0;

// An operand of integer arithmetic, or nothing when it does not fit 64 bits
// (a UInt64 above the signed range), which moves the operation to Double.
std::optional<std::int64_t> exactInteger(const Value &v)
{
    switch (v.type()) {
    case varEmpty: return 0;
    case varBoolean: return v.asBoolean() ? -1 : 0;
    case varUInt64:
        if (v.asUInt64() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return std::int64_t(v.asUInt64());
    default: return VariantAsInt64(v); // the integer kinds, exactly
    }
}

// An operand of Currency arithmetic, in ten-thousandths.
std::int64_t toCurrency(const Value &v)
{
    if (v.isCurrency())
        return v.asCurrencyScaled();
    Cls cls = classOf(v.type());
    if (cls == cI || cls == cB || cls == cE || (cls == cW && !v.isUInt64())) {
        std::int64_t scaled;
        if (__builtin_mul_overflow(VariantAsInt64(v), kCurrencyScale, &scaled))
            raiseIntOverflow();
        return scaled;
    }
    double scaled = VariantAsDouble(v) * double(kCurrencyScale);
    return RoundHalfEven(scaled);
}

// a * b / divisor with the quotient rounded half to even.
std::int64_t mulDivRounded(std::int64_t a, std::int64_t b, std::int64_t divisor)
{
    __int128 product = __int128(a) * b;
    __int128 quotient = product / divisor;
    __int128 rest = product % divisor;
    __int128 twice = 2 * (rest < 0 ? -rest : rest);
    __int128 absDivisor = divisor < 0 ? -__int128(divisor) : __int128(divisor);
    if (twice > absDivisor || (twice == absDivisor && (quotient & 1) != 0))
        quotient += ((rest < 0) != (divisor < 0)) ? -1 : 1;
    if (quotient > INT64_MAX || quotient < INT64_MIN)
        raiseIntOverflow();
    return std::int64_t(quotient);
}

double checkedFloat(bool dividing, double a, double b, double result)
{
    return std::isfinite(result) ? result : FloatOperatorTrouble(dividing, a, b, result);
}

double floatArithmetic(ArithOp op, double a, double b)
{
    switch (op) {
    case ArithOp::Add: return checkedFloat(false, a, b, a + b);
    case ArithOp::Sub: return checkedFloat(false, a, b, a - b);
    case ArithOp::Mul: return checkedFloat(false, a, b, a * b);
    case ArithOp::Divide: return checkedFloat(true, a, b, a / b);
    }
    return 0;
}

Value integerArithmetic(ArithOp op, const Value &left, const Value &right, bool preferInteger)
{
    std::optional<std::int64_t> a = exactInteger(left);
    std::optional<std::int64_t> b = exactInteger(right);
    std::int64_t result = 0;
    bool overflow = !a || !b;
    if (!overflow) {
        switch (op) {
        case ArithOp::Add: overflow = __builtin_add_overflow(*a, *b, &result); break;
        case ArithOp::Sub: overflow = __builtin_sub_overflow(*a, *b, &result); break;
        case ArithOp::Mul: overflow = __builtin_mul_overflow(*a, *b, &result); break;
        case ArithOp::Divide: overflow = true; break; // never reached: the table divides as floats
        }
    }
    if (overflow)
        return Value::makeDouble(floatArithmetic(op, VariantAsDouble(left), VariantAsDouble(right)));
    return preferInteger ? Value::makeInt(result) : Value::makeInt64(result);
}

Value currencyArithmetic(ArithOp op, const Value &left, const Value &right)
{
    std::int64_t a = toCurrency(left);
    std::int64_t b = toCurrency(right);
    std::int64_t result = 0;
    switch (op) {
    case ArithOp::Add:
        if (__builtin_add_overflow(a, b, &result))
            raiseIntOverflow();
        break;
    case ArithOp::Sub:
        if (__builtin_sub_overflow(a, b, &result))
            raiseIntOverflow();
        break;
    case ArithOp::Mul: result = mulDivRounded(a, b, kCurrencyScale); break;
    case ArithOp::Divide:
        if (b == 0)
            raiseFloatDivideByZero(a == 0);
        result = mulDivRounded(a, kCurrencyScale, b);
        break;
    }
    return Value::makeCurrencyScaled(result);
}

// Operands of comparisons: integers and floats exactly, so an Int64 beyond
// 2^53 still compares right against another number.
long double exactNumber(const Value &v)
{
    switch (v.type()) {
    case varInt64: return v.asInt64();
    case varUInt64: return v.asUInt64();
    case varCurrency: return VariantAsDouble(v); // as a Double, so 1.2345 equals 1.2345
    default: return VariantAsDouble(v);
    }
}

int orderOf(Cls cls)
{
    return cls == cE ? 0 : cls == cN ? 1 : 2;
}

int sign(long double a, long double b)
{
    return (a > b) - (a < b);
}

const Value &operandOf(const Value &v)
{
    return v.isByRef() ? VariantFinal(v) : v;
}

} // namespace

// ============================================================================
// Slow paths
// ============================================================================

Value detail::arithmeticSlow(ArithOp op, const Value &leftIn, const Value &rightIn)
{
    const Value &left = operandOf(leftIn);
    const Value &right = operandOf(rightIn);
    switch (kArithRules[std::size_t(op)][classOf(left.type())][classOf(right.type())]) {
    case I: return integerArithmetic(op, left, right, true);
    case W: return integerArithmetic(op, left, right, false);
    case F: return Value::makeDouble(floatArithmetic(op, VariantAsDouble(left), VariantAsDouble(right)));
    case C: return currencyArithmetic(op, left, right);
    case D: {
        double serial = floatArithmetic(op, VariantAsDouble(left), VariantAsDouble(right));
        if (!(serial >= kMinDate && serial < kMaxDateExclusive))
            RaiseTypeCast(varDouble, "Date");
        return Value::makeDate(serial);
    }
    case S: return Value::makeUString(VariantToStr(left) + VariantToStr(right));
    case N: return Value::makeNull();
    case X: break;
    }
    raiseInvalidOperation();
}

bool detail::compareSlow(CompareOp op, const Value &leftIn, const Value &rightIn)
{
    const Value &left = operandOf(leftIn);
    const Value &right = operandOf(rightIn);
    Cls l = classOf(left.type());
    Cls r = classOf(right.type());
    switch (kCompareRules[l][r]) {
    case Ord: {
        int a = orderOf(l), b = orderOf(r);
        return holds(op, (a > b) - (a < b));
    }
    case Int: {
        std::optional<std::int64_t> a = exactInteger(left);
        std::optional<std::int64_t> b = exactInteger(right);
        if (a && b)
            return holds(op, (*a > *b) - (*a < *b));
        return holds(op, sign(exactNumber(left), exactNumber(right)));
    }
    case Flt: {
        long double a = exactNumber(left);
        long double b = exactNumber(right);
        // Beside a Date the other number is read as a date, so it must lie
        // in the date range, as in date arithmetic.
        if ((l == cD && r != cD && !(b >= kMinDate && b < kMaxDateExclusive)) ||
            (r == cD && l != cD && !(a >= kMinDate && a < kMaxDateExclusive)))
            RaiseTypeCast(l == cD ? right.type() : left.type(), "Date");
        if (std::isnan(a) || std::isnan(b))
            return op == CompareOp::NotEqual;
        return holds(op, sign(a, b));
    }
    case Cur: {
        std::int64_t a = left.asCurrencyScaled(), b = right.asCurrencyScaled();
        return holds(op, (a > b) - (a < b));
    }
    case Txt: return holds(op, left.asText().compare(right.asText(), Qt::CaseSensitive));
    case Bad: break;
    }
    raiseInvalidOperation();
}

// ============================================================================
// Other operators
// ============================================================================

void VariantAddAssign(Value &left, const Value &right)
{
    if (left.isUString() && right.isText()) {
        left.mutableText().append(right.asText());
        return;
    }
    left = VariantAdd(left, right);
}

Value VariantConcat(const Value &left, const Value &right)
{
    return Value::makeUString(VariantToStr(left) + VariantToStr(right));
}

void VariantConcatAssign(Value &left, const Value &right)
{
    if (left.isUString()) {
        QString piece = VariantToStr(right);
        left.mutableText().append(piece);
        return;
    }
    left = VariantConcat(left, right);
}

Value VariantNeg(const Value &operandIn)
{
    const Value &v = operandOf(operandIn);
    switch (v.type()) {
    case varEmpty: return Value::makeSmallint(0);
    case varNull: return Value::makeNull();
    case varSmallint:
        return v.asSmallint() == INT16_MIN ? Value::makeInteger(-std::int32_t(INT16_MIN))
                                           : Value::makeSmallint(std::int16_t(-v.asSmallint()));
    case varShortInt:
        return v.asShortInt() == INT8_MIN ? Value::makeSmallint(-std::int16_t(INT8_MIN))
                                          : Value::makeShortInt(std::int8_t(-v.asShortInt()));
    case varByte: return Value::makeSmallint(std::int16_t(-std::int16_t(v.asByte())));
    case varBoolean: return Value::makeSmallint(v.asBoolean() ? 1 : 0);
    case varWord: return Value::makeInteger(-std::int32_t(v.asWord()));
    case varInteger: return Value::makeInt(-std::int64_t(v.asInteger()));
    case varLongWord: return Value::makeInt64(-std::int64_t(v.asLongWord()));
    case varInt64:
        if (v.asInt64() == INT64_MIN)
            return Value::makeDouble(-double(INT64_MIN));
        return Value::makeInt64(-v.asInt64());
    case varUInt64:
        if (v.asUInt64() > std::uint64_t(INT64_MAX))
            return Value::makeDouble(-double(v.asUInt64()));
        return Value::makeInt64(-std::int64_t(v.asUInt64()));
    case varSingle: return Value::makeDouble(-double(v.asSingle()));
    case varDouble: return Value::makeDouble(-v.asDouble());
    case varCurrency:
        if (v.asCurrencyScaled() == INT64_MIN)
            raiseIntOverflow();
        return Value::makeCurrencyScaled(-v.asCurrencyScaled());
    case varDate: return Value::makeDate(-v.asDate());
    case varOleStr:
    case varString:
    case varUString: return Value::makeDouble(-VariantAsDouble(v));
    default: raiseInvalidOperation();
    }
}

namespace {

// Operands of power: as for the integer operators, Null is 0.
double powerOperand(const Value &operand)
{
    const Value &v = operandOf(operand);
    return v.isNull() ? 0.0 : VariantAsDouble(v);
}

std::int32_t low32(std::int64_t value)
{
    return std::int32_t(std::uint32_t(std::uint64_t(value)));
}

// How wide div, mod, shl and shr work: in 32 bits on integers of at most 32
// bits (Booleans are -1 and 0), in 64 bits on Int64 and UInt64; operands of
// other kinds (floats, texts, Currency, dates, LongWord, Null) are rounded to
// 64 bits and give an Integer when the result fits, else an Int64.
enum class Width : std::uint8_t { Bits32, Bits64, Rounded };

Width widthOf(const Value &operand)
{
    switch (operandOf(operand).type()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varBoolean: return Width::Bits32;
    case varInt64:
    case varUInt64: return Width::Bits64;
    default: return Width::Rounded;
    }
}

// div and mod: 64 bits when either operand has them, 32 bits when both have
// 32; a 32-bit quotient that does not fit 32 bits (-2147483648 div -1)
// becomes an Int64 rather than wrapping.
Value quotientResult(const Value &left, const Value &right, std::int64_t value)
{
    if (widthOf(left) == Width::Bits64 || widthOf(right) == Width::Bits64)
        return Value::makeInt64(value);
    return Value::makeInt(value);
}

// The count of a shift in the left operand's width: past the width it is an
// error, not the count's low bits as a processor takes them.
int shiftCount(const Value &right, int width)
{
    std::int64_t count = VariantOperandToInt64(right);
    if (count < 0 || count >= width)
        RaiseRangeError();
    return int(count);
}

enum class Shift : std::uint8_t { Left, Right };

// A shift works in the width of its left operand, as Pascal's do; the right
// shift is logical.
Value shifted(const Value &left, const Value &right, Shift direction)
{
    const std::int64_t value = VariantOperandToInt64(left);
    switch (widthOf(left)) {
    case Width::Bits32: {
        const int count = shiftCount(right, 32);
        const auto bits = std::uint32_t(low32(value));
        return Value::makeInteger(std::int32_t(direction == Shift::Left ? bits << count : bits >> count));
    }
    case Width::Bits64:
    case Width::Rounded: {
        const int count = shiftCount(right, 64);
        const auto bits = std::uint64_t(value);
        const auto result = std::int64_t(direction == Shift::Left ? bits << count : bits >> count);
        return widthOf(left) == Width::Bits64 ? Value::makeInt64(result) : Value::makeInt(result);
    }
    }
    return Value();
}

} // namespace

Value VariantPower(const Value &left, const Value &right)
{
    return Value::makeDouble(std::pow(powerOperand(left), powerOperand(right)));
}

std::int64_t VariantOperandToInt64(const Value &operand)
{
    const Value &v = operandOf(operand);
    switch (v.type()) {
    case varNull:
    case varEmpty: return 0;
    case varOleStr:
    case varString:
    case varUString:
        // Whole numbers exactly; other numbers through the float rule.
        if (std::optional<std::int64_t> i = ParseInteger(v.asText(), true))
            return *i;
        return RoundHalfEven(VariantAsDouble(v));
    default: return VariantAsInt64(v);
    }
}

Value VariantAnd(const Value &left, const Value &right)
{
    return Value::makeInteger(low32(VariantOperandToInt64(left)) & low32(VariantOperandToInt64(right)));
}

Value VariantOr(const Value &left, const Value &right)
{
    return Value::makeInteger(low32(VariantOperandToInt64(left)) | low32(VariantOperandToInt64(right)));
}

Value VariantXor(const Value &left, const Value &right)
{
    return Value::makeInteger(low32(VariantOperandToInt64(left)) ^ low32(VariantOperandToInt64(right)));
}

Value VariantShl(const Value &left, const Value &right) { return shifted(left, right, Shift::Left); }

Value VariantShr(const Value &left, const Value &right) { return shifted(left, right, Shift::Right); }

Value detail::integerDivision(IntegerOp op, const Value &left, const Value &right)
{
    std::int64_t a = VariantOperandToInt64(left);
    std::int64_t b = VariantOperandToInt64(right);
    if (b == 0)
        throw rtl::EZeroDivide(QStringLiteral("Division by zero"));
    if (op == IntegerOp::Div && a == INT64_MIN && b == -1)
        raiseIntOverflow();
    // INT64_MIN % -1 would trap.
    return quotientResult(left, right, b == -1 ? (op == IntegerOp::Div ? -a : 0) : op == IntegerOp::Div ? a / b : a % b);
}

Value VariantNot(const Value &operand)
{
    return Value::makeBoolean(VariantOperandToInt64(operand) == 0);
}

namespace {

// A whole number as a 64-bit integer: Integers, Int64s and integral Doubles
// inside the Int64 range.
bool wholeNumber(const Value &value, std::int64_t &out)
{
    if (engine::WideInteger(value, out))
        return true;
    if (!value.isDouble())
        return false;
    const double x = value.asDouble();
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0) || x != std::trunc(x))
        return false;
    out = std::int64_t(x);
    return true;
}

// Integers, Int64s and Doubles as a Double; false for other kinds.
bool plainNumber(const Value &value, double &out)
{
    std::int64_t whole;
    if (engine::WideInteger(value, whole))
        out = double(whole);
    else if (value.isDouble())
        out = value.asDouble();
    else
        return false;
    return true;
}

} // namespace

Value ForLoopStep(const Value &step, const Value &current)
{
    Value next = engine::VariantAdd(step, current);
    double stepValue, currentValue;
    if (!next.isDouble() || !plainNumber(step, stepValue) || !plainNumber(current, currentValue) || stepValue == 0
        || next.asDouble() != currentValue)
        return next;
    // The Double sum did not move: the step is below its precision, or a
    // 64-bit sum overflowed back onto the bound. Whole numbers go on
    // exactly in 64 bits; past those, to the next Double in the step's
    // direction, so the loop still ends.
    std::int64_t a, b, sum;
    if (wholeNumber(step, a) && wholeNumber(current, b) && !__builtin_add_overflow(a, b, &sum))
        return Value::makeInt64(sum);
    return Value::makeDouble(std::nextafter(next.asDouble(), stepValue > 0 ? HUGE_VAL : -HUGE_VAL));
}

void RaiseRangeError() { throw rtl::ERangeError(QStringLiteral("Range check error")); }

Value VariantNewArray(const Value &highBound)
{
    std::int64_t high = VariantOperandToInt64(highBound);
    if (high < -1 || high > INT32_MAX)
        RaiseArrayCreateError();
    const ArrayBound bounds[] = {{0, std::int32_t(high)}};
    return Value::makeArray(bounds);
}

} // namespace engine
