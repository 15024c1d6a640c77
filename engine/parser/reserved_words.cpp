/*
 * Reserved words are kept in an open-addressing hash table whose size is a power of two, at least
 * 8 and at least twice the word count, so probing always reaches an empty slot. Both hashing and
 * comparison fold ASCII case only. AcceptIdentifier uses this lookup on a node's text up to its
 * first comment: it accepts a reserved word only when the node's parent and grandparent belong to
 * the same rule.
 */
#include "engine/parser/reserved_words.h"

#include "engine/parser/ascii.h"
#include "engine/parser/syntax_node.h"

using namespace syntax_parser;

TReservedWords::TReservedWords(const QStringList &words)
{
    std::size_t capacity = 8;
    // For example, 5 words give 8, which is less than 10, so the size doubles to 16.
    while (capacity < std::size_t(words.size()) * 2)
        capacity *= 2;
    slots_.assign(capacity, 0);
    for (const QString &word : words) {
        // Empty words and case-insensitive duplicates are skipped; Contains can be used here
        // because slots_ is already sized.
        if (word.isEmpty() || Contains(word))
            continue;
        words_.push_back(asciiLowered(word));
        longest_ = qMax(longest_, word.size());
        std::size_t slot = hashOf(word) & (capacity - 1);
        while (slots_[slot] != 0)
            slot = (slot + 1) & (capacity - 1);
        // The slot stores the index plus one, so 0 keeps meaning empty.
        slots_[slot] = int(words_.size());
    }
}

std::size_t TReservedWords::hashOf(QStringView word)
{
    // FNV-1a over the folded UTF-16 units.
    std::size_t hash = 2166136261u;
    for (const QChar c : word) {
        hash ^= asciiLower(c.unicode());
        hash *= 16777619u;
    }
    return hash;
}

bool TReservedWords::Contains(QStringView word) const
{
    // A word longer than the longest reserved word cannot match, so it is rejected before any
    // hashing.
    if (word.isEmpty() || word.size() > longest_)
        return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(word) & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
        if (equalsIgnoreAsciiCase(words_[std::size_t(slots_[slot] - 1)], word))
            return true;
    return false;
}

bool TReservedWords::AcceptIdentifier(const TNoTerminalNode *node) const
{
    if (!Contains(node->StrTokenView()))
        return true;
    const TNoTerminalNode *parent = node->ParentNode();
    const TNoTerminalNode *grandparent = parent ? parent->ParentNode() : nullptr;
    return parent && grandparent && parent->NoTerminalIndex() == grandparent->NoTerminalIndex();
}
