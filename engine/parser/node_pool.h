#pragma once
// Storage for parse nodes. Matching allocates nodes strictly in stack order:
// a failed branch drops exactly the nodes created since it began, so dropping
// is resetting the top. Blocks are kept between checks.
//
// Every script has a parser and most scripts are short: a block of 256 nodes
// is a few pages, where a new parser touched tens before. A node is made when
// it is first allocated, so a block's pages are touched as it fills, not when
// it is made.

#include "engine/parser/syntax_node.h"

#include <memory>
#include <new>
#include <type_traits>
#include <vector>

class NodePool {
public:
    TNoTerminalNode *allocate();
    int size() const { return size_; }
    // Forgets every node from index `size` on.
    void truncate(int size) { size_ = size; }
    TNoTerminalNode &at(int index) const
    {
        return blocks_[std::size_t(index >> kBlockShift)][std::size_t(index & (kBlockSize - 1))].node;
    }

private:
    static_assert(std::is_trivially_destructible_v<TNoTerminalNode>,
                  "nodes are dropped by resetting the top, never destroyed one by one");
    // Room for one node, left as it is until the node is made in it.
    union Slot {
        Slot() {}
        TNoTerminalNode node;
    };
    static constexpr int kBlockShift = 8;
    static constexpr int kBlockSize = 1 << kBlockShift;
    std::vector<std::unique_ptr<Slot[]>> blocks_;
    int size_ = 0;
};
