#include "languages/math/float_scope.h"

#include <cfenv>

namespace mathlib {

TFloatScope::TFloatScope(engine::TFloatState &state) : state_(&state), savedRounding_(std::fegetround())
{
    // What the script's own arithmetic left in the sticky flags stays pending.
    engine::CollectFloatFlags(state);
    std::fesetround(engine::HardwareRounding(state.FpuRoundMode));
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
    const std::uint8_t raised = engine::HardwareFloatFlags();
    std::fesetround(savedRounding_);
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::uint8_t unmasked = raised & ~state_->FpuMask & engine::kAllFloatExceptions;
    state_->Flags |= raised & state_->FpuMask;
    RaiseFloatExceptions(unmasked);
    return result;
}

} // namespace mathlib
