#pragma once
// TCollection and TCollectionItem: an owned list of items of one class
// (gradient points, the pictures of a multi-resolution bitmap), written in
// form texts as < item ... end >.

#include "toolkit/component.h"

#include <functional>
#include <vector>

namespace toolkit {

class TCollection;

class TCollectionItem : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Index READ Index WRITE SetIndex STORED false)
    Q_PROPERTY(toolkit::TCollection *Collection READ Collection STORED false)

public:
    Q_INVOKABLE explicit TCollectionItem(toolkit::TCollection *Collection = nullptr);
    ~TCollectionItem() override;

    TCollection *Collection() const { return collection_; }
    int Index() const;
    void SetIndex(int value);
    TPersistent *GetOwner() const override;

protected:
    // Tells the collection (and through it its owner) that the item changed.
    void Changed();

private:
    friend class TCollection;
    TCollection *collection_ = nullptr;
};

class TCollection : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count STORED false)

public:
    // Items are of itemClass, made with its invokable constructor taking the
    // collection. The collection is a part of `whole`.
    TCollection(const QMetaObject &itemClass, TPersistent *whole, std::function<void()> onChange = {});
    ~TCollection() override;

    int Count() const { return int(items_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    TCollectionItem *Items(int index) const;
    const QMetaObject &itemClass() const { return itemClass_; }

    Q_INVOKABLE toolkit::TCollectionItem *Add();
    Q_INVOKABLE toolkit::TCollectionItem *Insert(int Index);
    Q_INVOKABLE void Delete(int Index);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void BeginUpdate();
    Q_INVOKABLE void EndUpdate();
    void Assign(TPersistent *Source) override;
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

protected:
    virtual void Update(TCollectionItem *item);

private:
    friend class TCollectionItem;
    void changed(TCollectionItem *item);

    const QMetaObject &itemClass_;
    std::vector<TCollectionItem *> items_;
    std::function<void()> onChange_;
    int updateCount_ = 0;
    bool changedWhileUpdating_ = false;
};

} // namespace toolkit
