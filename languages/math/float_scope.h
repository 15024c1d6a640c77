#pragma once
// Floating-point work for a script under its machine's emulated unit
// (engine/registry/value_float_environment.h): the rounding mode holds for
// the work only, the flags it raised become the script errors of the
// unmasked exceptions or stay pending, and the precision mode rounds the
// result.

#include "engine/registry/value_float_environment.h"
#include "rtl/exception.h"

namespace mathlib {

// The machine's float operators raise the same classes.
using EOverflow = rtl::EOverflow;
using EUnderflow = engine::EUnderflow;
RTL_DECLARE_EXCEPTION(EInvalidArgument, rtl::EMathError)

using engine::RaiseFloatExceptions;

class TFloatScope {
public:
    explicit TFloatScope(engine::TFloatState &state);
    ~TFloatScope();
    TFloatScope(const TFloatScope &) = delete;
    TFloatScope &operator=(const TFloatScope &) = delete;

    // The result under the precision mode; raises for unmasked exceptions
    // that the work since the scope began raised.
    double Finish(double result);

private:
    void restoreRounding();

    engine::TFloatState *state_;
    int savedRounding_;
};

// Runs `work` in a float scope and gives its result.
template <class Work>
double FloatWork(engine::TFloatState &state, Work &&work)
{
    TFloatScope scope(state);
    volatile double result = work();
    return scope.Finish(result);
}

} // namespace mathlib
