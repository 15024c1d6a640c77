#pragma once
// The Qt side of TListView: an item model over its items, the delegate that
// draws an item by the list's appearance, and the list widget that reports
// clicks with their place, swipes on rows and pulls at the top.

#include "toolkit/controls/list_drag.h"
#include "toolkit/controls/list_view.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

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

class TListViewDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TListViewDelegate(TListView *owner, QObject *parent) : QStyledItemDelegate(parent), owner_(owner) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<TListView> owner_;
};

class TListViewWidget : public QListView {
    Q_OBJECT

public:
    TListViewWidget(TListView *owner, QWidget *parent);
    // Items of their own height make the rows differ in size.
    void itemSizesChanged();

    // How far the list is pulled down now (0: not pulled).
    float pullDistance() const { return drag_.pullDistance(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPull(QPainter &painter);

    QPointer<TListView> owner_;
    TListDragTracker drag_;
    // The press came while a row's delete button showed: its release
    // presses the button or puts it away, and selects nothing.
    bool pressOverRevealed_ = false;
};

// Draws one item of `view` into `rect` (the row's rectangle).
void PaintListViewItem(QPainter &painter, TListView &view, TListViewItem &item, const QRectF &rect, bool selected);

} // namespace toolkit
