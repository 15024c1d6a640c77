#pragma once
// TSimplifiedCode: one instruction of a compiled script.
//
// A compiled script is a singly linked list of these records, all of one
// shape; what the operand fields mean depends on the opcode (see
// engine/compiler/opcodes.h). Records live in stable storage owned by their script
// (TInstructionList), so their addresses never change while the list lives:
// jumps point at their targets, and a breakpoint patches a record in place
// and links a saved copy behind it.
//
// Source positions: while compiling, vDebugInfo holds the 1-based character
// position of the code in the source text. Expanding the debug information
// adds the 1-based row and column in their own fields; nothing is packed, so
// no column or row is ever cut short. vDebugInfo keeps the character position.
//
// The 8-byte variant part is one area read in one of four ways (see
// TVariantPart): two 32-bit integers, a double, a 64-bit literal or a host
// callback. A call instruction carries its packed member reference in
// vInteger3 until the machine replaces it by the callback when it solves the
// addresses.

#include "engine/compiler/opcodes.h"
#include "engine/registry/machine_proc.h"

#include <QString>

#include <cstdint>

class TseVirtualMachine;
class TseClass;
class TseScriptBreakPoint;
struct TSimplifiedCode;

// The machine's handler for an opcode, copied into each instruction when the
// addresses are solved.
using TComputeProc = void (*)(TseVirtualMachine &, TSimplifiedCode &);

// What vPointer points at once the addresses are solved; which member is in
// use follows from the opcode.
union TInstructionTarget {
    // jumps, tests, inCall, the start of a finally or except part
    TSimplifiedCode *Instruction;
    // inPushClass, inCastClass, inCallClassProc
    TseClass *Class;
    // the fixed object of inCallProc
    void *Object;
    // the breakpoint of a patched instruction (inBreakPoint)
    TseScriptBreakPoint *BreakPoint;
};

// The largest argument or index count an instruction holds in vByte (255
// marks a property write).
constexpr int kMaxInstructionCount = 254;

struct TSimplifiedCode {
    TInstruction OpCode = inPrepare;
    // argument count of a call (255: property write), constant index,
    // expected outcome of a test, unsigned flag of an integer literal
    std::uint8_t vByte = 0;
    // 1 marks a call as a method call (0: property access)
    std::int16_t vSmallInt = 0;
    // variable slot, jump target index, count, default-instance or class index
    std::int32_t vInteger = 0;
    // number of index values of an indexed member access
    std::int32_t vInteger1 = 0;
    // the packed member reference of a call, kept by the machine when solving
    // puts the callback where vInteger3 was, so that the code can be solved
    // again after the registry freed something
    std::int32_t vMemberReference = 0;
    // name of the variable, member, class or routine; text of fused string stores
    QString vString;
    // 1-based character position in the source where the code came from
    std::int32_t vDebugInfo = 0;
    // 1-based row and column of that position; 0 until the debug information
    // is expanded
    std::int32_t vRow = 0;
    std::int32_t vCol = 0;

    TSimplifiedCode *Next = nullptr;
    // filled by the machine when it solves the addresses
    TComputeProc Compute = nullptr;
    // class name of a member reference, to re-resolve it after loading
    QString vString2;
    TInstructionTarget vPointer{};
    // the end of a try block, once solved
    TSimplifiedCode *vPointer2 = nullptr;
    // The variant part. vInteger2/vInteger3 and vSave1/vSave2 are the same
    // bytes; vProc overlays both halves.
    union {
        std::int64_t valueInt64 = 0;
        std::uint64_t valueUInt64;
        double vDouble;
        const TMachineProc *vProc;
        struct {
            std::int32_t vInteger2;
            std::int32_t vInteger3;
        };
        struct {
            std::int32_t vSave1;
            std::int32_t vSave2;
        };
    };
};

static_assert(sizeof(double) == 8 && sizeof(const TMachineProc *) <= 8, "the variant part is 8 bytes");

// 0-based row of an instruction's source position; -1 for no instruction or
// one whose debug information was not expanded.
inline int InstructionRow(const TSimplifiedCode *code) { return code ? code->vRow - 1 : -1; }
// 0-based column, in the same way.
inline int InstructionCol(const TSimplifiedCode *code) { return code ? code->vCol - 1 : -1; }
