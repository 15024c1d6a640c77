/*
 * Turns JSON into dataset rows, fields and validation results. ToDataSet sends an object to
 * importObject and an array to importArray. importArray walks nested arrays up to kMaxJsonDepth
 * and hands each element to importElement. An object becomes a row in three steps: prepareFields
 * defines fields from the first object of an empty closed dataset, applyRowState or the
 * merge/append choice positions the cursor, and fillFields converts each member by the field's
 * type. A plain value becomes a row of a one-field dataset. Member names are cached per dataset in
 * FMemberNames, and ToDataSet resets that cache on every call.
 */
#include "services/dataset_serialize/serialize_import.h"

#include "platform/number_range.h"
#include "rtl/conversions.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"

#include <QScopeGuard>

#include <limits>

namespace services {

using platform::DataSet;
using platform::Field;
using platform::FieldType;

namespace {

// Size given to a text field whose first value has up to this many characters. A longer first
// value makes a WideMemo sized to that value instead, so a 5000-character value gives size 5000.
constexpr int kDefaultStringSize = 4096;

// Every serializer error raised in this file goes through here as EDataSetSerializeException.
// Being noreturn, it can end branches that must not fall through.
[[noreturn]] void raise(const QString &text)
{
    throw EDataSetSerializeException(text);
}

// Copies the default format settings and replaces only the decimal separator, so every other
// setting stays the locale's.
rtl::FormatSettings settingsWithDecimalSeparator(QChar separator)
{
    rtl::FormatSettings settings = rtl::defaultFormatSettings();
    settings.decimalSeparator = separator;
    return settings;
}

// Settings for reading imported numbers: the locale's defaults with the configured import decimal
// separator, which is '.' in a freshly created config.
rtl::FormatSettings importSettings()
{
    return settingsWithDecimalSeparator(TDataSetSerializeConfig::GetInstance().Import.DecimalSeparator);
}

// A number's text is read with the locale's settings, then with the import
// decimal separator, then with the other decimal mark: a cloud row may carry
// "1,5" or "1.5" whatever the user's locale, as the typed edits accept both.
double realOfMember(const Json &value)
{
    // A JSON number needs no parsing; only text goes through the chain of separators.
    if (value.is_number())
        return value.get<double>();
    const QString text = jsonValueText(value);
    double result = 0;
    if (rtl::TryStrToFloat(text, result) || rtl::TryStrToFloat(text, result, importSettings()))
        return result;
    // Tried last, with the raising StrToFloat. Under a '.' import separator, "2,5" that the locale
    // rejected is read here as 2.5. Text that fails this too, such as "many", raises
    // EConvertError.
    const QChar otherMark = importSettings().decimalSeparator == u',' ? u'.' : u',';
    return rtl::StrToFloat(text, settingsWithDecimalSeparator(otherMark));
}

// Accepts a JSON boolean, any number (nonzero is true), the words true or false in any case with
// spaces around them, or numeric text. For anything else, such as "yes", it returns false and
// leaves result untouched.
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

// A date-time number from outside must name a day of the years 1 to 9999:
// the calendar routines turn it into whole days.
rtl::DateTime dateTimeNumber(const Json &value)
{
    // Computed once: the serial number of the first day of year 1, and the first number past the
    // last day of 9999. Together they give the half-open range first <= number < afterLast.
    static const double first = rtl::EncodeDate(1, 1, 1);
    static const double afterLast = rtl::EncodeDate(9999, 12, 31) + 1;
    const double number = value.get<double>();
    // The range test is negated as a whole, so NaN, which fails every comparison, is rejected as
    // well. The numbers 1e300, -1e300 and 3000000 all land outside the range and raise
    // EConvertError.
    if (!(number >= first && number < afterLast))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(jsonText(value)));
    return number;
}

// Numbers skip parsing and only get the range check. With isoFirst, text must be ISO 8601 and
// nothing else. Otherwise the locale's date-time format is tried first and ISO 8601 second.
// DateInputIsUTC decides how ISO text is read in both paths.
rtl::DateTime dateTimeOfMember(const Json &value, bool isoFirst)
{
    const TDataSetSerializeConfig &config = TDataSetSerializeConfig::GetInstance();
    if (value.is_number())
        return dateTimeNumber(value);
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

// Times in text are read with fixed ':' and '.' separators and the hh:mm:ss.zzz format rather than
// the locale's. The result therefore does not depend on the user's time separator; the round-trip
// test with dotted times relies on this.
rtl::DateTime timeOfMember(const Json &value)
{
    if (value.is_number())
        return dateTimeNumber(value);
    rtl::FormatSettings settings = rtl::defaultFormatSettings();
    settings.timeSeparator = u':';
    settings.decimalSeparator = u'.';
    settings.longTimeFormat = QStringLiteral("hh:mm:ss.zzz");
    return rtl::StrToTime(jsonValueText(value), settings);
}

// Converts one non-null member by the field's type. A type that none of the branches below matches
// raises "Cannot find type for field".
void setFieldFromMember(Field &field, const Json &value)
{
    const FieldType type = field.type();
    if (platform::isTextType(type)) {
        field.setAsString(jsonValueText(value));
    } else if (platform::isIntegerType(type) || type == FieldType::AutoInc || type == FieldType::LargeInt) {
        qint64 number = 0;
        // Whole JSON numbers are taken directly. Anything else goes through its text form. Text
        // that is not a 64-bit integer stores 0, and so does an unsigned number past the qint64
        // maximum.
        if (value.is_number_unsigned())
            number = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                ? static_cast<qint64>(value.get<std::uint64_t>())
                : 0;
        else if (value.is_number_integer())
            number = value.get<std::int64_t>();
        else if (!rtl::TryStrToInt64(jsonValueText(value), number))
            number = 0;
        field.setAsLargeInt(number);
    } else if (type == FieldType::Boolean) {
        bool flag = false;
        // A member that booleanOfMember cannot read leaves the field as it was instead of raising.
        if (booleanOfMember(value, flag))
            field.setAsBoolean(flag);
    } else if (platform::isRealType(type)) {
        field.setAsFloat(realOfMember(value));
    } else if (type == FieldType::Date) {
        // A Date field keeps only the day: DateOf drops the time part of whatever was parsed.
        field.setAsDateTime(rtl::DateOf(dateTimeOfMember(value, false)));
    } else if (type == FieldType::Time) {
        field.setAsDateTime(timeOfMember(value));
    } else if (type == FieldType::DateTime || type == FieldType::TimeStamp) {
        // DateTimeIsISO8601, which is true in a freshly created config, limits datetime and
        // timestamp members to ISO 8601 text or a number in range.
        field.setAsDateTime(dateTimeOfMember(value, TDataSetSerializeConfig::GetInstance().DateTimeIsISO8601));
    } else if (platform::isBlobType(type)) {
        // Blob members are taken as Base64 text, the form the export tests produce with
        // encodeBase64Blob set.
        field.setAsBytes(QByteArray::fromBase64(jsonValueText(value).toLatin1()));
    } else {
        raise(QStringLiteral("Cannot find type for field \"%1\"").arg(field.name()));
    }
}

} // namespace

// Members are initialized in declaration order, and FOwned comes before FJSON, so the reference
// binds to the value already moved in.
TJSONSerialize::TJSONSerialize(Json &&json) : FOwned(std::move(json)), FJSON(FOwned) {}

// FOwned stays empty here; FJSON refers to the caller's value, which therefore has to outlive this
// importer.
TJSONSerialize::TJSONSerialize(const Json &json) : FJSON(json) {}

void TJSONSerialize::ToDataSet(DataSet &dataSet)
{
    // Drops the cached member names so every call names fields afresh. This holds even when the
    // same dataset had fields renamed while keeping the same count.
    FNamedDataSet = nullptr;
    if (FJSON.is_object())
        importObject(FJSON, dataSet, false);
    else if (FJSON.is_array())
        importArray(FJSON, dataSet, 1);
    else
        raise(QStringLiteral("JSON not defined"));
}

// FMerging is set only for this call. The scope guard clears it even when ToDataSet throws, so a
// later ToDataSet on the same importer appends rows again.
void TJSONSerialize::Merge(DataSet &dataSet)
{
    FMerging = true;
    const auto restore = qScopeGuard([this] { FMerging = false; });
    ToDataSet(dataSet);
}

// depth is 1 for the top array and grows by one per nested array; objects do not add depth. Once
// every element is imported, the cursor returns to the first row, which a test checks through
// recNo.
void TJSONSerialize::importArray(const Json &array, DataSet &dataSet, int depth)
{
    if (depth > kMaxJsonDepth)
        raise(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxJsonDepth));
    for (const Json &element : array)
        importElement(element, dataSet, depth);
    if (dataSet.active())
        dataSet.first();
}

