#pragma once
// The instruction set of the virtual machine, listed once.
//
// Every opcode appears in MORVANE_OPCODES in its fixed order; the order is
// also the byte written into compiled code, so it never changes. Each entry is
//
//   OPCODE(name, stackEffect, variantPart, "comment")
//
//   stackEffect  entries the instruction adds (negative: removes) when that
//                number is fixed; kStackEffectVaries when it depends on an
//                operand (counts, calls) or the instruction never completes
//   variantPart  how the instruction reads its 8-byte variant part before
//                addresses are solved: as the two integers vInteger2 and
//                vInteger3, a double, a 64-bit literal, or a host callback
//
// The enum, the name tables and the stack-effect table below are generated
// from the list; so are the disassembler and the machine's handler table.
// Never keep a second hand-written list of opcodes.
//
// The compiler emits these and the machine runs them; the list lives with the
// instruction record, below the machine, so the compiler never includes it.

#include <QLatin1StringView>

#include <array>
#include <cstdint>

inline constexpr int kStackEffectVaries = 1000;

// How the variant part of an instruction is to be read.
enum class TVariantPart : std::uint8_t {
    Integers, // vInteger2 and vInteger3
    Double,   // vDouble
    Int64,    // valueInt64 / valueUInt64 (unsigned when vByte is 1)
    Proc,     // vProc
};

