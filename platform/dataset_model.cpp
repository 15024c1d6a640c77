/*
 * Presents a DataSet as a flat table model. columns_ maps each view column to the index of a
 * visible dataset field; it is rebuilt at construction and inside a model reset on every
 * layoutReset. The row count comes straight from the dataset's record count, and cell text comes
 * from textAt. A rowChanged signal becomes a dataChanged that spans every column of that row.
 * Destruction of the dataset empties the columns, so the model then reports nothing.
 */
#include "platform/dataset_model.h"

#include "platform/dataset.h"
#include "platform/tasks.h"

namespace platform {

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), dataSet_(dataSet)
{
    rebuildColumns();
    // Rebuilding between beginResetModel and endResetModel keeps views from holding indexes into
    // the old column mapping.
    connect(dataSet, &DataSet::layoutReset, this, [this] {
        beginResetModel();
        rebuildColumns();
        endResetModel();
    });
    connect(dataSet, &DataSet::rowChanged, this, [this](int row) {
        // With no columns there is no valid last column index to report, so the signal is skipped.
        if (!columns_.empty())
            emit dataChanged(index(row, 0), index(row, static_cast<int>(columns_.size()) - 1));
    });
    connect(dataSet, &QObject::destroyed, this, [this] {
        beginResetModel();
        columns_.clear();
        endResetModel();
    });
}

void DataSetModel::rebuildColumns()
{
    columns_.clear();
    if (!dataSet_)
        return;
    for (int i = 0; i < dataSet_->fieldCount(); ++i)
        if (dataSet_->field(i).visible())
            columns_.push_back(i);
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    if (column < 0 || column >= static_cast<int>(columns_.size()))
        return -1;
    return columns_[static_cast<std::size_t>(column)];
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    // Without columns the model also reports no rows, so a closed dataset or one with only hidden
    // fields shows nothing even if recordCount is nonzero.
    if (parent.isValid() || !dataSet_ || columns_.empty())
        return 0;
    return dataSet_->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!dataSet_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const int fieldIndex = fieldIndexOfColumn(index.column());
    if (fieldIndex < 0)
        return QVariant();
    QVariant result;
    // Views call in from Qt: a conversion problem must not escape.
    guard([&] { result = dataSet_->textAt(index.row(), fieldIndex); });
    return result;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || !dataSet_)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const int fieldIndex = fieldIndexOfColumn(section);
    return fieldIndex < 0 ? QVariant() : QVariant(dataSet_->field(fieldIndex).displayLabel());
}

} // namespace platform