// Nested arrays flatten into the same dataset. Objects are passed with nested false, so in a merge
// each one edits the current row.
void TJSONSerialize::importElement(const Json &element, DataSet &dataSet, int depth)
{
    if (element.is_array())
        importArray(element, dataSet, depth + 1);
    else if (element.is_object())
        importObject(element, dataSet, false);
    else
        importValue(element, dataSet);
}

// Piecewise entry point: each element counts as depth 1, so nesting is measured from the element
// itself.
void TJSONSerialize::ImportArrayElement(const Json &element, DataSet &dataSet) { importElement(element, dataSet, 1); }

// Does what the end of importArray does, moving back to the first row once a piecewise array has
// ended.
void TJSONSerialize::EndArray(DataSet &dataSet)
{
    if (dataSet.active())
        dataSet.first();
}

// Fields are defined only for a dataset that is closed and has neither field definitions nor
// fields. After that, members of later objects that match no field are ignored, as "Extra" is in
// the tests. Each field's type comes from GetDataType of its first value, so a first value of null
// still yields a String field.
void TJSONSerialize::prepareFields(const Json &object, DataSet &dataSet)
{
    if (dataSet.active() || !dataSet.fieldDefs().empty() || dataSet.fieldCount() > 0)
        return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        DataSet::FieldDef def;
        def.name = fromUtf8(it.key());
        def.type = TDataSetSerializeUtils::GetDataType(it.value());
        // A whole number that a double cannot hold (a 64-bit key) needs a
        // whole-number field, or it would change on the way through.
        if (def.type == FieldType::Float && !FitsDoubleExactly(it.value()))
            def.type = FieldType::LargeInt;
        // A 5000-character first value gives a WideMemo of size 5000; a value of 4096 characters
        // or fewer gives a String of size 4096.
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
    // The dataset is opened here so that the object which defined the fields can be appended as
    // the first row.
    dataSet.open();
}

