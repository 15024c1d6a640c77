/*
 * Turns a dataset into JSON, converting each field value by its type with the formats and flags of
 * the shared configuration. ToJSONArray walks all rows and writes one object per row or, for a
 * single-field dataset in value mode, the bare values, then puts the cursor back where it was.
 * ToJSONObject writes only the current row, and SaveStructure describes the fields rather than
 * their data.
 */
#include "services/dataset_serialize/serialize_export.h"

#include "services/dataset_serialize/serialize_config.h"

#include "rtl/date_time.h"
#include "rtl/format_float.h"
#include "services/sql_date_settings.h"

namespace services {

using platform::DataSet;
using platform::Field;
using platform::FieldType;

namespace {

[[noreturn]] void raiseUnknownType(const QString &name)
{
    throw EDataSetSerializeException(QStringLiteral("Cannot find type for field \"%1\"").arg(name));
}

// A blank format keeps the value a JSON number; any other format turns it into the formatted text,
// so 1.5 becomes a string.
Json formattedFloat(double value, const QString &format)
{
    if (format.trimmed().isEmpty())
        return jsonNumber(value);
    return toUtf8(rtl::FormatFloat(format, value));
}

// Dates and times go out with the separators their formats name, whatever
// the user's locale: the importer reads times with ":" only.
Json dateValue(const Field &field)
{
    const TDataSetSerializeConfig &config = TDataSetSerializeConfig::GetInstance();
    const rtl::DateTime value = field.asDateTime();
    if (config.DateIsFloatingPoint)
        return jsonNumber(value);
    switch (field.type()) {
    case FieldType::Date:
        return toUtf8(rtl::FormatDateTime(config.Export.FormatDate, value, SQLDateSettings()));
    case FieldType::Time:
        return toUtf8(rtl::FormatDateTime(config.Export.FormatTime, value, SQLDateSettings()));
    // DateTime and the remaining date-time types use ISO 8601 when that flag is set, otherwise the
    // configured date-time format.
    default:
        if (config.DateTimeIsISO8601)
            return toUtf8(DateToISO8601(value, config.DateInputIsUTC));
        return toUtf8(rtl::FormatDateTime(config.Export.FormatDateTime, value, SQLDateSettings()));
    }
}

Json blobValue(const Field &field, bool encodeBase64)
{
    // With encoding on, the raw bytes go out as base64; otherwise the field's text.
    if (encodeBase64)
        return std::string(field.asBytes().toBase64().constData());
    return toUtf8(field.asString());
}

} // namespace

TDataSetSerialize::TDataSetSerialize(DataSet &dataSet, bool onlyUpdatedRecords, bool childRecords,
                                     bool valueRecords, bool encodeBase64Blob)
    : FDataSet(&dataSet),
      FOnlyUpdatedRecords(onlyUpdatedRecords),
      FChildRecord(childRecords),
      FValueRecord(valueRecords),
      FEncodeBase64Blob(encodeBase64Blob)
{
}

// Returns false only for a null field when ExportNullValues is off, which leaves the key out of
// the row. A display-text handler wins over the type, and the type tests run in this order; an
// unknown type throws with the name after the case-name rule.
bool TDataSetSerialize::exportValue(const Field &field, Json &value)
{
    const TDataSetSerializeConfig &config = TDataSetSerializeConfig::GetInstance();
    const FieldType type = field.type();
    if (field.isNull()) {
        if (!config.Export.ExportNullValues)
            return false;
        value = config.Export.ExportNullAsEmptyString ? Json("") : Json(nullptr);
        return true;
    }
    if (field.onGetText)
        value = toUtf8(field.displayText());
    else if (platform::isTextType(type))
        value = toUtf8(field.asString());
    else if (platform::isWholeNumberType(type))
        value = static_cast<std::int64_t>(field.asLargeInt());
    else if (type == FieldType::Boolean)
        value = field.asBoolean();
    else if (platform::isFloatType(type))
        value = formattedFloat(field.asFloat(), config.Export.FormatFloat);
    else if (type == FieldType::Currency)
        value = formattedFloat(field.asFloat(), config.Export.FormatCurrency);
    else if (platform::isBcdType(type))
        value = jsonNumber(field.asFloat());
    else if (platform::isDateTimeType(type))
        value = dateValue(field);
    else if (platform::isBlobType(type))
        value = blobValue(field, FEncodeBase64Blob);
    else
        raiseUnknownType(TDataSetSerializeUtils::FormatCaseNameDefinition(field.name()));
    return true;
}

Json TDataSetSerialize::rowObject()
{
    const bool onlyVisible = TDataSetSerializeConfig::GetInstance().Export.ExportOnlyFieldsVisible;
    Json object = Json::object();
    for (int i = 0; i < FDataSet->fieldCount(); ++i) {
        const Field &field = FDataSet->field(i);
        if (onlyVisible && !field.visible())
            continue;
        Json value;
        // Keys pass through the case-name rule; two names that format alike share one key, and the
        // later field overwrites the earlier.
        if (exportValue(field, value))
            object[toUtf8(TDataSetSerializeUtils::FormatCaseNameDefinition(field.name()))] = std::move(value);
    }
    // Row states are written for detail datasets only, and datasets here have
    // no details.
    return object;
}

Json TDataSetSerialize::ToJSONObject()
{
    return rowObject();
}

// Unlike exportValue, this ignores display-text handlers and ExportNullValues (a null is always
// null), lists the types explicitly so AutoInc and LongWord go out as text, and reports an unknown
// type under its raw name.
Json TDataSetSerialize::plainValue(const Field &field)
{
    const TDataSetSerializeConfig &config = TDataSetSerializeConfig::GetInstance();
    if (field.isNull())
        return Json(nullptr);
    switch (field.type()) {
    case FieldType::String: case FieldType::Memo: case FieldType::WideString: case FieldType::Guid:
    case FieldType::WideMemo: case FieldType::AutoInc: case FieldType::LongWord:
        return toUtf8(field.asString());
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::ShortInt: case FieldType::LargeInt:
        return static_cast<std::int64_t>(field.asLargeInt());
    case FieldType::Boolean:
        return field.asBoolean();
    case FieldType::Float: case FieldType::Single:
        return formattedFloat(field.asFloat(), config.Export.FormatFloat);
    case FieldType::Currency:
        return formattedFloat(field.asFloat(), config.Export.FormatCurrency);
    case FieldType::BCD: case FieldType::FMTBcd:
        return jsonNumber(field.asFloat());
    case FieldType::Date: case FieldType::Time: case FieldType::DateTime: case FieldType::TimeStamp:
        return dateValue(field);
    case FieldType::Blob: case FieldType::Graphic: case FieldType::OraBlob: case FieldType::Stream:
        return blobValue(field, FEncodeBase64Blob);
    default:
        raiseUnknownType(field.name());
    }
}

Json TDataSetSerialize::ToJSONArray()
{
    Json rows = Json::array();
    // An inactive or empty dataset gives an empty array without moving the cursor.
    if (!FDataSet->active() || FDataSet->isEmpty())
        return rows;
    // The position is restored on both the normal and the throwing path, so the caller's current
    // row never changes.
    const int remembered = FDataSet->recNo();
    // Bare values need exactly one field and value mode: a one-field dataset of ids gives [1,2,3]
    // rather than [{"id":1},...].
    const bool plainValues = FDataSet->fieldCount() == 1 && FValueRecord;
    try {
        for (FDataSet->first(); !FDataSet->eof(); FDataSet->next()) {
            // Unmodified rows are skipped only when both the only-updated and the child flags are
            // set.
            if (FOnlyUpdatedRecords && FChildRecord && FDataSet->rowState() == DataSet::RowState::Unmodified)
                continue;
            rows.push_back(plainValues ? plainValue(FDataSet->field(0)) : rowObject());
        }
    } catch (...) {
        FDataSet->setRecNo(remembered);
        throw;
    }
    FDataSet->setRecNo(remembered);
    return rows;
}

Json TDataSetSerialize::SaveStructure()
{
    Json fields = Json::array();
    // Every field is described, hidden ones included, since ExportOnlyFieldsVisible is not
    // consulted here.
    for (int i = 0; i < FDataSet->fieldCount(); ++i) {
        const Field &field = FDataSet->field(i);
        Json item = Json::object();
        item["alignment"] = toUtf8(platform::alignmentName(field.alignment()));
        item["fieldName"] = toUtf8(field.name());
        item["displayLabel"] = toUtf8(field.displayLabel());
        item["dataType"] = toUtf8(platform::fieldTypeName(field.type()));
        item["size"] = field.size();
        item["origin"] = toUtf8(field.origin());
        // Precision is written only for types that carry one.
        if (platform::hasPrecision(field.type()))
            item["precision"] = field.precision();
        item["key"] = field.inKey();
        item["required"] = field.required();
        item["visible"] = field.visible();
        item["readOnly"] = field.readOnly();
        item["autoGenerateValue"] = toUtf8(platform::autoRefreshName(field.autoGenerateValue()));
        fields.push_back(std::move(item));
    }
    return fields;
}

} // namespace services
