#pragma once
// TDataSource: what data-aware controls and links name to reach a dataset.
// It watches its dataset: when the dataset is freed the source forgets it,
// and whoever listens hears of every change of dataset or enabling.

#include "platform/dataset.h"
#include "toolkit/component.h"

#include <QPointer>

namespace toolkit {

class TDataSource : public TComponent {
    Q_OBJECT
    Q_PROPERTY(platform::DataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool AutoEdit READ AutoEdit WRITE SetAutoEdit)
    Q_PROPERTY(platform::DataSet::TDataSetState State READ State STORED false)

public:
    Q_INVOKABLE explicit TDataSource(toolkit::TComponent *AOwner = nullptr);

    platform::DataSet *DataSet() const { return dataSet_.data(); }
    void SetDataSet(platform::DataSet *value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool value) { autoEdit_ = value; }
    // Inactive without a dataset.
    platform::DataSet::TDataSetState State() const;
    // The dataset when the source is enabled, else nullptr.
    platform::DataSet *activeDataSet() const { return enabled_ ? dataSet_.data() : nullptr; }

signals:
    // The dataset or the enabling changed (or the dataset was freed).
    void linkChanged();

private:
    QPointer<platform::DataSet> dataSet_;
    QMetaObject::Connection dataSetGone_;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

} // namespace toolkit