// Finds the row whose key fields equal the object's members, compared through their text. With the
// camel-case setting, a key member is looked up under the formatted name. Otherwise it is looked
// up under the lower-cased name, then the exact name. Returns false when there are no key fields
// or any key member is missing, and callers then append or skip the row.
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
            ? JsonMember(object, TDataSetSerializeUtils::FormatCaseNameDefinition(field.name()))
            : JsonMember(object, field.name().toLower());
        if (!value && !camelCase)
            value = JsonMember(object, field.name());
        if (!value)
            return false;
        keyNames << field.name();
        keyValues << (value->is_null() ? QVariant() : QVariant(jsonValueText(*value)));
    }
    if (keyNames.isEmpty())
        return false;
    // The key field names are joined with ';' and passed with one value per name, in the same
    // order.
    return dataSet.locate(keyNames.join(u';'), keyValues);
}

// INSERTED appends unless a row is already being inserted. UNMODIFIED sets done, so no field is
// written. Any other state first locates the row by its keys and appends when none matches, which
// is why MODIFIED with the unknown Id 9 in the tests becomes a new row. DELETED removes the
// located row, or the row just appended when nothing matched.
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

// An empty object adds no row and defines no fields. The row state is read from object_state, then
// from objectState. Without a state, a merge edits the current row when nested is false, and with
// nested true only a row found by keys. A plain import appends.
void TJSONSerialize::importObject(const Json &object, DataSet &dataSet, bool nested)
{
    if (object.empty())
        return;
    prepareFields(object, dataSet);

    const Json *state = JsonMember(object, "object_state");
    if (!state)
        state = JsonMember(object, "objectState");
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
    // Only a row being inserted or edited is filled and posted. Any other state leaves this object
    // without effect.
    if (dataSet.state() != DataSet::State::Edit && dataSet.state() != DataSet::State::Insert)
        return;
    const bool onlyVisible = TDataSetSerializeConfig::GetInstance().Import.ImportOnlyFieldsVisible;
    const std::vector<FieldMemberNames> &names = memberNamesOf(dataSet);
    for (int i = 0; i < dataSet.fieldCount(); ++i) {
        Field &field = dataSet.field(i);
        // Read-only fields are always skipped. Hidden fields are skipped when
        // ImportOnlyFieldsVisible is set, which it is by default.
        if ((onlyVisible && !field.visible()) || field.readOnly())
            continue;
        // Under the field's key, else under its exact name.
        const FieldMemberNames &member = names[std::size_t(i)];
        const Json *value = JsonMember(object, member.key);
        if (!value)
            value = JsonMember(object, member.name);
        if (!value)
            continue;
        // A missing member leaves the field as it was, a JSON null clears it, and an onSetText
        // handler takes the member's text in place of the typed conversion.
        if (value->is_null())
            field.clear();
        else if (field.onSetText)
            field.onSetText(field, jsonValueText(*value));
        else
            setFieldFromMember(field, *value);
    }
    // Posts even when no member matched. A conversion that throws earlier leaves the row in its
    // insert or edit state, as a test checks.
    dataSet.post();
}

