// TseCustomScripter: breakpoints, stepping and the watches, for debuggers.
// Every operation acts on the current script's machine.

#include "engine/scripter/scripter.h"

#include "engine/vm/virtual_machine.h"

// Calls OnBreakpointStop with this scripter only when a handler is assigned; with none, a
// breakpoint stop does nothing here.
void TseCustomScripter::DoBreakpointStop()
{
    if (OnBreakpointStop)
        OnBreakpointStop(*this);
}

// Each forwarder below goes through CurrentMachine, so each acts only on the current script's
// machine and raises that method's internal error when the current script has no
// TseVirtualMachine.
TSimplifiedCode *TseCustomScripter::InstructionByLine(int row) const { return CurrentMachine().InstructionByLine(row); }

TSimplifiedCode *TseCustomScripter::EntryPoint(const QString &label) const { return CurrentMachine().EntryPoint(label); }

void TseCustomScripter::DebugTraceInto() { CurrentMachine().DebugTraceInto(); }

void TseCustomScripter::DebugStepOver() { CurrentMachine().DebugStepOver(); }

void TseCustomScripter::DebugTraceIntoLine() { CurrentMachine().DebugTraceIntoLine(); }

void TseCustomScripter::DebugStepOverLine() { CurrentMachine().DebugStepOverLine(); }

void TseCustomScripter::DebugRunUntilReturn() { CurrentMachine().DebugRunUntilReturn(); }

void TseCustomScripter::DebugRunToPoint(TSimplifiedCode *instruction) { CurrentMachine().DebugRunToPoint(instruction); }

void TseCustomScripter::DebugRunToLine(int line) { CurrentMachine().DebugRunToLine(line); }

// Whether the instruction now carries a breakpoint comes from the machine unchanged.
bool TseCustomScripter::DebugToggleBreakPoint(TSimplifiedCode *instruction)
{
    return CurrentMachine().DebugToggleBreakPoint(instruction);
}

TSimplifiedCode *TseCustomScripter::DebugToggleBreakLine(int line) { return CurrentMachine().DebugToggleBreakLine(line); }

int TseCustomScripter::DebugExecutionLine() const { return CurrentMachine().DebugExecutionLine(); }

// The set belongs to the current script's machine, so breakpoints added through it apply to that
// machine, not to other scripts' machines.
TseScriptBreakPoints &TseCustomScripter::BreakPoints() const { return CurrentMachine().BreakPoints(); }
