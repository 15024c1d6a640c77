/*
 * Keeps two views of a script's instructions: storage_ owns every record ever appended, linked_
 * orders the linked ones, and the Next pointers follow linked_. Changes happen at the end only; a
 * detached record stays in storage.
 */
#include "engine/compiler/instruction_list.h"

#include <algorithm>
#include <cassert>

TSimplifiedCode *TInstructionList::Append(TInstruction opCode)
{
    TSimplifiedCode &code = storage_.emplace_back();
    code.OpCode = opCode;
    Attach(&code);
    return &code;
}

TSimplifiedCode *TInstructionList::DetachLast()
{
    if (linked_.empty())
        return nullptr;
    TSimplifiedCode *code = linked_.back();
    linked_.pop_back();
    // The new last record must end the chain, or walking Next would still reach the detached one.
    if (!linked_.empty())
        linked_.back()->Next = nullptr;
    code->Next = nullptr;
    return code;
}

void TInstructionList::Attach(TSimplifiedCode *code)
{
    assert(code && code->Next == nullptr && code != Last());
    if (!linked_.empty())
        linked_.back()->Next = code;
    linked_.push_back(code);
}

void TInstructionList::Clear()
{
    linked_.clear();
    storage_.clear();
}

int TInstructionList::IndexOf(const TSimplifiedCode *code) const
{
    auto it = std::find(linked_.begin(), linked_.end(), code);
    return it == linked_.end() ? -1 : int(it - linked_.begin());
}

TSimplifiedCode *FirstInstructionOfRow(const TInstructionList &list, int row)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.At(i)->vRow == row)
            return list.At(i);
    return nullptr;
}
