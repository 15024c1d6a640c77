#pragma once
// JSON to dataset: rows (with row states and merging), structure, and the
// validation of required fields.

#include "services/dataset_serialize/serialize_config.h"
#include "services/dataset_serialize/serialize_utils.h"

#include <string>
#include <vector>

namespace services {

class TJSONSerialize {
public:
    // An array or an object; any other JSON value counts as none. A value
    // handed over is owned (and freed) by the importer; one passed by
    // reference must outlive it. Values nested deeper than kMaxJsonDepth
    // raise EDataSetSerializeException when imported.
    explicit TJSONSerialize(Json &&json);
    explicit TJSONSerialize(const Json &json);
    TJSONSerialize(const TJSONSerialize &) = delete;
    TJSONSerialize &operator=(const TJSONSerialize &) = delete;

    // Objects become rows, nested arrays are walked, other values become rows
    // of a one-field dataset. An empty closed dataset gets one field per
    // member of the first object. Raises "JSON not defined" for no JSON.
    void ToDataSet(platform::DataSet &dataSet);
    // ToDataSet that updates rows instead of appending them.
    void Merge(platform::DataSet &dataSet);
    // ToDataSet of arrays read a piece at a time (JsonElementReader): each
    // element as it comes, and each array's end.
    void ImportArrayElement(const Json &element, platform::DataSet &dataSet);
    void EndArray(platform::DataSet &dataSet);
    // Creates the fields of a closed, field-less dataset from a structure array.
    void LoadStructure(platform::DataSet &dataSet);
    // The required fields that the object leaves empty, as {"field", "error"}.
    Json Validate(platform::DataSet &dataSet, TLanguageType language = TLanguageType::enUS);

private:
    void importArray(const Json &array, platform::DataSet &dataSet, int depth);
    void importElement(const Json &element, platform::DataSet &dataSet, int depth);
    void importObject(const Json &object, platform::DataSet &dataSet, bool nested);
    void importValue(const Json &value, platform::DataSet &dataSet);
    void prepareFields(const Json &object, platform::DataSet &dataSet);
    void applyRowState(const QString &rowState, const Json &object, platform::DataSet &dataSet, bool &done);
    bool locateByKeys(const Json &object, platform::DataSet &dataSet);
    void fillFields(const Json &object, platform::DataSet &dataSet);
    // Each field's member names, its key first, then its exact name: made
    // once for the rows of an import, not for every row.
    struct FieldMemberNames {
        std::string key;
        std::string name;
    };
    const std::vector<FieldMemberNames> &memberNamesOf(const platform::DataSet &dataSet);

    bool FMerging = false;
    const platform::DataSet *FNamedDataSet = nullptr;
    std::vector<FieldMemberNames> FMemberNames;
    Json FOwned;
    const Json &FJSON;
};

} // namespace services
