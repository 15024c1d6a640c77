#include "engine/registry/value_float_environment.h"

#include <cfenv>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

namespace {

thread_local TFloatState *tRunningFloatState = nullptr;

const TFloatState &effectiveFloatState()
{
    static const TFloatState defaults;
    return tRunningFloatState ? *tRunningFloatState : defaults;
}

} // namespace

void RaiseFloatExceptions(std::uint8_t exceptions)
{
    if (exceptions & (1u << feInvalidOp))
        throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
    if (exceptions & (1u << feZeroDivide))
        throw rtl::EZeroDivide(QStringLiteral("Floating point division by zero"));
    if (exceptions & (1u << feOverflow))
        throw rtl::EOverflow(QStringLiteral("Floating point overflow"));
    if (exceptions & (1u << feUnderflow))
        throw EUnderflow(QStringLiteral("Floating point underflow"));
    if (exceptions & ((1u << feDenormalized) | (1u << fePrecision)))
        throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation"));
}

TFloatState *RunningFloatState() { return tRunningFloatState; }

int HardwareRounding(std::uint8_t mode)
{
    switch (mode & 3) {
    case 1: return FE_DOWNWARD;
    case 2: return FE_UPWARD;
    case 3: return FE_TOWARDZERO;
    default: return FE_TONEAREST;
    }
}

std::uint8_t HardwareFloatFlags()
{
    const int raised = std::fetestexcept(FE_ALL_EXCEPT);
    std::uint8_t set = 0;
    if (raised & FE_INVALID)
        set |= 1u << feInvalidOp;
    if (raised & FE_DIVBYZERO)
        set |= 1u << feZeroDivide;
    if (raised & FE_OVERFLOW)
        set |= 1u << feOverflow;
    if (raised & FE_UNDERFLOW)
        set |= 1u << feUnderflow;
    if (raised & FE_INEXACT)
        set |= 1u << fePrecision;
#if defined(__SSE__)
    // <cfenv> has no name for a denormal operand; the SSE unit's status has.
    if (_mm_getcsr() & 2u)
        set |= 1u << feDenormalized;
#endif
    return set;
}

void ClearHardwareFloatFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
#if defined(__SSE__)
    _mm_setcsr(_mm_getcsr() & ~2u);
#endif
}

void CollectFloatFlags(TFloatState &state)
{
    state.Flags |= HardwareFloatFlags() & state.SseMask;
    ClearHardwareFloatFlags();
}

#if defined(__SSE__) && defined(__x86_64__)
namespace {

// The SSE unit's control and status: the rounding field (bits 13 and 14, in
// the order nearest, down, up, toward zero, as the modes) and the sticky
// flags (bits 0 to 5, in the order of the exception kinds). Scripts enter and
// leave often (a host calls a routine a million times): reading and writing
// this register directly costs a few cycles where <cfenv> costs a hundred.
constexpr unsigned kRoundingBits = 3u << 13;
constexpr unsigned kSseFlagBits = 0x3Fu;

unsigned withRounding(unsigned csr, std::uint8_t mode) { return (csr & ~kRoundingBits) | (unsigned(mode & 3) << 13); }

} // namespace
#endif

void ApplyFloatRounding(const TFloatState &state)
{
    if (&state != tRunningFloatState)
        return;
#if defined(__SSE__) && defined(__x86_64__)
    _mm_setcsr(withRounding(_mm_getcsr(), state.SseRoundMode));
#else
    std::fesetround(HardwareRounding(state.SseRoundMode));
#endif
}

double FloatTrouble(std::uint8_t exceptions, double result)
{
    TFloatState *running = tRunningFloatState;
    const std::uint8_t mask = effectiveFloatState().SseMask;
    const std::uint8_t unmasked = exceptions & ~mask & kAllFloatExceptions;
    if (unmasked) {
        // The error stands for the flags the operation set.
        std::feclearexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        RaiseFloatExceptions(unmasked);
    }
    if (running)
        running->Flags |= exceptions;
    return result;
}

double FloatFunctionResult(double argument, double result, bool poleAtZero)
{
    if (std::isfinite(result) || std::isnan(argument))
        return result;
    if (std::isnan(result))
        return FloatTrouble(1u << feInvalidOp, result);
    if (!std::isfinite(argument))
        return result;
    return FloatTrouble(poleAtZero && argument == 0 ? 1u << feZeroDivide : 1u << feOverflow, result);
}

double FloatOperatorTrouble(bool dividing, double a, double b, double result)
{
    if (std::isnan(a) || std::isnan(b))
        return result;
    if (std::isnan(result))
        return FloatTrouble(1u << feInvalidOp, result);
    if (!std::isfinite(result) && std::isfinite(a) && std::isfinite(b))
        return FloatTrouble(dividing && b == 0 ? 1u << feZeroDivide : 1u << feOverflow, result);
    return result;
}

TFloatRunScope::TFloatRunScope(TFloatState &state, bool outermost)
    : state_(&state), previous_(tRunningFloatState)
{
    // The flags so far belong to the machine that was running, if any.
    if (previous_)
        CollectFloatFlags(*previous_);
    tRunningFloatState = &state;
#if defined(__SSE__) && defined(__x86_64__)
    const unsigned csr = _mm_getcsr();
    savedRounding_ = int(csr & kRoundingBits);
    unsigned wanted = withRounding(csr, state.SseRoundMode);
    if (!previous_ && outermost) {
        wanted &= ~kSseFlagBits;
        // The x87 unit's flags (long double work of the host) only when set.
        unsigned short status;
        asm volatile("fnstsw %0" : "=am"(status));
        if (status & 0x3F)
            asm volatile("fnclex");
    }
    if (wanted != csr)
        _mm_setcsr(wanted);
#else
    savedRounding_ = std::fegetround();
    if (!previous_ && outermost)
        ClearHardwareFloatFlags();
    std::fesetround(HardwareRounding(state.SseRoundMode));
#endif
}

TFloatRunScope::~TFloatRunScope()
{
    if (previous_ && previous_ != state_)
        ClearHardwareFloatFlags();
    tRunningFloatState = previous_;
#if defined(__SSE__) && defined(__x86_64__)
    const unsigned csr = _mm_getcsr();
    if ((csr & kRoundingBits) != unsigned(savedRounding_))
        _mm_setcsr((csr & ~kRoundingBits) | unsigned(savedRounding_));
#else
    std::fesetround(savedRounding_);
#endif
}

} // namespace engine
