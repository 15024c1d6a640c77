// The General library's number routines: conversions to and from text on the
// run time's conversions, rounding, random numbers and the few mathematical
// functions. A float function whose result leaves the finite numbers raises
// or flags as the running machine's exception mask says, as its operators do
// (engine/registry/value_float_environment.h).

#include "languages/general/arguments.h"
#include "languages/general/routines.h"
#include "engine/registry/value_float_environment.h"
#include "rtl/conversions.h"
#include "rtl/float_checks.h"
#include "rtl/format_float.h"
#include "rtl/random.h"

#include <cmath>

namespace general {

namespace {

// Reads argument 0 as a float and hands both the argument and the function's result to
// FloatFunctionResult, which raises or flags as the exception mask says.
void returnCheckedFloat(TseVirtualMachine &machine, double (*function)(double))
{
    const double x = machine.GetInputArgAsFloat(0);
    ReturnFloat(machine, engine::FloatFunctionResult(x, function(x)));
}

// Standard functions may not have their address taken; these wrap them.
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double arcTangent(double x) { return std::atan(x); }
double absolute(double x) { return std::fabs(x); }
double square(double x) { return x * x; }
double exponential(double x) { return std::exp(x); }
double squareRoot(double x) { return std::sqrt(x); }
// Keeps the sign of the argument: for -2.75 the result is -2.75 - (-2) = -0.75.
double fraction(double x) { return x - std::trunc(x); }
// Truncates toward zero: -2.75 gives -2.
double integralPart(double x) { return std::trunc(x); }

} // namespace

// The argument is read as Int64, so values beyond 32 bits are printed whole.
void IntToStr(TseVirtualMachine &machine) { ReturnText(machine, rtl::IntToStr(machine.GetInputArgAsInt64(0))); }

void IntToHex(TseVirtualMachine &machine)
{
    ReturnText(machine, rtl::IntToHex(machine.GetInputArgAsInteger(0), machine.GetInputArgAsInteger(1)));
}

void StrToInt(TseVirtualMachine &machine)
{
    QString converted;
    machine.ReturnOutputArg(engine::Value::makeInteger(rtl::StrToInt(TextArgument(machine, 0, converted))));
}

// Argument 1 is the default value, returned when the text does not convert.
void StrToIntDef(TseVirtualMachine &machine)
{
    QString converted;
    machine.ReturnOutputArg(engine::Value::makeInteger(
        rtl::StrToIntDef(TextArgument(machine, 0, converted), machine.GetInputArgAsInteger(1))));
}

void FloatToStr(TseVirtualMachine &machine) { ReturnText(machine, rtl::FloatToStr(machine.GetInputArgAsFloat(0))); }

void FormatFloat(TseVirtualMachine &machine)
{
    QString converted;
    ReturnText(machine, rtl::FormatFloat(TextArgument(machine, 0, converted), machine.GetInputArgAsFloat(1)));
}

void StrToFloat(TseVirtualMachine &machine)
{
    QString converted;
    ReturnFloat(machine, rtl::StrToFloat(TextArgument(machine, 0, converted)));
}

// The rounded result is returned as an Int64 value.
void Round(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInt64(engine::RoundHalfEven(machine.GetInputArgAsFloat(0))));
}

void Trunc(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInt64(rtl::TruncToInt64(machine.GetInputArgAsFloat(0))));
}

// Called with no argument it gives a float; with one argument it gives an integer value from the
// run time's bounded generator.
void Random(TseVirtualMachine &machine)
{
    if (machine.InputArgCount() < 1)
        ReturnFloat(machine, rtl::Random());
    else
        machine.ReturnOutputArg(engine::Value::makeInt(rtl::Random(machine.GetInputArgAsInt64(0))));
}

void Sin(TseVirtualMachine &machine) { returnCheckedFloat(machine, sine); }
void Cos(TseVirtualMachine &machine) { returnCheckedFloat(machine, cosine); }
void ArcTan(TseVirtualMachine &machine) { returnCheckedFloat(machine, arcTangent); }
void Abs(TseVirtualMachine &machine) { returnCheckedFloat(machine, absolute); }
void Exp(TseVirtualMachine &machine) { returnCheckedFloat(machine, exponential); }
// Ln calls FloatFunctionResult directly, with its third argument set, which the routines that go
// through returnCheckedFloat leave out.
void Ln(TseVirtualMachine &machine)
{
    const double x = machine.GetInputArgAsFloat(0);
    ReturnFloat(machine, engine::FloatFunctionResult(x, std::log(x), true));
}
void Sqrt(TseVirtualMachine &machine) { returnCheckedFloat(machine, squareRoot); }
void Sqr(TseVirtualMachine &machine) { returnCheckedFloat(machine, square); }
void Frac(TseVirtualMachine &machine) { returnCheckedFloat(machine, fraction); }
// The integral part, as a float.
void Int(TseVirtualMachine &machine) { returnCheckedFloat(machine, integralPart); }

// Tests the low bit of the Int64 value. In two's complement, -3 & 1 is 1, so negative odd numbers
// count as odd too.
void Odd(TseVirtualMachine &machine) { ReturnBoolean(machine, (machine.GetInputArgAsInt64(0) & 1) != 0); }

} // namespace general
