#pragma once
// The reserved words of a language, for the identifier rule's accept handler.
// The lookup hashes the node's text in place (ASCII case folded), so checking
// an identifier costs no allocation.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class TNoTerminalNode;

class TReservedWords {
public:
    explicit TReservedWords(const QStringList &words);

    // Whether `word` is reserved, compared without regard to ASCII case.
    bool Contains(QStringView word) const;

    // The identifier rule's accept test shared by the languages: a word that
    // is not reserved is accepted; a reserved one only as a member name after
    // ".", that is when the identifier's parent and grandparent belong to the
    // same rule. The text is taken up to the first comment in it, so that a
    // comment written right after a keyword does not disguise it.
    bool AcceptIdentifier(const TNoTerminalNode *node) const;

private:
    static std::size_t hashOf(QStringView word);

    std::vector<QString> words_;
    // Open addressing: index into words_ + 1, 0 for an empty slot.
    std::vector<int> slots_;
    qsizetype longest_ = 0;
};
