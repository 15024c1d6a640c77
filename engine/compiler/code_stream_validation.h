#pragma once
// The checks that make loaded code safe to solve and run: whatever an image
// holds, no operand may lead the machine to index outside the instruction
// list, a routine's frame, the globals, the stacks or the constant table.
//
// Per instruction, by opcode:
//   - the opcode is one of the instruction set; inBreakPoint is refused (its
//     variant part would be a callback address read from the image);
//   - jump and test targets lie in 0..count (count: past the end, which ends
//     the run); inCall targets an inPrepare; a protected block's handler
//     starts after its try instruction and its end is not before that start;
//   - local slots lie in the frame of the routine the instruction belongs to
//     (the one whose inPrepare comes last before it): its arguments -ArgCount
//     to -1, by the symbol table, and its locals 0 to the inPrepare's local
//     count - 1; code before the first inPrepare has no frame;
//   - global slots lie below the number of globals in the symbol table;
//   - counts (locals, globals, dropped, saved and array entries, index
//     values, output entries) fit the machine's stacks;
//   - constant indexes are in the constant table; the length that splits a
//     fused store's text is within that text;
//   - a packed member reference has a kind (1 to 3), and one with a class or
//     member index names its class, so that it can be checked by name.
// The first failure raises ECodeStreamError naming the instruction.

#include "engine/compiler/opcodes.h"

class TseScript;

// The machine's value stack and temporary stack, in entries (the machine
// asserts that its own are of these sizes).
inline constexpr int kMachineStackSize = 3000;
inline constexpr int kMachineTempStackSize = 50;
// Constants of inPushConst and inStoreVarConst: True, False, Null, Unassigned, nil.
inline constexpr int kConstantCount = 5;

void ValidateLoadedCode(const TseScript &script);
