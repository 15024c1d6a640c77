#pragma once
// The instruction set of the virtual machine, listed once.
//
// Every opcode appears in MORVANE_OPCODES in its fixed order; the order is
// also the byte written into compiled code, so it never changes. Each entry is
//
//   OPCODE(name, stackEffect, variantPart, kind, operands, "comment")
//
//   stackEffect  entries the instruction adds (negative: removes) when that
//                number is fixed; kStackEffectVaries when it depends on an
//                operand (counts, calls) or the instruction never completes
//   variantPart  how the instruction reads its 8-byte variant part before
//                addresses are solved: as the two integers vInteger2 and
//                vInteger3, a double, a 64-bit literal, or a host callback
//   kind         what the instruction does, for the code that recognises
//                sequences of instructions (the machine's fused sequences)
//   operands     what its operand fields mean: jump targets, slots, counts
//                (TOperandRole, combined with |)
//
// The enum, the name tables and the attribute tables below are generated from
// the list; so are the disassembler and the machine's handler table. The code
// that checks loaded code, solves addresses, scans protected blocks and fuses
// sequences reads the attributes; none keeps a list of opcodes of its own.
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

// What an instruction does, as far as sequences of instructions are
// recognised by it. The slot an instruction names (a local or a global) is
// one of its operand roles.
enum class TOpKind : std::uint8_t {
    Other,
    PushVariable, // the dereferenced value of a local or a global
    PushNumber,   // an integer or floating literal
    PushConstant, // a constant of the table
    Store,        // the top as it is into a local or a global
    Compare,      // two values to a Boolean
    Arithmetic,   // + - * / div mod
    Logical,      // and or xor
    Jump,         // always
    JumpIf,       // pops a condition, jumps by it
    TestIf,       // jumps by the condition on top, which stays
    Call,         // a script routine
    HostCall,     // a host method, getter or setter
    Fetch,        // a result of the last call
    Return,
    ReadElement,  // replaces index values by an element of a local or a global
    StoreElement, // stores into an element of a local or a global
};

// What the operand fields of an instruction mean.
enum TOperandRole : std::uint32_t {
    orNone = 0,
    orJump = 1u << 0,      // vInteger: the instruction a taken jump goes to (the count: past the end)
    orWhenTrue = 1u << 1,  // a conditional jump taken when the condition is true
    orCall = 1u << 2,      // vInteger: the inPrepare of the routine called
    orBlock = 1u << 3,     // vInteger, vInteger2: a protected block's handler part and its end
    orLocal = 1u << 4,     // vInteger: a local slot of the routine
    orLocal1 = 1u << 5,    // vInteger1: a local slot
    orLocal2 = 1u << 6,    // vInteger2: a local slot
    orLocal3 = 1u << 7,    // vInteger3: a local slot
    orGlobal = 1u << 8,    // vInteger: a global
    orGlobal2 = 1u << 9,   // vInteger2: a global
    orCount = 1u << 10,    // vInteger: a number of value-stack entries
    orTempCount = 1u << 11, // vInteger: a number of temporary-stack entries
    orOutput = 1u << 12,   // vInteger: a result of the last call
    orConstant = 1u << 13, // vByte: a constant of the table
    orTextSplit = 1u << 14, // vInteger3: where the literal in vString ends
    orClass = 1u << 15,    // vInteger: a class of the registry, -1 for none
    orMember = 1u << 16,   // vInteger3: a packed member reference; vInteger1: index values
    orByRef = 1u << 17,    // pushes a reference, or stores through one
};

