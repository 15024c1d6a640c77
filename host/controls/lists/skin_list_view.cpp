/*
 * Keeps the items of a skinned list and serves them to the toolkit's list widget through a flat Qt
 * model: one row per item, displayed by its caption. Item setters report back through itemChanged.
 * A height, picture or visibility change asks the widget to lay out again. A text or icon change
 * marks only that row changed. Inside a BeginUpdate/EndUpdate bracket these reports are dropped,
 * and the model is reset once when the outermost bracket ends. The list is also the widget's item
 * layout: it computes item rectangles, paints items directly or through a designer panel, and runs
 * the pull-down refresh states driven by pullMoved and pullReleased. Until createView builds the
 * widget, widget_ is null and selection and layout changes are only stored.
 */
#include "host/controls/lists/skin_list_view.h"

#include "toolkit/align.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/errors.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace host {

namespace {

// Item and SetItemIndex both call this, so an out-of-range index raises EListError naming the
// index instead of reaching items_.
[[noreturn]] void indexError(int index)
{
    throw toolkit::EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// Drawn over a selected item after its content; the low alpha lets the item show through.
const QColor kSelectedOverlay(0x33, 0x99, 0xFF, 0x40);

// The pull-down panel at its full height (a refresh under way).
constexpr float kSkinPullPanelHeight = 50;

} // namespace

// ---- model ---------------------------------------------------------------------------------------

// The rows the list widget shows: one per item, named by its caption.
class TSkinListModel : public QAbstractListModel {
public:
    // Raw back pointer: the list owns the model through model_, so the list outlives it.
    explicit TSkinListModel(const TSkinFMXListView *list) : list_(list) {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Only the invisible root has children. Every item is a row, hidden ones included, so row
        // numbers equal indexes into items_.
        return parent.isValid() ? 0 : list_->ItemCount();
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // Guards against a row the list no longer has, such as an index queued before ClearItems.
        if (!index.isValid() || index.row() >= list_->ItemCount())
            return QVariant();
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return list_->Item(index.row())->Caption();
        return QVariant();
    }

