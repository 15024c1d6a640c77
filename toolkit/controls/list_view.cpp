/*
 * Keeps a list view's items, selection, search filter and swipe-to-delete state, and acts as the
 * row layout and painter for the list widget it creates as its view. Each change to the items goes
 * through changeRows, which wraps the change in the model's row notification and then shifts or
 * clears ItemIndex and the swiped row. While filling_ is set, item changes skip these per-row
 * steps, and one model reset around the whole fill announces them. Rows are stacked from the top,
 * using each item's own height or else the appearance's item height, and items the search text
 * hides are skipped. A bound dataset refills the items on a layout reset, refreshes one item on a
 * row change, and keeps ItemIndex and its record number in step; movingCursor_ stops each side
 * from echoing the other.
 */
#include "toolkit/controls/list_view.h"

#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view_view.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/errors.h"

#include <QScrollBar>

#include <algorithm>
#include <exception>

namespace toolkit {

// ---- TListViewItems ------------------------------------------------------------------------------------

TListViewItems::TListViewItems(TListView *owner) : owner_(owner) { setPartOf(owner); }

TListViewItems::~TListViewItems() = default;

// Bounds-checked access: any index outside 0..Count-1 throws EListError before the vector is
// touched.
TListViewItem *TListViewItems::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return items_[std::size_t(Index)].get();
}

TListViewItem *TListViewItems::Add() { return Insert(Count()); }

// Index may equal Count, which appends. The model announces the insert around the change, and the
// new item and every item after it are renumbered inside it.
TListViewItem *TListViewItems::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    auto item = std::make_unique<TListViewItem>(owner_);
    TListViewItem *made = item.get();
    owner_->changeRows(TListView::TRowChange::Insert, Index, 1, [&] {
        items_.insert(items_.begin() + Index, std::move(item));
        for (std::size_t i = std::size_t(Index); i < items_.size(); ++i)
            items_[i]->index_ = int(i);
    });
    return made;
}

void TListViewItems::Delete(int Index)
{
    // Called only for its bounds check, so a bad index throws before the view hears of any change.
    Item(Index);
    // The item goes after the view forgot its row.
    std::unique_ptr<TListViewItem> gone;
    owner_->changeRows(TListView::TRowChange::Remove, Index, 1, [&] {
        gone = std::move(items_[std::size_t(Index)]);
        items_.erase(items_.begin() + Index);
        for (std::size_t i = std::size_t(Index); i < items_.size(); ++i)
            items_[i]->index_ = int(i);
    });
}

void TListViewItems::Clear()
{
    if (items_.empty())
        return;
    // Holds the old items until the reset is over. An empty list returns above, so it announces no
    // reset.
    std::vector<std::unique_ptr<TListViewItem>> gone;
    owner_->changeRows(TListView::TRowChange::Reset, 0, Count(), [&] {
        gone = std::move(items_);
        items_.clear();
    });
}

int TListViewItems::IndexOf(TListViewItem *AItem) const
{
    // Answers -1 for a null item, an item of another list, or one whose stored index no longer
    // points back to it.
    return AItem && AItem->listView() == owner_ && AItem->index_ < Count() && Item(AItem->index_) == AItem
               ? AItem->index_
               : -1;
}

// ---- appearance holders ---------------------------------------------------------------------------------

TItemAppearanceProperties::TItemAppearanceProperties(TListView *owner, std::function<void()> onChange)
    : TOwnedPersistent(owner, std::move(onChange)), owner_(owner)
{
}

void TItemAppearanceProperties::SetItemAppearance(const QString &value)
{
    appearance_ = value;
    // The item objects take the new appearance before changed() triggers the relayout, so the
    // layout sees the new objects.
    owner_->ItemAppearanceObjects()->ItemObjects()->applyAppearance(value);
    changed();
}

void TItemAppearanceProperties::SetItemHeight(int value)
{
    // Heights below 1 are clamped: 0 or -5 becomes 1.
    itemHeight_ = std::max(1, value);
    changed();
}