// Rebuilds the names when the dataset differs from the last one or its field count has changed;
// otherwise it returns the cached vector. The returned reference stays valid until the next
// rebuild.
const std::vector<TJSONSerialize::FieldMemberNames> &TJSONSerialize::memberNamesOf(const DataSet &dataSet)
{
    if (FNamedDataSet != &dataSet || FMemberNames.size() != std::size_t(dataSet.fieldCount())) {
        FMemberNames.clear();
        for (int i = 0; i < dataSet.fieldCount(); ++i) {
            const QString &name = dataSet.field(i).name();
            FMemberNames.push_back({toUtf8(TDataSetSerializeUtils::FormatCaseNameDefinition(name)), toUtf8(name)});
        }
        FNamedDataSet = &dataSet;
    }
    return FMemberNames;
}

// The field count is checked before opening, so a closed dataset with no fields raises with its
// object name. Each value is stored through its text, so 2 and true become "2" and "true".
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

// The checks run in order: an object raises its own message, any other non-array raises "JSON not
// defined", then an active dataset and predefined fields are refused. Elements that are not
// objects are skipped.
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
        // Only dataType and fieldName must be present. dataType is read first, so an element
        // missing both reports dataType.
        auto required = [&element](const char *name) -> const Json & {
            const Json *found = JsonMember(element, name);
            if (!found)
                raise(QStringLiteral("Attribute %1 not found in json!").arg(QLatin1String(name)));
            return *found;
        };
        auto optional = [&element](const char *name) -> const Json * {
            const Json *found = JsonMember(element, name);
            return found && !found->is_null() ? found : nullptr;
        };
        auto flag = [&](const char *name, bool fallback) {
            const Json *value = optional(name);
            return value && value->is_boolean() ? value->get<bool>() : fallback;
        };
        // A size or precision that is absent, null or not a number counts as 0. A number is
        // truncated to 32 bits, and one out of range, such as 1e300, raises "Attribute size out of
        // range in json!".
        auto number = [&](const char *name) {
            const Json *value = optional(name);
            const auto whole = value && value->is_number()
                ? platform::truncatedInt32(value->get<double>())
                : std::optional<qint32>(0);
            if (!whole)
                raise(QStringLiteral("Attribute %1 out of range in json!").arg(QLatin1String(name)));
            return *whole;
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
        // visible defaults to true and the other flags default to false. A value that is not a
        // JSON boolean counts as absent.
        structure.Visible = flag("visible", true);
        structure.ReadOnly = flag("readOnly", false);
        platform::autoRefreshFromName(text("autoGenerateValue"), structure.AutoGenerateValue);
        TDataSetSerializeUtils::NewDataSetField(dataSet, structure);
    }
}

// Checks required fields only, each under its case-formatted name. A member counts as missing when
// it is null or blank after trimming, so "  " is missing. When there is no member at all, the
// field's own value decides. Any language other than enUS gets the ptBR suffix. The result is an
// empty array when nothing is missing.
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
        const Json *value = JsonMember(FJSON, key);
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
