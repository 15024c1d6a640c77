#pragma once
// The floating-point unit as a script sees it: rounding and precision modes,
// exception masks and pending exception flags of the two units a script can
// address (the x87-style unit and the SSE-style one).
//
// It is emulated per machine and never trapped: hardware traps are never
// enabled. While a machine runs, its state is the thread's current one
// (TFloatRunScope): the processor rounds by the SSE-style mode, and the
// operators and float routines that produce an infinity or a NaN from finite
// numbers ask FloatTrouble what to do, which raises the script error of an
// unmasked exception and notes a masked one as pending. The exceptions that
// leave finite results (precision, underflow) stay in the processor's sticky
// flags until a script reads them. A machine starts every outermost run with
// the defaults below.

#include <cstdint>

#include "rtl/exception.h"

namespace engine {

// Bit n of a mask or flag set is the exception of kind n.
enum TFloatException : std::uint8_t {
    feInvalidOp = 0,
    feDenormalized = 1,
    feZeroDivide = 2,
    feOverflow = 3,
    feUnderflow = 4,
    fePrecision = 5,
};
constexpr std::uint8_t kAllFloatExceptions = 0x3F;

struct TFloatState {
    // rmNearest 0, rmDown 1, rmUp 2, rmTruncate 3.
    std::uint8_t FpuRoundMode = 0;
    std::uint8_t SseRoundMode = 0;
    // pmSingle 0, pmReserved 1, pmDouble 2, pmExtended 3.
    std::uint8_t PrecisionMode = 3;
    // Masked exceptions only set their flag: denormal, underflow and
    // precision; invalid operations, division by zero and overflow raise.
    std::uint8_t FpuMask = (1u << feDenormalized) | (1u << feUnderflow) | (1u << fePrecision);
    std::uint8_t SseMask = (1u << feDenormalized) | (1u << feUnderflow) | (1u << fePrecision);
    // Pending flags of masked exceptions.
    std::uint8_t Flags = 0;
};

RTL_DECLARE_EXCEPTION(EUnderflow, rtl::EMathError)

// Raises the script error of the first exception of the set, in the order
// invalid operation, division by zero, overflow, underflow, denormal,
// precision; nothing for an empty set.
void RaiseFloatExceptions(std::uint8_t exceptions);

// The state of the machine running on this thread, nullptr when none runs
// (host code then works under the defaults).
TFloatState *RunningFloatState();

// The processor's rounding for a mode of the state (rmNearest 0 to
// rmTruncate 3), as <cfenv> names it.
int HardwareRounding(std::uint8_t mode);

// The exception set of the processor's sticky flags.
std::uint8_t HardwareFloatFlags();

// Moves the processor's sticky flags of the exceptions `state` masks into
// its pending flags, and clears the processor's.
void CollectFloatFlags(TFloatState &state);

// Clears the processor's sticky flags.
void ClearHardwareFloatFlags();

// Sets the processor's rounding to the state's SSE-style mode when `state`
// is the running one (a script changed its mode while running).
void ApplyFloatRounding(const TFloatState &state);

// `exceptions` happened in an operation whose IEEE result is `result`: under
// the running state (or the defaults) an unmasked one raises, masked ones are
// noted as pending and the result stands.
double FloatTrouble(std::uint8_t exceptions, double result);

// The result of a float function of one argument: a NaN from a number is an
// invalid operation, an infinity from a finite number an overflow (a
// division by zero when `poleAtZero` and the argument is 0).
double FloatFunctionResult(double argument, double result, bool poleAtZero = false);

// The result of a binary float operator: a NaN from two non-NaN operands is
// an invalid operation; an infinity from finite operands is a division by
// zero when dividing by 0, an overflow otherwise. Called only for results
// that are not finite.
double FloatOperatorTrouble(bool dividing, double a, double b, double result);

// While a machine runs: its state is the thread's current one and the
// processor rounds by it; an outermost run starts with clear sticky flags.
// Everything goes back when the run ends.
class TFloatRunScope {
public:
    TFloatRunScope(TFloatState &state, bool outermost);
    ~TFloatRunScope();
    TFloatRunScope(const TFloatRunScope &) = delete;
    TFloatRunScope &operator=(const TFloatRunScope &) = delete;

private:
    TFloatState *state_;
    TFloatState *previous_;
    int savedRounding_;
};

} // namespace engine
