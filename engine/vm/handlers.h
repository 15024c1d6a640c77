#pragma once
// The instruction handlers of the machine, one per opcode, declared from the
// opcode table. Each is defined in the handlers_*.cpp file of its group; the
// handler table (MachineHandler) is generated from the same list, so the two
// can never disagree.

#include "engine/vm/virtual_machine.h"

struct TMachineHandlers {
#define MORVANE_HANDLER_DECL(name, effect, part, kind, operands, comment) static void name(TseVirtualMachine &vm, TSimplifiedCode &code);
    MORVANE_OPCODES(MORVANE_HANDLER_DECL)
#undef MORVANE_HANDLER_DECL

    // ---- shared by several groups --------------------------------------------------
    // The value a condition test reads: Booleans and Integers directly, the rest
    // by the value model's Boolean conversion.
    static bool condition(const engine::Value &value);
    // The object an integer value names; nothing for other kinds (an
    // automation object, a text) and for nil, stale or forged handles.
    static engine::ObjectRef objectOf(const engine::Value &value);
    static void jump(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.FNextInstruction = code.vPointer.Instruction; }
    // Replaces the index values from stack entry `first` on by the element of
    // the variable.
    static void pushElement(TseVirtualMachine &vm, engine::Value &variable, int first, int count);
    // Stores the value at stack entry `first` into the element of the
    // variable at the `count` index values above it.
    static void storeElement(TseVirtualMachine &vm, engine::Value &variable, int first, int count);
};

// The handler of an opcode.
TComputeProc MachineHandler(TInstruction op);
