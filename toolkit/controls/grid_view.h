#pragma once
// The Qt side of the grids: a table model over a grid's cells, the delegate
// that has the grid draw a cell.

#include "toolkit/controls/grid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

namespace toolkit {

class TGridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TGridModel(TCustomGrid *grid) : grid_(grid) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Runs a change of rows or columns between the reset notifications.
    void reset(const std::function<void()> &change);
    void cellChanged(int col, int row);

private:
    TCustomGrid *grid_;
};

class TGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    TGridDelegate(TCustomGrid *grid, QObject *parent) : QStyledItemDelegate(parent), grid_(grid) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPointer<TCustomGrid> grid_;
};

} // namespace toolkit
