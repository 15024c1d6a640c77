#pragma once
// The operators of the machine on script values.
//
// Arithmetic (+ - * /) and comparison of two values are decided by one rule
// table in value_ops.cpp: the kind of the result (or of the comparison) for
// every pair of operand classes, which one coercion routine then carries out.
// The pairs scripts meet all the time (Integer with Integer, Double with
// Double, the two mixed, UnicodeString with UnicodeString) are handled inline
// here before the table is consulted.
//
// In short: numbers combine numerically and integers widen to Int64 (then to
// Double) instead of overflowing; Booleans are the numbers -1 and 0; text
// beside a number is read as a number, two texts add by concatenation and
// compare by character codes; Null makes arithmetic Null and is below every
// value but Empty in comparisons; Empty is 0 (empty text beside text) in
// arithmetic, and below everything in comparisons; Currency stays exact;
// a Date moved by a number stays a Date.
//
// The integer operators (and, or, xor, shl, shr, div, mod, not) round their
// operands to 64-bit integers (integers exactly, floats half to even; True is
// -1, Null and Empty 0). and/or/xor combine the low 32 bits into an Integer.
// div and mod work in 32 bits when both operands are integers of at most 32
// bits (an Integer result; -2147483648 div -1 gives the Int64 2147483648) and
// in 64 bits when either is an Int64 or UInt64 (an Int64 result); a shift
// works in the width of its left operand, as Pascal's do. Operands of other
// kinds give an Integer when the result fits in 32 bits, else an Int64
// (integer_operators_test.cpp checks this against Free Pascal).
//
// Errors: a text that is no number raises EVariantError "Could not convert
// variant of type (...) into type (...)"; an operand without arithmetic (an
// array, an object) EVariantError "Invalid variant operation"; "/" by zero
// EZeroDivide "Floating point division by zero" (0/0 EInvalidOp "Invalid
// floating point operation") and a float result beyond the finite numbers
// EOverflow "Floating point overflow", each unless the running machine's
// exception mask masks it (value_float_environment.h); div and mod by zero EZeroDivide "Division by
// zero"; INT64_MIN div -1 EIntOverflow "Integer overflow"; a shift count
// outside 0..31 (a 32-bit left operand) or 0..63 ERangeError "Range check
// error"; a NaN or out-of-range float
// where an integer is needed EInvalidOp "Invalid floating point operation".

#include "engine/registry/conversions.h"
#include "engine/registry/value.h"
#include "engine/registry/value_float_environment.h"

#include <cmath>
#include <new>