// The item objects get the same onChange, so their edits also lay the rows out again.
TPublishedObjects::TPublishedObjects(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, onChange), itemObjects_(std::make_unique<TItemAppearanceObjects>(this, onChange))
{
}

TPublishedObjects::~TPublishedObjects() = default;

// ---- TListView -------------------------------------------------------------------------------------------

TListView::TListView(TComponent *AOwner)
    : TStyledControl(AOwner), items_(std::make_unique<TListViewItems>(this)),
      itemAppearance_(std::make_unique<TItemAppearanceProperties>(this, [this] { appearanceChanged(); })),
      appearanceObjects_(std::make_unique<TPublishedObjects>(this, [this] { appearanceChanged(); })),
      itemSpaces_(std::make_unique<TBounds>(this, [this] { appearanceChanged(); })),
      model_(std::make_unique<TListViewModel>(this))
{
    // Default item spaces are 10 pixels left and right; itemContentRect and deleteButtonRect inset
    // by them.
    itemSpaces_->SetRect({10, 0, 10, 0});
    SetCanFocus(true);
    Size()->setQuietly(200, 300);
}

TListView::~TListView()
{
    // The widget forgets this layout and drops the model before the members, the model among them,
    // are destroyed.
    beginDestroy();
    for (const QMetaObject::Connection &c : dataSetConnections_)
        disconnect(c);
    if (list_) {
        list_->forgetLayout();
        list_->setModel(nullptr);
    }
}

// The widget exists only from here on. An item index or scroll position set before that was only
// stored, and is applied to the new widget below.
QWidget *TListView::createView()
{
    auto *container = new QWidget;
    list_ = new TListViewWidget(this, container);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setMouseTracking(true);
    list_->setModel(model_.get());
    placeList();
    applyFilter();
    if (itemIndex_ >= 0)
        list_->setCurrentIndex(model_->index(itemIndex_));
    list_->verticalScrollBar()->setValue(int(scrollViewPos_));
    return container;
}

void TListView::placeList()
{
    if (!list_)
        return;
    // The list sits under a visible search box: with a height of 300 and a 30-high box, it is
    // placed at y 30 with height 270.
    const float top = searchBox_ && searchBox_->Visible() ? searchBox_->Height() : 0;
    list_->setGeometry(0, int(top), int(Width()), std::max(0, int(Height() - top)));
}

void TListView::Resize()
{
    TStyledControl::Resize();
    placeList();
    // Item objects are prepared again only when the width differs from the one they were last
    // prepared for.
    if (Width() != preparedWidth_)
        prepareAllItemObjects();
}

void TListView::prepareItemObjects(TListViewItem &item)
{
    preparedWidth_ = Width();
    DispatchGuarded([&] { return OnUpdateObjects.fire(this, &item); });
}

void TListView::prepareAllItemObjects()
{
    // The width is recorded even when there is no handler or no item, so the next Resize at this
    // width does not retry.
    preparedWidth_ = Width();
    if (!OnUpdateObjects.assigned() || items_->Count() == 0)
        return;
    // One new layout of the rows for all of them.
    const bool wasFilling = filling_;
    // Setting filling_ keeps the handlers' item edits from each invalidating the layout; one
    // appearanceChanged below lays out all rows.
    filling_ = true;
    const bool alive = DispatchGuarded(this, [&] {
        // By number: a handler may add or delete items.
        for (int i = 0; i < items_->Count(); ++i)
            if (!OnUpdateObjects.fire(this, items_->Item(i)))
                return;
    });
    // False means the control did not survive a handler, so nothing more of it is touched.
    if (!alive)
        return;
    filling_ = wasFilling;
    appearanceChanged();
}

TListViewWidget *TListView::listWidget() const { return list_.data(); }

QWidget *TListView::inputWidget() { return list_ ? list_->viewport() : TStyledControl::inputWidget(); }

