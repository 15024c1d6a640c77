#include "toolkit/controls/list_view_view.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace toolkit {

// ---- model -----------------------------------------------------------------------------------------------

int TListViewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : owner_->Items()->Count();
}

QVariant TListViewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= owner_->Items()->Count())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return owner_->Items()->Item(index.row())->Text();
    return QVariant();
}

void TListViewModel::changeRows(TListView::TRowChange kind, int first, int count, const std::function<void()> &change)
{
    switch (kind) {
    case TListView::TRowChange::Insert:
        beginInsertRows(QModelIndex(), first, first + count - 1);
        change();
        endInsertRows();
        break;
    case TListView::TRowChange::Remove:
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        change();
        endRemoveRows();
        break;
    case TListView::TRowChange::Reset:
        beginResetModel();
        change();
        endResetModel();
        break;
    }
}

void TListViewModel::rowChanged(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

// ---- drawing ---------------------------------------------------------------------------------------------

namespace {

void paintAccessory(QPainter &painter, const QRectF &rect, int type, float opacity)
{
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    QPen pen(QColor(0x80, 0x80, 0x80));
    pen.setWidthF(2);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect.center();
    if (type == TAccessoryObjectAppearance::Checkmark) {
        painter.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1, 4), c + QPointF(6, -5)}));
    } else if (type == TAccessoryObjectAppearance::Detail) {
        painter.drawEllipse(c, 7, 7);
        painter.drawLine(c + QPointF(0, -1), c + QPointF(0, 4));
        painter.drawPoint(c + QPointF(0, -4));
    } else {
        painter.drawPolyline(QPolygonF({c + QPointF(-3, -6), c + QPointF(3, 0), c + QPointF(-3, 6)}));
    }
    painter.restore();
}

void paintImage(QPainter &painter, const QRectF &rect, const QImage &image, int scaling, float opacity)
{
    if (image.isNull())
        return;
    QRectF target = rect;
    if (scaling == TImageObjectAppearance::Original) {
        target = QRectF(rect.topLeft(), QSizeF(image.size()));
    } else if (scaling == TImageObjectAppearance::StretchWithAspect) {
        QSizeF size = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
        target = QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

} // namespace

void PaintListViewItem(QPainter &painter, TListView &view, TListViewItem &item, const QRectF &rect, bool selected)
{
    painter.fillRect(rect, selected ? QColor(0xBB, 0xDE, 0xFA) : QColor(Qt::white));
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    painter.drawLine(rect.bottomLeft() + QPointF(view.ItemSpaces()->Left(), 0), rect.bottomRight());
    if (view.EditMode()) {
        const QRectF box(rect.left() + view.ItemSpaces()->Left(), rect.center().y() - 8, 16, 16);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(item.Checked() ? QColor(0x1E, 0x90, 0xFF) : QColor(Qt::white));
        painter.drawRoundedRect(box, 3, 3);
        painter.setBrush(Qt::NoBrush);
    }
    const QRectF content = view.itemContentRect(rect);
    TItemAppearanceObjects *objects = view.ItemAppearanceObjects()->ItemObjects();
    for (int i = 0; i < objects->Count(); ++i) {
        TCommonObjectAppearance *appearance = objects->Objects(i);
        TListItemDrawable *own = item.existingDrawable(i);
        if (!(own ? own->Visible() : appearance->Visible()))
            continue;
        const QRectF at = own ? own->rectIn(content)
                              : ObjectRect(content, appearance->Width(), appearance->Height(),
                                           appearance->PlaceOffset()->Point().toQPointF(), appearance->Align(),
                                           appearance->VertAlign());
        const float opacity = own ? own->Opacity() : appearance->Opacity();
        if (auto *button = qobject_cast<TTextButtonObjectAppearance *>(appearance)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setOpacity(painter.opacity() * opacity);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ToQColor(button->TintColor()));
            painter.drawRoundedRect(at, 4, 4);
            painter.restore();
        }
        if (auto *text = qobject_cast<TTextObjectAppearance *>(appearance)) {
            const auto *ownText = qobject_cast<TListItemText *>(own);
            const TFont &font = ownText ? *ownText->Font() : *text->Font();
            DrawText(painter, at, item.objectText(i), font, ownText ? ownText->TextColor() : text->TextColor(),
                     ownText ? ownText->TextAlign() : text->TextAlign(),
                     ownText ? ownText->TextVertAlign() : text->TextVertAlign(),
                     ownText ? ownText->WordWrap() : text->WordWrap(),
                     ownText ? ownText->Trimming() : text->Trimming(), opacity);
        } else if (auto *image = qobject_cast<TImageObjectAppearance *>(appearance)) {
            if (const auto *ownImage = qobject_cast<TListItemImage *>(own))
                paintImage(painter, at, ownImage->Bitmap()->image(), ownImage->ScalingMode(), opacity);
            else
                Q_UNUSED(image);
        } else if (auto *accessory = qobject_cast<TAccessoryObjectAppearance *>(appearance)) {
            const auto *ownAccessory = qobject_cast<TListItemAccessory *>(own);
            paintAccessory(painter, at, ownAccessory ? ownAccessory->AccessoryType() : accessory->AccessoryType(),
                           opacity);
        }
    }
}