    // Public wrappers for the model's protected notifications, so the list can bracket its own
    // changes to items_.
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    // Announces exactly one row at `row`. The caller must push the item between beginAppend and
    // endAppend, so views see rowCount grow by one.
    void beginAppend(int row) { beginInsertRows(QModelIndex(), row, row); }
    void endAppend() { endInsertRows(); }
    // Repaints one row's content without a relayout.
    void rowChanged(int row)
    {
        const QModelIndex at = index(row);
        emit dataChanged(at, at);
    }

private:
    const TSkinFMXListView *list_;
};

// ---- item ----------------------------------------------------------------------------------------

void TSkinItem::setText(TSkinItemSlot slot, const QString &value)
{
    // The slot must be a text slot. Its enum value 0..7 is used directly as the index into texts_.
    texts_[std::size_t(slot)] = value;
    // A text change keeps the item's box, so only its row is refreshed.
    changed(false);
}

void TSkinItem::SetHeight(double value)
{
    height_ = value;
    // The height sets the item's box, so every following item may move and the whole layout is
    // redone.
    changed(true);
}

int TSkinItem::Index() const
{
    // Linear search on each call. Returns -1 once the item is no longer among the list's items.
    for (int i = 0; i < list_->ItemCount(); ++i)
        if (list_->Item(i) == this)
            return i;
    return -1;
}

void TSkinItem::setPic(const QImage &value)
{
    pic_ = value;
    // layoutItems reads the picture's aspect ratio, so a new picture is a shape change.
    changed(true);
}

void TSkinItem::SetVisible(bool value)
{
    // Skipping an unchanged value avoids relaying out every item for nothing.
    if (value == visible_)
        return;
    visible_ = value;
    changed(true);
}

void TSkinItem::setIcon(const QImage &value)
{
    icon_ = value;
    // The layout never reads the icon, so only the row repaints.
    changed(false);
}

// Every change goes to the owning list, which drops it while an update bracket is open.
void TSkinItem::changed(bool shape) { list_->itemChanged(this, shape); }

// ---- designer panel ------------------------------------------------------------------------------

TSkinFMXItemDesignerPanel::TSkinFMXItemDesignerPanel(toolkit::TComponent *AOwner) : TSkinFMXPanel(AOwner) {}

TSkinFMXItemDesignerPanel::~TSkinFMXItemDesignerPanel() { beginDestroy(); }

void TSkinFMXItemDesignerPanel::SetBinding(int Slot, toolkit::TControl *Control)
{
    // Out-of-range slots are ignored silently, unlike the list's index errors.
    if (Slot < 0 || Slot >= kSkinItemSlots)
        return;
    // Kept in a QPointer, so a deleted control reads back as null and shows nothing.
    bindings_[std::size_t(Slot)] = Control;
    skinChanged();
}

toolkit::TControl *TSkinFMXItemDesignerPanel::Binding(int Slot) const
{
    return Slot >= 0 && Slot < kSkinItemSlots ? bindings_[std::size_t(Slot)].data() : nullptr;
}

int TSkinFMXItemDesignerPanel::slotOf(const toolkit::TControl *control) const
{
    // A null control matches no slot, not even an empty one. If one control is bound to several
    // slots, the lowest slot is returned.
    for (int slot = 0; slot < kSkinItemSlots; ++slot)
        if (control && bindings_[std::size_t(slot)] == control)
            return slot;
    return -1;
}

void TSkinFMXItemDesignerPanel::addListener(TSkinFMXListView *list)
{
    // Dead lists are purged first, so the vector does not fill with null entries.
    std::erase_if(listeners_, [](const QPointer<TSkinFMXListView> &l) { return l.isNull(); });
    // Registering the same list again is a no-op.
    if (std::find(listeners_.begin(), listeners_.end(), list) == listeners_.end())
        listeners_.emplace_back(list);
}

void TSkinFMXItemDesignerPanel::skinChanged()
{
    TSkinFMXPanel::skinChanged();
    // A list repaints only if it still draws through this panel; a list that switched panels stays
    // registered here but is skipped.
    for (const QPointer<TSkinFMXListView> &list : listeners_)
        if (list && list->ItemDesignerPanel() == this)
            list->repaintItems();
}

std::vector<TSkinFMXItemDesignerPanel::TPlacedControl> TSkinFMXItemDesignerPanel::placeControls(const QRectF &box) const
{
    // Built in paint order: each control comes before its descendants, and later siblings come
    // after earlier ones.
    std::vector<TPlacedControl> placed;
    // The children of `parent` aligned in `area` (the parent's place now;
    // `previous`: its own size), each followed by its own children.
    const auto place = [&placed](const auto &self, const toolkit::TControl &parent, const QRectF &area,
                                 QSizeF previous) -> void {
        // controls and input.Children stay index-aligned, so rects[i] is where controls[i] goes.
        std::vector<toolkit::TControl *> controls;
        toolkit::TAlignInput input;
        input.ContainerSize = area.size();
        input.PreviousContainerSize = previous;
        input.Padding = parent.Padding()->sides();
        for (toolkit::TFmxObject *child : parent.children()) {
            auto *control = qobject_cast<toolkit::TControl *>(child);
            // Controls being destroyed are left out of the alignment. Hidden ones stay in it with
            // their visibility flag and are skipped only when placing.
            if (!control || control->IsDestroying())
                continue;
            controls.push_back(control);
            input.Children.push_back(
                {control->Align(), control->BoundsRect().toQRectF(), control->Margins()->sides(), control->Visible()});
        }
        const std::vector<QRectF> rects = toolkit::AlignChildren(input);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (!controls[i]->Visible())
                continue;
            // AlignChildren answers relative to the area. For example, a child at (10,5) in an
            // area at (0,40) lands at (10,45) in box coordinates.
            const QRectF rect = rects[i].translated(area.topLeft());
            placed.push_back({controls[i], rect});
            // The control's aligned rect becomes the area for its own children, and its own size
            // is the previous size. Children of a hidden control are never placed.
            self(self, *controls[i], rect, QSizeF(controls[i]->Width(), controls[i]->Height()));
        }
    };
    // The panel is the root: its children fill box, measured against the panel's own size.
    place(place, *this, box, QSizeF(Width(), Height()));
    return placed;
}

