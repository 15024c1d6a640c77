#pragma once
// The Qt widget every list control shows its items in: it places the items
// where the list's item layout puts them, scrolls, selects, draws only the
// items in sight, and turns the mouse into clicks, pulls at the top and
// swipes on a row. The layout is worked out again only when something
// changed and something asks for it, so a load of thousands of items costs
// one layout.

#include "toolkit/controls/list_drag.h"
#include "toolkit/controls/list_item_layout.h"

#include <QAbstractItemView>

#include <vector>

namespace toolkit {

class TListViewWidget : public QAbstractItemView {
    Q_OBJECT

public:
    explicit TListViewWidget(TListItemLayout *layout, QWidget *parent = nullptr);

    // The list is going away: the widget draws and reports nothing more.
    void forgetLayout();
    // The items' places must be worked out again before they are used.
    void invalidateLayout();
    bool isRowHidden(int row) const;
    // How far the list is pulled down now (0: not pulled).
    float pullDistance() const { return drag_.pullDistance(); }

    void setModel(QAbstractItemModel *model) override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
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
    QSizeF contentSize() const;
    // The shown row nearest `row` going `by` rows at a time (`row` itself
    // when there is none).
    int nextShownRow(int row, int by) const;

    TListItemLayout *layout_;
    mutable std::vector<QRectF> rects_;
    mutable QSizeF laidOutFor_;
    mutable bool dirty_ = true;
    QMetaObject::Connection rowsRemoved_;
    TListDragTracker drag_;
    // The press came while a row's delete button showed: its release
    // presses the button or puts it away, and selects nothing.
    bool pressOverRevealed_ = false;
};

} // namespace toolkit
