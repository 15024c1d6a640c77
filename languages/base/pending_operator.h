#pragma once
// A pending-operator entry of the expression compiler: the operator's opcode
// above its number, which names its short-circuit label. Numbers count every
// operator of the script, so they take far more than the 20 bits one
// expression would need.

#include "engine/compiler/opcodes.h"

#include <cstdint>

namespace baselang {

constexpr int kOperatorNumberBits = 40;

constexpr std::int64_t PendingOperatorEntry(TInstruction op, std::int64_t number)
{
    return (std::int64_t(op) << kOperatorNumberBits) | number;
}

constexpr TInstruction PendingOperatorOpCode(std::int64_t entry) { return TInstruction(entry >> kOperatorNumberBits); }

constexpr std::int64_t PendingOperatorNumber(std::int64_t entry)
{
    return entry & ((std::int64_t(1) << kOperatorNumberBits) - 1);
}

} // namespace baselang