void TSkinFMXItemDesignerPanel::paintItem(QPainter &painter, const QRectF &box, const TSkinItem &item) const
{
    // The panel background is drawn first; controls follow in placement order, so children paint
    // over their parents.
    controls::PaintSkin(painter, box, *SelfOwnMaterial(), false);
    for (const TPlacedControl &placed : placeControls(box)) {
        auto *skinned = qobject_cast<const controls::TSkinFMXControl *>(placed.control);
        // Controls that are not skinned draw nothing, though their children were still placed and
        // are painted.
        if (!skinned)
            continue;
        QString caption;
        QImage picture;
        // A bound slot wins. Text slots show the item's text, Pic and Icon show its images, and
        // unbound controls show their own caption or picture.
        const int slot = slotOf(placed.control);
        if (slot >= 0 && slot < kSkinItemTextSlots)
            caption = item.text(TSkinItemSlot(slot));
        else if (slot == int(TSkinItemSlot::Pic))
            picture = item.Pic();
        else if (slot == int(TSkinItemSlot::Icon))
            picture = item.Icon();
        else if (auto *label = qobject_cast<const controls::TSkinFMXLabel *>(skinned))
            caption = label->Caption();
        else if (auto *button = qobject_cast<const controls::TSkinFMXButton *>(skinned)) {
            caption = button->Caption();
            picture = button->NormalPicture()->image();
        } else if (auto *image = qobject_cast<const controls::TSkinFMXImage *>(skinned))
            picture = image->Picture()->image();
        controls::PaintSkin(painter, placed.rect, *skinned->SelfOwnMaterial(), false, caption, picture);
    }
}

toolkit::TControl *TSkinFMXItemDesignerPanel::childAt(const QRectF &box, QPointF at) const
{
    // Uses the same placement as painting, so the control found is the one drawn under the point.
    const std::vector<TPlacedControl> placed = placeControls(box);
    // Later ones lie above earlier ones, and children above their parent.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->rect.contains(at))
            return it->control;
    return nullptr;
}

// ---- pull-down refresh panel ---------------------------------------------------------------------

void TSkinPullLoadPanel::SetUnDecidedCaption(const QString &value)
{
    unDecided_ = value;
    changed();
}

void TSkinPullLoadPanel::SetDecidedCaption(const QString &value)
{
    decided_ = value;
    changed();
}

void TSkinPullLoadPanel::SetLoadingCaption(const QString &value)
{
    loading_ = value;
    changed();
}

void TSkinPullLoadPanel::setCaptions(const QString &all)
{
    // Sets all three captions, then notifies once.
    unDecided_ = decided_ = loading_ = all;
    changed();
}

// ---- list view -----------------------------------------------------------------------------------

TSkinFMXListView::TSkinFMXListView(toolkit::TComponent *AOwner)
    : TStyledControl(AOwner), material_(std::make_unique<controls::TSkinMaterial>(this, [this] { repaintItems(); })),
      pullPanel_(std::make_unique<TSkinPullLoadPanel>(this, [this] { repaintItems(); })),
      pullUpPanel_(std::make_unique<TSkinPullLoadPanel>(this, [this] { repaintItems(); })),
      model_(std::make_unique<TSkinListModel>(this))
{
    // Only the pull-up panel gets its own wording; the pull-down panel keeps the class defaults.
    pullUpPanel_->SetUnDecidedCaption(QStringLiteral("Pull up to load more"));
    pullUpPanel_->SetDecidedCaption(QStringLiteral("Release to load more"));
    SetBounds(0, 0, 200, 300);
    SetCanFocus(true);
}

TSkinFMXListView::~TSkinFMXListView()
{
    beginDestroy();
    // The widget is held by a guarded pointer and may outlive the list. It is detached from this
    // layout and from the model, which dies with the list.
    if (widget_) {
        widget_->forgetLayout();
        widget_->setModel(nullptr);
    }
}

