/*
 * An item view that places items at arbitrary rectangles from the owning list instead of rows.
 * rects() caches the list's layoutItems result for one viewport size and recomputes it when dirty_
 * is set (by inserts, resets or invalidateLayout) or the size changes. visualRect, indexAt,
 * setSelection, the scroll ranges and painting all read that cache in content coordinates and
 * subtract the scroll bar values. A left press goes to a drag tracker; on release it is either a
 * pull, reported to the list's pull states, or a click, replayed to the base view and then
 * reported to the list. The delegate forwards item painting to the list.
 */
#include "host/controls/lists/skin_list_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace host {

namespace {
// The pull-down panel at its full height (a refresh under way).
constexpr float kPullPanelHeight = 50;
} // namespace

// ---- model ---------------------------------------------------------------------------------------

int TSkinListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : list_->ItemCount(); }

QVariant TSkinListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= list_->ItemCount())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return list_->Item(index.row())->Caption();
    return QVariant();
}

void TSkinListModel::rowChanged(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

// ---- delegate ------------------------------------------------------------------------------------

void TSkinListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Skips a stale row left over after items were removed.
    if (!list_ || !index.isValid() || index.row() >= list_->ItemCount())
        return;
    painter->save();
    // Clipping keeps the list's item painting inside the item's rectangle.
    painter->setClipRect(option.rect);
    list_->paintItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
    painter->restore();
}

QSize TSkinListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Sizes come from the list's layout, not the delegate, so the rect already assigned is
    // returned.
    return option.rect.size();
}

// ---- view ----------------------------------------------------------------------------------------

TSkinListWidget::TSkinListWidget(TSkinFMXListView *list) : list_(list)
{
    // Per-pixel scrolling makes the scroll bar values pixel offsets, which horizontalOffset and
    // verticalOffset rely on.
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TSkinListWidget::invalidateLayout()
{
    dirty_ = true;
    // Many invalidations in a row collapse into one delayed layout pass.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

const std::vector<QRectF> &TSkinListWidget::rects() const
{
    const QSizeF size = viewport()->size();
    // Recomputes only when marked dirty or when the viewport size changed. With no list, the last
    // cache is kept.
    if ((dirty_ || size != laidOutFor_) && list_) {
        rects_ = list_->layoutItems(size);
        laidOutFor_ = size;
        dirty_ = false;
    }
    return rects_;
}

QSizeF TSkinListWidget::contentSize()
{
    QRectF all;
    for (const QRectF &rect : rects())
        all = all.united(rect);
    // Measured from the origin, so space left or above the items counts. No items gives 0x0.
    return QSizeF(all.right(), all.bottom());
}

QRect TSkinListWidget::visualRect(const QModelIndex &index) const
{
    const auto &all = rects();
    if (!index.isValid() || index.row() >= int(all.size()))
        return QRect();
    // Content to viewport coordinates: an item at y=500 with the scroll at 420 shows at y=80.
    return all[std::size_t(index.row())].translated(-horizontalOffset(), -verticalOffset()).toAlignedRect();
}

void TSkinListWidget::scrollTo(const QModelIndex &index, ScrollHint)
{
    // The scroll ranges must fit the items first.
    executeDelayedItemsLayout();
    const QRect rect = visualRect(index);
    if (rect.isNull())
        return;
    const QRect area = viewport()->rect();
    // Above the view, the item is scrolled to the top. Below, the view scrolls by the overflow but
    // never past the item's top. With top 300, bottom 500 and area bottom 399, it scrolls by
    // min(300, 101) = 101.
    if (rect.top() < area.top())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
    else if (rect.bottom() > area.bottom())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + std::min(rect.top(), rect.bottom() - area.bottom()));
    if (rect.left() < area.left())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + rect.left());
    else if (rect.right() > area.right())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value()
                                        + std::min(rect.left(), rect.right() - area.right()));
    viewport()->update();
}

QModelIndex TSkinListWidget::indexAt(const QPoint &point) const
{
    if (!model())
        return QModelIndex();
    // Viewport point to content coordinates.
    const QPointF at(point.x() + horizontalOffset(), point.y() + verticalOffset());
    const auto &all = rects();
    // The first matching item wins. Hidden items have empty rects and never match.
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].contains(at))
            return model()->index(int(i), 0);
    return QModelIndex();
}

QModelIndex TSkinListWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = model() ? model()->rowCount() : 0;
    if (count == 0)
        return QModelIndex();
    // No current index counts as -1, so both Down and Up land on row 0.
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    switch (cursorAction) {
    case MoveUp:
    case MoveLeft:
    case MovePrevious:
        row = std::max(0, row - 1);
        break;
    case MoveHome:
    // Page Up jumps to the first row.
    case MovePageUp:
        row = 0;
        break;
    case MoveEnd:
    // Page Down jumps to the last row.
    case MovePageDown:
        row = count - 1;
        break;
    default:
        // Down, Right, Next and other actions step forward, stopping at the last row.
        row = std::min(count - 1, row + 1);
        break;
    }
    return model()->index(row, 0);
}

int TSkinListWidget::horizontalOffset() const { return horizontalScrollBar()->value(); }

int TSkinListWidget::verticalOffset() const { return verticalScrollBar()->value(); }

void TSkinListWidget::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    const QRectF content = QRectF(rect).translated(horizontalOffset(), verticalOffset());
    const auto &all = rects();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].intersects(content)) {
            selectionModel()->select(model()->index(int(i), 0), command);
            return;
        }
}

QRegion TSkinListWidget::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QModelIndex &index : selection.indexes())
        region += visualRect(index);
    return region;
}

