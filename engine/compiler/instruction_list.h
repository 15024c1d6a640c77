#pragma once
// The instruction list of a script: the linked instructions in code order and
// the storage that holds them.
//
// Records come from a deque, which never moves an element once it is there,
// so an instruction's address stays valid until the list is cleared. A
// detached instruction stays in the storage (it may be attached again); it
// is freed with the rest by Clear.
//
// The position of an instruction in the list is its code line, the number
// labels and jumps use. The code line counter is the index of the last
// instruction, -1 for an empty list.

#include "engine/compiler/instruction.h"

#include <deque>
#include <vector>

class TInstructionList {
public:
    TInstructionList() = default;
    TInstructionList(const TInstructionList &) = delete;
    TInstructionList &operator=(const TInstructionList &) = delete;

    // A new zero-filled instruction with that opcode, linked after the last.
    TSimplifiedCode *Append(TInstruction opCode);
    // Unlinks the last instruction and returns it; nullptr on an empty list.
    TSimplifiedCode *DetachLast();
    // Links a detached instruction after the last one.
    void Attach(TSimplifiedCode *code);
    // Frees every instruction, linked or detached.
    void Clear();

    TSimplifiedCode *First() const { return linked_.empty() ? nullptr : linked_.front(); }
    TSimplifiedCode *Last() const { return linked_.empty() ? nullptr : linked_.back(); }
    int Count() const { return int(linked_.size()); }
    // Index of the last instruction; -1 when empty.
    int CodeLine() const { return Count() - 1; }
    // The instruction at a code line; nullptr outside the list.
    TSimplifiedCode *At(int index) const
    {
        return index >= 0 && index < Count() ? linked_[std::size_t(index)] : nullptr;
    }
    // The code line of an instruction, -1 when it is not linked.
    int IndexOf(const TSimplifiedCode *code) const;

private:
    std::deque<TSimplifiedCode> storage_;
    // The linked instructions in code order.
    std::vector<TSimplifiedCode *> linked_;
};

// The first instruction of the list on a 1-based source row (rows come with
// the expanded debug information); nullptr when the row has none.
TSimplifiedCode *FirstInstructionOfRow(const TInstructionList &list, int row);