namespace {

// The button a swipe revealed, over the row's trailing end.
void PaintDeleteButton(QPainter &painter, TListView &view, const QRectF &row)
{
    const QRectF button = view.deleteButtonRect(row);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xE5, 0x39, 0x35));
    painter.drawRoundedRect(button, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(button, Qt::AlignCenter, view.DeleteButtonText());
    painter.restore();
}

} // namespace

void TListViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!owner_ || index.row() >= owner_->Items()->Count())
        return;
    painter->save();
    painter->setClipRect(option.rect);
    PaintListViewItem(*painter, *owner_, *owner_->Items()->Item(index.row()), option.rect,
                      option.state & QStyle::State_Selected);
    if (index.row() == owner_->swipedRow())
        PaintDeleteButton(*painter, *owner_, option.rect);
    painter->restore();
}

QSize TListViewDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!owner_ || index.row() >= owner_->Items()->Count())
        return QSize();
    return QSize(option.rect.width(), owner_->itemHeightOf(*owner_->Items()->Item(index.row())));
}

// ---- the list widget -------------------------------------------------------------------------------------

TListViewWidget::TListViewWidget(TListView *owner, QWidget *parent) : QListView(parent), owner_(owner)
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
}

void TListViewWidget::itemSizesChanged()
{
    bool uniform = true;
    if (owner_)
        for (const auto &item : owner_->Items()->items())
            if (item->Height() > 0) {
                uniform = false;
                break;
            }
    setUniformItemSizes(uniform);
    doItemsLayout();
}

void TListViewWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !owner_) {
        QListView::mousePressEvent(event);
        return;
    }
    // The list widget hears of the press only once the release shows it was
    // a click: a swipe or a pull selects nothing.
    drag_.press(event->position(), verticalScrollBar()->value() <= 0);
    pressOverRevealed_ = owner_->swipedRow() >= 0;
}

// The second press of a double click is one more press: its release is a
// click again.
void TListViewWidget::mouseDoubleClickEvent(QMouseEvent *event) { mousePressEvent(event); }

void TListViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!drag_.pressed() || !owner_) {
        QListView::mouseMoveEvent(event);
        return;
    }
    // Held down, the mouse drags rather than selects: nothing goes to the
    // list widget until the button is let go.
    const auto kind = drag_.move(event->position(), owner_->PullToRefresh(), owner_->CanSwipeDelete());
    if (kind == TListDragTracker::TKind::Pull)
        viewport()->update();
}

void TListViewWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const bool leftClick = event->button() == Qt::LeftButton;
    if (!leftClick || !drag_.pressed() || !owner_) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    const auto kind = drag_.release(event->position());
    const bool pulled = drag_.pullReachesRefresh();
    const bool swiped = drag_.swipeReachesReveal();
    const QPointF pressedAt = drag_.pressedAt();
    const QModelIndex pressedIndex = indexAt(pressedAt.toPoint());
    const QModelIndex index = indexAt(at);
    drag_.reset();
    QPointer<TListViewWidget> alive(this);
    if (pressOverRevealed_) {
        pressOverRevealed_ = false;
        const int row = owner_->swipedRow();
        const QModelIndex revealed = model()->index(row, 0);
        if (kind == TListDragTracker::TKind::Undecided && index == revealed
            && owner_->deleteButtonRect(visualRect(revealed)).contains(at))
            owner_->deleteButtonPressed();
        else
            owner_->hideDeleteButton();
        return;
    }
    if (kind == TListDragTracker::TKind::Undecided) {
        QMouseEvent press(QEvent::MouseButtonPress, pressedAt, viewport()->mapToGlobal(pressedAt), Qt::LeftButton, Qt::LeftButton,
                          event->modifiers());
        QListView::mousePressEvent(&press);
        if (!alive || !owner_)
            return;
    }
    QListView::mouseReleaseEvent(event);
    if (!alive || !owner_)
        return;
    switch (kind) {
    case TListDragTracker::TKind::Pull:
        viewport()->update();
        if (pulled)
            owner_->pullReleased();
        break;
    case TListDragTracker::TKind::Swipe:
        if (swiped && pressedIndex.isValid())
            owner_->revealDeleteButton(pressedIndex.row());
        break;
    case TListDragTracker::TKind::Undecided:
        if (index.isValid())
            owner_->itemClicked(index.row(), at);
        break;
    case TListDragTracker::TKind::Other:
        break;
    }
}

void TListViewWidget::paintEvent(QPaintEvent *event)
{
    QListView::paintEvent(event);
    if (drag_.pullDistance() > 0) {
        QPainter painter(viewport());
        paintPull(painter);
    }
}

void TListViewWidget::paintPull(QPainter &painter)
{
    // A band above the rows that grows with the pull; its arrow turns
    // round once the pull is far enough to refresh.
    const float height = std::min(drag_.pullDistance(), kPullRefreshDistance);
    const QRectF band(0, 0, viewport()->width(), height);
    painter.fillRect(band, QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(band, Qt::AlignCenter, drag_.pullReachesRefresh() ? QStringLiteral("⟳") : QStringLiteral("↓"));
}

} // namespace toolkit
