#pragma once
// The Qt side of TListView: an item model over its items, and the drawing
// of an item by the list's appearance (the list widget places and draws
// the rows through the list's item layout).

#include "toolkit/controls/list_view.h"

#include <QAbstractListModel>

namespace toolkit {

class TListViewModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TListViewModel(TListView *owner) : owner_(owner) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void changeRows(TListView::TRowChange kind, int first, int count, const std::function<void()> &change);
    void rowChanged(int row);

private:
    TListView *owner_;
};

// Draws one item of `view` into `rect` (the row's rectangle).
void PaintListViewItem(QPainter &painter, TListView &view, TListViewItem &item, const QRectF &rect, bool selected);
// The button a swipe revealed, over the trailing end of a row drawn in `row`.
void PaintListViewDeleteButton(QPainter &painter, TListView &view, const QRectF &row);
// The band above the rows while the list is pulled `pulled` pixels down.
void PaintListViewPull(QPainter &painter, const QRectF &viewport, float pulled, bool farEnough);

} // namespace toolkit
