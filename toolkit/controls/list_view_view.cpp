/*
 * Exposes the items of a TListView to Qt as a flat list model and draws the parts of a list row.
 * changeRows runs a change to the items between Qt's begin and end notifications, so attached
 * views see the row count before and after it, and rowChanged tells them one row's data changed.
 * PaintListViewItem draws the background, separator and edit-mode check box, then walks the
 * appearance's objects in order. For each object it uses the item's own drawable when there is
 * one, and the appearance's settings otherwise. The other functions draw the revealed delete
 * button and the band above the rows during a pull.
 */
#include "toolkit/controls/list_view_view.h"

#include "toolkit/controls/list_drag.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace toolkit {

// ---- model -----------------------------------------------------------------------------------------------

int TListViewModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : owner_->Items()->Count();
}

QVariant TListViewModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past the current item count get an empty value, so they never reach Item(), which
    // refuses out-of-range indexes.
    if (!index.isValid() || index.row() >= owner_->Items()->Count())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return owner_->Items()->Item(index.row())->Text();
    return QVariant();
}

// For Insert and Remove, count must be at least 1, or the announced range would end before it
// starts. Inserting 2 items at row 3 announces rows 3 to 4, and the change runs only after the
// views have been told.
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

// Emits a single dataChanged that covers only this row.
void TListViewModel::rowChanged(int row)
{
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

// ---- drawing ---------------------------------------------------------------------------------------------

namespace {

// Draws with a 2-pixel grey pen around the rectangle's centre. Checkmark gives a tick, Detail a
// circle of radius 7 with an "i", and any other type a chevron. save and restore keep the pen and
// hints from reaching later objects.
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

// A null image draws nothing. Original draws at the image's own size from the top-left corner, and
// StretchWithAspect fits and centres it; a 100x50 image in a 40x40 rectangle becomes 40x20
// starting 10 pixels down. Any other mode fills the whole rectangle.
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
    // The selection colour is the one the drawing test checks.
    painter.fillRect(rect, selected ? QColor(0xBB, 0xDE, 0xFA) : QColor(Qt::white));
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    // The separator runs along the row's bottom edge, starting at the left item space.
    painter.drawLine(rect.bottomLeft() + QPointF(view.ItemSpaces()->Left(), 0), rect.bottomRight());
    // In edit mode a 16-pixel box is centred vertically at the left item space and filled blue
    // when checked. The brush is reset afterwards so later shapes are not filled.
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
        // The item's own drawable, when it has one, overrides the appearance's visibility, place
        // and opacity for this row only.
        TListItemDrawable *own = item.existingDrawable(i);
        if (!(own ? own->Visible() : appearance->Visible()))
            continue;
        const QRectF at = own ? own->rectIn(content)
                              : ObjectRect(content, appearance->Width(), appearance->Height(),
                                           appearance->PlaceOffset()->Point().toQPointF(), appearance->Align(),
                                           appearance->VertAlign());
        const float opacity = own ? own->Opacity() : appearance->Opacity();
        // The button's tinted rounded rectangle is filled first, so any text drawn in the branches
        // below lands on top of it.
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
            // Every text setting comes from the item's own text drawable when it has one, else
            // from the appearance.
            const TFont &font = ownText ? *ownText->Font() : *text->Font();
            DrawText(painter, at, item.objectText(i), font, ownText ? ownText->TextColor() : text->TextColor(),
                     ownText ? ownText->TextAlign() : text->TextAlign(),
                     ownText ? ownText->TextVertAlign() : text->TextVertAlign(),
                     ownText ? ownText->WordWrap() : text->WordWrap(),
                     ownText ? ownText->Trimming() : text->Trimming(), opacity);
        } else if (auto *image = qobject_cast<TImageObjectAppearance *>(appearance)) {
            // An image object is drawn only when the item has its own image drawable.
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

// The delete button is a red rounded rectangle at deleteButtonRect of the row, with
// DeleteButtonText centred in white. This is the red the swipe test checks.
void PaintListViewDeleteButton(QPainter &painter, TListView &view, const QRectF &row)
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

// The band's height follows the pull but stops at kPullRefreshDistance. A pull of 0 or less draws
// nothing.
void PaintListViewPull(QPainter &painter, const QRectF &viewport, float pulled, bool farEnough)
{
    if (pulled <= 0)
        return;
    // A band above the rows that grows with the pull; its arrow turns
    // round once the pull is far enough to refresh.
    const QRectF band(0, 0, viewport.width(), std::min(pulled, kPullRefreshDistance));
    painter.fillRect(band, QColor(0xEE, 0xEE, 0xEE));
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.drawText(band, Qt::AlignCenter, farEnough ? QStringLiteral("⟳") : QStringLiteral("↓"));
}

} // namespace toolkit