TSkinItem *TSkinFMXListView::Item(int Index) const
{
    if (Index < 0 || Index >= ItemCount())
        indexError(Index);
    return items_[std::size_t(Index)].get();
}

TSkinItem *TSkinFMXListView::AddItem()
{
    auto item = std::make_unique<TSkinItem>(this);
    TSkinItem *added = item.get();
    // Inside a bracket the model is already resetting, so no insert is announced; EndUpdate's
    // endReset covers every added row.
    if (updateDepth_ > 0) {
        items_.push_back(std::move(item));
    } else {
        // The new row is the count before the push; with 3 items, it is row 3.
        model_->beginAppend(ItemCount());
        items_.push_back(std::move(item));
        model_->endAppend();
    }
    return added;
}

void TSkinFMXListView::ClearItems()
{
    // Runs the clear as one model reset, letting EndUpdate resync the widget's current index.
    BeginUpdate();
    items_.clear();
    itemIndex_ = -1;
    EndUpdate();
}

void TSkinFMXListView::BeginUpdate()
{
    // Only the outermost bracket starts the reset; nested ones just count.
    if (updateDepth_++ == 0)
        model_->beginReset();
}

void TSkinFMXListView::EndUpdate()
{
    // An unmatched EndUpdate is ignored, so the depth never goes negative.
    if (updateDepth_ == 0)
        return;
    if (--updateDepth_ == 0) {
        // Items may have gone during the bracket. For example, an index of 5 with 3 items left
        // becomes -1.
        if (itemIndex_ >= ItemCount())
            itemIndex_ = -1;
        model_->endReset();
        // The reset leaves the view without its current index, so it is restored from itemIndex_.
        if (widget_ && itemIndex_ >= 0)
            widget_->setCurrentIndex(model_->index(itemIndex_));
    }
}

void TSkinFMXListView::SetItemIndex(int value)
{
    // Validates before changing anything: -1 clears the selection, and any other value outside
    // 0..count-1 throws.
    if (value < -1 || value >= ItemCount())
        indexError(value);
    itemIndex_ = value;
    if (widget_) {
        if (value < 0)
            widget_->clearSelection();
        else
            widget_->setCurrentIndex(model_->index(value));
    }
}

void TSkinFMXListView::SetViewType(controls::TMVListViewType value)
{
    geometry_.ViewType = value;
    layoutChanged();
}

void TSkinFMXListView::SetItemSpace(int value)
{
    // Negative spacing is clamped to 0.
    geometry_.ItemSpace = std::max(0, value);
    layoutChanged();
}

void TSkinFMXListView::SetItemWidth(int value)
{
    geometry_.ItemWidth = value;
    layoutChanged();
}

void TSkinFMXListView::SetItemHeight(int value)
{
    geometry_.ItemHeight = value;
    layoutChanged();
}

void TSkinFMXListView::SetColCount(int value)
{
    geometry_.ColCount = CheckedSkinColumnCount(value);
    layoutChanged();
}

void TSkinFMXListView::SetItemsHorizontal(bool value)
{
    geometry_.Horizontal = value;
    // The scroll bar policy follows the new direction before the layout is redone.
    applyScrollBars();
    layoutChanged();
}

void TSkinFMXListView::SetItemDesignerPanel(TSkinFMXItemDesignerPanel *value)
{
    panel_ = value;
    // Registering makes the panel's skin changes repaint this list.
    if (value)
        value->addListener(this);
    repaintItems();
}

void TSkinFMXListView::itemChanged(const TSkinItem *item, bool shape)
{
    // Dropped during a bracket, because EndUpdate's model reset refreshes and relays out
    // everything.
    if (updateDepth_ > 0)
        return;
    if (shape) {
        layoutChanged();
        return;
    }
    // Finds the row by a linear search. An item no longer in items_ is ignored.
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto &i) { return i.get() == item; });
    if (found != items_.end())
        model_->rowChanged(int(found - items_.begin()));
}

void TSkinFMXListView::repaintItems()
{
    // Repaints without recomputing the cached item rectangles.
    if (widget_)
        widget_->viewport()->update();
}

