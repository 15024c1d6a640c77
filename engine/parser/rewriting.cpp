// Source rewriting on the parse tree, for source editors: a node's text is
// replaced in the input and the positions of the other nodes follow.

#include "engine/parser/syntax_parser.h"

#include <algorithm>

void TseSyntaxParser::collectNodes(TNoTerminalNode *node, std::vector<TNoTerminalNode *> &out) const
{
    out.push_back(node);
    for (TNoTerminalNode *child : node->Nodes())
        collectNodes(child, out);
}

void TseSyntaxParser::ChangeNodeString(TNoTerminalNode *node, const QString &text)
{
    if (!node || node->deleted_)
        return;
    QString &buffer = node->include_ ? node->include_->InputBuffer
                                     : (savedInputs_.empty() ? input_ : savedInputs_.front().inputBuffer);
    // A node that does not lie in its text (a fresh root) has nothing to replace.
    if (node->initial_ < 1 || node->initial_ - 1 > buffer.size())
        return;
    const int oldFinal = node->final_;
    const int oldLength = qMax(0, node->TokenLenght());

    std::vector<TNoTerminalNode *> descendants;
    for (TNoTerminalNode *child : node->Nodes())
        collectNodes(child, descendants);
    for (TNoTerminalNode *gone : descendants)
        gone->deleted_ = true;
    node->childCount_ = 0;
    node->lastChild_ = nullptr;

    buffer.replace(node->initial_ - 1, oldLength, text);
    if (parsing_)
        useBuffer();

    const int delta = int(text.size()) - oldLength;
    if (delta == 0)
        return;
    // The node's ancestors hold the changed text: they grow and never move,
    // even when they begin at the same position as the node.
    for (TNoTerminalNode *up = node->parent_; up; up = up->parent_)
        up->rewriteAncestor_ = true;
    auto shift = [&](TNoTerminalNode *other) {
        if (other == node || other->deleted_ || other->include_ != node->include_)
            return;
        if (other->rewriteAncestor_) {
            other->final_ += delta;
        } else if (other->initial_ > oldFinal) {
            other->initial_ += delta;
            other->final_ += delta;
        } else if (other->final_ >= oldFinal) {
            other->final_ += delta;
        }
    };
    if (rewriteNodes_) {
        for (TNoTerminalNode *other : *rewriteNodes_)
            shift(other);
    } else {
        std::vector<TNoTerminalNode *> all;
        collectNodes(root_, all);
        for (TNoTerminalNode *other : all)
            shift(other);
    }
    node->final_ += delta;
    for (TNoTerminalNode *up = node->parent_; up; up = up->parent_)
        up->rewriteAncestor_ = false;
}

QString TseSyntaxParser::RebuildFromNodes()
{
    std::vector<TNoTerminalNode *> nodes;
    collectNodes(root_, nodes);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const TNoTerminalNode *a, const TNoTerminalNode *b) { return a->final_ > b->final_; });
    rewriteNodes_ = &nodes;
    try {
        rebuildNode(root_);
    } catch (...) {
        rewriteNodes_ = nullptr;
        throw;
    }
    rewriteNodes_ = nullptr;
    return input_;
}

void TseSyntaxParser::rebuildNode(TNoTerminalNode *node)
{
    for (int i = 0; i < node->childCount_; ++i)
        if (TNoTerminalNode *child = node->Items(i))
            rebuildNode(child);
    const TNoTerminal *rule = noTerminals_.find(node->noTerminalIndex_);
    if (rule && rule->OnNodeStringChange)
        ChangeNodeString(node, rule->OnNodeStringChange(node));
}
