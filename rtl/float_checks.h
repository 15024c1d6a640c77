#pragma once
// The checks the platform makes on floating-point results: the run time
// works with floating-point exceptions unmasked, so a function whose result
// leaves the finite numbers raises instead of handing back an infinity or a
// NaN. Raising here, after the operation, keeps the processor's own
// exception mask and flags untouched.

#include <QtGlobal>

namespace rtl {

// `result` of a function of `argument`: a NaN from a number raises EInvalidOp
// "Invalid floating point operation", an infinity from a finite number
// EOverflow "Floating point overflow"; anything else is returned.
double CheckedFloatResult(double argument, double result);

// The natural logarithm: 0 raises EZeroDivide "Floating point division by
// zero", a negative number EInvalidOp.
double CheckedLn(double x);
double CheckedSqrt(double x);
double CheckedExp(double x);

// The integer part as a 64-bit integer; a NaN or a value outside the 64-bit
// range raises EInvalidOp.
qint64 TruncToInt64(double x);

} // namespace rtl
