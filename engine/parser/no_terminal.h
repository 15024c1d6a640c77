#pragma once
// The rules of a loaded grammar. A rule's index is its line number in the
// grammar text; languages hook their handlers on these indexes.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TNoTerminalNode;

class TNoTerminal {
public:
    using NodeHandler = std::function<void(TNoTerminalNode *node)>;
    using AcceptNodeHandler = std::function<bool(TNoTerminalNode *node)>;
    // Called with the node that owns the child collection being filled and
    // the 1-based input position of the character.
    using AcceptCharacterHandler = std::function<bool(TNoTerminalNode *node, int ACurrentPos)>;
    using NodeStringHandler = std::function<QString(TNoTerminalNode *node)>;

    TNoTerminal(QString name, QString syntaxText, bool reverseScanning)
        : IdS(std::move(name)), SyntaxText(std::move(syntaxText)), ReverseScanning(reverseScanning)
    {
    }

    void AssignNodeScanningEvents(NodeHandler before, NodeHandler after)
    {
        OnBeforeNodeScan = std::move(before);
        OnAfterNodeScan = std::move(after);
    }

    QString IdS;
    // The syntax with rule references replaced by their indexes.
    QString Syntax;
    // The syntax as written.
    QString SyntaxText;
    bool ReverseScanning = false;

    NodeHandler OnBeforeNodeScan;
    NodeHandler OnAfterNodeScan;
    AcceptNodeHandler OnAcceptNode;
    AcceptCharacterHandler OnAcceptCharacter;
    NodeStringHandler OnNodeStringChange;

    // The compiled form of Syntax, set by the parser when it loads the grammar.
    int compiledSequence = -1;
};

class TNoTerminals {
public:
    int Count() const { return int(items_.size()); }
    TNoTerminal &Items(int index) const { return *items_[std::size_t(index)]; }
    TNoTerminal &operator[](int index) const { return Items(index); }
    // The first rule of that name, compared without regard to case; -1 when absent.
    int IndexOf(const QString &name) const;

    // Replaces the rules by those of `grammarLines`: every line becomes a rule
    // first, then every syntax is compiled against the full name list, so a
    // rule may refer to rules on later lines.
    void Load(const QStringList &grammarLines);
    // Appends a rule read already: its name, its syntax with rule references
    // replaced by their indexes, the syntax as written and its compiled form.
    void Add(QString name, QString syntax, QString syntaxText, bool reverseScanning, int compiledSequence);
    // Replaces the rules by copies of those of `model`, handlers included.
    void Assign(const TNoTerminals &model);
    // The rule at `index`, or nullptr when there is no such rule.
    TNoTerminal *find(int index) const
    {
        return index >= 0 && index < Count() ? items_[std::size_t(index)].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<TNoTerminal>> items_;
};
