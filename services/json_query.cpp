#include "services/json_query.h"

#include "services/base_text.h"
#include "services/dataset_serialize/serialize_export.h"
#include "services/dataset_serialize/serialize_import.h"

#include "rtl/date_time.h"

#include <exception>
#include <map>

namespace services {

using platform::Field;
using platform::FieldType;

TMvJSONQuery::TMvJSONQuery(QObject *owner) : platform::DataSet(owner) {}

void TMvJSONQuery::SetJSON(const QStringList *list)
{
    if (!list) {
        fJSON.clear();
        return;
    }
    fJSON = *list;
    UpdateDataset();
}

namespace {

void throwUnlessParsed(const ParsedJson &document)
{
    if (document.status == ParsedJson::Status::TooDeep)
        throw EDataSetSerializeException(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxJsonDepth));
    if (!document.ok())
        throw EDataSetSerializeException(QStringLiteral("JSON not defined"));
}

} // namespace

void TMvJSONQuery::LoadFromJSONText(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (!trimmed.startsWith(u'{') && !trimmed.startsWith(u'['))
        return;
    loadJSON(trimmed, {}, {});
}

void TMvJSONQuery::LoadFromJSONElements(const QString &elements) { loadJSON(elements, u"[", u"]"); }

void TMvJSONQuery::loadJSON(QStringView text, QStringView prefix, QStringView suffix)
{
    // A dataset with nothing in it yet takes an array's rows as they are
    // read, so that a long text never stands whole in memory as parsed
    // JSON: it can be put back as it was when the text turns out not to be
    // JSON after rows came. Any other dataset is loaded from the whole
    // parsed text.
    const bool empty = !active() && fieldCount() == 0 && fieldDefs().empty();
    if (!empty) {
        ParsedJson document = ParseJsonText(text, prefix, suffix);
        throwUnlessParsed(document);
        TJSONSerialize(std::move(document.value)).ToDataSet(*this);
        return;
    }
    TJSONSerialize rows{Json()};
    // A row that fails stops the rows; the rest of the text is still read,
    // and the text's own problem, when it has one, is what is told.
    std::exception_ptr rowError;
    const auto untilARowFails = [&rowError](const std::function<void()> &step) {
        if (rowError)
            return;
        try {
            step();
        } catch (...) {
            rowError = std::current_exception();
        }
    };
    const JsonElementReader reader{
        [&](Json &&element) { untilARowFails([&] { rows.ImportArrayElement(element, *this); }); },
        [&] { untilARowFails([&] { rows.EndArray(*this); }); }};
    ParsedJson document = ParseJsonTextElements(text, prefix, suffix, reader);
    if (!document.ok()) {
        close();
        clearFieldDefs();
    }
    throwUnlessParsed(document);
    if (rowError)
        std::rethrow_exception(rowError);
    // An object is one row; an array's rows came as they were read.
    if (!document.value.is_array())
        TJSONSerialize(std::move(document.value)).ToDataSet(*this);
}

namespace {

// The member keys of one row object with their double quotes removed.
std::map<QString, const Json *> cleanedMembers(const Json &object)
{
    std::map<QString, const Json *> members;
    for (auto it = object.begin(); it != object.end(); ++it)
        members.emplace(fromUtf8(it.key()).remove(u'"'), &it.value());
    return members;
}

} // namespace

