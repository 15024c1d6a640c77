#pragma once
// What the list widget asks of the list control whose items it shows: where
// each item goes, how one is drawn, and what a click, a pull down at the top
// or a swipe on a row does. The list view lays its items out in rows; other
// lists plug in grids of their own and share the widget's scrolling,
// selection and gestures.

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace toolkit {

class TListItemLayout {
public:
    // Every row's rectangle in content coordinates (the origin is the
    // content's top left corner) for a viewport of `viewport`; a null
    // rectangle (QRectF()) hides the row.
    virtual std::vector<QRectF> layoutItems(const QSizeF &viewport) const = 0;
    // Behind the items, over the viewport's own background.
    virtual void paintBackground(QPainter &painter, const QRectF &viewport)
    {
        Q_UNUSED(painter);
        Q_UNUSED(viewport);
    }
    // Draws the item of `row` into `rect` (viewport pixels, clipped to it).
    virtual void paintItem(QPainter &painter, const QRectF &rect, int row, bool selected) = 0;

    // ---- a pull down while the list sits at its top ----
    virtual bool canPull() const = 0;
    // How far the items sit lower while the list is pulled `pulled` pixels.
    virtual float pullShift(float pulled) const
    {
        Q_UNUSED(pulled);
        return 0;
    }
    // Drawn over the items while the list is pulled `pulled` pixels.
    virtual void paintPull(QPainter &painter, const QRectF &viewport, float pulled, bool farEnough) = 0;
    virtual void pullMoved(bool farEnough) { Q_UNUSED(farEnough); }
    // The pull was let go, far enough to refresh or not.
    virtual void pullReleased(bool farEnough) = 0;

    // ---- a pull up while the list sits at its end ----
    virtual bool canPullUp() const { return false; }
    // Drawn over the items while the list is pulled up `pulled` pixels.
    virtual void paintPullUp(QPainter &painter, const QRectF &viewport, float pulled)
    {
        Q_UNUSED(painter);
        Q_UNUSED(viewport);
        Q_UNUSED(pulled);
    }

    // ---- a swipe to the left on a row ----
    virtual bool canSwipe() const { return false; }
    // The row whose delete button is revealed, or -1.
    virtual int swipedRow() const { return -1; }
    virtual void revealDeleteButton(int row) { Q_UNUSED(row); }
    virtual void hideDeleteButton() {}
    // The delete button of a row drawn in `row` (viewport pixels).
    virtual QRectF deleteButtonRect(const QRectF &row) const
    {
        Q_UNUSED(row);
        return QRectF();
    }
    virtual void deleteButtonPressed() {}

    // ---- clicks and the current row ----
    // A click at `at` (viewport pixels) on the item of `row`.
    virtual void itemClicked(int row, QPointF at) = 0;
    virtual void currentRowChanged(int row) = 0;

protected:
    ~TListItemLayout() = default;
};

} // namespace toolkit
