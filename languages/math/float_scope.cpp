#include "languages/math/float_scope.h"

#include <cfenv>

namespace mathlib {

namespace {

int hardwareRounding(std::uint8_t mode)
{
    switch (mode & 3) {
    case 1:
        return FE_DOWNWARD;
    case 2:
        return FE_UPWARD;
    case 3:
        return FE_TOWARDZERO;
    default:
        return FE_TONEAREST;
    }
}

// The exception set of the hardware flags raised since they were cleared.
std::uint8_t raisedExceptions()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    std::uint8_t set = 0;
    if (raised & FE_INVALID)
        set |= 1u << engine::feInvalidOp;
    if (raised & FE_DIVBYZERO)
        set |= 1u << engine::feZeroDivide;
    if (raised & FE_OVERFLOW)
        set |= 1u << engine::feOverflow;
    if (raised & FE_UNDERFLOW)
        set |= 1u << engine::feUnderflow;
    if (raised & FE_INEXACT)
        set |= 1u << engine::fePrecision;
    return set;
}

} // namespace

void RaiseFloatExceptions(std::uint8_t exceptions)
{
    if (exceptions & (1u << engine::feInvalidOp))
        throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (exceptions & (1u << engine::feZeroDivide))
        throw rtl::EZeroDivide(QStringLiteral("Floating point division by zero"));
    if (exceptions & (1u << engine::feOverflow))
        throw EOverflow(QStringLiteral("Floating point overflow"));
    if (exceptions & (1u << engine::feUnderflow))
        throw EUnderflow(QStringLiteral("Floating point underflow"));
    if (exceptions & ((1u << engine::feDenormalized) | (1u << engine::fePrecision)))
        throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
}

TFloatScope::TFloatScope(engine::TFloatState &state) : state_(&state), savedRounding_(std::fegetround())
{
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(hardwareRounding(state.FpuRoundMode));
}

TFloatScope::~TFloatScope()
{
    std::fesetround(savedRounding_);
    std::feclearexcept(FE_ALL_EXCEPT);
}

double TFloatScope::Finish(double result)
{
    if (state_->PrecisionMode == 0)
        result = double(float(result));
    const std::uint8_t raised = raisedExceptions();
    std::fesetround(savedRounding_);
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::uint8_t unmasked = raised & ~state_->FpuMask & engine::kAllFloatExceptions;
    state_->Flags |= raised & state_->FpuMask;
    RaiseFloatExceptions(unmasked);
    return result;
}

} // namespace mathlib
