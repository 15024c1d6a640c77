// The script API's cloud data: list queries by template kind, the cloud's
// SQL select, posting records, and the dataset helpers with the datasets the
// template screens share (before, after, selected item).
//
// Datasets handed to scripts from the cloud have no owner (the script frees
// them); the empty answers and the shared datasets made here belong to the
// application object, which releases each when it makes the next one for
// the same place.

#include "host/app/api/cloud_kinds.h"
#include "host/app/mrv_app.h"
#include "platform/dataset.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/query_result.h"
#include "services/json_query.h"

namespace host {

namespace {

// A new dataset built from the source's JSON text (nullptr for no source).
std::unique_ptr<services::TMvJSONQuery> copyThroughJSON(services::TMvJSONQuery *source)
{
    if (!source)
        return nullptr;
    return services::JSONToQuery(source->GetJSONString());
}

// The rows of the source that pass the filter, in a dataset of their own.
std::unique_ptr<services::TMvJSONQuery> selectedItems(services::TMvJSONQuery *source, const QString &filter)
{
    std::unique_ptr<services::TMvJSONQuery> target = copyThroughJSON(source);
    if (!target || filter.isEmpty())
        return target;
    target->setFilter(filter);
    target->setFiltered(true);
    return services::JSONToQuery(target->GetJSONString());
}

} // namespace

services::TMvJSONQuery *TMrvApp::DBCloudSQLSelectWith(const QString &SQLStr)
{
    return services::ListOfFirmProjectSQLSelect(SQLStr).release();
}

services::TMvJSONQuery *TMrvApp::DBCloudQueryWith(int CloudDataSource, const QString &Filter_GUID,
                                                  const QString &FilterStr)
{
    // The empty answer is made only for kinds without a list query, so no
    // answered call leaves one behind.
    const CloudListQuery listQuery = CloudListQueryOfKind(CloudDataSource);
    if (!listQuery)
        return emptyAnswer();
    return listQuery(Filter_GUID, FilterStr).release();
}

services::TMvJSONQuery *TMrvApp::MvDataSetFromJSON(const QString &payload)
{
    auto dataSet = std::make_unique<services::TMvJSONQuery>();
    dataSet->LoadFromJSONElements(payload);
    return dataSet.release();
}

bool TMrvApp::DBCloudPostQuery(int CloudDataSource, services::TMvJSONQuery *DataObject)
{
    if (!DataObject)
        return false;
    return postRecords(CloudDataSource, DataObject->GetJSONString(), QStringLiteral("DBCloudPostQuery"));
}

bool TMrvApp::DBCloudPostJSON(int CloudDataSource, const QString &DataJSON)
{
    return postRecords(CloudDataSource, DataJSON, QStringLiteral("DBCloudPostJSON"));
}

bool TMrvApp::postRecords(int kind, const QString &json, const QString &caller)
{
    // A post answers whether the cloud took the records: a failed call is
    // reported and logged like a failed connect, and the script's data stays
    // as it was for another try.
    try {
        return services::CloudInsertUpdateRecord(kind, json);
    } catch (const services::ECloudError &error) {
        services::ReportScriptException(error, nullptr, caller);
        AppendLocalScripterLog(services::ExceptionMessage(error) + u'\r');
        return false;
    }
}

void TMrvApp::DBXCopyRecord(platform::DataSet *SourceQ, platform::DataSet *DestQ)
{
    if (SourceQ && DestQ)
        services::CopyDataSetFields(*SourceQ, *DestQ);
}

QString TMrvApp::DBDatasetGetAsJSON(platform::DataSet *SourceQ)
{
    if (!SourceQ)
        return QString();
    return services::jsonText(services::DataSetToJSONArray(*SourceQ, false, true, true, true), 4);
}

void TMrvApp::BtAssignToBeforeDataSet(services::TMvJSONQuery *xdsSource)
{
    assignMadeDataSet(fDBPostQueryBefore, copyThroughJSON(xdsSource));
}

void TMrvApp::BtAssignToAfterDataSet(services::TMvJSONQuery *xdsSource)
{
    assignMadeDataSet(fDBPostQueryAfter, copyThroughJSON(xdsSource));
}

void TMrvApp::BtAssignToSelectedItemDataSet(services::TMvJSONQuery *xdsSource, const QString &xSourceFilter)
{
    assignMadeDataSet(fDBSelectedQItemForThread, selectedItems(xdsSource, xSourceFilter));
}

void TMrvApp::BtAssignToSelectedItemDataSetGuide(services::TMvJSONQuery *xdsSource, const QString &xSourceFilter)
{
    assignMadeDataSet(fDBSelectedQItemForGuide, selectedItems(xdsSource, xSourceFilter));
}

} // namespace host
