/*
 * Keeps lines in a vector with a parallel vector of guarded object pointers that is only created
 * once a non-null object is stored, and supplies the storage primitives that TStrings builds its
 * public methods on. While unsorted, lines are added and inserted at the given place. While
 * sorted, Add places each line by the binary search in Find and applies the duplicates rule, and
 * Insert and direct writes are refused. Sort and case changes reorder lines and objects together
 * by collation keys. Every change ends in changed(), which reaches onChange through Changed.
 */
#include "toolkit/data/string_list.h"

#include "toolkit/data/collation.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

namespace toolkit {

namespace {
// Shared by Insert and put, so both refusals on a sorted list raise the same message.
[[noreturn]] void sortedListError()
{
    throw EStringListError(QStringLiteral("Operation not allowed on sorted list"));
}
} // namespace

int TStringList::Add(const QString &S)
{
    // Unsorted lists append here directly instead of going through the base Insert, so the append
    // needs no range check.
    if (!sorted_) {
        lines_.push_back(S);
        // Once objects_ exists it must stay as long as lines_, so the new line gets an empty
        // pointer.
        if (!objects_.empty())
            objects_.emplace_back();
        changed();
        return Count() - 1;
    }
    // Find leaves index at the line's place, so the same index serves both the duplicate check and
    // the insert; for example, with lines {a, c}, Add("b") finds nothing and inserts at 1.
    int index = 0;
    if (Find(S, index)) {
        // Nothing is inserted and no change is reported; the caller gets the index of the line
        // already there.
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EStringListError(QStringLiteral("String list does not allow duplicates"));
    }
    // The dupAccept case falls through to here. Find then pointed at the first of the equal lines,
    // so the new copy goes in front of them.
    insertAt(index, S);
    changed();
    return index;
}

void TStringList::Insert(int Index, const QString &S)
{
    // Checked before the base Insert, so a refused call neither validates the index nor reports a
    // change.
    if (sorted_)
        sortedListError();
    TStrings::Insert(Index, S);
}

void TStringList::put(int index, const QString &value)
{
    if (sorted_)
        sortedListError();
    // Reached through SetStrings, which checks the index first and reports the change afterwards.
    lines_[std::size_t(index)] = value;
}

void TStringList::insertAt(int index, const QString &value)
{
    lines_.insert(lines_.begin() + index, value);
    // A null entry keeps each object beside its line once the object vector exists.
    if (!objects_.empty())
        objects_.insert(objects_.begin() + index, QPointer<QObject>());
}

void TStringList::deleteAt(int index)
{
    lines_.erase(lines_.begin() + index);
    if (!objects_.empty())
        objects_.erase(objects_.begin() + index);
}

void TStringList::clearAll()
{
    lines_.clear();
    objects_.clear();
}

QObject *TStringList::getObject(int index) const
{
    // With no object vector every line reads as null. A QPointer also reads as null once its
    // object has been destroyed.
    return objects_.empty() ? nullptr : objects_[std::size_t(index)].data();
}

void TStringList::putObject(int index, QObject *value)
{
    // Storing null needs no vector, because the missing vector already reads as null for every
    // line.
    if (objects_.empty()) {
        if (!value)
            return;
        // The vector is sized to the current line count, so every earlier line gets a null object.
        objects_.resize(lines_.size());
    }
    objects_[std::size_t(index)] = value;
}

int TStringList::CompareStrings(const QString &S1, const QString &S2) const
{
    // The case rule follows the CaseSensitive property instead of the base class's fixed
    // case-insensitive compare.
    return CollateText(S1, S2, caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

int TStringList::IndexOf(const QString &S) const
{
    // Unsorted lists scan line by line in the base class. Sorted lists use the binary search,
    // which gives the first equal line only under dupAccept.
    if (!sorted_)
        return TStrings::IndexOf(S);
    int index = 0;
    return Find(S, index) ? index : -1;
}

bool TStringList::Find(const QString &S, int &Index) const
{
    // The first line not below S; with duplicates accepted that is the
    // first of equal lines, otherwise the one found.
    bool found = false;
    // Example with lines {a, b, b, c}, S = "b" and dupAccept: middle 1 matches, so high becomes 0;
    // middle 0 is below S, so low becomes 1; the loop ends and Index is 1, the first "b". Under
    // the other rules, low = middle ends the loop at the first match found.
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = CompareStrings(lines_[std::size_t(middle)], S);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                if (duplicates_ != dupAccept)
                    low = middle;
            }
        }
    }
    Index = low;
    return found;
}

void TStringList::Sort()
{
    // A sorted list is already in order, and fewer than two lines cannot be out of order; neither
    // case reports a change.
    if (sorted_ || Count() < 2)
        return;
    sortLines();
    changed();
}

void TStringList::sortLines()
{
    // One collation key per line, then a sort of the keys: far cheaper than
    // collating pairs of lines n log n times.
    const QCollator &collator = SharedCollator(caseSensitive_ ? Qt::CaseSensitive : Qt::CaseInsensitive);
    std::vector<QCollatorSortKey> keys;
    keys.reserve(lines_.size());
    for (const QString &line : lines_)
        keys.push_back(collator.sortKey(line));
    std::vector<std::size_t> order(lines_.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // The stable sort keeps lines whose keys compare equal in the order they already had.
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });
    std::vector<QString> lines;
    lines.reserve(lines_.size());
    for (std::size_t i : order)
        lines.push_back(std::move(lines_[i]));
    lines_ = std::move(lines);
    if (!objects_.empty()) {
        std::vector<QPointer<QObject>> objects;
        objects.reserve(objects_.size());
        for (std::size_t i : order)
            objects.push_back(objects_[i]);
        objects_ = std::move(objects);
    }
}

void TStringList::SetSorted(bool value)
{
    if (value == sorted_)
        return;
    // Sort runs while sorted_ is still false, because Sort does nothing on a list already marked
    // sorted.
    if (value)
        Sort();
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == caseSensitive_)
        return;
    caseSensitive_ = value;
    // A new case rule can change the order, and Find relies on the order, so a sorted list is
    // sorted again.
    if (sorted_ && Count() > 1) {
        sortLines();
        changed();
    }
}

void TStringList::Changed()
{
    // onChange may be unset, and then a change goes unreported.
    if (onChange)
        onChange();
}

void TStringList::indexError(int index) const
{
    // This override raises EStringListError with the same message text as the base class, so
    // callers of a string list can catch the more specific error.
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace toolkit
