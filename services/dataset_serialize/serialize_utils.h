#pragma once
// Name, type and value helpers of the dataset/JSON serializer.

#include "platform/dataset.h"
#include "rtl/date_time.h"
#include "services/json_text.h"

#include <QString>

namespace services {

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

// A JSON number for a double: whole values exactly (a 64-bit key keeps
// every digit), others with 15 significant digits, as the platform writes a
// double; null for infinities and NaN.
Json jsonNumber(double value);
// False for a JSON whole number that a double cannot hold exactly (beyond
// 2^53 within the 64-bit range); true for every other value.
bool FitsDoubleExactly(const Json &value);

// "2024-03-09T14:13:14.500Z" for a UTC value, else local time with its offset.
QString DateToISO8601(rtl::DateTime value, bool inputIsUTC);
// ISO 8601 dates and date-times (fraction and zone optional, "T" or a blank
// between them); the result is the UTC time when `returnUTC`, else local
// time. A text without a zone is taken as UTC.
bool TryISO8601ToDate(const QString &text, bool returnUTC, rtl::DateTime &value);

} // namespace services
