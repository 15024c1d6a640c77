#include "engine/parser/node_pool.h"

TNoTerminalNode *NodePool::allocate()
{
    if (size_ == capacity_) {
        const int blockSize = int(kFirstBlockSize) << blocks_.size();
        blocks_.push_back(std::make_unique<TNoTerminalNode[]>(std::size_t(blockSize)));
        capacity_ += blockSize;
    }
    TNoTerminalNode &node = at(size_++);
    node = TNoTerminalNode();
    return &node;
}
