/*
 * An item view that takes its rows' rectangles from a TListItemLayout rather than from a delegate,
 * and scrolls by the pixel. rects() caches one rectangle per row and lays the rows out again when
 * they were marked dirty or the viewport's size changed; a null rectangle marks a hidden row. Hit
 * tests, keyboard moves, scroll ranges and painting all read that cache. A left press goes to a
 * TListDragTracker, and only a release that ends an undecided drag is passed to the item view as a
 * press and release, so swipes and pulls never select. forgetLayout detaches the layout, after
 * which every mouse and paint path skips it.
 */
#include "toolkit/controls/list_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace toolkit {

// Single selection with per-pixel scrolling, because rows take whatever rectangles the layout
// gives them.
TListViewWidget::TListViewWidget(TListItemLayout *layout, QWidget *parent) : QAbstractItemView(parent), layout_(layout)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Clearing the cache leaves every row hidden, since rects() cannot lay them out again without a
// layout.
void TListViewWidget::forgetLayout()
{
    layout_ = nullptr;
    rects_.clear();
    drag_.reset();
}

// The previous model is disconnected first, so its removals no longer invalidate this view.
// Removals are caught through the model's signal, after the rows are gone, so the next layout
// counts only the rows that remain.
void TListViewWidget::setModel(QAbstractItemModel *model)
{
    disconnect(rowsRemoved_);
    QAbstractItemView::setModel(model);
    if (model)
        rowsRemoved_ = connect(model, &QAbstractItemModel::rowsRemoved, this, &TListViewWidget::invalidateLayout);
}

// The delayed layout updates the scroll ranges through updateGeometries, and the update repaints.
void TListViewWidget::invalidateLayout()
{
    dirty_ = true;
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// The cache is rebuilt lazily: going from a 320- to a 300-pixel-wide viewport lays the rows out
// again on the next call even when nothing was marked dirty. There is one entry per row, and a
// null one is a hidden row.
const std::vector<QRectF> &TListViewWidget::rects() const
{
    const QSizeF size = viewport()->size();
    if ((dirty_ || size != laidOutFor_) && layout_) {
        rects_ = layout_->layoutItems(size);
        laidOutFor_ = size;
        dirty_ = false;
    }
    return rects_;
}

// The union of the shown rows, measured from the origin, so space before the first row counts too;
// with no shown rows the size is 0 by 0.
QSizeF TListViewWidget::contentSize() const
{
    QRectF all;
    for (const QRectF &rect : rects())
        if (!rect.isNull())
            all = all.united(rect);
    return QSizeF(all.right(), all.bottom());
}

// A row the cache has no entry for yet counts as hidden, as do negative rows.
bool TListViewWidget::isRowHidden(int row) const
{
    const auto &all = rects();
    return row < 0 || row >= int(all.size()) || all[std::size_t(row)].isNull();
}

bool TListViewWidget::isIndexHidden(const QModelIndex &index) const { return isRowHidden(index.row()); }

// The cache holds content coordinates, and the scroll offsets shift them into the viewport.
// toAlignedRect rounds outward, as painting does, so hit tests and drawing agree.
QRect TListViewWidget::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || isRowHidden(index.row()))
        return QRect();
    return rects()[std::size_t(index.row())].translated(-horizontalOffset(), -verticalOffset()).toAlignedRect();
}

