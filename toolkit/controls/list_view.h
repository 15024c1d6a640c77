#pragma once
// TListView: a list of light items drawn by one appearance, on a Qt item
// model and a delegate, so that tens of thousands of items scroll smoothly
// (only the rows in sight are drawn). A search box (a TSearchBox child
// aligned to the top) hides the items whose texts do not hold what is
// typed (case ignored). A horizontal drag on a row reveals its delete
// button (when CanSwipeDelete); pressing it asks OnDeletingItem whether the
// row goes. A pull down at the top of the list runs OnPullRefresh (when
// PullToRefresh). Bound to a
// dataset by a link, the list shows one item per row, follows the dataset's
// cursor and moves it when the user picks an item.

#include "toolkit/controls/list_item_layout.h"
#include "toolkit/controls/list_view_item.h"
#include "toolkit/controls/styled_control.h"
#include "toolkit/data/data_bound_control.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace toolkit {

class TListViewModel;
class TListViewWidget;
class TSearchBox;

class TListViewItems : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    explicit TListViewItems(TListView *owner);
    ~TListViewItems() override;

    int Count() const { return int(items_.size()); }
    // Item[Index] (indexed and default, through the binder); raises
    // EListError "List index out of bounds (%d)".
    TListViewItem *Item(int Index) const;
    Q_INVOKABLE toolkit::TListViewItem *Add();
    Q_INVOKABLE toolkit::TListViewItem *Insert(int Index);
    Q_INVOKABLE void Delete(int Index);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int IndexOf(toolkit::TListViewItem *AItem) const;

    const std::vector<std::unique_ptr<TListViewItem>> &items() const { return items_; }

private:
    TListView *owner_;
    std::vector<std::unique_ptr<TListViewItem>> items_;
};

class TItemAppearanceProperties : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString ItemAppearance READ ItemAppearance WRITE SetItemAppearance)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)

public:
    TItemAppearanceProperties(TListView *owner, std::function<void()> onChange);
    QString ItemAppearance() const { return appearance_; }
    void SetItemAppearance(const QString &value);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int value);

private:
    TListView *owner_;
    QString appearance_ = QStringLiteral("ListItem");
    int itemHeight_ = 44;
};

// What a form text and scripts reach as ItemAppearanceObjects.ItemObjects.
class TPublishedObjects : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TItemAppearanceObjects *ItemObjects READ ItemObjects)

public:
    TPublishedObjects(TPersistent *whole, std::function<void()> onChange);
    ~TPublishedObjects() override;
    TItemAppearanceObjects *ItemObjects() const { return itemObjects_.get(); }

private:
    std::unique_ptr<TItemAppearanceObjects> itemObjects_;
};

using TListViewItemEvent = THandler<QObject *, TListViewItem *>;
using TListViewItemClickEx = THandler<QObject *, int, const TPointF &, TListItemDrawable *>;
using TListViewButtonEvent = THandler<QObject *, TListViewItem *, TListItemDrawable *>;
// The row's index and the answer: whether it may be deleted (true unless
// the handler says otherwise).
using TListViewDeletingItem = THandler<QObject *, int, bool &>;
using TListViewDeleteItem = THandler<QObject *, int>;

class TListView : public TStyledControl, public TDataBoundControl, public TListItemLayout {
    Q_OBJECT
    Q_INTERFACES(toolkit::TDataBoundControl)
    Q_PROPERTY(toolkit::TListViewItems *Items READ Items)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(toolkit::TListViewItem *Selected READ Selected WRITE SetSelected STORED false)
    Q_PROPERTY(toolkit::TItemAppearanceProperties *ItemAppearance READ ItemAppearance)
    Q_PROPERTY(toolkit::TPublishedObjects *ItemAppearanceObjects READ ItemAppearanceObjects)
    Q_PROPERTY(toolkit::TBounds *ItemSpaces READ ItemSpaces)
    Q_PROPERTY(bool SearchVisible READ SearchVisible WRITE SetSearchVisible)
    Q_PROPERTY(QString SearchText READ SearchText WRITE SetSearchText STORED false)
    Q_PROPERTY(bool EditMode READ EditMode WRITE SetEditMode)
    Q_PROPERTY(float ScrollViewPos READ ScrollViewPos WRITE SetScrollViewPos STORED false)
    Q_PROPERTY(bool PullToRefresh READ PullToRefresh WRITE SetPullToRefresh)
    Q_PROPERTY(bool CanSwipeDelete READ CanSwipeDelete WRITE SetCanSwipeDelete)
    Q_PROPERTY(QString DeleteButtonText READ DeleteButtonText WRITE SetDeleteButtonText)

public:
    Q_INVOKABLE explicit TListView(toolkit::TComponent *AOwner = nullptr);
    ~TListView() override;

