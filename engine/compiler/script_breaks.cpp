/*
 * Keeps the machine breakpoints of line breaks in step with the compiled code. Apply finds, in the
 * owning script and each non-debug derived script ready for breakpoints, the first instruction of
 * the break's row. It then matches those wanted spots against breakList_ by machine and
 * instruction: matches stay, the rest are deleted, and new spots get inserted. A machine deleting
 * a breakpoint calls Forget back, so lists are detached before such deletes.
 * ApplyBreaksAfterSolving runs once a machine has solved, expanding rows before applying.
 */
#include "engine/compiler/script_breaks.h"

#include "engine/compiler/script.h"

#include <algorithm>
#include <utility>

namespace {

// A script whose instructions carry their rows and are bound to its machine.
bool readyForBreakPoints(const TseScript &script)
{
    // Rows exist only after ExpandDebugInfo, and instruction targets are settled only once
    // addresses are solved.
    return script.Compiled() && script.SolvedAddressing() && script.ExpandedDebugInfo() && script.VirtualMachine();
}

} // namespace

// ---- TseScriptBreak -----------------------------------------------------------------

TseScriptBreak::~TseScriptBreak() { freeBreakPoints(); }

TseScript &TseScriptBreak::Script() const { return collection_->Script(); }

void TseScriptBreak::SetLine(int line)
{
    line_ = line;
    Apply();
}

void TseScriptBreak::freeBreakPoints()
{
    // Each breakpoint tells the break when it goes: the list is taken first.
    const std::vector<TPlacedBreakPoint> placed = std::exchange(breakList_, {});
    for (const TPlacedBreakPoint &entry : placed)
        entry.Machine->DeleteBreakPoint(*entry.Point);
}

void TseScriptBreak::Forget(const TseScriptBreakPoint *point)
{
    std::erase_if(breakList_, [point](const TPlacedBreakPoint &entry) { return entry.Point == point; });
}

void TseScriptBreak::Apply()
{
    // Where the breakpoints belong now: the first instruction of the row in
    // every script that can take one.
    std::vector<std::pair<IScriptMachine *, TSimplifiedCode *>> wanted;
    const auto collect = [&](TseScript &script) {
        // An unset break (row -1) places nothing; a row without code gives nullptr and simply
        // waits.
        if (line_ < 1 || !readyForBreakPoints(script))
            return;
        if (TSimplifiedCode *target = FirstInstructionOfRow(script.Instructions(), line_))
            wanted.emplace_back(script.VirtualMachine(), target);
    };
    TseScript &owner = Script();
    collect(owner);
    // Debug scripts are skipped because their rows belong to a watch text, not this source.
    for (TseScript *derived : owner.DerivedScripts())
        if (!derived->IsDebugScript())
            collect(*derived);

    std::vector<TPlacedBreakPoint> stale;
    std::vector<TPlacedBreakPoint> kept;
    for (const TPlacedBreakPoint &entry : breakList_) {
        // An entry at (M1, I5) that is still wanted is kept with its pass count and leaves
        // `wanted`, so only new spots remain; one at (M1, I3) no longer wanted becomes stale.
        const auto found = std::find(wanted.begin(), wanted.end(), std::make_pair(entry.Machine, entry.Target));
        if (found == wanted.end()) {
            stale.push_back(entry);
        } else {
            kept.push_back(entry);
            wanted.erase(found);
        }
    }
    // The list is replaced before the stale deletes, so their Forget callbacks find nothing to
    // erase.
    breakList_ = std::move(kept);
    for (const TPlacedBreakPoint &entry : stale)
        entry.Machine->DeleteBreakPoint(*entry.Point);
    // A machine may refuse an insert (nullptr); that spot is not recorded and is tried again at
    // the next Apply.
    for (const auto &[machine, target] : wanted)
        if (TseScriptBreakPoint *point = machine->InsertLineBreakPoint(*target, *this))
            breakList_.push_back(TPlacedBreakPoint{machine, point, target});
}

// ---- TseScriptBreaks --------------------------------------------------------------------

TseScriptBreak &TseScriptBreaks::Add() { return *items_.emplace_back(std::make_unique<TseScriptBreak>(*this)); }

void TseScriptBreaks::Remove(TseScriptBreak *lineBreak)
{
    const auto it = std::find_if(items_.begin(), items_.end(), [lineBreak](const auto &item) {
        return item.get() == lineBreak;
    });
    if (it == items_.end())
        return;
    // Out of the list before it goes: its breakpoints tell it they go.
    std::unique_ptr<TseScriptBreak> owned = std::move(*it);
    // `owned` is destroyed on return, once the break is already out of items_.
    items_.erase(it);
}

void TseScriptBreaks::Clear()
{
    while (!items_.empty())
        Remove(items_.back().get());
}

TseScriptBreak *TseScriptBreaks::FindByLine(int line) const
{
    for (const auto &item : items_)
        if (item->Line() == line)
            return item.get();
    return nullptr;
}

TseScriptBreak *TseScriptBreaks::ToggleBreak(int line)
{
    // Only the first break on that row is removed.
    if (TseScriptBreak *existing = FindByLine(line)) {
        Remove(existing);
        return nullptr;
    }
    TseScriptBreak &added = Add();
    added.SetLine(line);
    return &added;
}

void TseScriptBreaks::ApplyAll()
{
    // Applying may end nothing, but a copy keeps the walk safe all the same.
    std::vector<TseScriptBreak *> breaks;
    for (const auto &item : items_)
        breaks.push_back(item.get());
    for (TseScriptBreak *lineBreak : breaks)
        lineBreak->Apply();
}

void ApplyBreaksAfterSolving(TseScript &script)
{
    // A debug script's original is the running script, whose rows do not match the watch text.
    TseScript *origin = script.IsDebugScript() ? nullptr : script.OriginalScript();
    const bool any = script.Breaks().Count() > 0 || (origin && origin->Breaks().Count() > 0);
    if (!any)
        return;
    // Rows are added without compiling; Apply needs them to find targets.
    script.ExpandDebugInfo(false);
    if (origin)
        origin->Breaks().ApplyAll();
    script.Breaks().ApplyAll();
}
