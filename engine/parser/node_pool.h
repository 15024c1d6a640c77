#pragma once
// Storage for parse nodes. Matching allocates nodes strictly in stack order:
// a failed branch drops exactly the nodes created since it began, so dropping
// is resetting the top. Blocks are kept between checks.
//
// Every script has a parser and most scripts are short, so blocks start small
// and double: a new parser touches a few pages, not the tens a full-sized
// first block would, and a long script still needs few blocks.

#include "engine/parser/syntax_node.h"

#include <bit>
#include <memory>
#include <vector>

class NodePool {
public:
    TNoTerminalNode *allocate();
    int size() const { return size_; }
    // Forgets every node from index `size` on.
    void truncate(int size) { size_ = size; }
    TNoTerminalNode &at(int index) const
    {
        // Block b holds the indexes from kFirstBlockSize * (2^b - 1) on, so
        // index + kFirstBlockSize lies in [kFirstBlockSize * 2^b, twice that).
        const unsigned slot = unsigned(index) + kFirstBlockSize;
        const int block = std::bit_width(slot) - 1 - kFirstBlockShift;
        return blocks_[std::size_t(block)][slot - (1u << (block + kFirstBlockShift))];
    }

private:
    static constexpr int kFirstBlockShift = 6;
    static constexpr unsigned kFirstBlockSize = 1u << kFirstBlockShift;
    std::vector<std::unique_ptr<TNoTerminalNode[]>> blocks_;
    int size_ = 0;
    int capacity_ = 0;
};