#define MORVANE_OPCODES(OPCODE)                                                                                   \
    OPCODE(inPrepare, kStackEffectVaries, Integers, "routine entry: reserve vInteger locals set to Null")         \
    OPCODE(inPushInteger, 1, Int64, "push the 64-bit literal (unsigned when vByte is 1)")                          \
    OPCODE(inPushDouble, 1, Double, "push the floating literal")                                                   \
    OPCODE(inPushString, 1, Integers, "push the string literal vString")                                           \
    OPCODE(inPushConst, 1, Integers, "push constant vByte: True, False, Null, Unassigned, nil")                    \
    OPCODE(inPushOutput, 1, Integers, "push output entry vInteger of the last call")                               \
    OPCODE(inPushClass, 1, Integers, "push class entry vInteger (looked up by vString when unsolved)")             \
    OPCODE(inDuplicate, 1, Integers, "push a copy of the top entry")                                              \
    OPCODE(inDuplicate2, 2, Integers, "push copies of the two top entries")                                       \
    OPCODE(inDrop, kStackEffectVaries, Integers, "discard vInteger entries")                                     \
    OPCODE(inSwap2, 0, Integers, "exchange the two top entries")                                                  \
    OPCODE(inOperNE, -1, Integers, "left <> right")                                                                \
    OPCODE(inOperGE, -1, Integers, "left >= right")                                                                \
    OPCODE(inOperLE, -1, Integers, "left <= right")                                                                \
    OPCODE(inOperEqual, -1, Integers, "left = right")                                                              \
    OPCODE(inOperGreater, -1, Integers, "left > right")                                                            \
    OPCODE(inOperLess, -1, Integers, "left < right")                                                               \
    OPCODE(inOperAdd, -1, Integers, "left + right")                                                                \
    OPCODE(inOperConcat, -1, Integers, "text of left followed by text of right")                                  \
    OPCODE(inOperSub, -1, Integers, "left - right")                                                                \
    OPCODE(inOperOr, -1, Integers, "bitwise or of the rounded operands")                                          \
    OPCODE(inOperXor, -1, Integers, "bitwise exclusive or of the rounded operands")                               \
    OPCODE(inOperMul, -1, Integers, "left * right")                                                                \
    OPCODE(inOperSlash, -1, Integers, "floating division")                                                         \
    OPCODE(inOperDiv, -1, Integers, "integer quotient of the rounded operands")                                   \
    OPCODE(inOperMod, -1, Integers, "integer remainder of the rounded operands")                                  \
    OPCODE(inOperAnd, -1, Integers, "bitwise and of the rounded operands")                                        \
    OPCODE(inOperShl, -1, Integers, "rounded left shifted left")                                                   \
    OPCODE(inOperShr, -1, Integers, "rounded left shifted right, logically")                                       \
    OPCODE(inOperExp, -1, Integers, "left raised to the power right")                                             \
    OPCODE(inOperIs, -1, Integers, "left object is of the right class or derives from it")                         \
    OPCODE(inOperNeg, 0, Integers, "negate the top")                                                               \
    OPCODE(inOperNot, 0, Integers, "logical not of the top")                                                       \
    OPCODE(inJumpIfFalse, -1, Integers, "pop the condition; jump when false")                                     \
    OPCODE(inJumpIfTrue, -1, Integers, "pop the condition; jump when true")                                       \
    OPCODE(inJump, 0, Integers, "jump")                                                                            \
    OPCODE(inStoreVar, -1, Integers, "slot vInteger = top as it is; pop")                                          \
    OPCODE(inStoreVarRef, -1, Integers, "store the dereferenced top through slot vInteger; pop")                   \
    OPCODE(inStoreIdxVar, kStackEffectVaries, Integers, "store an element of slot vInteger, vByte indexes")         \
    OPCODE(inStoreIdxVarRef, kStackEffectVaries, Integers, "as inStoreIdxVar")                                     \
    OPCODE(inStoreVarInteger, 0, Int64, "slot vInteger = the integer literal")                                     \
    OPCODE(inStoreVarRefInteger, 0, Int64, "store the integer literal through slot vInteger")                      \
    OPCODE(inStoreVarDouble, 0, Double, "slot vInteger = the floating literal")                                    \
    OPCODE(inStoreVarRefDouble, 0, Double, "store the floating literal through slot vInteger")                     \
    OPCODE(inStoreVarString, 0, Integers, "slot vInteger = the first vInteger3 characters of vString")             \
    OPCODE(inStoreVarRefString, 0, Integers, "store that string through slot vInteger")                           \
    OPCODE(inStoreVarConst, 0, Integers, "slot vInteger = constant vByte")                                        \
    OPCODE(inStoreVarRefConst, 0, Integers, "store constant vByte through slot vInteger")                         \
    OPCODE(inCopyVar, 0, Integers, "slot vInteger2 = dereferenced slot vInteger")                                  \
    OPCODE(inCopyVarRef, 0, Integers, "store dereferenced slot vInteger through slot vInteger2")                   \
    OPCODE(inStoreInput, 0, Integers, "slot vInteger = the next argument")                                         \
    OPCODE(inPushVar, 1, Integers, "push dereferenced slot vInteger")                                              \
    OPCODE(inPushIdxVar, kStackEffectVaries, Integers, "replace vByte indexes by an element of slot vInteger")      \
    OPCODE(inPushVarByRef, 1, Integers, "push a reference to slot vInteger")                                       \
    OPCODE(inVarTest, -1, Integers, "jump when (slot vInteger2 = top) equals vByte; pop")                         \
    OPCODE(inVarTestInteger, 0, Integers, "jump when (slot vInteger2 = vInteger3) equals vByte")                  \
    OPCODE(inVarTestDouble, 0, Double, "jump when (slot vInteger1 = vDouble) equals vByte")                       \
    OPCODE(inVarTestString, 0, Integers, "jump when (slot vInteger2 = the literal) equals vByte")                 \
    OPCODE(inVarTestVar, 0, Integers, "jump when (slot vInteger2 = slot vInteger3) equals vByte")                 \
    OPCODE(inStoreGlobalVar, -1, Integers, "global vInteger = top as it is; pop")                                  \
    OPCODE(inStoreGlobalIdxVar, kStackEffectVaries, Integers, "store an element of global vInteger")               \
    OPCODE(inPushGlobalVar, 1, Integers, "push dereferenced global vInteger")                                      \
    OPCODE(inPushGlobalIdxVar, kStackEffectVaries, Integers, "replace vByte indexes by an element of a global")     \
    OPCODE(inPushGlobalVarByRef, 1, Integers, "push a reference to global vInteger")                               \
    OPCODE(inCall, kStackEffectVaries, Integers, "call the script routine at vInteger with vByte arguments")       \
    OPCODE(inRet, 0, Integers, "end the routine")                                                                 \
    OPCODE(inExecFun, kStackEffectVaries, Integers, "obsolete: always a run-time error")                           \
    OPCODE(inCallProc, kStackEffectVaries, Integers, "call a host method, getter or setter of an object")          \
    OPCODE(inTryFinally, 0, Integers, "protected block; finally part at vInteger, end at vInteger2")                \
    OPCODE(inTryExcept, 0, Integers, "protected block; except part at vInteger, end at vInteger2")                  \
    OPCODE(inCallClassProc, kStackEffectVaries, Integers, "call a class method or class property")                \
    OPCODE(inBreakPoint, 0, Proc, "call the breakpoint's stop procedure")                                          \
    OPCODE(inAbort, kStackEffectVaries, Integers, "raise the silent abort")                                        \
    OPCODE(inArrayOf, kStackEffectVaries, Integers, "replace the top vInteger entries by an array of them")        \
    OPCODE(inCastClass, 0, Integers, "check that the top is an object of class vInteger")                         \
    OPCODE(inWithObject, 0, Integers, "slot vInteger's object becomes the next call's fixed object")               \
    OPCODE(inGlobalPrepare, kStackEffectVaries, Integers, "reserve vInteger global entries")                       \
    OPCODE(inTestIfFalse, 0, Integers, "jump when the top is false; the top stays")                               \
    OPCODE(inTestIfTrue, 0, Integers, "jump when the top is true; the top stays")                                 \
    OPCODE(inSaveStackValue, kStackEffectVaries, Integers, "move the top vInteger entries to the temp stack")      \
    OPCODE(inLoadStackValue, kStackEffectVaries, Integers, "move vInteger entries back from the temp stack")       \
    OPCODE(inInitArray, 1, Integers, "push a new array 0..rounded top")                                            \
    OPCODE(inCopyGlobalVar, 0, Integers, "global vInteger2 = dereferenced global vInteger")

