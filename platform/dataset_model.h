#pragma once
// An item model over a DataSet for views: one row per visible dataset row,
// one column per visible field, the field's text as display data and its
// display label as header. It follows the dataset's change signals.

#include <QAbstractTableModel>
#include <QPointer>

#include <vector>

namespace platform {

class DataSet;

class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSet *dataSet, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The dataset field shown in a column (-1 when out of range).
    int fieldIndexOfColumn(int column) const;

private:
    void rebuildColumns();

    QPointer<DataSet> dataSet_;
    std::vector<int> columns_;
};

} // namespace platform
