#pragma once
// The Qt side of the skinned list view: an item model over its items, the
// delegate that has the list draw an item, and an item view that places the
// items where the list's layout puts them. The layout is worked out again
// only when something changed and something asks for it, so a load of
// thousands of items costs one layout.

#include "host/controls/lists/skin_list_view.h"
#include "toolkit/controls/list_drag.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractListModel>

namespace host {

class TSkinListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit TSkinListModel(const TSkinFMXListView *list) : list_(list) {}
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void beginAppend(int row) { beginInsertRows(QModelIndex(), row, row); }
    void endAppend() { endInsertRows(); }
    void rowChanged(int row);

private:
    const TSkinFMXListView *list_;
};

class TSkinListDelegate : public QAbstractItemDelegate {
    Q_OBJECT

public:
    TSkinListDelegate(TSkinFMXListView *list, QObject *parent) : QAbstractItemDelegate(parent), list_(list) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<TSkinFMXListView> list_;
};

class TSkinListWidget : public QAbstractItemView {
    Q_OBJECT

public:
    explicit TSkinListWidget(TSkinFMXListView *list);

    // The items' places must be worked out again before they are used.
    void invalidateLayout();
    // The content size of the laid out items.
    QSizeF contentSize();

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void reset() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    // The items' rectangles in content coordinates, laid out if needed.
    const std::vector<QRectF> &rects() const;
    // The height of the pull-down panel now showing (0: none); the items
    // are drawn that much lower.
    float pullPanelHeight() const;
    void paintPullPanel(QPainter &painter, float height);

    QPointer<TSkinFMXListView> list_;
    mutable std::vector<QRectF> rects_;
    mutable QSizeF laidOutFor_;
    mutable bool dirty_ = true;
    toolkit::TListDragTracker drag_;
};

} // namespace host