enum TInstruction : std::uint8_t {
#define MORVANE_OPCODE_ENUM(name, effect, part, comment) name,
    MORVANE_OPCODES(MORVANE_OPCODE_ENUM)
#undef MORVANE_OPCODE_ENUM
};

inline constexpr int kInstructionCount = 0
#define MORVANE_OPCODE_COUNT(name, effect, part, comment) +1
    MORVANE_OPCODES(MORVANE_OPCODE_COUNT)
#undef MORVANE_OPCODE_COUNT
    ;

static_assert(kInstructionCount == 83, "the instruction set has 83 opcodes");
static_assert(inCopyGlobalVar == 82, "opcode numbers are stored in compiled code");

namespace opcodes_detail {

struct OpcodeInfo {
    const char *name;
    int stackEffect;
    TVariantPart variantPart;
    const char *comment;
};

inline constexpr std::array<OpcodeInfo, kInstructionCount> kOpcodeInfo = {{
#define MORVANE_OPCODE_INFO(name, effect, part, comment) {#name, effect, TVariantPart::part, comment},
    MORVANE_OPCODES(MORVANE_OPCODE_INFO)
#undef MORVANE_OPCODE_INFO
}};

} // namespace opcodes_detail

inline constexpr bool IsValidInstruction(int code) { return code >= 0 && code < kInstructionCount; }

// "inPushInteger".
inline QLatin1StringView InstructionName(TInstruction op)
{
    return QLatin1StringView(opcodes_detail::kOpcodeInfo[op].name);
}

// "PushInteger": the name without its leading "in", as error texts show it.
inline QLatin1StringView InstructionShortName(TInstruction op) { return InstructionName(op).sliced(2); }

inline constexpr int InstructionStackEffect(TInstruction op) { return opcodes_detail::kOpcodeInfo[op].stackEffect; }

inline constexpr TVariantPart InstructionVariantPart(TInstruction op)
{
    return opcodes_detail::kOpcodeInfo[op].variantPart;
}

inline const char *InstructionComment(TInstruction op) { return opcodes_detail::kOpcodeInfo[op].comment; }
