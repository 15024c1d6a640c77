#pragma once
// The floating-point unit as a script sees it: rounding and precision modes,
// exception masks and pending exception flags of the two units a script can
// address (the x87-style unit and the SSE-style one).
//
// It is emulated per machine and never the process's own: routines that do
// floating-point work for a script apply the rounding mode around that work
// only, turn the flags the work raised into script errors where the mask
// leaves them unmasked and keep the others pending. Hardware traps are never
// enabled. A machine starts every outermost run with the defaults below.

#include <cstdint>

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

} // namespace engine
