#include "services/cloud/query_result.h"

#include "services/cloud/client_log.h"
#include "services/dataset_serialize/serialize_config.h"
#include "services/dataset_serialize/serialize_utils.h"

namespace services {

namespace {

QString wrapped(const QString &reply)
{
    return reply.isEmpty() || reply.startsWith(u'[') ? reply : u'[' + reply + u']';
}

// The first object of the reply, looking into nested arrays as the dataset
// import does; raises "JSON not defined" for text that is not JSON.
std::optional<Json> firstRow(const QString &reply)
{
    const QString text = wrapped(reply).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const Json document = Json::parse(toUtf8(text), nullptr, false);
    if (document.is_discarded())
        throw EDataSetSerializeException(QStringLiteral("JSON not defined"));
    const Json *current = &document;
    while (current->is_array()) {
        if (current->empty())
            return std::nullopt;
        current = &current->front();
    }
    if (!current->is_object())
        return std::nullopt;
    return *current;
}

const Json *memberOf(const Json &row, const QString &name)
{
    for (auto it = row.begin(); it != row.end(); ++it)
        if (fromUtf8(it.key()).compare(name, Qt::CaseInsensitive) == 0)
            return &it.value();
    return nullptr;
}

qint64 wholeNumber(const Json &value, bool &ok)
{
    ok = true;
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_unsigned())
        return static_cast<qint64>(value.get<quint64>());
    if (value.is_number_float())
        return static_cast<qint64>(value.get<double>());
    if (value.is_string())
        return fromUtf8(value.get<std::string>()).trimmed().toLongLong(&ok);
    ok = false;
    return 0;
}

} // namespace

std::unique_ptr<TMvJSONQuery> JSONToQuery(const QString &reply)
{
    auto query = std::make_unique<TMvJSONQuery>();
    if (!reply.isEmpty())
        query->LoadFromJSONText(wrapped(reply));
    return query;
}

bool CheckQueryResult(const QString &reply)
{
    if (!reply.contains(QStringLiteral("Result_ID"), Qt::CaseInsensitive))
        return true;
    const auto row = firstRow(reply);
    const Json *result = row ? memberOf(*row, QStringLiteral("Result_ID")) : nullptr;
    if (!result)
        return true;
    bool ok = false;
    const qint64 id = wholeNumber(*result, ok);
    if (ok && id > 0)
        return true;
    AddClientLogLine(QStringLiteral("ERROR -> ") + reply);
    return false;
}

QString FirstRowValue(const QString &reply, const QString &member)
{
    const auto row = firstRow(reply);
    const Json *value = row ? memberOf(*row, member) : nullptr;
    if (!value || value->is_null())
        return QString();
    return jsonValueText(*value);
}

bool FirstRowHas(const QString &reply, const QString &member)
{
    const auto row = firstRow(reply);
    return row && memberOf(*row, member);
}

} // namespace services
