#include "services/dataset_serialize/serialize_import.h"

#include "rtl/conversions.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"

#include <QScopeGuard>

namespace services {

using platform::DataSet;
using platform::Field;
using platform::FieldType;

namespace {

constexpr int kDefaultStringSize = 4096;

[[noreturn]] void raise(const QString &text)
{
    throw EDataSetSerializeException(text);
}

const Json *member(const Json &object, const QString &name)
{
    const auto found = object.find(toUtf8(name));
    return found == object.end() ? nullptr : &*found;
}

// Looks a field's member up under its key, else under its exact name.
const Json *fieldMember(const Json &object, const Field &field)
{
    if (const Json *value = member(object, TDataSetSerializeUtils::FormatCaseNameDefinition(field.name())))
        return value;
    return member(object, field.name());
}

// Text fields keep the member's JSON text, escapes included, without the
// enclosing quotes; only "\/" becomes "/". Stored records rely on this.
QString textOfMember(const Json &value)
{
    QString text = jsonText(value);
    if (text.startsWith(u'"')) {
        text.remove(0, 1);
        if (text.endsWith(u'"'))
            text.chop(1);
        text.replace(QStringLiteral("\\/"), QStringLiteral("/"));
    }
    return text;
}

rtl::FormatSettings importSettings()
{
    rtl::FormatSettings settings = rtl::defaultFormatSettings();
    settings.decimalSeparator = TDataSetSerializeConfig::GetInstance().Import.DecimalSeparator;
    return settings;
}

double realOfMember(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    const QString text = jsonValueText(value);
    double result = 0;
    if (rtl::TryStrToFloat(text, result))
        return result;
    return rtl::StrToFloat(text, importSettings());
}

bool booleanOfMember(const Json &value, bool &result)
{
    if (value.is_boolean()) {
        result = value.get<bool>();
        return true;
    }
    if (value.is_number()) {
        result = value.get<double>() != 0;
        return true;
    }
    const QString text = jsonValueText(value).trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
        || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        result = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return true;
    }
    double number = 0;
    if (rtl::TryStrToFloat(text, number, importSettings())) {
        result = number != 0;
        return true;
    }
    return false;
}

rtl::DateTime dateTimeOfMember(const Json &value, bool isoFirst)
{
    const TDataSetSerializeConfig &config = TDataSetSerializeConfig::GetInstance();
    if (value.is_number())
        return value.get<double>();
    const QString text = jsonValueText(value);
    rtl::DateTime result = 0;
    if (isoFirst) {
        if (TryISO8601ToDate(text, config.DateInputIsUTC, result))
            return result;
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid ISO8601 date").arg(text));
    }
    if (rtl::TryStrToDateTime(text, result))
        return result;
    if (TryISO8601ToDate(text, config.DateInputIsUTC, result))
        return result;
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

rtl::DateTime timeOfMember(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    rtl::FormatSettings settings = rtl::defaultFormatSettings();
    settings.timeSeparator = u':';
    settings.decimalSeparator = u'.';
    settings.longTimeFormat = QStringLiteral("hh:mm:ss.zzz");
    return rtl::StrToTime(jsonValueText(value), settings);
}

void setFieldFromMember(Field &field, const Json &value)
{
    const FieldType type = field.type();
    if (platform::isTextType(type)) {
        field.setAsString(textOfMember(value));
    } else if (platform::isIntegerType(type) || type == FieldType::AutoInc || type == FieldType::LargeInt) {
        qint64 number = 0;
        if (value.is_number_integer())
            number = value.get<std::int64_t>();
        else if (!rtl::TryStrToInt64(jsonValueText(value), number))
            number = 0;
        field.setAsLargeInt(number);
    } else if (type == FieldType::Boolean) {
        bool flag = false;
        if (booleanOfMember(value, flag))
            field.setAsBoolean(flag);
    } else if (platform::isRealType(type)) {
        field.setAsFloat(realOfMember(value));
    } else if (type == FieldType::Date) {
        field.setAsDateTime(rtl::DateOf(dateTimeOfMember(value, false)));
    } else if (type == FieldType::Time) {
        field.setAsDateTime(timeOfMember(value));
    } else if (type == FieldType::DateTime || type == FieldType::TimeStamp) {
        field.setAsDateTime(dateTimeOfMember(value, TDataSetSerializeConfig::GetInstance().DateTimeIsISO8601));
    } else if (platform::isBlobType(type)) {
        field.setAsBytes(QByteArray::fromBase64(jsonValueText(value).toLatin1()));
    } else {
        raise(QStringLiteral("Cannot find type for field \"%1\"").arg(field.name()));
    }
}

} // namespace

TJSONSerialize::TJSONSerialize(Json json) : FJSON(std::move(json)) {}

void TJSONSerialize::ToDataSet(DataSet &dataSet)
{
    if (FJSON.is_object())
        importObject(FJSON, dataSet, false);
    else if (FJSON.is_array())
        importArray(FJSON, dataSet);
    else
        raise(QStringLiteral("JSON not defined"));
}

void TJSONSerialize::Merge(DataSet &dataSet)
{
    FMerging = true;
    const auto restore = qScopeGuard([this] { FMerging = false; });
    ToDataSet(dataSet);
}

void TJSONSerialize::importArray(const Json &array, DataSet &dataSet)
{
    for (const Json &element : array) {
        if (element.is_array())
            importArray(element, dataSet);
        else if (element.is_object())
            importObject(element, dataSet, false);
        else
            importValue(element, dataSet);
    }
    if (dataSet.active())
        dataSet.first();
}

void TJSONSerialize::prepareFields(const Json &object, DataSet &dataSet)
{
    if (dataSet.active() || !dataSet.fieldDefs().empty() || dataSet.fieldCount() > 0)
        return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        DataSet::FieldDef def;
        def.name = fromUtf8(it.key());
        def.type = TDataSetSerializeUtils::GetDataType(it.value());
        if (def.type == FieldType::String) {
            const qsizetype length = jsonValueText(it.value()).size();
            // A long first value makes a text memo, never a blob: the value is
            // text and must come back as the same text.
            if (length > kDefaultStringSize) {
                def.type = FieldType::WideMemo;
                def.size = static_cast<int>(length);
            } else {
                def.size = kDefaultStringSize;
            }
        }
        dataSet.addFieldDef(def);
    }
    dataSet.open();
}

