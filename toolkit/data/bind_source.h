#pragma once
// The bindings of datasets to controls that forms and scripts set up:
// TBindSourceDB (a dataset made available to links, through a data source
// of its own) and TBindingsList (the list a form keeps its links in).

#include "toolkit/data/data_source.h"

#include <memory>
#include <vector>

namespace toolkit {

class TBindSourceDB : public TComponent {
    Q_OBJECT
    Q_PROPERTY(platform::DataSet *DataSet READ DataSet WRITE SetDataSet)
    Q_PROPERTY(toolkit::TDataSource *DataSource READ DataSource STORED false)

public:
    Q_INVOKABLE explicit TBindSourceDB(toolkit::TComponent *AOwner = nullptr);
    ~TBindSourceDB() override;

    platform::DataSet *DataSet() const { return dataSource_->DataSet(); }
    void SetDataSet(platform::DataSet *value) { dataSource_->SetDataSet(value); }
    TDataSource *DataSource() const { return dataSource_.get(); }

private:
    std::unique_ptr<TDataSource> dataSource_;
};

class TBindingsList : public TComponent {
    Q_OBJECT
    Q_PROPERTY(int BindCompCount READ BindCompCount STORED false)

public:
    Q_INVOKABLE explicit TBindingsList(toolkit::TComponent *AOwner = nullptr);

    int BindCompCount() const;
    // Raises EListError "List index out of bounds (%d)".
    Q_INVOKABLE toolkit::TComponent *BindComps(int Index) const;

    // Links join and leave through their BindingsList property.
    void addBinding(TComponent *binding);
    void removeBinding(TComponent *binding);

private:
    std::vector<QPointer<TComponent>> bindings_;
};

// The dataset a link reaches through its data source: a TBindSourceDB or a
// TDataSource; nullptr for anything else.
platform::DataSet *DataSetOfSource(const TComponent *source);
TDataSource *DataSourceOf(TComponent *source);

} // namespace toolkit
