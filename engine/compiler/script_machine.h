#pragma once
// What a script needs from the machines that run it.
//
// A script owns its machines and never looks inside them: it asks whether
// one runs, clears it when the script is cleared, has it solve addresses, and
// reads variable values for watches through it. The virtual machine
// implements this; tests use a double.

#include "engine/registry/value.h"

struct TSimplifiedCode;
class TseScript;
class TseScriptBreak;
class TseScriptBreakPoint;

class IScriptMachine {
public:
    virtual ~IScriptMachine() = default;

    virtual bool Running() const = 0;
    // Called when the script is cleared: forget breakpoints, frames and the
    // initialised globals.
    virtual void Clear() = 0;
    // Binds the compiled instructions to the machine's handlers and targets.
    virtual void SolveAbsoluteAddressing() = 0;
    // The instruction being executed; nullptr when none.
    virtual const TSimplifiedCode *CurrentInstruction() const = 0;
    // The inPrepare instruction of the innermost running routine; nullptr
    // while no routine of this machine runs.
    virtual const TSimplifiedCode *RunningPrepareInstruction() const = 0;
    // The stack entry of a global, the globals initialised first when needed.
    virtual engine::Value &GlobalEntry(int slot) = 0;
    // The stack entry at the innermost running routine's base plus `slot`.
    virtual engine::Value &LocalEntry(int slot) = 0;
    // Hands a host callback's result to the script that called it.
    virtual void ReturnOutputArg(const engine::Value &value) = 0;
    // False after code was loaded from a compiled image: the next solving
    // looks classes and members up by index and name (loaded_code_solving.h),
    // then goes back to plain lookups by index.
    virtual void SetFastSolving(bool value) { (void)value; }

    // ---- breakpoints of line breaks (engine/compiler/script_breaks.h) --------
    // Puts a breakpoint of the line break on the instruction; nullptr when
    // none can be set there.
    virtual TseScriptBreakPoint *InsertLineBreakPoint(TSimplifiedCode &target, TseScriptBreak &lineBreak)
    {
        (void)target;
        (void)lineBreak;
        return nullptr;
    }
    // Frees a breakpoint of this machine and puts its instruction back.
    virtual void DeleteBreakPoint(TseScriptBreakPoint &point) { (void)point; }
};