void TSkinFMXListView::layoutChanged()
{
    // The widget recomputes rectangles lazily, when next asked.
    if (widget_)
        widget_->invalidateLayout();
}

void TSkinFMXListView::applyScrollBars()
{
    if (!widget_)
        return;
    // Only the scrolling direction has a scroll bar, shown when needed.
    widget_->setVerticalScrollBarPolicy(geometry_.Horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    widget_->setHorizontalScrollBarPolicy(geometry_.Horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

std::vector<QRectF> TSkinFMXListView::layoutItems(const QSizeF &viewSize) const
{
    // Works on a copy, so the stored geometry never carries a view size.
    TSkinListGeometry geometry = geometry_;
    geometry.ViewSize = viewSize;
    std::vector<TSkinItemShape> shapes;
    shapes.reserve(items_.size());
    for (const auto &item : items_) {
        if (!item->Visible())
            continue;
        const QImage pic = item->Pic();
        // The aspect ratio is height over width: a 200x100 picture gives 0.5. No picture, or a
        // zero width, gives 0 instead of dividing by zero.
        shapes.push_back({item->Height(), pic.isNull() || pic.width() == 0 ? 0.0 : double(pic.height()) / pic.width()});
    }
    const std::vector<QRectF> placed = LayoutSkinItems(geometry, shapes);
    // Hidden items get an empty rectangle: nothing paints or hits there.
    std::vector<QRectF> rects(items_.size());
    // placed holds one rect per visible item, in order. next walks it while i walks all items.
    // With visibility yes, no, yes, rows 0 and 2 get placed[0] and placed[1]. The bound stops at
    // placed's end.
    std::size_t next = 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->Visible() && next < placed.size())
            rects[i] = placed[next++];
    return rects;
}

void TSkinFMXListView::paintBackground(QPainter &painter, const QRectF &viewport)
{
    controls::PaintSkin(painter, viewport, *SelfOwnMaterial(), false);
}

void TSkinFMXListView::paintItem(QPainter &painter, const QRectF &box, int row, bool selected)
{
    // A row beyond the items paints nothing.
    if (row >= ItemCount())
        return;
    const TSkinItem &item = *items_[std::size_t(row)];
    if (panel_) {
        panel_->paintItem(painter, box, item);
    } else {
        // Without a panel: the caption over the detail, the picture before them.
        QRectF text = box.adjusted(6, 2, -6, -2);
        if (!item.Pic().isNull()) {
            // A square thumbnail inset by 4 px. A 60 px tall box gives 52x52 at (left+4, top+4),
            // and the text starts 6 px to its right.
            const QRectF pic(box.left() + 4, box.top() + 4, box.height() - 8, box.height() - 8);
            painter.drawImage(pic, item.Pic());
            text.setLeft(pic.right() + 6);
        }
        painter.setPen(Qt::black);
        // With no detail, the caption centres vertically; otherwise it sits at the top, with the
        // detail at the bottom.
        painter.drawText(text, int(Qt::AlignLeft | (item.Detail().isEmpty() ? Qt::AlignVCenter : Qt::AlignTop)),
                         item.Caption());
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawText(text, int(Qt::AlignLeft | Qt::AlignBottom), item.Detail());
    }
    // The overlay goes on after the content, so it tints the drawn item.
    if (selected)
        painter.fillRect(box, kSelectedOverlay);
}

void TSkinFMXListView::itemClicked(int row, QPointF at)
{
    if (row < 0 || row >= ItemCount() || !widget_)
        return;
    // Both guards let the code notice if a click handler deletes the list or the item.
    QPointer<TSkinFMXListView> alive(this);
    QPointer<TSkinItem> item = Item(row);
    // Where the item lies now: the click's handlers may change the list.
    const QRectF box = widget_->visualRect(model_->index(row));
    toolkit::DispatchGuarded([&] {
        // The child lookup runs only if OnClickItem's fire reports true, the item still exists and
        // a panel is set.
        if (!OnClickItem.fire(this, item.data()) || !item || !panel_)
            return;
        TSkinFMXItemDesignerPanel *panel = panel_.data();
        (void)OnClickItemDesignerPanelChild.fire(this, item.data(), panel,
                                                 panel->childAt(QRectF(QPointF(), box.size()), at - box.topLeft()));
    });
}

void TSkinFMXListView::pullMoved(bool farEnough)
{
    // While a refresh runs, pulls change nothing until StopPullDownRefresh.
    if (pullState_ == TPullState::Loading)
        return;
    pullState_ = farEnough ? TPullState::Decided : TPullState::UnDecided;
    repaintItems();
}

void TSkinFMXListView::pullReleased(bool farEnough)
{
    if (pullState_ == TPullState::Loading)
        return;
    if (!farEnough) {
        // A short release cancels the pull: the band goes.
        pullState_ = TPullState::Idle;
        repaintItems();
        return;
    }
    // Loading is set and painted before the event fires, so a handler that calls
    // StopPullDownRefresh at once ends in Idle.
    pullState_ = TPullState::Loading;
    repaintItems();
    toolkit::DispatchGuarded([&] { return OnPullDownRefresh.fire(this); });
}

void TSkinFMXListView::StopPullDownRefresh()
{
    // From any state, returns to Idle and removes the band.
    pullState_ = TPullState::Idle;
    repaintItems();
}

float TSkinFMXListView::pullShift(float pulled) const
{
    // How far the items move down: 0 when idle, the full panel height while loading, otherwise the
    // pull capped at that height. A pull of 30 gives 30; a pull of 80 gives 50.
    switch (pullState_) {
    case TPullState::Idle:
        return 0;
    case TPullState::Loading:
        return kSkinPullPanelHeight;
    default:
        return std::min(pulled, kSkinPullPanelHeight);
    }
}

void TSkinFMXListView::paintPull(QPainter &painter, const QRectF &viewport, float pulled, bool)
{
    const float height = pullShift(pulled);
    if (height <= 0)
        return;
    const QRectF band(0, 0, viewport.width(), height);
    painter.fillRect(band, QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.drawText(band, Qt::AlignCenter, pullCaption());
}

void TSkinFMXListView::paintPullUp(QPainter &painter, const QRectF &viewport, float pulled)
{
    const float height = std::min(pulled, kSkinPullPanelHeight);
    // Anchored to the viewport's bottom and growing upward with the pull, capped at the panel
    // height.
    const QRectF band(0, viewport.height() - height, viewport.width(), height);
    painter.fillRect(band, QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(QColor(0x50, 0x50, 0x50));
    // The decided caption appears once the pull reaches the toolkit's refresh distance. The
    // pull-up has no loading state.
    painter.drawText(band, Qt::AlignCenter,
                     pulled >= toolkit::kPullRefreshDistance ? pullUpPanel_->DecidedCaption()
                                                            : pullUpPanel_->UnDecidedCaption());
}

QString TSkinFMXListView::pullCaption() const
{
    switch (pullState_) {
    case TPullState::UnDecided:
        return pullPanel_->UnDecidedCaption();
    case TPullState::Decided:
        return pullPanel_->DecidedCaption();
    case TPullState::Loading:
        return pullPanel_->LoadingCaption();
    case TPullState::Idle:
        break;
    }
    return QString();
}

void TSkinFMXListView::currentRowChanged(int row)
{
    // Inside a bracket, current-row changes come from the model reset, not the user, so they do
    // not overwrite itemIndex_.
    if (updateDepth_ == 0)
        itemIndex_ = row;
}

QWidget *TSkinFMXListView::createView()
{
    // The list is the widget's layout. widget_ is a QPointer, so the list notices if the widget is
    // deleted.
    auto *widget = new toolkit::TListViewWidget(this);
    widget_ = widget;
    // The model goes in before the current index is restored, since setCurrentIndex needs it.
    widget->setModel(model_.get());
    applyScrollBars();
    if (itemIndex_ >= 0)
        widget->setCurrentIndex(model_->index(itemIndex_));
    return widget;
}

} // namespace host
