#pragma once
// Storage for parse nodes. Matching allocates nodes strictly in stack order:
// a failed branch drops exactly the nodes created since it began, so dropping
// is resetting the top. Blocks are kept between checks.
//
// Every script has a parser and most scripts are short: a block of 256 nodes
// is a few pages, where a new parser touched tens before.

#include "engine/parser/syntax_node.h"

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
        return blocks_[std::size_t(index >> kBlockShift)][std::size_t(index & (kBlockSize - 1))];
    }

private:
    static constexpr int kBlockShift = 8;
    static constexpr int kBlockSize = 1 << kBlockShift;
    std::vector<std::unique_ptr<TNoTerminalNode[]>> blocks_;
    int size_ = 0;
};
