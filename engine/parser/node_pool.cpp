#include "engine/parser/node_pool.h"

TNoTerminalNode *NodePool::allocate()
{
    if (size_ == int(blocks_.size()) * kBlockSize)
        blocks_.push_back(std::make_unique<Slot[]>(kBlockSize));
    Slot &slot = blocks_[std::size_t(size_ >> kBlockShift)][std::size_t(size_ & (kBlockSize - 1))];
    ++size_;
    // A slot used before holds a node nobody refers to any more.
    return new (&slot.node) TNoTerminalNode();
}