void TMvJSONQuery::UpdateDataset()
{
    close();
    clearFieldDefs();
    // Text that is not JSON (or nests too deeply) leaves the dataset closed.
    const ParsedJson wrapped =
        ParseJsonText(QStringLiteral("{ \"data\": ") + fJSON.join(QStringLiteral("\r\n")) + u'}');
    if (!wrapped.ok())
        return;
    const Json &data = wrapped.value["data"];
    if (!data.is_array() || data.empty())
        return;

    std::vector<FieldDef> defs;
    auto findDef = [&defs](const QString &name) -> FieldDef & {
        for (FieldDef &def : defs)
            if (def.name.compare(name, Qt::CaseInsensitive) == 0)
                return def;
        defs.push_back({name, FieldType::Unknown, 0, false});
        return defs.back();
    };
    for (const Json &element : data) {
        if (!element.is_object() || element.empty())
            break;
        for (auto it = element.begin(); it != element.end(); ++it) {
            FieldDef &def = findDef(fromUtf8(it.key()).remove(u'"'));
            const Json &value = it.value();
            if (value.is_string()) {
                if (def.type == FieldType::Unknown)
                    def.type = FieldType::String;
                def.size = std::max(def.size, static_cast<int>(fromUtf8(value.get<std::string>()).size()));
            } else if (value.is_number()) {
                if (def.type == FieldType::Unknown)
                    def.type = FieldType::Float;
                else if (def.type != FieldType::Float)
                    throw EDataTypeCoersion(QString());
            } else if (value.is_boolean()) {
                if (def.type == FieldType::Unknown)
                    def.type = FieldType::Boolean;
                else if (def.type != FieldType::Boolean)
                    throw EDataTypeCoersion(QString());
            } else if (value.is_null()) {
                def.type = FieldType::String;
                def.size = std::max(def.size, 4);
            } else {
                throw EDataTypeUnsupported(QString());
            }
        }
    }
    for (FieldDef &def : defs) {
        if (def.type == FieldType::Unknown)
            throw EUnknownDataType(QStringLiteral("field: ") + def.name);
        // Strings get a size that holds the longest value seen.
        if (def.type == FieldType::String)
            def.size = std::max(def.size, 1);
        addFieldDef(def);
    }
    open();

    disableControls();
    try {
        for (const Json &element : data) {
            if (!element.is_object())
                continue;
            const auto members = cleanedMembers(element);
            append();
            for (int i = 0; i < fieldCount(); ++i) {
                Field &target = field(i);
                const auto found = members.find(target.name());
                if (found == members.end())
                    continue;
                const Json &value = *found->second;
                // Numbers keep their value: their JSON text would not read
                // back under a locale with a decimal comma.
                if (value.is_number() && platform::isRealType(target.type()))
                    target.setAsFloat(value.get<double>());
                else
                    target.setAsString(jsonValueText(value));
            }
            Post(false);
        }
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
    first();
}

void TMvJSONQuery::Post(bool DoDateSQL)
{
    if (DoDateSQL && (state() == State::Edit || state() == State::Insert)) {
        const QChar dateSeparator = rtl::defaultFormatSettings().dateSeparator;
        const QString zeroDate = QStringLiteral("00") + dateSeparator + QStringLiteral("00");
        for (int i = 0; i < fieldCount(); ++i) {
            Field &f = field(i);
            if (platform::isDateTimeType(f.type())) {
                if (!f.isNull())
                    f.setAsDateTime(SQLTextToDateTime(DateTimeToSQLText(f.asDateTime())));
                continue;
            }
            if (!platform::isTextType(f.type()) || f.isNull())
                continue;
            const QString upperName = f.name().toUpper();
            if (!upperName.contains(QLatin1String("DATE")) || upperName.contains(QLatin1String("DATEEXPL")))
                continue;
            // Only text that reads as a date is normalised: names such as
            // CANDIDATE or UPDATE_NOTE carry other text.
            const QString text = f.asString();
            rtl::DateTime value = 0;
            if (text.contains(u'-')) {
                // SQL text goes straight back to SQL text: through the
                // locale's form it would not read back where the short
                // date names the month, and would go out as that text.
                if (TrySQLTextToDateTime(text, value))
                    f.setAsString(DateTimeToSQLText(value));
                continue;
            }
            if (text.contains(zeroDate))
                f.clear();
            else if (rtl::TryStrToDateTime(text, value))
                f.setAsString(DateTimeToSQLText(value));
        }
    }
    post();
}

bool TMvJSONQuery::IfFieldExists(const QString &xFieldName) const
{
    return findField(xFieldName) != nullptr;
}

bool TMvJSONQuery::KeyLocate(const QString &FieldList, const QString &ValueList)
{
    first();
    return locate(FieldList, ValueList, platform::LocateOptions{true, true});
}

bool TMvJSONQuery::GetFound()
{
    if (!active())
        return false;
    first();
    return !isEmpty();
}

QString TMvJSONQuery::GetJSONString()
{
    return jsonText(DataSetToJSONArray(*this, false, true, true, true), 4);
}

Json DataSetToJSONArray(platform::DataSet &dataSet, bool AOnlyUpdatedRecords, bool AChildRecords,
                        bool AValueRecords, bool AEncodeBase64Blob)
{
    return TDataSetSerialize(dataSet, AOnlyUpdatedRecords, AChildRecords, AValueRecords, AEncodeBase64Blob)
        .ToJSONArray();
}

QString DataSetToJSONText(platform::DataSet &dataSet, bool AOnlyUpdatedRecords, bool AChildRecords,
                          bool AValueRecords, bool AEncodeBase64Blob)
{
    return jsonText(DataSetToJSONArray(dataSet, AOnlyUpdatedRecords, AChildRecords, AValueRecords,
                                       AEncodeBase64Blob));
}

void CopyDataSetFields(platform::DataSet &source, platform::DataSet &target)
{
    if (!source.active() || !target.active())
        return;
    for (int i = 0; i < source.fieldCount(); ++i) {
        const Field &from = source.field(i);
        Field *to = target.findField(from.name());
        if (!to || to->type() == FieldType::AutoInc)
            continue;
        const FieldType type = from.type();
        if (from.isNull()) {
            if (platform::isRealType(type))
                to->setAsFloat(0);
            else
                to->clear();
        } else if (type == FieldType::Boolean) {
            to->setAsBoolean(from.asBoolean());
        } else if (platform::isRealType(type)) {
            to->setAsFloat(from.asFloat());
        } else if (type == FieldType::DateTime || type == FieldType::TimeStamp) {
            to->setAsDateTime(from.asDateTime());
        } else if (platform::isBlobType(type)) {
            try {
                to->setAsBytes(from.asBytes());
            } catch (const rtl::Exception &) {
                // A blob that the target cannot take is left out, as before.
            }
        } else {
            to->setAsString(from.asString());
        }
    }
}

} // namespace services
