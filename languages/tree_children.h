#pragma once
// Lookups in a parse tree that every language's compiler makes: a node's
// children that a given grammar rule produced.

#include "engine/parser/syntax_node.h"

#include <QString>

#include <vector>

namespace languages {

// The name every language gives a script's main block.
inline const QString kMainRoutineName = QStringLiteral("___MAIN___");

// The first child of `node` that belongs to `rule`, or null.
inline TNoTerminalNode *ChildOfRule(const TNoTerminalNode *node, int rule)
{
    const int index = node->Nodes().IndexOf(rule);
    return index < 0 ? nullptr : node->Items(index);
}

// Every child of `node` that belongs to `rule`, in order.
inline std::vector<TNoTerminalNode *> ChildrenOfRule(const TNoTerminalNode *node, int rule)
{
    std::vector<TNoTerminalNode *> found;
    for (TNoTerminalNode *child : node->Nodes())
        if (child->NoTerminalIndex() == rule)
            found.push_back(child);
    return found;
}

} // namespace languages