namespace engine {

enum class ArithOp : std::uint8_t { Add, Sub, Mul, Divide };
enum class CompareOp : std::uint8_t { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

namespace detail {
Value arithmeticSlow(ArithOp op, const Value &left, const Value &right);
bool compareSlow(CompareOp op, const Value &left, const Value &right);

inline bool holds(CompareOp op, int order)
{
    switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::GreaterEqual: return order >= 0;
    }
    return false;
}

inline bool holdsDouble(CompareOp op, double a, double b)
{
    switch (op) {
    case CompareOp::Equal: return a == b;
    case CompareOp::NotEqual: return a != b; // true for NaN, as unordered values differ
    case CompareOp::Less: return a < b;
    case CompareOp::LessEqual: return a <= b;
    case CompareOp::Greater: return a > b;
    case CompareOp::GreaterEqual: return a >= b;
    }
    return false;
}
} // namespace detail

// ---- the integer fast path ---------------------------------------------------------

// A value that holds nothing counted (a number, a Boolean) written over
// `to`: what `to` held is released only where it is counted, and the write
// stays inline in the machine's loops, where an assignment's call costs as
// much as the operation.
// What `to` held is let go first, so that the new value is built in place
// rather than in a temporary copied over.
[[gnu::always_inline]] inline void AssignPlain(Value &to, const Value &plain)
{
    if (to.isManaged()) [[unlikely]]
        to = Value();
    new (&to) Value(plain);
}

// Integer and Int64 values as 64-bit integers; false for other kinds.
[[gnu::always_inline]] inline bool WideInteger(const Value &value, std::int64_t &out)
{
    if (value.isInteger()) {
        out = value.asInteger();
        return true;
    }
    if (value.isInt64()) {
        out = value.asInt64();
        return true;
    }
    return false;
}

enum class IntegerOp : std::uint8_t { Add, Sub, Mul, Div, Mod };

// The value rules for two operands that are each an Integer or an Int64, in
// the one place that the operator functions, the machine's handlers and its
// register form share: + - * give an Integer for two Integers when the
// result fits and an Int64 otherwise, an Int64 where either is one; div and
// mod give an Integer for two Integers (-2147483648 div -1 an Int64) and an
// Int64 where either is one. False, with nothing written, where the rules
// go another way (a 64-bit overflow becomes a Double, division by zero and
// the lowest Int64 div -1 are errors). Always inlined: each caller names its
// operator, and the switch goes.
//
// Two Integers, by far the most frequent pair: in 64 bits nothing
// overflows, and a quotient is a 32-bit one but for the lowest div -1.
[[gnu::always_inline]] inline bool IntegersResult(IntegerOp op, std::int32_t x, std::int32_t y, Value &result)
{
    // A 32-bit operation that tells its overflow is cheaper than a range
    // check of the 64-bit result.
    std::int32_t r;
    switch (op) {
    case IntegerOp::Add:
        AssignPlain(result, __builtin_add_overflow(x, y, &r) ? Value::makeInt64(std::int64_t(x) + y) : Value::makeInteger(r));
        return true;
    case IntegerOp::Sub:
        AssignPlain(result, __builtin_sub_overflow(x, y, &r) ? Value::makeInt64(std::int64_t(x) - y) : Value::makeInteger(r));
        return true;
    case IntegerOp::Mul:
        AssignPlain(result, __builtin_mul_overflow(x, y, &r) ? Value::makeInt64(std::int64_t(x) * y) : Value::makeInteger(r));
        return true;
    case IntegerOp::Div:
    case IntegerOp::Mod:
        if (y == 0)
            return false;
        if (y == -1)
            AssignPlain(result, Value::makeInt(op == IntegerOp::Div ? -std::int64_t(x) : 0));
        else
            AssignPlain(result, Value::makeInteger(op == IntegerOp::Div ? x / y : x % y));
        return true;
    }
    return false;
}

// An Int64 among the two: the result is an Int64.
[[gnu::always_inline]] inline bool WideIntegersResult(IntegerOp op, std::int64_t a, std::int64_t b, Value &result)
{
    std::int64_t r = 0;
    switch (op) {
    case IntegerOp::Add:
        if (__builtin_add_overflow(a, b, &r))
            return false;
        break;
    case IntegerOp::Sub:
        if (__builtin_sub_overflow(a, b, &r))
            return false;
        break;
    case IntegerOp::Mul:
        if (__builtin_mul_overflow(a, b, &r))
            return false;
        break;
    case IntegerOp::Div:
    case IntegerOp::Mod:
        if (b == 0 || (a == INT64_MIN && b == -1))
            return false;
        if (b == -1)
            r = op == IntegerOp::Div ? -a : 0;
        else if (a == std::int32_t(a) && b == std::int32_t(b))
            // A 32-bit division is several times quicker than a 64-bit one.
            r = op == IntegerOp::Div ? std::int32_t(a) / std::int32_t(b) : std::int32_t(a) % std::int32_t(b);
        else
            r = op == IntegerOp::Div ? a / b : a % b;
        break;
    }
    AssignPlain(result, Value::makeInt64(r));
    return true;
}

// Either pair; false also for operands of other kinds.
[[gnu::always_inline]] inline bool IntegerFastPath(IntegerOp op, const Value &left, const Value &right, Value &result)
{
    if (left.isInteger() && right.isInteger())
        return IntegersResult(op, left.asInteger(), right.asInteger(), result);
    std::int64_t a, b;
    return WideInteger(left, a) && WideInteger(right, b) && WideIntegersResult(op, a, b, result);
}

// ---- arithmetic ----------------------------------------------------------------

inline Value VariantArithmetic(ArithOp op, const Value &left, const Value &right)
{
    if (op != ArithOp::Divide) {
        Value result;
        const IntegerOp integerOp = op == ArithOp::Add ? IntegerOp::Add : op == ArithOp::Sub ? IntegerOp::Sub : IntegerOp::Mul;
        if (IntegerFastPath(integerOp, left, right, result))
            return result;
    }
    if ((left.isDouble() || left.isInteger()) && (right.isDouble() || right.isInteger())) {
        double a = left.isDouble() ? left.asDouble() : left.asInteger();
        double b = right.isDouble() ? right.asDouble() : right.asInteger();
        double r;
        switch (op) {
        case ArithOp::Add: r = a + b; break;
        case ArithOp::Sub: r = a - b; break;
        case ArithOp::Mul: r = a * b; break;
        default: r = a / b; break;
        }
        // Infinities and NaNs obey the running machine's exception mask.
        if (!std::isfinite(r)) [[unlikely]]
            r = FloatOperatorTrouble(op == ArithOp::Divide, a, b, r);
        return Value::makeDouble(r);
    }
    if (op == ArithOp::Add && left.isUString() && right.isUString())
        return Value::makeUString(left.asText() + right.asText());
    return detail::arithmeticSlow(op, left, right);
}

inline Value VariantAdd(const Value &left, const Value &right) { return VariantArithmetic(ArithOp::Add, left, right); }
inline Value VariantSub(const Value &left, const Value &right) { return VariantArithmetic(ArithOp::Sub, left, right); }
inline Value VariantMul(const Value &left, const Value &right) { return VariantArithmetic(ArithOp::Mul, left, right); }
// "/": always a floating division (Currency stays Currency).
inline Value VariantDivide(const Value &left, const Value &right) { return VariantArithmetic(ArithOp::Divide, left, right); }

// left := left + right, appending in place when left is an unshared
// UnicodeString and right is text (amortised O(1) for `s := s + x`).
void VariantAddAssign(Value &left, const Value &right);

Value VariantNeg(const Value &operand);
// Text of left followed by text of right (Null and Empty give no text).
Value VariantConcat(const Value &left, const Value &right);
// left := left concatenated with right, in place when left is an unshared
// UnicodeString.
void VariantConcatAssign(Value &left, const Value &right);
// left raised to the power right, a Double.
Value VariantPower(const Value &left, const Value &right);

// ---- comparison ------------------------------------------------------------------

inline bool VariantCompare(CompareOp op, const Value &left, const Value &right)
{
    if (left.isInteger() && right.isInteger())
        return detail::holds(op, (left.asInteger() > right.asInteger()) - (left.asInteger() < right.asInteger()));
    std::int64_t wideLeft, wideRight;
    if (WideInteger(left, wideLeft) && WideInteger(right, wideRight))
        return detail::holds(op, (wideLeft > wideRight) - (wideLeft < wideRight));
    if ((left.isDouble() || left.isInteger()) && (right.isDouble() || right.isInteger())) {
        double a = left.isDouble() ? left.asDouble() : left.asInteger();
        double b = right.isDouble() ? right.asDouble() : right.asInteger();
        return detail::holdsDouble(op, a, b);
    }
    if (left.isUString() && right.isUString())
        return detail::holds(op, left.asText().compare(right.asText(), Qt::CaseSensitive));
    return detail::compareSlow(op, left, right);
}

inline bool VariantEquals(const Value &left, const Value &right) { return VariantCompare(CompareOp::Equal, left, right); }

// A value as the condition of a jump: Booleans and Integers directly, the
// rest by the Boolean conversion.
inline bool VariantCondition(const Value &value)
{
    if (value.isBoolean())
        return value.asBoolean();
    if (value.isInteger())
        return value.asInteger() != 0;
    return VariantToBool(value);
}

// current + step where a for loop steps its variable: the sum, except that
// a Double sum that would not move current (a step below its precision, or
// a 64-bit sum that overflowed back onto the bound) moves on, in 64 bits
// for whole numbers, else to the next Double in the step's direction, so
// that the loop ends.
Value ForLoopStep(const Value &step, const Value &current);

// ---- integer operators -------------------------------------------------------------

Value VariantAnd(const Value &left, const Value &right);
Value VariantOr(const Value &left, const Value &right);
Value VariantXor(const Value &left, const Value &right);
Value VariantShl(const Value &left, const Value &right);
// Logical: zeros come in from the left.
Value VariantShr(const Value &left, const Value &right);
namespace detail {
Value integerDivision(IntegerOp op, const Value &left, const Value &right);
}
inline Value VariantIntDiv(const Value &left, const Value &right)
{
    Value result;
    return IntegerFastPath(IntegerOp::Div, left, right, result) ? result
                                                                : detail::integerDivision(IntegerOp::Div, left, right);
}
inline Value VariantMod(const Value &left, const Value &right)
{
    Value result;
    return IntegerFastPath(IntegerOp::Mod, left, right, result) ? result
                                                                : detail::integerDivision(IntegerOp::Mod, left, right);
}
// True when the operand rounds to 0.
Value VariantNot(const Value &operand);
// An operand of the integer operators as a 64-bit integer.
std::int64_t VariantOperandToInt64(const Value &operand);

// A new one-dimensional array 0..n of Empty, n the rounded operand.
Value VariantNewArray(const Value &highBound);

// Raises ERangeError "Range check error" (a shift count, a text index).
[[noreturn]] void RaiseRangeError();

} // namespace engine
