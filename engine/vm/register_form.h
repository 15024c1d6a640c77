#pragma once
// The register form of a solved script: its routines translated from the
// stack code into three-address instructions, which the machine runs while
// nothing needs to see the single instructions (no pause, stepping, exec
// hook or patched breakpoint; TseVirtualMachine::registersAllowed).
//
// The translation (register_translation.cpp) walks each routine's basic
// blocks with the operand stack kept symbolically. The stack depth at every
// instruction is fixed by the code, so the working value at depth d always
// lives in the frame slot `locals + d`: a push of a variable or a constant
// is only remembered, an operator reads its operands straight from their
// variables, constants or slots and writes its result into the slot of its
// depth, or into the variable a store right after it names. Whatever is not
// translated stays a call of the instruction's own handler at its place,
// with the values the stack would hold written into their slots first; at
// the start of every block all working values are in their slots, which is
// where the single instructions find them too.
//
// Each instruction keeps the stack instruction it stands for (`origin`):
// its errors, their positions and the stack an error report shows are the
// single instruction's. The form lives in the machine, keyed by the
// instruction's code line; the compiled code is never changed.

#include "engine/registry/value.h"

#include <QHash>

#include <cstdint>
#include <vector>

class TInstructionList;
struct TSimplifiedCode;

// Where an operand is: a global, a slot of the running frame (its arguments,
// locals and working values) or a constant of the form; packed with the
// index as index * sizeof(Value) + base, so that the operand's address is
// its base's plus the packed number less the base.
enum TRegisterBase : std::int32_t { rbGlobal = 0, rbFrame = 1, rbConstant = 2 };
inline constexpr std::int32_t RegisterOperand(TRegisterBase base, std::int32_t index)
{
    return index * std::int32_t(sizeof(engine::Value)) + base;
}
inline constexpr TRegisterBase RegisterBaseOf(std::int32_t operand) { return TRegisterBase(operand & 3); }
inline constexpr std::int32_t RegisterIndexOf(std::int32_t operand) { return operand >> 4; }
static_assert(sizeof(engine::Value) == 16);

enum class TRegisterKind : std::uint8_t {
    // c := a op b by the value rules; Add with kStepFlag steps a for loop
    Add,
    Sub,
    Mul,
    Slash,
    IntDiv,
    Mod,
    And,
    Or,
    Xor,
    // c := a op b by the function `flags` names (kBinaryFunctions)
    Binary,
    // c := op a by the function `flags` names (kUnaryFunctions)
    Unary,
    // c := the Boolean (a compare b), flags RegisterCompareFlags
    Compare,
    // goes to `target` when (a compare b) is `when`, flags
    // RegisterCompareFlags; with kKeepFlag c := the Boolean too
    BranchCompare,
    // goes to `target` when a as a condition is `when` (flags)
    Branch,
    // Add (c := a + b, c one of a and b, the other an Integer constant,
    // whose value is `target`) and the BranchCompare right after it, which
    // compares c, in one step on Integers; any other way as Add
    StepAndBranch,
    Jump,
    // c := the final value of a (a read of a variable or constant)
    Copy,
    // c := a as it is, moved out of its slot (a working value stored)
    Move,
    // c := result a of the last call
    FetchOutput,
    // c := element b of the final value of variable a, one index
    ReadElement,
    // element b of variable a := c, one index
    WriteElement,
    // the origin's own handler; b: the depth it leaves
    Single,
    // the script routine the origin calls; a: the arguments it passes,
    // b: its routine in the form (target: its body) or -1
    Call,
    Return,
    // back to the single instructions at code line a (nowhere for -1)
    Exit,
};

inline constexpr std::uint8_t kStepFlag = 1;
// A comparison's flags: the engine::CompareOp, then `when` (bit 3), then
// the orders (less, equal, greater: bits 4 to 6) for which the comparison
// is `when`, so that a branch on ordered operands reads one bit. A Compare,
// which keeps the Boolean, has `when` set.
inline constexpr std::uint8_t RegisterCompareFlags(std::uint8_t compare, bool when)
{
    constexpr std::uint8_t kHolding[] = {0b010, 0b101, 0b001, 0b011, 0b100, 0b110};
    return std::uint8_t(compare | (when ? 8 : 0) | (when ? kHolding[compare] : 7 & ~kHolding[compare]) << 4);
}
inline constexpr std::uint8_t kCompareOf = 7;
inline constexpr std::uint8_t kWhenFlag = 8;
// A BranchCompare that keeps the Boolean in c, as a short-circuit test does.
inline constexpr std::uint8_t kKeepFlag = 0x80;
// Flipped, `when` and the orders turn a comparison round.
inline constexpr std::uint8_t kTurnRound = 0x78;
// Whether a comparison of two ordered values is `when`.
template <class T>
inline constexpr bool RegisterOrderGives(std::uint8_t flags, T left, T right)
{
    return flags & (left < right ? 0x10 : left > right ? 0x40 : 0x20);
}
// An operand an instruction does not use (a constant: nothing to check).
inline constexpr std::int32_t kNoOperand = rbConstant;

struct TRegisterOp {
    TRegisterKind kind = TRegisterKind::Exit;
    std::uint8_t flags = 0;
    // Working values on the stack before the origin runs; for jumps that
    // leave the form, at their target.
    std::uint16_t depth = 0;
    std::int32_t a = kNoOperand;
    std::int32_t b = kNoOperand;
    std::int32_t c = kNoOperand;
    // A call's instruction of the form; a jump's distance in bytes, added to its address with no decoding.
    std::int32_t target = 0;
    // The values the stack would hold that are still only remembered: the
    // entries of TRegisterForm::pending after the one at `pending`, whose
    // depth is their count (0: none).
    std::uint32_t pending = 0;
    TSimplifiedCode *origin = nullptr;
};
static_assert(sizeof(TRegisterOp) == 32, "the form's instructions are two to a cache line");

// A working value not yet in its slot: where it is read from.
struct TPendingValue {
    std::int32_t depth;
    std::int32_t operand;
};

struct TRegisterRoutine {
    TSimplifiedCode *prepare = nullptr;
    int locals = 0;
    // the most working values the routine's instructions hold at once
    int maxDepth = 0;
    // The lowest frame start at which every slot it names is in the stack
    // and above every global it names.
    int lowestFrame = 0;
};

// Where the form may be entered: the first instruction of a block.
struct TRegisterEntry {
    std::int32_t pc = 0;
    std::int32_t routine = 0;
    std::int32_t depth = 0;
};

struct TRegisterForm {
    std::vector<TRegisterOp> ops;
    std::vector<engine::Value> constants;
    std::vector<TPendingValue> pending{{0, kNoOperand}};
    std::vector<TRegisterRoutine> routines;
    QHash<const TSimplifiedCode *, TRegisterEntry> entries;
    // the code line of the block beginning at an instruction of the form
    QHash<std::int32_t, std::int32_t> blockLines;
    // the instruction at each code line
    std::vector<TSimplifiedCode *> code;
};

// Whether the addition at `line` steps a for loop: the step (a literal)
// and the loop's variable pushed and added, and the sum carried by a jump
// back to the loop's head, which stores it into that variable. Such an
// addition always moves the variable on (engine::ForLoopStep).
bool IsForLoopStep(const TInstructionList &list, int line);

// The register form of a solved instruction list (handlers, jump targets
// and literals in place, no breakpoint patched in).
TRegisterForm TranslateToRegisters(const TInstructionList &list);
