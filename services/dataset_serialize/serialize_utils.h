#pragma once
// Name, type and value helpers of the dataset/JSON serializer.

#include "platform/dataset.h"
#include "rtl/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

namespace services {

using Json = nlohmann::ordered_json;

// Describes one field for structure loading.
struct TFieldStructure {
    platform::Alignment Alignment = platform::Alignment::LeftJustify;
    platform::FieldType FieldType = platform::FieldType::Unknown;
    int Size = 0;
    int Precision = 0;
    QString FieldName;
    QString Origin;
    QString DisplayLabel;
    bool Key = false;
    bool Required = false;
    bool Visible = true;
    bool ReadOnly = false;
    platform::AutoRefresh AutoGenerateValue = platform::AutoRefresh::None;
};

class TDataSetSerializeUtils {
public:
    // The JSON key of a field; only cndLower and cndUpper change the name.
    static QString FormatCaseNameDefinition(const QString &fieldName);
    // The first matching DataSetPrefix removed, then formatted as a key.
    static QString FormatDataSetName(const QString &dataSetName);
    // Letters, digits and "_" only; "_" before a leading digit; "_" for none.
    static QString CreateValidIdentifier(const QString &name);
    // Raises EDataSetSerializeException "Size not defined for field "X"." for
    // a string field without size (after creating it).
    static platform::Field &NewDataSetField(platform::DataSet &dataSet, const TFieldStructure &structure);
    static Json BooleanToJSON(bool value);
    // Number: floating point; true/false: Boolean; anything else: string.
    static platform::FieldType GetDataType(const Json &value);
};

// JSON <-> text helpers shared by the serializer and the JSON dataset.
std::string toUtf8(const QString &text);
QString fromUtf8(const std::string &text);
// Compact JSON text; invalid UTF-16 is replaced instead of raising.
QString jsonText(const Json &value, int indent = -1);
// A JSON number as the platform writes a double: 15 significant digits, and
// whole values without a fraction.
Json jsonNumber(double value);
// The text of a scalar: a string's value, other values as JSON text.
QString jsonValueText(const Json &value);

// "2024-03-09T14:13:14.500Z" for a UTC value, else local time with its offset.
QString DateToISO8601(rtl::DateTime value, bool inputIsUTC);
// Dates, date-times with optional fraction and zone ("Z", "+03:00"); the
// result is the UTC time when `returnUTC`, else local time. A text without a
// zone is taken as UTC.
bool TryISO8601ToDate(const QString &text, bool returnUTC, rtl::DateTime &value);

} // namespace services