    TListViewItems *Items() const { return items_.get(); }
    int ItemIndex() const { return itemIndex_; }
    // -1 selects nothing; other indexes out of range raise EListError.
    void SetItemIndex(int value);
    TListViewItem *Selected() const;
    void SetSelected(TListViewItem *value);
    TItemAppearanceProperties *ItemAppearance() const { return itemAppearance_.get(); }
    TPublishedObjects *ItemAppearanceObjects() const { return appearanceObjects_.get(); }
    TBounds *ItemSpaces() const { return itemSpaces_.get(); }
    bool SearchVisible() const { return searchVisible_; }
    void SetSearchVisible(bool value);
    QString SearchText() const { return searchText_; }
    void SetSearchText(const QString &value);
    bool EditMode() const { return editMode_; }
    void SetEditMode(bool value);
    float ScrollViewPos() const;
    void SetScrollViewPos(float value);
    // Whether an item passes the search box.
    bool isShown(int index) const;
    bool PullToRefresh() const { return pullToRefresh_; }
    void SetPullToRefresh(bool value) { pullToRefresh_ = value; }
    bool CanSwipeDelete() const { return canSwipeDelete_; }
    // Switched off, a revealed delete button goes.
    void SetCanSwipeDelete(bool value);
    QString DeleteButtonText() const { return deleteButtonText_; }
    void SetDeleteButtonText(const QString &value);

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};
    TEventSlot<TListViewItemEvent> OnItemClick{this, "OnItemClick"};
    TEventSlot<TListViewItemClickEx> OnItemClickEx{this, "OnItemClickEx"};
    TEventSlot<TListViewButtonEvent> OnButtonClick{this, "OnButtonClick"};
    // The list prepares an item's drawn objects for the list's width now
    // (after the item is filled, and again whenever the width changes).
    TEventSlot<TListViewItemEvent> OnUpdateObjects{this, "OnUpdateObjects"};
    TEventSlot<TNotifyEvent> OnPullRefresh{this, "OnPullRefresh"};
    TEventSlot<TListViewDeletingItem> OnDeletingItem{this, "OnDeletingItem"};
    TEventSlot<TListViewDeleteItem> OnDeleteItem{this, "OnDeleteItem"};

    void bindDataSet(platform::DataSet *dataSet, const std::vector<TFieldFill> &fills) override;

    // ---- for the items and the view ----
    void itemChanged(TListViewItem *item);
    // Runs a change of the item list between the model's notifications.
    enum class TRowChange { Insert, Remove, Reset };
    void changeRows(TRowChange kind, int first, int count, const std::function<void()> &change);
    // Runs `fill`, which rebuilds the items, as one change of the whole
    // list (one reset for thousands of items); when it raises, the list
    // still ends the change with the items made so far, and the error goes on.
    void refillItems(const std::function<void()> &fill);
    // The content rectangle of an item drawn in `row` (item spaces taken off).
    QRectF itemContentRect(const QRectF &row) const;
    int itemHeightOf(const TListViewItem &item) const;
    // The drawable of `item` at `pos` in the item's own coordinates.
    TListItemDrawable *drawableAt(TListViewItem *item, QPointF pos, const QRectF &rowRect);
    TListViewWidget *listWidget() const;
    // Runs OnUpdateObjects for one item, or for all of them.
    void prepareItemObjects(TListViewItem &item);
    void prepareAllItemObjects();

    // ---- the item layout: one row per shown item ----
    std::vector<QRectF> layoutItems(const QSizeF &viewport) const override;
    void paintItem(QPainter &painter, const QRectF &rect, int row, bool selected) override;
    bool canPull() const override { return pullToRefresh_; }
    void paintPull(QPainter &painter, const QRectF &viewport, float pulled, bool farEnough) override;
    // A pull let go far enough runs OnPullRefresh.
    void pullReleased(bool farEnough) override;
    bool canSwipe() const override { return canSwipeDelete_; }
    int swipedRow() const override { return swipedRow_; }
    void revealDeleteButton(int row) override;
    void hideDeleteButton() override;
    QRectF deleteButtonRect(const QRectF &row) const override;
    // The revealed button was pressed: asks OnDeletingItem, then deletes.
    void deleteButtonPressed() override;
    // What a click at `pos` (view pixels) in row `row` does.
    void itemClicked(int row, QPointF pos) override;
    void currentRowChanged(int row) override;

protected:
    QWidget *createView() override;
    QWidget *inputWidget() override;
    void Resize() override;

private:
    // The list widget below the search box.
    void placeList();
    void appearanceChanged();
    void applyFilter();
    void refillFromDataSet();
    void fillItem(TListViewItem &item, int row);
    void followDataSetCursor();

    // First: the parts below report changes from their constructors.
    QPointer<TListViewWidget> list_;
    QPointer<TSearchBox> searchBox_;
    std::unique_ptr<TListViewItems> items_;
    std::unique_ptr<TItemAppearanceProperties> itemAppearance_;
    std::unique_ptr<TPublishedObjects> appearanceObjects_;
    std::unique_ptr<TBounds> itemSpaces_;
    std::unique_ptr<TListViewModel> model_;
    int itemIndex_ = -1;
    bool searchVisible_ = false;
    QString searchText_;
    bool editMode_ = false;
    float scrollViewPos_ = 0;
    bool pullToRefresh_ = false;
    bool canSwipeDelete_ = false;
    QString deleteButtonText_ = QStringLiteral("Delete");
    int swipedRow_ = -1;
    float preparedWidth_ = -1;

    QPointer<platform::DataSet> dataSet_;
    std::vector<TFieldFill> fills_;
    std::vector<QMetaObject::Connection> dataSetConnections_;
    bool movingCursor_ = false;
    // Set while the list is refilled from the dataset: one reset for all.
    bool filling_ = false;
};

} // namespace toolkit