// clang-format off
#define MORVANE_OPCODES(OPCODE)                                                                                    \
    OPCODE(inPrepare, kStackEffectVaries, Integers, Other, orCount,                                                \
           "routine entry: reserve vInteger locals set to Null")                                                   \
    OPCODE(inPushInteger, 1, Int64, PushNumber, orNone, "push the 64-bit literal (unsigned when vByte is 1)")      \
    OPCODE(inPushDouble, 1, Double, PushNumber, orNone, "push the floating literal")                              \
    OPCODE(inPushString, 1, Integers, Other, orNone, "push the string literal vString")                           \
    OPCODE(inPushConst, 1, Integers, PushConstant, orConstant, "push constant vByte: True, False, Null, Unassigned, nil") \
    OPCODE(inPushOutput, 1, Integers, Fetch, orOutput, "push output entry vInteger of the last call")             \
    OPCODE(inPushClass, 1, Integers, Other, orClass, "push class entry vInteger (looked up by vString when unsolved)") \
    OPCODE(inDuplicate, 1, Integers, Other, orNone, "push a copy of the top entry")                               \
    OPCODE(inDuplicate2, 2, Integers, Other, orNone, "push copies of the two top entries")                        \
    OPCODE(inDrop, kStackEffectVaries, Integers, Other, orCount, "discard vInteger entries")                      \
    OPCODE(inSwap2, 0, Integers, Other, orNone, "exchange the two top entries")                                   \
    OPCODE(inOperNE, -1, Integers, Compare, orNone, "left <> right")                                              \
    OPCODE(inOperGE, -1, Integers, Compare, orNone, "left >= right")                                              \
    OPCODE(inOperLE, -1, Integers, Compare, orNone, "left <= right")                                              \
    OPCODE(inOperEqual, -1, Integers, Compare, orNone, "left = right")                                            \
    OPCODE(inOperGreater, -1, Integers, Compare, orNone, "left > right")                                          \
    OPCODE(inOperLess, -1, Integers, Compare, orNone, "left < right")                                             \
    OPCODE(inOperAdd, -1, Integers, Arithmetic, orNone, "left + right")                                           \
    OPCODE(inOperConcat, -1, Integers, Other, orNone, "text of left followed by text of right")                   \
    OPCODE(inOperSub, -1, Integers, Arithmetic, orNone, "left - right")                                           \
    OPCODE(inOperOr, -1, Integers, Logical, orNone, "bitwise or of the rounded operands")                         \
    OPCODE(inOperXor, -1, Integers, Logical, orNone, "bitwise exclusive or of the rounded operands")              \
    OPCODE(inOperMul, -1, Integers, Arithmetic, orNone, "left * right")                                           \
    OPCODE(inOperSlash, -1, Integers, Arithmetic, orNone, "floating division")                                    \
    OPCODE(inOperDiv, -1, Integers, Arithmetic, orNone, "integer quotient of the rounded operands")               \
    OPCODE(inOperMod, -1, Integers, Arithmetic, orNone, "integer remainder of the rounded operands")              \
    OPCODE(inOperAnd, -1, Integers, Logical, orNone, "bitwise and of the rounded operands")                       \
    OPCODE(inOperShl, -1, Integers, Other, orNone, "rounded left shifted left")                                   \
    OPCODE(inOperShr, -1, Integers, Other, orNone, "rounded left shifted right, logically")                       \
    OPCODE(inOperExp, -1, Integers, Other, orNone, "left raised to the power right")                              \
    OPCODE(inOperIs, -1, Integers, Other, orNone, "left object is of the right class or derives from it")         \
    OPCODE(inOperNeg, 0, Integers, Other, orNone, "negate the top")                                               \
    OPCODE(inOperNot, 0, Integers, Other, orNone, "logical not of the top")                                       \
    OPCODE(inJumpIfFalse, -1, Integers, JumpIf, orJump, "pop the condition; jump when false")                     \
    OPCODE(inJumpIfTrue, -1, Integers, JumpIf, orJump | orWhenTrue, "pop the condition; jump when true")          \
    OPCODE(inJump, 0, Integers, Jump, orJump, "jump")                                                             \
    OPCODE(inStoreVar, -1, Integers, Store, orLocal, "slot vInteger = top as it is; pop")                         \
    OPCODE(inStoreVarRef, -1, Integers, Other, orLocal | orByRef, "store the dereferenced top through slot vInteger; pop") \
    OPCODE(inStoreIdxVar, kStackEffectVaries, Integers, StoreElement, orLocal, "store an element of slot vInteger, vByte indexes") \
    OPCODE(inStoreIdxVarRef, kStackEffectVaries, Integers, Other, orLocal | orByRef, "as inStoreIdxVar")         \
    OPCODE(inStoreVarInteger, 0, Int64, Other, orLocal, "slot vInteger = the integer literal")                    \
    OPCODE(inStoreVarRefInteger, 0, Int64, Other, orLocal | orByRef, "store the integer literal through slot vInteger") \
    OPCODE(inStoreVarDouble, 0, Double, Other, orLocal, "slot vInteger = the floating literal")                   \
    OPCODE(inStoreVarRefDouble, 0, Double, Other, orLocal | orByRef, "store the floating literal through slot vInteger") \
    OPCODE(inStoreVarString, 0, Integers, Other, orLocal | orTextSplit, "slot vInteger = the first vInteger3 characters of vString") \
    OPCODE(inStoreVarRefString, 0, Integers, Other, orLocal | orTextSplit | orByRef, "store that string through slot vInteger") \
    OPCODE(inStoreVarConst, 0, Integers, Other, orLocal | orConstant | orTextSplit, "slot vInteger = constant vByte") \
    OPCODE(inStoreVarRefConst, 0, Integers, Other, orLocal | orConstant | orTextSplit | orByRef, "store constant vByte through slot vInteger") \
    OPCODE(inCopyVar, 0, Integers, Other, orLocal | orLocal2 | orTextSplit, "slot vInteger2 = dereferenced slot vInteger") \
    OPCODE(inCopyVarRef, 0, Integers, Other, orLocal | orLocal2 | orTextSplit | orByRef, "store dereferenced slot vInteger through slot vInteger2") \
    OPCODE(inStoreInput, 0, Integers, Other, orLocal, "slot vInteger = the next argument")                        \
    OPCODE(inPushVar, 1, Integers, PushVariable, orLocal, "push dereferenced slot vInteger")                      \
    OPCODE(inPushIdxVar, kStackEffectVaries, Integers, ReadElement, orLocal, "replace vByte indexes by an element of slot vInteger") \
    OPCODE(inPushVarByRef, 1, Integers, Other, orLocal | orByRef, "push a reference to slot vInteger")            \
    OPCODE(inVarTest, -1, Integers, Other, orJump | orLocal2, "jump when (slot vInteger2 = top) equals vByte; pop") \
    OPCODE(inVarTestInteger, 0, Integers, Other, orJump | orLocal2, "jump when (slot vInteger2 = vInteger3) equals vByte") \
    OPCODE(inVarTestDouble, 0, Double, Other, orJump | orLocal1, "jump when (slot vInteger1 = vDouble) equals vByte") \
    OPCODE(inVarTestString, 0, Integers, Other, orJump | orLocal2 | orTextSplit, "jump when (slot vInteger2 = the literal) equals vByte") \
    OPCODE(inVarTestVar, 0, Integers, Other, orJump | orLocal2 | orLocal3, "jump when (slot vInteger2 = slot vInteger3) equals vByte") \
    OPCODE(inStoreGlobalVar, -1, Integers, Store, orGlobal, "global vInteger = top as it is; pop")                \
    OPCODE(inStoreGlobalIdxVar, kStackEffectVaries, Integers, StoreElement, orGlobal, "store an element of global vInteger") \
    OPCODE(inPushGlobalVar, 1, Integers, PushVariable, orGlobal, "push dereferenced global vInteger")            \
    OPCODE(inPushGlobalIdxVar, kStackEffectVaries, Integers, ReadElement, orGlobal, "replace vByte indexes by an element of a global") \
    OPCODE(inPushGlobalVarByRef, 1, Integers, Other, orGlobal | orByRef, "push a reference to global vInteger")    \
    OPCODE(inCall, kStackEffectVaries, Integers, Call, orCall, "call the script routine at vInteger with vByte arguments") \
    OPCODE(inRet, 0, Integers, Return, orNone, "end the routine")                                                 \
    OPCODE(inExecFun, kStackEffectVaries, Integers, Other, orNone, "obsolete: always a run-time error")           \
    OPCODE(inCallProc, kStackEffectVaries, Integers, HostCall, orMember, "call a host method, getter or setter of an object") \
    OPCODE(inTryFinally, 0, Integers, Other, orBlock, "protected block; finally part at vInteger, end at vInteger2") \
    OPCODE(inTryExcept, 0, Integers, Other, orBlock, "protected block; except part at vInteger, end at vInteger2") \
    OPCODE(inCallClassProc, kStackEffectVaries, Integers, HostCall, orClass | orMember, "call a class method or class property") \
    OPCODE(inBreakPoint, 0, Proc, Other, orNone, "call the breakpoint's stop procedure")                          \
    OPCODE(inAbort, kStackEffectVaries, Integers, Other, orNone, "raise the silent abort")                        \
    OPCODE(inArrayOf, kStackEffectVaries, Integers, Other, orCount, "replace the top vInteger entries by an array of them") \
    OPCODE(inCastClass, 0, Integers, Other, orClass, "check that the top is an object of class vInteger")         \
    OPCODE(inWithObject, 0, Integers, Other, orLocal, "slot vInteger's object becomes the next call's fixed object") \
    OPCODE(inGlobalPrepare, kStackEffectVaries, Integers, Other, orCount, "reserve vInteger global entries")      \
    OPCODE(inTestIfFalse, 0, Integers, TestIf, orJump, "jump when the top is false; the top stays")               \
    OPCODE(inTestIfTrue, 0, Integers, TestIf, orJump | orWhenTrue, "jump when the top is true; the top stays")    \
    OPCODE(inSaveStackValue, kStackEffectVaries, Integers, Other, orTempCount, "move the top vInteger entries to the temp stack") \
    OPCODE(inLoadStackValue, kStackEffectVaries, Integers, Other, orTempCount, "move vInteger entries back from the temp stack") \
    OPCODE(inInitArray, 1, Integers, Other, orNone, "push a new array 0..rounded top")                            \
    OPCODE(inCopyGlobalVar, 0, Integers, Other, orGlobal | orGlobal2, "global vInteger2 = dereferenced global vInteger")
