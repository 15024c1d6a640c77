#pragma once
// Breakpoints: instructions of a machine's script patched in place.
//
// A breakpoint turns the instruction at the break into a breakpoint
// instruction (inBreakPoint) whose successor is a full copy of the replaced
// instruction. The breakpoint instruction runs the stop procedure; then the
// copy runs, with the successor of the original, and execution goes on
// unchanged. Jumps hold the patched instruction's address, so every way to
// the instruction meets the breakpoint; while any is patched the machine
// runs the single instructions. Restoring writes the copy back over the
// patched instruction.
//
// A breakpoint that goes while its machine runs leaves its copy with the
// collection until the machine is idle again: a paused frame or a host call
// back into the script may hold the copy as the instruction it goes on with.

#include "engine/compiler/instruction.h"

#include <memory>
#include <vector>

class TseScriptBreak;
class TseScriptBreakPoints;
class TseVirtualMachine;

class TseScriptBreakPoint {
public:
    enum class TStop { Normal, Temporary, LineBreak };

    TseScriptBreakPoint(TseScriptBreakPoints &collection, TStop stop) : collection_(&collection), stop_(stop) {}
    // Puts the instruction back and leaves the line break's list.
    ~TseScriptBreakPoint();
    TseScriptBreakPoint(const TseScriptBreakPoint &) = delete;
    TseScriptBreakPoint &operator=(const TseScriptBreakPoint &) = delete;

    TseScriptBreakPoints &Collection() const { return *collection_; }
    TseVirtualMachine &Machine() const;
    // The instruction as it was before it was patched.
    const TSimplifiedCode &OriginalInst() const { return *original_; }
    // The patched instruction; nullptr while not applied.
    TSimplifiedCode *BreakInst() const { return breakInst_; }
    TStop Stop() const { return stop_; }

    // Passes through a normal breakpoint's stop.
    int PassCount = 0;
    bool Enabled = true;
    bool AutoDestroy = false;
    // The line break that put the breakpoint there, or nullptr.
    TseScriptBreak *NotifyBreak = nullptr;

    // Patches `target` (any earlier patch is undone first).
    void Apply(TSimplifiedCode &target);
    // Puts the instruction back; a machine about to run the copy runs the
    // instruction instead.
    void Restore();

private:
    friend class TseScriptBreakPoints;

    TseScriptBreakPoints *collection_;
    TStop stop_;
    std::unique_ptr<TSimplifiedCode> original_ = std::make_unique<TSimplifiedCode>();
    TSimplifiedCode *breakInst_ = nullptr;
};

class TseScriptBreakPoints {
public:
    explicit TseScriptBreakPoints(TseVirtualMachine &machine) : machine_(&machine) {}
    ~TseScriptBreakPoints() { Clear(); }
    TseScriptBreakPoints(const TseScriptBreakPoints &) = delete;
    TseScriptBreakPoints &operator=(const TseScriptBreakPoints &) = delete;

    TseVirtualMachine &Machine() const { return *machine_; }
    int Count() const { return int(items_.size()); }
    TseScriptBreakPoint &GetItem(int index) const { return *items_.at(std::size_t(index)); }

    // A breakpoint of its kind on the target, or nullptr when none can be
    // set there. A routine's entry (inPrepare) stands for the next
    // instruction when that one is on the same row, else for nothing; an
    // instruction that carries a breakpoint already takes no second one.
    TseScriptBreakPoint *InsertNormalBreak(TSimplifiedCode *target)
    {
        return Insert(target, TseScriptBreakPoint::TStop::Normal);
    }
    TseScriptBreakPoint *InsertTempBreak(TSimplifiedCode *target);
    TseScriptBreakPoint *Insert(TSimplifiedCode *target, TseScriptBreakPoint::TStop stop);
    // Frees the breakpoint on the target (by the same rule); false when it
    // carries none of this machine.
    bool RemoveBreakPoint(TSimplifiedCode *target);
    // The first breakpoint whose instruction lies on the 1-based row.
    TseScriptBreakPoint *BreakPointByLine(int line) const;
    // The breakpoint of this machine that patched the instruction; nullptr.
    TseScriptBreakPoint *BreakPointAt(const TSimplifiedCode *code) const;
    // Frees one breakpoint (restoring its instruction).
    void Delete(TseScriptBreakPoint *point);
    // Frees every breakpoint.
    void Clear();

    // Takes every patch out and puts it in again, each copy taken afresh:
    // for the machine solving its addresses again.
    void Unapply();
    void Reapply();

    // Called by the breakpoint instruction's handler.
    static void StopAt(TseVirtualMachine &machine, TSimplifiedCode &code);

private:
    friend class TseScriptBreakPoint;
    // The instruction a break on `target` goes to; nullptr when none.
    static TSimplifiedCode *breakTarget(TSimplifiedCode *target);
    void releaseRetired();

    TseVirtualMachine *machine_;
    std::vector<std::unique_ptr<TseScriptBreakPoint>> items_;
    // Copies of breakpoints gone while the machine ran.
    std::vector<std::unique_ptr<TSimplifiedCode>> retired_;
    // Patched targets while unapplied.
    std::vector<TSimplifiedCode *> unapplied_;
};
