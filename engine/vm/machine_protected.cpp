// Protected blocks: the try-finally and try-except instructions and the
// nested loop that runs one part of a block.
//
// A part ends when the next instruction is one of its stops (the start of the
// handler part, the block end), when it is nil (a return or a halt), or when a
// jump leaves the part's range of code lines. Leaving by a jump runs the
// finally part, or drops the except frame, and then goes on at the jump's
// target, so break, continue and exit work inside protected blocks and a loop
// around a try block never nests deeper per iteration.

#include "engine/vm/handlers.h"

#include <QScopeGuard>

bool TseVirtualMachine::leavesPart(TActivePart &part, const TSimplifiedCode &code, const TSimplifiedCode *next) const
{
    if (!next || next == code.Next || next == part.stop || next == part.stop2)
        return false;
    int target = -1;
    if ((InstructionOperands(code.OpCode) & orBlock) && FBlockJumpTarget >= 0)
        target = FBlockJumpTarget;
    else if (IsJumpInstruction(code.OpCode) && next == code.vPointer.Instruction)
        target = code.vInteger;
    else
        return false;
    if (target > part.low && target < part.high)
        return false;
    part.jumpTarget = target;
    return true;
}

TseVirtualMachine::TPartExit TseVirtualMachine::runPart(TSimplifiedCode *first, TActivePart &part)
{
    checkNativeStack();
    const auto restore = qScopeGuard([this, outerPart = FActivePart, outerStop = FStopInstruction] {
        FActivePart = outerPart;
        FStopInstruction = outerStop;
        FPartLeft = false;
    });
    FActivePart = &part;
    FStopInstruction = part.stop;
    FPartLeft = false;
    FNextInstruction = first;

    // Stepping into a block waits before its first instruction.
    if (FPaused && first && first != part.stop && first != part.stop2)
        PauseLoop();
    // As the routine's loop, with runs of the register form, which end
    // where a jump leaves the part.
    bool arrived = true;
    for (;;) {
        if (FPartLeft)
            return TPartExit::Jumped;
        TSimplifiedCode *code = FNextInstruction;
        if (!code)
            return TPartExit::Returned;
        if (code == part.stop || code == part.stop2)
            return TPartExit::Reached;
        FCurrentInstruction = code;
        const TRegisterEntry *entry = arrived ? registerEntryAt(code) : nullptr;
        TSimplifiedCode *last = entry ? runRegisters(*entry) : nullptr;
        if (!last) {
            last = code;
            FNextInstruction = code->Next;
            code->Compute(*this, *code);
            arrived = FNextInstruction != code->Next;
        }
        if (leavesPart(part, *last, FNextInstruction))
            FPartLeft = true;
        if (FAttention) [[unlikely]]
            attend();
    }
}

void TMachineHandlers::leaveBlock(TseVirtualMachine &vm, TseVirtualMachine::TPartExit exit,
                                  const TseVirtualMachine::TActivePart &part, TSimplifiedCode *target,
                                  TSimplifiedCode *blockEnd)
{
    using TPartExit = TseVirtualMachine::TPartExit;
    vm.FNextInstruction = exit == TPartExit::Returned ? nullptr : exit == TPartExit::Jumped ? target : blockEnd;
    if (exit == TPartExit::Jumped)
        vm.FBlockJumpTarget = part.jumpTarget;
}

void TMachineHandlers::inTryFinally(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    using TPartExit = TseVirtualMachine::TPartExit;
    const int top = vm.FStackTop;
    const int tempTop = vm.FTempStackTop;
    TSimplifiedCode *finallyStart = code.vPointer.Instruction;
    TSimplifiedCode *blockEnd = code.vPointer2;

    TseVirtualMachine::TActivePart protectedPart{finallyStart, nullptr, code.vInteger3, code.vInteger, -1};
    TPartExit exit = TPartExit::Reached;
    std::exception_ptr kept;
    TSimplifiedCode *failedAt = nullptr;
    try {
        exit = vm.runPart(code.Next, protectedPart);
        vm.clearLastException();
    } catch (...) {
        kept = std::current_exception();
        vm.recordException(kept);
        failedAt = vm.FCurrentInstruction;
        vm.FStackTop = top;
        vm.dropTempEntries(tempTop);
    }
    TSimplifiedCode *target = vm.FNextInstruction;

    TseVirtualMachine::TActivePart finallyPart{blockEnd, nullptr, code.vInteger - 1, code.vInteger2, -1};
    const TPartExit finallyExit = vm.runPart(finallyStart, finallyPart);
    vm.FBlockJumpTarget = -1;
    // A pending error goes on outward, whatever way the finally part ended
    // (an exit, break or continue in it does not swallow the error), unless
    // the run was halted meanwhile. The error is reported where it happened,
    // not at the finally part.
    if (kept && !vm.FHalted) {
        vm.FCurrentInstruction = failedAt;
        std::rethrow_exception(kept);
    }
    // Otherwise a return, halt or jump out of the finally part goes where it
    // says.
    if (finallyExit != TPartExit::Reached)
        leaveBlock(vm, finallyExit, finallyPart, vm.FNextInstruction, blockEnd);
    else if (!kept)
        leaveBlock(vm, exit, protectedPart, target, blockEnd);
}

void TMachineHandlers::inTryExcept(TseVirtualMachine &vm, TSimplifiedCode &code)
{
    using TPartExit = TseVirtualMachine::TPartExit;
    const int top = vm.FStackTop;
    const int tempTop = vm.FTempStackTop;
    TSimplifiedCode *exceptStart = code.vPointer.Instruction;
    TSimplifiedCode *blockEnd = code.vPointer2;

    TseVirtualMachine::TActivePart protectedPart{exceptStart, blockEnd, code.vInteger3, code.vInteger, -1};
    TseVirtualMachine::TActivePart *exitPart = &protectedPart;
    TPartExit exit = TPartExit::Reached;
    bool failed = false;
    ++vm.FInTryExcept;
    try {
        exit = vm.runPart(code.Next, protectedPart);
        --vm.FInTryExcept;
    } catch (...) {
        --vm.FInTryExcept;
        vm.recordException(std::current_exception());
        failed = true;
    }
    TseVirtualMachine::TActivePart handlerPart{blockEnd, nullptr, code.vInteger - 1, code.vInteger2, -1};
    if (failed) {
        // Handled here: the next error is a new one.
        vm.FLastException = nullptr;
        vm.FStackTop = top;
        vm.dropTempEntries(tempTop);
        exit = vm.runPart(exceptStart, handlerPart);
        exitPart = &handlerPart;
    }
    vm.FBlockJumpTarget = -1;
    leaveBlock(vm, exit, *exitPart, vm.FNextInstruction, blockEnd);
}