// clang-format on

enum TInstruction : std::uint8_t {
#define MORVANE_OPCODE_ENUM(name, effect, part, kind, operands, comment) name,
    MORVANE_OPCODES(MORVANE_OPCODE_ENUM)
#undef MORVANE_OPCODE_ENUM
};

inline constexpr int kInstructionCount = 0
#define MORVANE_OPCODE_COUNT(name, effect, part, kind, operands, comment) +1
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
    TOpKind kind;
    std::uint32_t operands;
    const char *comment;
};

inline constexpr std::array<OpcodeInfo, kInstructionCount> kOpcodeInfo = {{
#define MORVANE_OPCODE_INFO(name, effect, part, kind, operands, comment) \
    {#name, effect, TVariantPart::part, TOpKind::kind, std::uint32_t(operands), comment},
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

inline constexpr TOpKind InstructionKind(TInstruction op) { return opcodes_detail::kOpcodeInfo[op].kind; }

// The roles of the operand fields (TOperandRole bits).
inline constexpr std::uint32_t InstructionOperands(TInstruction op) { return opcodes_detail::kOpcodeInfo[op].operands; }

// The instruction may go on at the instruction vInteger names.
inline constexpr bool IsJumpInstruction(TInstruction op) { return (InstructionOperands(op) & orJump) != 0; }

inline const char *InstructionComment(TInstruction op) { return opcodes_detail::kOpcodeInfo[op].comment; }
