// The machine's debugging operations that set and clear breakpoints: run to
// a point or a line, and the toggles. Stepping is in virtual_machine.cpp,
// the breakpoints themselves in breakpoints.cpp.

#include "engine/vm/virtual_machine.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/vm/breakpoints.h"

void TseVirtualMachine::DebugRunToPoint(TSimplifiedCode *instruction)
{
    // Sets a temporary break, unpauses and starts the run, then DoSingleDebugHook drives it; the
    // tests show one stop and nothing left patched afterwards.
    FBreakPoints->InsertTempBreak(instruction);
    SetPaused(false);
    SetRunning(true);
    Owner().DoSingleDebugHook(*this);
}

void TseVirtualMachine::DebugRunToLine(int line)
{
    // No instruction is patched here: a self-destroying line break is added to the script, and
    // SetLine resolves it to a breakpoint. A line with no code leaves the break waiting.
    TseScriptBreak &lineBreak = Script().Breaks().Add();
    lineBreak.AutoDestroy = true;
    lineBreak.SetLine(line);
    SetPaused(false);
    SetRunning(true);
    Owner().DoSingleDebugHook(*this);
}

bool TseVirtualMachine::DebugToggleBreakPoint(TSimplifiedCode *instruction)
{
    if (!instruction)
        return false;
    // Returns true when a breakpoint was removed, and false when one was inserted or the
    // instruction is null.
    if (FBreakPoints->RemoveBreakPoint(instruction))
        return true;
    FBreakPoints->InsertNormalBreak(instruction);
    return false;
}

TSimplifiedCode *TseVirtualMachine::DebugToggleBreakLine(int line)
{
    TSimplifiedCode *instruction = InstructionByLine(line);
    DebugToggleBreakPoint(instruction);
    return instruction;
}

void TseVirtualMachine::RedirectNextInstruction(const TSimplifiedCode *from, TSimplifiedCode *to)
{
    // Only a pending step to from is redirected, so removing a breakpoint whose saved copy is next
    // resumes on the restored instruction.
    if (FNextInstruction == from)
        FNextInstruction = to;
}

TseScriptBreakPoint *TseVirtualMachine::InsertLineBreakPoint(TSimplifiedCode &target, TseScriptBreak &lineBreak)
{
    // An AutoDestroy break gets a LineBreak stop and others a Normal stop; NotifyBreak links the
    // point back to its break only when the insertion succeeded.
    TseScriptBreakPoint *point = FBreakPoints->Insert(&target, lineBreak.AutoDestroy
                                                                   ? TseScriptBreakPoint::TStop::LineBreak
                                                                   : TseScriptBreakPoint::TStop::Normal);
    if (point)
        point->NotifyBreak = &lineBreak;
    return point;
}

void TseVirtualMachine::DeleteBreakPoint(TseScriptBreakPoint &point) { FBreakPoints->Delete(&point); }