// The hint is ignored; the view scrolls only as far as needed. A row whose top is 30 pixels above
// the viewport moves the bar back 30. A 500-pixel row starting at 100 in a 400-pixel viewport
// moves it by min(100, 599 - 399) = 100, so the row's top is shown first.
void TListViewWidget::scrollTo(const QModelIndex &index, ScrollHint)
{
    // The scroll ranges must fit the items first.
    executeDelayedItemsLayout();
    const QRect rect = visualRect(index);
    if (rect.isNull())
        return;
    const QRect area = viewport()->rect();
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

// The viewport point is moved into content coordinates and rows are checked in order; the null
// rectangles of hidden rows contain nothing.
QModelIndex TListViewWidget::indexAt(const QPoint &point) const
{
    if (!model())
        return QModelIndex();
    const QPointF at(point.x() + horizontalOffset(), point.y() + verticalOffset());
    const auto &all = rects();
    const int count = std::min(model()->rowCount(), int(all.size()));
    for (int row = 0; row < count; ++row)
        if (all[std::size_t(row)].contains(at))
            return model()->index(row, 0);
    return QModelIndex();
}

// Steps by `by` past hidden rows and returns `row` itself when no shown row is left, so callers
// find the end by equality. Starting at -1 with 1 finds the first shown row; starting at count
// with -1 finds the last.
int TListViewWidget::nextShownRow(int row, int by) const
{
    const int count = model() ? std::min(model()->rowCount(), int(rects().size())) : 0;
    for (int next = row + by; next >= 0 && next < count; next += by)
        if (!isRowHidden(next))
            return next;
    return row;
}

// Without a shown current row, any move goes to the first shown row, or to the last one for End.
// When every row is hidden, first stays -1 and no index is returned.
QModelIndex TListViewWidget::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = model() ? std::min(model()->rowCount(), int(rects().size())) : 0;
    const int first = nextShownRow(-1, 1);
    if (count == 0 || first < 0)
        return QModelIndex();
    const int last = nextShownRow(count, -1);
    const int current = currentIndex().isValid() && !isRowHidden(currentIndex().row()) ? currentIndex().row() : -1;
    int row = first;
    if (current >= 0) {
        // A page is the viewport's height: the farthest shown row whose top
        // is at most that far from the current one's.
        const double page = viewport()->height();
        const double top = rects()[std::size_t(current)].top();
        switch (cursorAction) {
        case MoveUp:
        case MoveLeft:
        case MovePrevious:
            row = nextShownRow(current, -1);
            break;
        case MoveHome:
            row = first;
            break;
        case MoveEnd:
            row = last;
            break;
        case MovePageUp:
            for (row = current; nextShownRow(row, -1) != row
                                && rects()[std::size_t(nextShownRow(row, -1))].top() >= top - page;)
                row = nextShownRow(row, -1);
            break;
        case MovePageDown:
            for (row = current; nextShownRow(row, 1) != row
                                && rects()[std::size_t(nextShownRow(row, 1))].top() <= top + page;)
                row = nextShownRow(row, 1);
            break;
        // MoveDown, MoveRight and MoveNext each go to the next shown row.
        default:
            row = nextShownRow(current, 1);
            break;
        }
    } else if (cursorAction == MoveEnd) {
        row = last;
    }
    return model()->index(row, 0);
}

int TListViewWidget::horizontalOffset() const { return horizontalScrollBar()->value(); }

int TListViewWidget::verticalOffset() const { return verticalScrollBar()->value(); }

// Only the first row that meets the rectangle is selected, in keeping with single selection.
void TListViewWidget::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    const QRectF content = QRectF(rect).translated(horizontalOffset(), verticalOffset());
    const auto &all = rects();
    const int count = std::min(model()->rowCount(), int(all.size()));
    for (int row = 0; row < count; ++row)
        if (all[std::size_t(row)].intersects(content)) {
            selectionModel()->select(model()->index(row, 0), command);
            return;
        }
}

QRegion TListViewWidget::visualRegionForSelection(const QItemSelection &selection) const
{
    QRegion region;
    for (const QModelIndex &index : selection.indexes())
        region += visualRect(index);
    return region;
}

// The background is drawn unshifted. The rows are moved down by the pull's shift, only those
// meeting the visible area are drawn, and each is clipped to its own rectangle. The pull band is
// drawn after the restore, so it stays at the top of the viewport.
void TListViewWidget::paintEvent(QPaintEvent *)
{
    if (!model() || !layout_)
        return;
    QPainter painter(viewport());
    const QRectF area = viewport()->rect();
    layout_->paintBackground(painter, area);
    const float pulled = drag_.pullDistance();
    const QRectF visible = area.translated(horizontalOffset(), verticalOffset());
    const auto &all = rects();
    const int count = std::min(model()->rowCount(), int(all.size()));
    painter.save();
    // A pull may push the items down below what it shows.
    painter.translate(0, layout_->pullShift(pulled));
    for (int row = 0; row < count; ++row) {
        if (!all[std::size_t(row)].intersects(visible))
            continue;
        const QRectF rect = all[std::size_t(row)].translated(-horizontalOffset(), -verticalOffset()).toAlignedRect();
        const bool selected = selectionModel() && selectionModel()->isSelected(model()->index(row, 0));
        painter.save();
        painter.setClipRect(rect);
        layout_->paintItem(painter, rect, row, selected);
        painter.restore();
    }
    painter.restore();
    layout_->paintPull(painter, area, pulled, drag_.pullReachesRefresh());
    if (const float pulledUp = drag_.pullUpDistance(); pulledUp > 0)
        layout_->paintPullUp(painter, area, pulledUp);
}

// Scroll ranges are set again at once; the new size also makes rects() lay the rows out again.
void TListViewWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

// Each range is the content's extent minus the viewport's, never below 0: content 600 high in a
// 400-high viewport scrolls from 0 to 200.
void TListViewWidget::updateGeometries()
{
    const QSizeF content = contentSize();
    const QSize area = viewport()->size();
    horizontalScrollBar()->setPageStep(area.width());
    horizontalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.width())) - area.width()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(content.height())) - area.height()));
    QAbstractItemView::updateGeometries();
}