bool TJSONSerialize::locateByKeys(const Json &object, DataSet &dataSet)
{
    QStringList keyNames;
    QVariantList keyValues;
    const bool camelCase =
        TDataSetSerializeConfig::GetInstance().CaseNameDefinition == TCaseNameDefinition::cndLowerCamelCase;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field &field = dataSet.field(i);
        if (!field.inKey())
            continue;
        const Json *value = camelCase
            ? member(object, TDataSetSerializeUtils::FormatCaseNameDefinition(field.name()))
            : member(object, field.name().toLower());
        if (!value && !camelCase)
            value = member(object, field.name());
        if (!value)
            return false;
        keyNames << field.name();
        keyValues << (value->is_null() ? QVariant() : QVariant(jsonValueText(*value)));
    }
    if (keyNames.isEmpty())
        return false;
    return dataSet.locate(keyNames.join(u';'), keyValues);
}

void TJSONSerialize::applyRowState(const QString &rowState, const Json &object, DataSet &dataSet, bool &done)
{
    if (rowState == u"INSERTED") {
        if (dataSet.state() != DataSet::State::Insert)
            dataSet.append();
        return;
    }
    if (rowState == u"UNMODIFIED") {
        done = true;  // no field is written
        return;
    }
    if (!locateByKeys(object, dataSet))
        dataSet.append();
    if (rowState == u"MODIFIED") {
        dataSet.edit();
    } else if (rowState == u"DELETED") {
        dataSet.deleteRecord();
        done = true;
    }
}

void TJSONSerialize::importObject(const Json &object, DataSet &dataSet, bool nested)
{
    if (object.empty())
        return;
    prepareFields(object, dataSet);

    const Json *state = member(object, QStringLiteral("object_state"));
    if (!state)
        state = member(object, QStringLiteral("objectState"));
    if (state) {
        bool done = false;
        applyRowState(jsonValueText(*state), object, dataSet, done);
        if (done)
            return;
    } else if (FMerging) {
        if (!nested)
            dataSet.edit();
        else if (locateByKeys(object, dataSet))
            dataSet.edit();
    } else {
        dataSet.append();
    }
    fillFields(object, dataSet);
}