void TListView::SetItemIndex(int value)
{
    // -1 means no selection. With 3 items, -1..2 are accepted and 3 throws.
    if (value < -1 || value >= items_->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    if (value == itemIndex_)
        return;
    itemIndex_ = value;
    if (list_) {
        // Blocked so that moving the widget's current index raises no selection signals; OnChange
        // fires once below.
        QSignalBlocker quiet(list_->selectionModel());
        list_->setCurrentIndex(value >= 0 ? model_->index(value) : QModelIndex());
        list_->viewport()->update();
    }
    (void)OnChange.fire(this);
}

TListViewItem *TListView::Selected() const { return itemIndex_ >= 0 ? items_->Item(itemIndex_) : nullptr; }

// An item that is not in this list gives -1 from IndexOf, which clears the selection.
void TListView::SetSelected(TListViewItem *value) { SetItemIndex(value ? items_->IndexOf(value) : -1); }

void TListView::SetSearchVisible(bool value)
{
    // The box is made on the first request to show it; later calls only show or hide it.
    if (value && !searchBox_) {
        // The platform's list view keeps its search box as a child control.
        auto *box = new TSearchBox(nullptr);
        box->SetHeight(30);
        box->SetParent(this);
        box->SetAlign(TAlignLayout::Top);
        box->OnChangeTracking = TNotifyEvent([this](QObject *sender) {
            if (auto *searched = qobject_cast<TSearchBox *>(sender))
                SetSearchText(searched->Text());
        });
        searchBox_ = box;
    }
    searchVisible_ = value;
    if (searchBox_)
        searchBox_->SetVisible(value);
    // Hiding the search also clears its text, so every row shows again.
    if (!value)
        SetSearchText(QString());
    placeList();
}

void TListView::SetSearchText(const QString &value)
{
    // An unchanged text returns at once, and the box is written only when its text differs. So the
    // box's change tracking, which calls back here, stops at this check.
    if (value == searchText_)
        return;
    searchText_ = value;
    if (searchBox_ && searchBox_->Text() != value)
        searchBox_->SetText(value);
    applyFilter();
}

void TListView::SetEditMode(bool value)
{
    editMode_ = value;
    Repaint();
    if (list_)
        list_->viewport()->update();
}

float TListView::ScrollViewPos() const
{
    // Reads the scroll bar while the widget exists; before that, it reads the stored value.
    return list_ ? float(list_->verticalScrollBar()->value()) : scrollViewPos_;
}

void TListView::SetScrollViewPos(float value)
{
    // Negative positions are clamped to 0.
    scrollViewPos_ = std::max(0.0f, value);
    if (list_)
        list_->verticalScrollBar()->setValue(int(scrollViewPos_));
}

bool TListView::isShown(int index) const
{
    // With no search text every row shows. Otherwise a row shows only if the text of one of its
    // text objects contains the search, ignoring case; objects of other kinds are not searched.
    if (searchText_.isEmpty())
        return true;
    const TListViewItem &item = *items_->items()[std::size_t(index)];
    TItemAppearanceObjects *objects = appearanceObjects_->ItemObjects();
    for (int i = 0; i < objects->Count(); ++i)
        if (qobject_cast<TTextObjectAppearance *>(objects->Objects(i))
            && item.objectText(i).contains(searchText_, Qt::CaseInsensitive))
            return true;
    return false;
}

void TListView::applyFilter()
{
    if (list_)
        list_->invalidateLayout();
}

void TListView::appearanceChanged()
{
    if (list_)
        list_->invalidateLayout();
}

int TListView::itemHeightOf(const TListViewItem &item) const
{
    // A positive own height wins over the appearance's item height.
    return item.Height() > 0 ? item.Height() : itemAppearance_->ItemHeight();
}

QRectF TListView::itemContentRect(const QRectF &row) const
{
    QRectF content = row.adjusted(itemSpaces_->Left(), itemSpaces_->Top(), -itemSpaces_->Right(),
                                  -itemSpaces_->Bottom());
    // Edit mode leaves another 28 pixels free at the left of the content.
    if (editMode_)
        content.setLeft(content.left() + 28);
    return content;
}

// ---- gestures -------------------------------------------------------------------------------------------

void TListView::SetCanSwipeDelete(bool value)
{
    canSwipeDelete_ = value;
    // Turning swiping off also hides a button that is already revealed.
    if (!value)
        hideDeleteButton();
}

void TListView::SetDeleteButtonText(const QString &value)
{
    deleteButtonText_ = value;
    if (list_ && swipedRow_ >= 0)
        list_->viewport()->update();
}

void TListView::revealDeleteButton(int row)
{
    // Ignored while swipe delete is off or when the row is out of range.
    if (!canSwipeDelete_ || row < 0 || row >= items_->Count())
        return;
    swipedRow_ = row;
    if (list_)
        list_->viewport()->update();
}

void TListView::hideDeleteButton()
{
    if (swipedRow_ < 0)
        return;
    swipedRow_ = -1;
    if (list_)
        list_->viewport()->update();
}

QRectF TListView::deleteButtonRect(const QRectF &row) const
{
    // 80 wide, inset from the right by the item's right space: for a row from 0 to 300 with a
    // right space of 10, x = 300 - 80 - 10 + 1 = 211, with 4 pixels left free above and below.
    constexpr float width = 80;
    return QRectF(row.right() - width - itemSpaces_->Right() + 1, row.top() + 4, width, row.height() - 8);
}

void TListView::deleteButtonPressed()
{
    // Copied first, because hideDeleteButton resets swipedRow_ to -1.
    const int row = swipedRow_;
    hideDeleteButton();
    if (row < 0 || row >= items_->Count())
        return;
    DispatchGuarded([&] {
        bool canDelete = true;
        // OnDeletingItem can veto through canDelete. The count is checked again because the
        // handler may have removed items.
        if (!OnDeletingItem.fire(this, row, canDelete) || !canDelete || row >= items_->Count())
            return;
        items_->Delete(row);
        (void)OnDeleteItem.fire(this, row);
    });
}

void TListView::pullReleased(bool farEnough)
{
    // Refreshes only when the pull went far enough and pull-to-refresh is on.
    if (farEnough && pullToRefresh_)
        DispatchGuarded([&] { return OnPullRefresh.fire(this); });
}

void TListView::paintPull(QPainter &painter, const QRectF &viewport, float pulled, bool farEnough)
{
    PaintListViewPull(painter, viewport, pulled, farEnough);
}

// ---- the item layout -----------------------------------------------------------------------------------

std::vector<QRectF> TListView::layoutItems(const QSizeF &viewport) const
{
    // Rows hidden by the search keep a null rectangle and take no height. With heights 40, 40, 40
    // and the middle one hidden, the rows come out at 0, null and 40.
    std::vector<QRectF> rows(items_->items().size());
    double top = 0;
    for (int row = 0; row < int(rows.size()); ++row) {
        if (!isShown(row))
            continue;
        const int height = itemHeightOf(*items_->items()[std::size_t(row)]);
        rows[std::size_t(row)] = QRectF(0, top, viewport.width(), height);
        top += height;
    }
    return rows;
}

void TListView::paintItem(QPainter &painter, const QRectF &rect, int row, bool selected)
{
    // A row beyond the items, for example one painted while items are being removed, draws
    // nothing.
    if (row >= items_->Count())
        return;
    PaintListViewItem(painter, *this, *items_->Item(row), rect, selected);
    if (row == swipedRow_)
        PaintListViewDeleteButton(painter, *this, rect);
}

// ---- changes of the items ------------------------------------------------------------------------------

void TListView::itemChanged(TListViewItem *item)
{
    // During a fill, no per-item update is made; the reset that ends the fill covers it.
    if (filling_)
        return;
    const int row = item->Index();
    // An own height or a search may change where the rows go.
    if (list_ && (item->Height() > 0 || !searchText_.isEmpty()))
        list_->invalidateLayout();
    model_->rowChanged(row);
}

void TListView::changeRows(TRowChange kind, int first, int count, const std::function<void()> &change)
{
    // While filling, the change is applied bare, and the reset around the fill announces it.
    if (filling_) {
        change();
        return;
    }
    model_->changeRows(kind, first, count, change);
    switch (kind) {
    case TRowChange::Insert:
        // An insert shifts indexes at or after first down by count: with itemIndex 2, inserting
        // one row at 1 makes it 3.
        if (swipedRow_ >= first)
            swipedRow_ += count;
        if (itemIndex_ >= first)
            itemIndex_ += count;
        applyFilter();
        break;
    case TRowChange::Remove:
        // A removal forgets the swiped row. A selection after the removed range moves up (first 1,
        // count 1: 3 becomes 2), and one inside the range is cleared (1 becomes -1).
        swipedRow_ = -1;
        if (itemIndex_ >= first + count)
            itemIndex_ -= count;
        else if (itemIndex_ >= first)
            itemIndex_ = -1;
        applyFilter();
        break;
    case TRowChange::Reset:
        itemIndex_ = -1;
        swipedRow_ = -1;
        applyFilter();
        break;
    }
}

// ---- the user ------------------------------------------------------------------------------------------

TListItemDrawable *TListView::drawableAt(TListViewItem *item, QPointF pos, const QRectF &rowRect)
{
    // Objects are tried from last to first, so the one drawn on top wins. An object already made
    // uses its own visibility and rectangle; any other uses its appearance's.
    const QRectF content = itemContentRect(rowRect);
    TItemAppearanceObjects *objects = appearanceObjects_->ItemObjects();
    for (int i = objects->Count() - 1; i >= 0; --i) {
        TListItemDrawable *made = item->existingDrawable(i);
        TCommonObjectAppearance *appearance = objects->Objects(i);
        const bool visible = made ? made->Visible() : appearance->Visible();
        const QRectF rect = made ? made->rectIn(content)
                                 : ObjectRect(content, appearance->Width(), appearance->Height(),
                                              appearance->PlaceOffset()->Point().toQPointF(), appearance->Align(),
                                              appearance->VertAlign());
        if (visible && rect.contains(pos))
            return item->drawable(i);
    }
    return nullptr;
}

void TListView::itemClicked(int row, QPointF pos)
{
    if (row < 0 || row >= items_->Count())
        return;
    TListViewItem *item = items_->Item(row);
    // The row's rectangle in viewport pixels, used to make the click position relative to the row
    // for OnItemClickEx.
    const QRectF rowRect = list_->visualRect(model_->index(row));
    DispatchGuarded([&] {
        // In edit mode a click also toggles the check, before the hit test.
        if (editMode_)
            item->SetChecked(!item->Checked());
        TListItemDrawable *hit = drawableAt(item, pos, rowRect);
        // A click on a text button goes only to OnButtonClick.
        if (qobject_cast<TListItemTextButton *>(hit)) {
            (void)OnButtonClick.fire(this, item, hit);
            return;
        }
        // OnItemClickEx follows only when firing OnItemClick returns true. It gets the position
        // relative to the row: (50, 130) in a row at (0, 120) becomes (50, 10).
        if (OnItemClick.fire(this, item))
            (void)OnItemClickEx.fire(this, row,
                                     TPointF(float(pos.x() - rowRect.left()), float(pos.y() - rowRect.top())), hit);
    });
}

void TListView::currentRowChanged(int row)
{
    // The row the widget reports is already current, so nothing is fired.
    if (row == itemIndex_)
        return;
    itemIndex_ = row;
    DispatchGuarded([&] {
        // Record numbers count from 1, so row 0 is record 1. movingCursor_ stops
        // followDataSetCursor from acting while the dataset moves.
        if (dataSet_ && row >= 0 && !movingCursor_) {
            movingCursor_ = true;
            dataSet_->setRecNo(row + 1);
            movingCursor_ = false;
        }
        (void)OnChange.fire(this);
    });
}

// ---- bound to a dataset ----------------------------------------------------------------------------------

void TListView::bindDataSet(platform::DataSet *dataSet, const std::vector<TFieldFill> &fills)
{
    // Rebinding drops the old connections first. A null dataset only unbinds and leaves the items
    // as they are.
    for (const QMetaObject::Connection &c : dataSetConnections_)
        disconnect(c);
    dataSetConnections_.clear();
    dataSet_ = dataSet;
    fills_ = fills;
    if (!dataSet)
        return;
    // Turns a member step into a slot that runs it inside DispatchGuarded.
    auto guarded = [this](void (TListView::*step)()) { return [this, step] { DispatchGuarded([&] { (this->*step)(); }); }; };
    dataSetConnections_.push_back(
        connect(dataSet, &platform::DataSet::layoutReset, this, guarded(&TListView::refillFromDataSet)));
    dataSetConnections_.push_back(connect(dataSet, &platform::DataSet::rowChanged, this, [this](int row) {
        DispatchGuarded([&] {
            // A row change past the items, or one arriving after unbinding, is ignored.
            if (dataSet_ && row < items_->Count()) {
                fillItem(*items_->Item(row), row);
                itemChanged(items_->Item(row));
            }
        });
    }));
    dataSetConnections_.push_back(
        connect(dataSet, &platform::DataSet::currentChanged, this, guarded(&TListView::followDataSetCursor)));
    refillFromDataSet();
}

void TListView::refillFromDataSet()
{
    if (!dataSet_)
        return;
    // Every field the fills name must exist (EDatabaseError names the one
    // that does not) before anything changes.
    for (const TFieldFill &fill : fills_)
        dataSet_->fieldByName(fill.sourceField);
    // The whole refill is one model reset; filling_ keeps Clear and Add from announcing rows one
    // by one.
    model_->changeRows(TRowChange::Reset, 0, items_->Count(), [this] {
        filling_ = true;
        items_->Clear();
        // An inactive dataset gives an empty list.
        const int rows = dataSet_->active() ? dataSet_->recordCount() : 0;
        for (int row = 0; row < rows; ++row)
            fillItem(*items_->Add(), row);
        filling_ = false;
    });
    // The selection and swiped row no longer match any row after the reset; the dataset's cursor
    // then chooses the selection again.
    itemIndex_ = -1;
    swipedRow_ = -1;
    applyFilter();
    followDataSetCursor();
}

void TListView::refillItems(const std::function<void()> &fill)
{
    // An exception from fill is held, so that filling_ is cleared and the model reset finishes
    // before it is thrown again.
    std::exception_ptr error;
    model_->changeRows(TRowChange::Reset, 0, items_->Count(), [&] {
        filling_ = true;
        try {
            fill();
        } catch (...) {
            error = std::current_exception();
        }
        filling_ = false;
    });
    itemIndex_ = -1;
    swipedRow_ = -1;
    applyFilter();
    if (error)
        std::rethrow_exception(error);
}

void TListView::fillItem(TListViewItem &item, int row)
{
    // Saves and restores filling_, so a fill nested in a refill leaves it set.
    const bool wasFilling = filling_;
    filling_ = true;
    for (const TFieldFill &fill : fills_) {
        const platform::Field *field = dataSet_->findField(fill.sourceField);
        // Fields the dataset does not have are skipped here; only refillFromDataSet checks them
        // beforehand.
        if (!field)
            continue;
        const QString text = dataSet_->textAt(row, field->index());
        QString member = fill.controlMember;
        // A leading "Item." is dropped, ignoring case: "item.Text" sets "Text".
        if (member.startsWith(QStringLiteral("Item."), Qt::CaseInsensitive))
            member = member.mid(5);
        item.SetData(member, text);
    }
    filling_ = wasFilling;
}

void TListView::followDataSetCursor()
{
    if (!dataSet_ || movingCursor_)
        return;
    // Record numbers count from 1 (record 3 is row 2); an inactive dataset selects nothing (-1).
    const int row = dataSet_->active() ? dataSet_->recNo() - 1 : -1;
    // A record past the items is not followed.
    if (row < items_->Count()) {
        movingCursor_ = true;
        SetItemIndex(row);
        movingCursor_ = false;
    }
}

} // namespace toolkit
