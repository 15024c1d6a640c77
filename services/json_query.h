#pragma once
// TMvJSONQuery: the dataset that holds what comes from the cloud. It loads
// JSON text through the dataset/JSON serializer (LoadFromJSONText) or with
// its own simpler typing (the JSON property), posts with optional
// normalisation of date texts, and exports its rows as JSON.

#include "platform/dataset.h"
#include "rtl/exception.h"

#include "services/dataset_serialize/serialize_utils.h"

#include <QStringList>

namespace services {

RTL_DECLARE_EXCEPTION(EDataTypeCoersion, rtl::Exception)
RTL_DECLARE_EXCEPTION(EDataTypeUnsupported, rtl::Exception)
RTL_DECLARE_EXCEPTION(EUnknownDataType, rtl::Exception)

class TMvJSONQuery : public platform::DataSet {
    Q_OBJECT
    Q_PROPERTY(QStringList JSON READ JSON WRITE SetJSONList)
    Q_PROPERTY(bool Found READ Found)

public:
    explicit TMvJSONQuery(QObject *owner = nullptr);

    const QStringList &JSON() const { return fJSON; }
    // nullptr empties the text and leaves rows and fields alone; a list is
    // copied and the dataset rebuilt from it (UpdateDataset).
    void SetJSON(const QStringList *list);
    void SetJSONList(const QStringList &list) { SetJSON(&list); }

    // Trimmed text starting with "{" or "[" goes through the serializer
    // (raising "JSON not defined" when it is not JSON); other text is ignored.
    // Rows are added to what the dataset holds.
    void LoadFromJSONText(const QString &text);
    // LoadFromJSONText of "[" + elements + "]", without joining the text
    // (it may be long).
    void LoadFromJSONElements(const QString &elements);
    // Rebuilds fields and rows from the JSON text with this dataset's own
    // typing; text that is not JSON leaves the dataset closed.
    void UpdateDataset();

    // With `DoDateSQL`, date fields lose their milliseconds and text fields
    // named with "DATE" (not "DATEEXPL") holding a date are rewritten as
    // "YYYY-MM-DD hh:nn:ss" first (cleared when it reads as a zero date);
    // text that is not a date stays as it is.
    void Post(bool DoDateSQL);

    bool IfFieldExists(const QString &xFieldName) const;
    // From the first row: the whole ValueList as one key value, case
    // ignored, matching a leading part.
    bool KeyLocate(const QString &FieldList, const QString &ValueList);
    // False when closed; else moves to the first row and tells whether one
    // exists.
    bool GetFound();
    bool Found() { return GetFound(); }
    // All rows as a JSON array indented by 4.
    QString GetJSONString();

private:
    void loadJSON(QStringView text, QStringView prefix, QStringView suffix);

    QStringList fJSON{QStringLiteral("[]")};
};

// The serializer's export of all rows with these switches.
Json DataSetToJSONArray(platform::DataSet &dataSet, bool AOnlyUpdatedRecords, bool AChildRecords,
                        bool AValueRecords, bool AEncodeBase64Blob);
// The same array as compact JSON text.
QString DataSetToJSONText(platform::DataSet &dataSet, bool AOnlyUpdatedRecords, bool AChildRecords,
                          bool AValueRecords, bool AEncodeBase64Blob);
// Copies the current row's values into the same-named fields of the target's
// current row (which must be in edit or insert state); auto-increment targets
// are skipped, a null real number becomes 0. Does nothing unless both are open.
void CopyDataSetFields(platform::DataSet &source, platform::DataSet &target);

} // namespace services