void TJSONSerialize::fillFields(const Json &object, DataSet &dataSet)
{
    if (dataSet.state() != DataSet::State::Edit && dataSet.state() != DataSet::State::Insert)
        return;
    const bool onlyVisible = TDataSetSerializeConfig::GetInstance().Import.ImportOnlyFieldsVisible;
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        Field &field = dataSet.field(i);
        if ((onlyVisible && !field.visible()) || field.readOnly())
            continue;
        const Json *value = fieldMember(object, field);
        if (!value)
            continue;
        if (value->is_null())
            field.clear();
        else if (field.onSetText)
            field.onSetText(field, jsonValueText(*value));
        else
            setFieldFromMember(field, *value);
    }
    dataSet.post();
}

void TJSONSerialize::importValue(const Json &value, DataSet &dataSet)
{
    if (dataSet.fieldCount() != 1)
        raise(QStringLiteral("[%1] Invalid field count").arg(dataSet.objectName()));
    if (!dataSet.active())
        dataSet.open();
    dataSet.append();
    dataSet.field(0).setAsString(jsonValueText(value));
    dataSet.post();
}

void TJSONSerialize::LoadStructure(DataSet &dataSet)
{
    if (FJSON.is_object())
        raise(QStringLiteral("To convert a structure only JSONArray is allowed"));
    if (!FJSON.is_array())
        raise(QStringLiteral("JSON not defined"));
    if (dataSet.active())
        raise(QStringLiteral("The DataSet can not be active."));
    if (dataSet.fieldCount() > 0)
        raise(QStringLiteral("The DataSet can not have predefined fields"));
    for (const Json &element : FJSON) {
        if (!element.is_object())
            continue;
        auto required = [&element](const char *name) -> const Json & {
            const auto found = element.find(name);
            if (found == element.end())
                raise(QStringLiteral("Attribute %1 not found in json!").arg(QLatin1String(name)));
            return *found;
        };
        auto optional = [&element](const char *name) -> const Json * {
            const auto found = element.find(name);
            return found == element.end() || found->is_null() ? nullptr : &*found;
        };
        auto flag = [&](const char *name, bool fallback) {
            const Json *value = optional(name);
            return value && value->is_boolean() ? value->get<bool>() : fallback;
        };
        auto number = [&](const char *name) {
            const Json *value = optional(name);
            return value && value->is_number() ? value->get<int>() : 0;
        };
        auto text = [&](const char *name) {
            const Json *value = optional(name);
            return value ? jsonValueText(*value) : QString();
        };

        TFieldStructure structure;
        const QString typeName = jsonValueText(required("dataType"));
        structure.FieldName = jsonValueText(required("fieldName"));
        structure.FieldType = platform::fieldTypeFromName(typeName);
        if (structure.FieldType == FieldType::Unknown)
            raise(QStringLiteral("Cannot find type for field \"%1\"").arg(structure.FieldName));
        platform::alignmentFromName(text("alignment"), structure.Alignment);
        structure.Size = number("size");
        structure.Precision = number("precision");
        structure.Origin = text("origin");
        structure.DisplayLabel = text("displayLabel");
        structure.Key = flag("key", false);
        structure.Required = flag("required", false);
        structure.Visible = flag("visible", true);
        structure.ReadOnly = flag("readOnly", false);
        platform::autoRefreshFromName(text("autoGenerateValue"), structure.AutoGenerateValue);
        TDataSetSerializeUtils::NewDataSetField(dataSet, structure);
    }
}

Json TJSONSerialize::Validate(DataSet &dataSet, TLanguageType language)
{
    if (!FJSON.is_object())
        raise(QStringLiteral("JSON not defined"));
    if (dataSet.fieldCount() == 0)
        raise(QStringLiteral("DataSet has no defined fields"));
    const QString suffix = language == TLanguageType::enUS ? QStringLiteral(" not informed")
                                                           : QStringLiteral(" não foi informado(a)");
    Json errors = Json::array();
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        const Field &field = dataSet.field(i);
        if (!field.required())
            continue;
        const QString key = TDataSetSerializeUtils::FormatCaseNameDefinition(field.name());
        const Json *value = member(FJSON, key);
        const bool missing =
            value ? value->is_null() || jsonValueText(*value).trimmed().isEmpty() : field.isNull();
        if (missing) {
            Json error = Json::object();
            error["field"] = toUtf8(key);
            error["error"] = toUtf8(field.displayLabel() + suffix);
            errors.push_back(std::move(error));
        }
    }
    return errors;
}

} // namespace services
