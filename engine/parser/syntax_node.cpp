/*
 * Accessors over nodes in the parser's pool. A node's children are read from the parser's shared
 * child array once childOffset_ is set; until then they are found by walking prevSibling_ back
 * from lastChild_, so child k costs childCount_ - 1 - k steps. Positions are 1-based and inclusive
 * within the buffer the node lies in, either the main input or an include buffer. Relative
 * positions count from the parent's start, and the token views clamp the stored positions to that
 * buffer.
 */
#include "engine/parser/syntax_node.h"

#include "engine/parser/ascii.h"
#include "engine/parser/syntax_parser.h"

// ---- children ------------------------------------------------------------------

int TNoTerminalNodes::Count() const
{
    // A view without an owner has no children.
    return owner_ ? owner_->childCount_ : 0;
}

TNoTerminalNode *TNoTerminalNodes::Items(int index) const
{
    // An index out of range yields nullptr rather than an error.
    if (!owner_ || index < 0 || index >= owner_->childCount_)
        return nullptr;
    if (owner_->childOffset_ >= 0)
        return owner_->parser_->childArray_[std::size_t(owner_->childOffset_ + index)];
    // Still being matched: the children are linked from the last one back.
    TNoTerminalNode *child = owner_->lastChild_;
    for (int k = owner_->childCount_ - 1; k > index; --k)
        child = child->prevSibling_;
    return child;
}

int TNoTerminalNodes::IndexOf(int noTerminalIndex) const
{
    // The tree walk asks this of nearly every node: one pass over the
    // children, not a bounds-checked look-up per child.
    if (!owner_)
        return -1;
    const int count = owner_->childCount_;
    if (owner_->childOffset_ >= 0) {
        const TNoTerminalNode *const *children = owner_->parser_->childArray_.data() + owner_->childOffset_;
        for (int i = 0; i < count; ++i)
            if (children[i]->noTerminalIndex_ == noTerminalIndex)
                return i;
        return -1;
    }
    int first = -1;
    const TNoTerminalNode *child = owner_->lastChild_;
    // The walk runs from the last child back and overwrites first at each match, so the lowest
    // matching index wins, as it does in the array path.
    for (int k = count - 1; k >= 0; --k, child = child->prevSibling_)
        if (child->noTerminalIndex_ == noTerminalIndex)
            first = k;
    return first;
}

TNoTerminalNode *TNoTerminalNodes::FindByNoTerminalName(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        TNoTerminalNode *child = Items(i);
        const TNoTerminal *rule = child->NoTerminal();
        if (rule && syntax_parser::equalsIgnoreAsciiCase(rule->IdS, name))
            return child;
    }
    return nullptr;
}

// ---- node ----------------------------------------------------------------------

TNoTerminal *TNoTerminalNode::NoTerminal() const
{
    return parser_ ? parser_->NoTerminals().find(noTerminalIndex_) : nullptr;
}

void TNoTerminalNode::SetInputInitialPos(int pos)
{
    initial_ = pos;
    // The node records whichever buffer the parser is reading, so a node started inside an include
    // belongs to that include.
    include_ = parser_ ? parser_->CurrentInclude() : nullptr;
}

void TNoTerminalNode::SetInputFinalPos(int pos)
{
    // A node must end in the buffer it began in.
    if (parser_ && parser_->CurrentInclude() != include_)
        throw EParserError(QStringLiteral(
            "Invalid included input buffer. Each nodes must begin and end on the same input buffer"));
    final_ = pos;
}

int TNoTerminalNode::InitialPos() const
{
    // For example, a parent starting at 8 and a child starting at 11 give 4.
    return parent_ ? initial_ - parent_->initial_ + 1 : initial_;
}

int TNoTerminalNode::FinalPos() const
{
    return parent_ ? final_ - parent_->initial_ + 1 : final_;
}

void TNoTerminalNode::SetInitialPos(int pos)
{
    // This is the inverse of InitialPos: relative 4 under a parent at 8 stores 11.
    SetInputInitialPos(parent_ ? pos + parent_->initial_ - 1 : pos);
}

void TNoTerminalNode::SetFinalPos(int pos)
{
    SetInputFinalPos(parent_ ? pos + parent_->initial_ - 1 : pos);
}

QStringView TNoTerminalNode::TokenView() const
{
    if (!parser_)
        return {};
    const QString &buffer = parser_->bufferOf(this);
    // A new node (-1, -1) clamps to first 1 and last -1, which gives an empty view.
    const int first = qMax(initial_, 1);
    const int last = qMin(final_, int(buffer.size()));
    if (last < first)
        return {};
    return QStringView(buffer).mid(first - 1, last - first + 1);
}

QString TNoTerminalNode::InputToken() const
{
    return TokenView().toString();
}

QStringView TNoTerminalNode::StrTokenView() const
{
    if (!parser_)
        return {};
    const QStringView token = TokenView();
    // The text is cut at the first comment opening, so "if{x}" yields "if".
    return token.left(parser_->strTokenLength(token));
}

QString TNoTerminalNode::StrToken() const
{
    return StrTokenView().toString();
}

QChar TNoTerminalNode::InputChar(int index) const
{
    const QStringView token = TokenView();
    // The index is 1-based; outside the text a null QChar is returned.
    return index >= 1 && index <= token.size() ? token[index - 1] : QChar();
}
