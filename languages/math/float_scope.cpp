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
    restoreRounding();
    std::feclearexcept(FE_ALL_EXCEPT);
}

void TFloatScope::restoreRounding()
{
    std::fesetround(savedRounding_);
    // The script's own arithmetic rounds by its SSE-style mode again.
    engine::ApplyFloatRounding(*state_);
}

double TFloatScope::Finish(double result)
{
    if (state_->PrecisionMode == 0)
        result = double(float(result));
    const std::uint8_t raised = engine::HardwareFloatFlags();
    restoreRounding();
    std::feclearexcept(FE_ALL_EXCEPT);
    const std::uint8_t unmasked = raised & ~state_->FpuMask & engine::kAllFloatExceptions;
    state_->Flags |= raised & state_->FpuMask;
    RaiseFloatExceptions(unmasked);
    return result;
}

} // namespace mathlib
