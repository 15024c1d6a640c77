/*
 * TGridModel presents a TCustomGrid's cells to Qt's item views. Row and column counts, display
 * text and headers are read from the grid, and edits are passed back to it. Calls into grid
 * handlers run inside DispatchGuarded. reset runs a change of rows or columns between the model's
 * reset notifications, so views drop old indexes, and cellChanged signals one cell. TGridDelegate
 * leaves all cell drawing to the grid and turns Qt's selection and focus state into the grid's
 * state flags.
 */
#include "toolkit/controls/grid_view.h"

#include <QPainter>

namespace toolkit {

// A flat table: a valid parent has no rows or columns below it.
int TGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : grid_->RowCount(); }

int TGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : grid_->ColumnCount(); }

QVariant TGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // A view may ask for indexes past the grid's current counts; those get an empty value.
    if (index.column() >= grid_->ColumnCount() || index.row() >= grid_->RowCount())
        return QVariant();
    QVariant value;
    // Views call in from Qt: a handler's error must not escape.
    DispatchGuarded([&] { value = grid_->cellValue(index.column(), index.row()); });
    // Any valid value is shown as its string; an invalid one stays empty.
    return value.isValid() ? QVariant(value.toString()) : QVariant();
}

bool TGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    DispatchGuarded([&] { grid_->setCellValueFromUser(index.column(), index.row(), value); });
    return true;
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= grid_->ColumnCount())
        return QVariant();
    return grid_->Columns(section)->Header();
}

Qt::ItemFlags TGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // A cell is editable only when the grid's options include Editing and neither the grid nor its
    // column is read-only.
    if (index.isValid() && index.column() < grid_->ColumnCount() && (grid_->Options() & TCustomGrid::Editing)
        && !grid_->ReadOnly() && !grid_->Columns(index.column())->ReadOnly())
        flags |= Qt::ItemIsEditable;
    return flags;
}

void TGridModel::reset(const std::function<void()> &change)
{
    beginResetModel();
    change();
    endResetModel();
}

void TGridModel::cellChanged(int col, int row)
{
    const QModelIndex at = index(row, col);
    emit dataChanged(at, at);
}

void TGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // grid_ is a QPointer, so it is null once the grid is gone; nothing is drawn then.
    if (!grid_)
        return;
    int state = 0;
    if (option.state & QStyle::State_Selected)
        state |= (grid_->Options() & TCustomGrid::RowSelect) ? TCustomGrid::gdRowSelected : TCustomGrid::gdSelected;
    if (option.state & QStyle::State_HasFocus)
        state |= TCustomGrid::gdFocused;
    painter->save();
    // Clipping keeps the grid's drawing inside the cell, and save/restore keeps the painter's
    // state from leaking into the next cell.
    painter->setClipRect(option.rect);
    grid_->paintCell(*painter, option.rect, index.column(), index.row(), state);
    painter->restore();
}

} // namespace toolkit
