/*
 * Patches a machine's instructions for breakpoints. Apply copies the target into the breakpoint's
 * own instruction, then makes the target an inBreakPoint whose Next is that copy, so the stop
 * procedure runs first and the copy then runs as the original would. The collection owns its
 * breakpoints; deleting one restores its instruction and parks the copy in retired_, which is
 * emptied only while the machine is idle. StopAt, reached from the stop procedure, pauses the
 * machine and then acts by the breakpoint's kind.
 */
#include "engine/vm/breakpoints.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/vm/handlers.h"
#include "engine/vm/virtual_machine.h"

#include <algorithm>

namespace {

// The stop procedure of every breakpoint instruction; the breakpoint is the
// instruction's pointer operand.
const TMachineProc kStopProcedure = [](TseVirtualMachine &machine) {
    // Only an instruction still marked inBreakPoint stops; the cast is needed because StopAt takes
    // the instruction as mutable.
    if (auto *code = const_cast<TSimplifiedCode *>(machine.CurrentInstruction()); code && code->OpCode == inBreakPoint)
        TseScriptBreakPoints::StopAt(machine, *code);
};

} // namespace

// ---- TseScriptBreakPoint ------------------------------------------------------------

TseScriptBreakPoint::~TseScriptBreakPoint()
{
    Restore();
    if (NotifyBreak)
        NotifyBreak->Forget(this);
    collection_->retired_.push_back(std::move(original_));
}

TseVirtualMachine &TseScriptBreakPoint::Machine() const { return collection_->Machine(); }

void TseScriptBreakPoint::Apply(TSimplifiedCode &target)
{
    Restore();
    *original_ = target;
    breakInst_ = &target;
    target.OpCode = inBreakPoint;
    target.Compute = MachineHandler(inBreakPoint);
    target.vPointer.BreakPoint = this;
    target.vProc = &kStopProcedure;
    target.Next = original_.get();
    // Counted up here and down in Restore, so the script knows how many of its instructions are
    // patched.
    Machine().Script().CountPatchedInstruction(1);
}

void TseScriptBreakPoint::Restore()
{
    if (!breakInst_)
        return;
    *breakInst_ = *original_;
    Machine().Script().CountPatchedInstruction(-1);
    Machine().RedirectNextInstruction(original_.get(), breakInst_);
    breakInst_ = nullptr;
}

// ---- TseScriptBreakPoints -----------------------------------------------------------

TSimplifiedCode *TseScriptBreakPoints::breakTarget(TSimplifiedCode *target)
{
    // For example, a routine whose first statement lies on a later row than its entry gives
    // nullptr, so no break is set there.
    if (target && target->OpCode == inPrepare)
        return target->Next && target->Next->vRow == target->vRow ? target->Next : nullptr;
    return target;
}

TseScriptBreakPoint *TseScriptBreakPoints::InsertTempBreak(TSimplifiedCode *target)
{
    TseScriptBreakPoint *point = Insert(target, TseScriptBreakPoint::TStop::Temporary);
    if (point)
        point->AutoDestroy = true;
    return point;
}

TseScriptBreakPoint *TseScriptBreakPoints::Insert(TSimplifiedCode *target, TseScriptBreakPoint::TStop stop)
{
    releaseRetired();
    target = breakTarget(target);
    // A second patch on a patched instruction could not be taken out in
    // any order.
    if (!target || target->OpCode == inBreakPoint)
        return nullptr;
    // Each breakpoint lives in its own allocation, so the pointer stored in the patched
    // instruction stays valid as items_ grows.
    TseScriptBreakPoint &point = *items_.emplace_back(std::make_unique<TseScriptBreakPoint>(*this, stop));
    point.Apply(*target);
    return &point;
}

bool TseScriptBreakPoints::RemoveBreakPoint(TSimplifiedCode *target)
{
    TseScriptBreakPoint *point = BreakPointAt(breakTarget(target));
    if (!point)
        return false;
    Delete(point);
    return true;
}

TseScriptBreakPoint *TseScriptBreakPoints::BreakPointByLine(int line) const
{
    for (const auto &item : items_)
        if (item->OriginalInst().vRow == line)
            return item.get();
    return nullptr;
}

TseScriptBreakPoint *TseScriptBreakPoints::BreakPointAt(const TSimplifiedCode *code) const
{
    if (!code || code->OpCode != inBreakPoint)
        return nullptr;
    for (const auto &item : items_)
        if (item.get() == code->vPointer.BreakPoint)
            return item.get();
    return nullptr;
}

void TseScriptBreakPoints::Delete(TseScriptBreakPoint *point)
{
    const auto it = std::find_if(items_.begin(), items_.end(), [point](const auto &item) { return item.get() == point; });
    if (it == items_.end())
        return;
    // Out of the list first: its line break may look at the machine's
    // breakpoints while it goes.
    std::unique_ptr<TseScriptBreakPoint> owned = std::move(*it);
    items_.erase(it);
    // The destructor restores the instruction and moves the copy to retired_, which the next line
    // frees if the machine is idle.
    owned.reset();
    releaseRetired();
}

void TseScriptBreakPoints::Clear()
{
    while (!items_.empty())
        Delete(items_.back().get());
    unapplied_.clear();
    releaseRetired();
}

void TseScriptBreakPoints::Unapply()
{
    unapplied_.clear();
    for (const auto &item : items_) {
        // One entry per breakpoint, in the order of items_; nullptr for one that was not applied,
        // which Reapply then skips.
        unapplied_.push_back(item->BreakInst());
        item->Restore();
    }
}

void TseScriptBreakPoints::Reapply()
{
    // Reapplying copies the target afresh, so the copy matches whatever the instruction holds now.
    for (std::size_t i = 0; i < items_.size() && i < unapplied_.size(); ++i)
        if (unapplied_[i])
            items_[i]->Apply(*unapplied_[i]);
    unapplied_.clear();
}

void TseScriptBreakPoints::releaseRetired()
{
    if (!machine_->Running())
        retired_.clear();
}

void TseScriptBreakPoints::StopAt(TseVirtualMachine &machine, TSimplifiedCode &code)
{
    TseScriptBreakPoint *point = code.vPointer.BreakPoint;
    // A disabled breakpoint neither pauses nor counts; the copy runs right after.
    if (!point || !point->Enabled)
        return;
    TseScriptBreakPoints &owner = point->Collection();
    if (point->Stop() == TseScriptBreakPoint::TStop::Normal)
        ++point->PassCount;
    machine.SetPaused(true);
    switch (point->Stop()) {
    case TseScriptBreakPoint::TStop::Normal:
        machine.Owner().DoBreakpointStop();
        // The handler of the stop may have removed it already.
        if (owner.BreakPointAt(&code) == point && point->AutoDestroy)
            owner.Delete(point);
        break;
    case TseScriptBreakPoint::TStop::Temporary:
        // Run to a point: the instruction, put back, is the next one to run.
        owner.Delete(point);
        break;
    case TseScriptBreakPoint::TStop::LineBreak:
        // The breakpoint is left to its line break's removal; one with no line break is deleted
        // here.
        if (TseScriptBreak *lineBreak = point->NotifyBreak)
            lineBreak->Collection().Remove(lineBreak);
        else
            owner.Delete(point);
        break;
    }
}