void TSkinListWidget::paintEvent(QPaintEvent *)
{
    if (!model())
        return;
    QPainter painter(viewport());
    if (list_)
        controls::PaintSkin(painter, viewport()->rect(), *list_->SelfOwnMaterial(), false);
    // The pull band is drawn at the top, and the items are shifted down by its height.
    if (const float pulled = pullPanelHeight(); pulled > 0) {
        paintPullPanel(painter, pulled);
        painter.translate(0, pulled);
    }
    const QRectF visible = QRectF(viewport()->rect()).translated(horizontalOffset(), verticalOffset());
    const auto &all = rects();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!all[i].intersects(visible))
            continue;
        const QModelIndex index = model()->index(int(i), 0);
        option.rect = all[i].translated(-horizontalOffset(), -verticalOffset()).toAlignedRect();
        // The state is reset for each item, so one selection does not leak into the next.
        option.state = QStyle::State_Enabled;
        if (selectionModel() && selectionModel()->isSelected(index))
            option.state |= QStyle::State_Selected;
        itemDelegateForIndex(index)->paint(&painter, option, index);
    }
}

void TSkinListWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    // The scroll ranges follow the new viewport size.
    updateGeometries();
}

void TSkinListWidget::updateGeometries()
{
    const QSizeF content = contentSize();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    // The range is the content size, rounded up, minus the viewport, never negative. Content
    // 1250.5 tall in a 400 px viewport gives 0..851.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - area.width()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - area.height()));
    QAbstractItemView::updateGeometries();
}

void TSkinListWidget::rowsInserted(const QModelIndex &parent, int start, int end)
{
    dirty_ = true;
    // The dirty flag is set before the base class reacts, so any geometry it reads is recomputed.
    QAbstractItemView::rowsInserted(parent, start, end);
    // Items added one by one are laid out once, when the view next settles.
    scheduleDelayedItemsLayout();
}

void TSkinListWidget::reset()
{
    dirty_ = true;
    QAbstractItemView::reset();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

void TSkinListWidget::mousePressEvent(QMouseEvent *event)
{
    // Only the left button is tracked. The tracker is told whether the view is at the top, where a
    // pull can begin.
    if (event->button() != Qt::LeftButton) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    // The item view hears of the press only once the release shows it was
    // a click: a pull selects nothing.
    drag_.press(event->position(), verticalScrollBar()->value() <= 0);
}

// The second press of a double click is one more press: its release is a
// click again.
void TSkinListWidget::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TSkinListWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Without a tracked press, moves go to the base view, for example hover.
    if (!drag_.pressed() || !list_) {
        QAbstractItemView::mouseMoveEvent(event);
        return;
    }
    // Held down, the mouse drags rather than selects.
    if (drag_.move(event->position(), true, false) == toolkit::TListDragTracker::TKind::Pull) {
        // Each pull move updates the list's state (decided once the refresh distance is reached)
        // and repaints, so the band follows.
        list_->pullMoved(drag_.pullReachesRefresh());
        viewport()->update();
    }
}

void TSkinListWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    // The item is found before any handler can change the list.
    const QModelIndex at = indexAt(point);
    const bool left = event->button() == Qt::LeftButton;
    const bool dragged = left && drag_.pressed();
    const auto kind = dragged ? drag_.release(event->position()) : toolkit::TListDragTracker::TKind::Undecided;
    const bool pulled = drag_.pullReachesRefresh();
    // Everything needed from the tracker is read before reset() clears it.
    const QPointF pressedAt = drag_.pressedAt();
    drag_.reset();
    QPointer<TSkinListWidget> alive(this);
    // An undecided drag was a click. The press held back is replayed at its original point, so the
    // base view selects before the release.
    if (dragged && kind == toolkit::TListDragTracker::TKind::Undecided) {
        QMouseEvent press(QEvent::MouseButtonPress, pressedAt, viewport()->mapToGlobal(pressedAt), Qt::LeftButton,
                          Qt::LeftButton, event->modifiers());
        QAbstractItemView::mousePressEvent(&press);
        // A handler reacting to the new selection may have deleted the view.
        if (!alive)
            return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
    if (!alive || !list_ || !left)
        return;
    if (kind == toolkit::TListDragTracker::TKind::Pull) {
        // The list decides between cancelling and starting a refresh.
        list_->pullReleased(pulled);
        if (alive)
            viewport()->update();
    } else if (kind == toolkit::TListDragTracker::TKind::Undecided && at.isValid()) {
        // The position is passed relative to the item's top-left on screen.
        list_->itemClicked(at.row(), QPointF(point - visualRect(at).topLeft()));
    }
}

float TSkinListWidget::pullPanelHeight() const
{
    if (!list_)
        return 0;
    // Mirrors the list's pullShift, but uses the tracker's live pull distance.
    switch (list_->pullState()) {
    case TSkinFMXListView::TPullState::Idle:
        return 0;
    case TSkinFMXListView::TPullState::Loading:
        return kPullPanelHeight;
    default:
        return std::min(drag_.pullDistance(), kPullPanelHeight);
    }
}

void TSkinListWidget::paintPullPanel(QPainter &painter, float height)
{
    const QRectF band(0, 0, viewport()->width(), height);
    painter.fillRect(band, QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(QColor(0x50, 0x50, 0x50));
    painter.drawText(band, Qt::AlignCenter, list_->pullCaption());
}

void TSkinListWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // No current index is passed as -1. The list ignores the call during an update bracket.
    if (list_)
        list_->currentRowChanged(current.isValid() ? current.row() : -1);
}

} // namespace host
