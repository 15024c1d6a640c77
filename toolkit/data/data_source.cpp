/*
 * Holds a guarded pointer to a dataset and emits linkChanged when the dataset is replaced or
 * freed, or when enabling changes. Setters ignore unchanged values, so listeners hear only real
 * changes.
 */
#include "toolkit/data/data_source.h"

namespace toolkit {

TDataSource::TDataSource(TComponent *AOwner) : TComponent(AOwner) {}

void TDataSource::SetDataSet(platform::DataSet *value)
{
    if (value == dataSet_)
        return;
    disconnect(dataSetGone_);
    dataSet_ = value;
    if (value)
        dataSetGone_ = connect(value, &QObject::destroyed, this, [this] { emit linkChanged(); });
    emit linkChanged();
}

void TDataSource::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    emit linkChanged();
}

platform::DataSet::TDataSetState TDataSource::State() const
{
    return dataSet_ ? dataSet_->dataSetState() : platform::DataSet::dsInactive;
}

} // namespace toolkit
