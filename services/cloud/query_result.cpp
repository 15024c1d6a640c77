/*
 * Loads cloud replies into datasets and reads their first row. Each public function comes in a
 * text form, which wraps and parses the text on every call, and a QueryReply form that reuses rows
 * already parsed. CheckQueryResult decides acceptance from the Result_ID member of the row
 * FirstJsonRow finds and logs refused replies to the client log. CheckWriteResult also refuses a
 * reply that has no row at all.
 */
#include "services/cloud/query_result.h"

#include "platform/number_range.h"
#include "services/cloud/client_log.h"
#include "services/dataset_serialize/serialize_config.h"
#include "services/dataset_serialize/serialize_import.h"

#include <limits>
#include <optional>

namespace services {

namespace {

QString wrapped(const QString &reply)
{
    // Text already starting with "[" is kept as it is; otherwise a comma-separated list such as
    // {"a":1},{"b":2} becomes the array [{"a":1},{"b":2}]. Empty text stays empty.
    return reply.isEmpty() || reply.startsWith(u'[') ? reply : u'[' + reply + u']';
}

// The reply text's rows as a QueryReply would hold them; raises the
// serializer's errors for text that is not JSON.
Json rowsOfText(const QString &reply)
{
    // Trimming comes after wrapping, so leading blanks before "[" cause a second wrap, for example
    // " [1]" becomes "[ [1]]"; FirstJsonRow still reaches the rows through the nesting.
    const QString text = wrapped(reply).trimmed();
    if (text.isEmpty())
        return Json::array();
    ParsedJson parsed = ParseJsonText(text);
    if (parsed.status == ParsedJson::Status::TooDeep)
        throw EDataSetSerializeException(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxJsonDepth));
    if (!parsed.ok())
        throw EDataSetSerializeException(QStringLiteral("JSON not defined"));
    return std::move(parsed.value);
}

// A whole number as the platform reads one; nothing for text that is not
// one, for fractions beyond the 64-bit range and for other values.
std::optional<qint64> wholeNumber(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // Unsigned values above the qint64 maximum are clamped to that maximum, so
        // 18446744073709551615 reads as a large positive id.
        return number > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
            ? std::numeric_limits<qint64>::max()
            : static_cast<qint64>(number);
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // truncatedInt64 cuts 2.9 to 2; the tests expect 1e300 and -1e300 to refuse the result.
    if (value.is_number_float())
        return platform::truncatedInt64(value.get<double>());
    if (value.is_string()) {
        bool ok = false;
        const qint64 number = fromUtf8(value.get_ref<const std::string &>()).trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(number) : std::nullopt;
    }
    return std::nullopt;
}

// Result_ID of the first row: missing (true) or above 0.
bool resultAccepted(const Json *row)
{
    const Json *result = row ? JsonMember(*row, "Result_ID", Qt::CaseInsensitive) : nullptr;
    if (!result)
        return true;
    const std::optional<qint64> id = wholeNumber(*result);
    // A Result_ID that is null, or text that is not a whole number, gives no id and refuses the
    // reply.
    return id && *id > 0;
}

QString memberValue(const Json *row, const QString &member)
{
    const Json *value = row ? JsonMember(*row, member, Qt::CaseInsensitive) : nullptr;
    if (!value || value->is_null())
        return QString();
    return jsonValueText(*value);
}

void logFailure(const QString &reply) { AddClientLogLine(QStringLiteral("ERROR -> ") + reply); }

} // namespace

std::unique_ptr<TMvJSONQuery> JSONToQuery(const QString &reply)
{
    auto query = std::make_unique<TMvJSONQuery>();
    if (!reply.isEmpty())
        query->LoadFromJSONText(wrapped(reply));
    return query;
}

std::unique_ptr<TMvJSONQuery> JSONToQuery(const QueryReply &reply)
{
    auto query = std::make_unique<TMvJSONQuery>();
    if (reply.hasRows())
        TJSONSerialize(reply.rows()).ToDataSet(*query);
    return query;
}

bool CheckQueryResult(const QString &reply)
{
    // The substring test skips parsing for replies that never mention Result_ID, so text that is
    // not JSON raises only when Result_ID appears somewhere in it.
    if (!reply.contains(QStringLiteral("Result_ID"), Qt::CaseInsensitive))
        return true;
    const Json rows = rowsOfText(reply);
    if (resultAccepted(FirstJsonRow(rows)))
        return true;
    logFailure(reply);
    return false;
}

bool CheckQueryResult(const QueryReply &reply)
{
    if (resultAccepted(reply.firstRow()))
        return true;
    logFailure(reply.text());
    return false;
}

bool CheckWriteResult(const QueryReply &reply)
{
    if (!reply.firstRow()) {
        // rawText is logged because text() is empty for a reply without rows.
        logFailure(reply.rawText());
        return false;
    }
    return CheckQueryResult(reply);
}

QString FirstRowValue(const QString &reply, const QString &member)
{
    const Json rows = rowsOfText(reply);
    return memberValue(FirstJsonRow(rows), member);
}

QString FirstRowValue(const QueryReply &reply, const QString &member) { return memberValue(reply.firstRow(), member); }

bool FirstRowHas(const QString &reply, const QString &member)
{
    const Json rows = rowsOfText(reply);
    const Json *row = FirstJsonRow(rows);
    return row && JsonMember(*row, member, Qt::CaseInsensitive);
}

bool FirstRowHas(const QueryReply &reply, const QString &member)
{
    const Json *row = reply.firstRow();
    return row && JsonMember(*row, member, Qt::CaseInsensitive);
}

} // namespace services
