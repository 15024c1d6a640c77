#include "engine/parser/node_pool.h"

TNoTerminalNode *NodePool::allocate()
{
    if (size_ == int(blocks_.size()) * kBlockSize)
        blocks_.push_back(std::make_unique<TNoTerminalNode[]>(kBlockSize));
    TNoTerminalNode &node = at(size_++);
    node = TNoTerminalNode();
    return &node;
}
