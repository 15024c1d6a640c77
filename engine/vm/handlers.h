#pragma once
// The instruction handlers of the machine, one per opcode, declared from the
// opcode table. Each is defined in the handlers_*.cpp file of its group; the
// handler table (MachineHandler) is generated from the same list, so the two
// can never disagree.

#include "engine/vm/virtual_machine.h"

// The value at the end of a reference chain; a plain value without a call.
template <class TValue>
inline TValue &deref(TValue &value)
{
    return value.isByRef() ? engine::VariantFinal(value) : value;
}

struct TMachineHandlers {
#define MORVANE_HANDLER_DECL(name, effect, part, kind, operands, comment) static void name(TseVirtualMachine &vm, TSimplifiedCode &code);
    MORVANE_OPCODES(MORVANE_HANDLER_DECL)
#undef MORVANE_HANDLER_DECL

    // ---- shared by several groups --------------------------------------------------
    // The object an integer value names; nothing for other kinds (an
    // automation object, a text) and for nil, stale or forged handles.
    static engine::ObjectRef objectOf(const engine::Value &value);
    static const TMachineProc &hostCall(TseVirtualMachine &vm, const TSimplifiedCode &code);
    static void jump(TseVirtualMachine &vm, TSimplifiedCode &code) { vm.FNextInstruction = code.vPointer.Instruction; }
    // After a protected block whose last part ended by `exit`: on at the block
    // end, at `target` (the jump that left `part`) or nowhere (a return).
    static void leaveBlock(TseVirtualMachine &vm, TseVirtualMachine::TPartExit exit,
                           const TseVirtualMachine::TActivePart &part, TSimplifiedCode *target,
                           TSimplifiedCode *blockEnd);
    // A local or a global by its slot.
    using TVariable = engine::Value &(TseVirtualMachine::*)(int);
    // Replaces the code's index values on the stack by the element of the
    // variable.
    static void pushElement(TseVirtualMachine &vm, TSimplifiedCode &code, TVariable variable);
    // Stores the value below the code's index values into the element of the
    // variable.
    static void storeElement(TseVirtualMachine &vm, TSimplifiedCode &code, TVariable variable);
    // inOperAdd where it steps a for loop (IsForLoopStep), solved in its place.
    static void forLoopStep(TseVirtualMachine &vm, TSimplifiedCode &code);
};

TComputeProc MachineHandler(TInstruction op);
