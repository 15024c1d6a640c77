/*
 * Keeps an ordered list of item pointers that the items maintain themselves: an item's constructor
 * appends it and its destructor removes it, and each of these reports a change. Every change goes
 * through changed. Outside an update it calls Update at once. Between BeginUpdate and EndUpdate it
 * only sets a flag, and the last EndUpdate turns that flag into a single Update(nullptr). Insert
 * makes items through the item class's meta-object, and the collection deletes whatever items
 * remain when it is destroyed.
 */
#include "toolkit/collection.h"

#include "toolkit/errors.h"

#include <algorithm>

namespace toolkit {

TCollectionItem::TCollectionItem(TCollection *Collection) : collection_(Collection)
{
    if (collection_) {
        collection_->items_.push_back(this);
        collection_->changed(nullptr);
    }
}

TCollectionItem::~TCollectionItem()
{
    if (collection_) {
        auto &items = collection_->items_;
        // The erase-remove removes every occurrence of this item.
        items.erase(std::remove(items.begin(), items.end(), this), items.end());
        collection_->changed(nullptr);
    }
}

TPersistent *TCollectionItem::GetOwner() const { return collection_; }

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    const auto &items = collection_->items_;
    // Linear search. While collection_ is set, the item is in the list, because its constructor
    // put it there.
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int value)
{
    if (!collection_)
        return;
    auto &items = collection_->items_;
    const int current = Index();
    // Out-of-range targets are clamped. In a 3-item list, 10 becomes 2 and -1 becomes 0. The list
    // is never empty here, since this item is in it.
    value = std::clamp(value, 0, int(items.size()) - 1);
    if (value == current)
        return;
    // The insert position counts in the shortened list. For [a, b, c], b.SetIndex(2) erases to get
    // [a, c], then inserts to get [a, c, b].
    items.erase(items.begin() + current);
    items.insert(items.begin() + value, this);
    collection_->changed(nullptr);
}

void TCollectionItem::Changed()
{
    if (collection_)
        collection_->changed(this);
}

TCollection::TCollection(const QMetaObject &itemClass, TPersistent *whole, std::function<void()> onChange)
    : itemClass_(itemClass), onChange_(std::move(onChange))
{
    setPartOf(whole);
}

TCollection::~TCollection()
{
    // The callback is dropped and each item is detached before deletion, so item destructors
    // neither touch the vector nor call changed on a collection being destroyed.
    onChange_ = nullptr;
    std::vector<TCollectionItem *> items = std::move(items_);
    items_.clear();
    for (TCollectionItem *item : items) {
        item->collection_ = nullptr;
        delete item;
    }
}

TCollectionItem *TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items_[std::size_t(index)];
}

TCollectionItem *TCollection::Add() { return Insert(Count()); }

TCollectionItem *TCollection::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    // This needs an invokable constructor taking a TCollection pointer. Without one, newInstance
    // gives null, and the null cast below leads to EInvalidOperation. A made item has already
    // appended itself at the end.
    QObject *made = itemClass_.newInstance(Q_ARG(toolkit::TCollection *, this));
    auto *item = qobject_cast<TCollectionItem *>(made);
    if (!item) {
        delete made;
        throw EInvalidOperation(
            QStringLiteral("%1 cannot be made as an item of a collection").arg(QLatin1String(itemClass_.className())));
    }
    // Once the item has appended itself, an Index equal to the old Count is the last position, so
    // Add needs no move.
    item->SetIndex(Index);
    return item;
}

void TCollection::Delete(int Index) { delete Items(Index); }

void TCollection::Clear()
{
    if (items_.empty())
        return;
    // Deleting from the back avoids shifting the vector, and the update brackets turn all the
    // removals into one Update.
    BeginUpdate();
    while (!items_.empty())
        delete items_.back();
    EndUpdate();
}

void TCollection::BeginUpdate() { ++updateCount_; }

void TCollection::EndUpdate()
{
    // An EndUpdate with no matching BeginUpdate is ignored, so the count never goes below zero.
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (changedWhileUpdating_) {
        changedWhileUpdating_ = false;
        Update(nullptr);
    }
}

void TCollection::changed(TCollectionItem *item)
{
    if (updateCount_ > 0)
        changedWhileUpdating_ = true;
    else
        Update(item);
}

void TCollection::Update(TCollectionItem *)
{
    if (onChange_)
        onChange_();
}

void TCollection::Assign(TPersistent *Source)
{
    auto *other = qobject_cast<TCollection *>(Source);
    if (!other) {
        TPersistent::Assign(Source);
        return;
    }
    // Clear and the Adds are nested in this update, so the whole copy reports at most one Update.
    // Each new item copies its source through its own Assign.
    BeginUpdate();
    Clear();
    for (TCollectionItem *item : other->items_)
        Add()->Assign(item);
    EndUpdate();
}

} // namespace toolkit
