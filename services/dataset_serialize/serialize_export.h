#pragma once
// Dataset to JSON: rows as objects (or plain values), and the structure.

#include "services/dataset_serialize/serialize_utils.h"

namespace services {

class TDataSetSerialize {
public:
    TDataSetSerialize(platform::DataSet &dataSet, bool onlyUpdatedRecords, bool childRecords,
                      bool valueRecords, bool encodeBase64Blob);

    // The rows in cursor order; the cursor comes back to where it was.
    Json ToJSONArray();
    // The current row.
    Json ToJSONObject();
    // One object per field: alignment, name, label, type, size, origin,
    // precision (real types), key, required, visible, read-only, auto value.
    Json SaveStructure();

private:
    Json rowObject();
    Json plainValue(const platform::Field &field);
    bool exportValue(const platform::Field &field, Json &value);

    platform::DataSet *FDataSet;
    bool FOnlyUpdatedRecords;
    bool FChildRecord;
    bool FValueRecord;
    bool FEncodeBase64Blob;
};

} // namespace services
