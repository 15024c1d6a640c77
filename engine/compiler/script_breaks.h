#pragma once
// Line breaks: breakpoints a script keeps by source line.
//
// A machine's breakpoints (engine/vm/breakpoints.h) sit on instructions and
// go when the script is cleared. A line break remembers a 1-based source row
// instead and puts a breakpoint on the first instruction of that row into the
// machine of its script, and of every script made from it (the scripts of
// objects and forms of the class it declares), whenever such a script is
// compiled, solved and carries its rows again. So a script recompiled with
// line breaks set stops where it stopped before.
//
// A line break whose row holds no code has no breakpoint and waits: the row
// may hold code after the next compilation. A line break with AutoDestroy
// (run to a line) goes at its first stop, with all its breakpoints.
//
// The breaks of a script are owned by it (TseScript::Breaks). They reach
// the machines through IScriptMachine, never the machine class itself.

#include <memory>
#include <vector>

class IScriptMachine;
class TseScript;
class TseScriptBreakPoint;
class TseScriptBreaks;
struct TSimplifiedCode;

class TseScriptBreak {
public:
    explicit TseScriptBreak(TseScriptBreaks &collection) : collection_(&collection) {}
    // Frees the breakpoints it put into machines.
    ~TseScriptBreak();
    TseScriptBreak(const TseScriptBreak &) = delete;
    TseScriptBreak &operator=(const TseScriptBreak &) = delete;

    TseScriptBreaks &Collection() const { return *collection_; }
    TseScript &Script() const;

    // The 1-based source row; -1 until set. Setting it applies the break.
    int Line() const { return line_; }
    void SetLine(int line);
    bool AutoDestroy = false;

    // A breakpoint the break put into a machine, on the instruction `Target`.
    struct TPlacedBreakPoint {
        IScriptMachine *Machine;
        TseScriptBreakPoint *Point;
        TSimplifiedCode *Target;
    };
    const std::vector<TPlacedBreakPoint> &BreakList() const { return breakList_; }

    // Puts the break's breakpoints where its row is now: into the script and
    // every script made from it that is compiled, solved and carries its
    // rows. A breakpoint already on the right instruction stays (with its
    // pass count); the others go.
    void Apply();
    // A breakpoint of the break is going (its machine says so).
    void Forget(const TseScriptBreakPoint *point);

private:
    void freeBreakPoints();

    TseScriptBreaks *collection_;
    int line_ = -1;
    std::vector<TPlacedBreakPoint> breakList_;
};

class TseScriptBreaks {
public:
    explicit TseScriptBreaks(TseScript &script) : script_(&script) {}
    TseScriptBreaks(const TseScriptBreaks &) = delete;
    TseScriptBreaks &operator=(const TseScriptBreaks &) = delete;

    TseScript &Script() const { return *script_; }
    int Count() const { return int(items_.size()); }
    TseScriptBreak &Items(int index) const { return *items_.at(std::size_t(index)); }
    // A new break with no row yet.
    TseScriptBreak &Add();
    // Frees the break and its breakpoints.
    void Remove(TseScriptBreak *lineBreak);
    void Clear();
    // The break of that row; nullptr.
    TseScriptBreak *FindByLine(int line) const;
    // Removes the break of that row, or adds one; the new break, nullptr
    // when one was removed.
    TseScriptBreak *ToggleBreak(int line);
    // Applies every break again.
    void ApplyAll();

private:
    TseScript *script_;
    std::vector<std::unique_ptr<TseScriptBreak>> items_;
};

// After the machine of `script` solved its addresses: the breaks of the
// script it was made from (not for a debug script, whose rows are those of
// a watch text) and its own breaks are applied.
void ApplyBreaksAfterSolving(TseScript &script);