// Marked dirty before the base call, so any layout it triggers sees the new rows.
void TListViewWidget::rowsInserted(const QModelIndex &parent, int start, int end)
{
    dirty_ = true;
    QAbstractItemView::rowsInserted(parent, start, end);
    // Items added one by one are laid out once, when the view next settles.
    scheduleDelayedItemsLayout();
}

void TListViewWidget::reset()
{
    dirty_ = true;
    QAbstractItemView::reset();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

// ---- the mouse -------------------------------------------------------------------------------------------

void TListViewWidget::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and a widget without a layout, keep the plain item view's behaviour.
    if (event->button() != Qt::LeftButton || !layout_) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    // The item view hears of the press only once the release shows it was
    // a click: a swipe or a pull selects nothing.
    drag_.press(event->position(), verticalScrollBar()->value() <= 0,
                verticalScrollBar()->value() >= verticalScrollBar()->maximum());
    // Notes whether a delete button was showing, so the release either presses it or puts it away.
    pressOverRevealed_ = layout_->swipedRow() >= 0;
}

// The second press of a double click is one more press: its release is a
// click again.
void TListViewWidget::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TListViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!drag_.pressed() || !layout_) {
        QAbstractItemView::mouseMoveEvent(event);
        return;
    }
    // Held down, the mouse drags rather than selects: nothing goes to the
    // item view until the button is let go.
    const auto kind = drag_.move(event->position(), layout_->canPull(), layout_->canSwipe(), layout_->canPullUp());
    if (kind == TListDragTracker::TKind::Pull) {
        layout_->pullMoved(drag_.pullReachesRefresh());
        viewport()->update();
    } else if (kind == TListDragTracker::TKind::PullUp) {
        viewport()->update();
    }
}

void TListViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !drag_.pressed() || !layout_) {
        QAbstractItemView::mouseReleaseEvent(event);
        return;
    }
    // Everything needed from the tracker is read before reset clears it.
    const QPoint at = event->position().toPoint();
    const auto kind = drag_.release(event->position());
    const bool pulled = drag_.pullReachesRefresh();
    const bool swiped = drag_.swipeReachesReveal();
    const QPointF pressedAt = drag_.pressedAt();
    const QModelIndex pressedIndex = indexAt(pressedAt.toPoint());
    const QModelIndex index = indexAt(at);
    drag_.reset();
    // The item view's events and the layout's calls can run list handlers that may delete this
    // widget. alive becomes null then, and each later step checks it.
    QPointer<TListViewWidget> alive(this);
    // A release while a button showed ends here. A tap with no drag that lands on the revealed
    // row's button presses it, and anything else only hides the button, without a click.
    if (pressOverRevealed_) {
        pressOverRevealed_ = false;
        const QModelIndex revealed = model()->index(layout_->swipedRow(), 0);
        if (kind == TListDragTracker::TKind::Undecided && index == revealed
            && layout_->deleteButtonRect(visualRect(revealed)).contains(at))
            layout_->deleteButtonPressed();
        else
            layout_->hideDeleteButton();
        return;
    }
    // A tap: a press is replayed at the original press point so the item view selects the row
    // pressed, and only then does it get the release.
    if (kind == TListDragTracker::TKind::Undecided) {
        QMouseEvent press(QEvent::MouseButtonPress, pressedAt, viewport()->mapToGlobal(pressedAt), Qt::LeftButton,
                          Qt::LeftButton, event->modifiers());
        QAbstractItemView::mousePressEvent(&press);
        if (!alive || !layout_)
            return;
    }
    QAbstractItemView::mouseReleaseEvent(event);
    if (!alive || !layout_)
        return;
    switch (kind) {
    case TListDragTracker::TKind::Pull:
        layout_->pullReleased(pulled);
        if (alive)
            viewport()->update();
        break;
    case TListDragTracker::TKind::PullUp:
        // The panel goes with the pull.
        viewport()->update();
        break;
    case TListDragTracker::TKind::Swipe:
        // The delete button goes to the row where the swipe began, and only if the swipe went far
        // enough.
        if (swiped && pressedIndex.isValid())
            layout_->revealDeleteButton(pressedIndex.row());
        break;
    case TListDragTracker::TKind::Undecided:
        // The release point is passed on so the layout can tell which object of the row was hit.
        if (index.isValid())
            layout_->itemClicked(index.row(), at);
        break;
    case TListDragTracker::TKind::Other:
        break;
    }
}

// The layout hears only of a real change of row, with -1 for none.
void TListViewWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    // A new selection model tells of "no row" replacing "no row": the
    // list's own row (set before the widget was made) stays.
    const int row = current.isValid() ? current.row() : -1;
    if (layout_ && row != (previous.isValid() ? previous.row() : -1))
        layout_->currentRowChanged(row);
}

} // namespace toolkit
