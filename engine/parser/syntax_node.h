#pragma once
// Parse tree nodes. Nodes live in a pool owned by the parser and stay valid
// until the next Clear or check. While matching, a node's children form a
// list linked from the last child backwards (a failed branch drops the newest
// children); when a check ends, every node's children are laid out in one
// shared array, so that indexing and walking cost no allocation.

#include <QString>
#include <QStringView>

class TseSyntaxParser;
class TNoTerminal;
class TNoTerminalNode;
struct TInclude;

// The children of a node: a view, cheap to copy.
class TNoTerminalNodes {
public:
    explicit TNoTerminalNodes(const TNoTerminalNode *owner) : owner_(owner) {}

    int Count() const;
    TNoTerminalNode *Items(int index) const;
    TNoTerminalNode *operator[](int index) const { return Items(index); }
    // The first child of that rule; -1 when none.
    int IndexOf(int noTerminalIndex) const;
    // The first child whose rule has that name (without regard to case).
    TNoTerminalNode *FindByNoTerminalName(const QString &name) const;
    TNoTerminalNode *Owner() const { return const_cast<TNoTerminalNode *>(owner_); }

    class Iterator {
    public:
        Iterator(const TNoTerminalNodes *nodes, int index) : nodes_(nodes), index_(index) {}
        TNoTerminalNode *operator*() const { return nodes_->Items(index_); }
        Iterator &operator++()
        {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator &other) const { return index_ != other.index_; }

    private:
        const TNoTerminalNodes *nodes_;
        int index_;
    };
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

private:
    const TNoTerminalNode *owner_;
};

class TNoTerminalNode {
public:
    int NoTerminalIndex() const { return noTerminalIndex_; }
    TNoTerminal *NoTerminal() const;
    TseSyntaxParser *Parser() const { return parser_; }
    // The include buffer the node lies in; nullptr for the main input.
    TInclude *Include() const { return include_; }

    // 1-based, inclusive positions in the input (-1 in a new node).
    int InputInitialPos() const { return initial_; }
    int InputFinalPos() const { return final_; }
    // Also records the parser's current include in the node.
    void SetInputInitialPos(int pos);
    // Raises EParserError when the parser's current include is not the node's.
    void SetInputFinalPos(int pos);

    int TokenLenght() const { return final_ - initial_ + 1; }
    void SetTokenLenght(int length) { SetInputFinalPos(initial_ + length - 1); }
    // Positions relative to the parent (absolute for the root).
    int InitialPos() const;
    int FinalPos() const;
    void SetInitialPos(int pos);
    void SetFinalPos(int pos);

    // The node's text, copied.
    QString InputToken() const;
    // The node's text without a copy; valid until the input changes.
    QStringView TokenView() const;
    // The node's text up to, not including, the first comment opening in it.
    QString StrToken() const;
    QStringView StrTokenView() const;
    // The i-th character of the node's text (1-based); 0 outside the text.
    QChar InputChar(int index) const;

    TNoTerminalNodes Nodes() const { return TNoTerminalNodes(this); }
    int Count() const { return childCount_; }
    TNoTerminalNode *Items(int index) const { return Nodes().Items(index); }
    TNoTerminalNode *ParentNode() const { return parent_; }
    // The collection this node belongs to (empty for the root).
    TNoTerminalNodes OwnerNodes() const { return TNoTerminalNodes(parent_); }

private:
    friend class TseSyntaxParser;
    friend class TNoTerminalNodes;
    friend class NodePool;

    TseSyntaxParser *parser_ = nullptr;
    TNoTerminalNode *parent_ = nullptr;
    TNoTerminalNode *lastChild_ = nullptr;
    TNoTerminalNode *prevSibling_ = nullptr;
    TInclude *include_ = nullptr;
    int noTerminalIndex_ = -1;
    int initial_ = -1;
    int final_ = -1;
    int childCount_ = 0;
    // Where the children start in the parser's child array; -1 while the
    // children are only linked.
    int childOffset_ = -1;
    // Set on nodes that a rewrite has deleted.
    bool deleted_ = false;
    // Set, while a rewrite shifts positions, on the changed node's ancestors.
    bool rewriteAncestor_ = false;
};
