#include "services/cloud/query_reply.h"

#include "services/cloud/cloud_errors.h"
#include "services/dataset_serialize/serialize_utils.h"

namespace services {

std::optional<JSONArrayText> SplitJSONArray(const QString &text, qsizetype start)
{
    if (start < 0 || start >= text.size() || text[start] != u'[')
        return std::nullopt;
    JSONArrayText result;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    qsizetype elementStart = start + 1;
    auto closeElement = [&](qsizetype end) {
        const QString element = text.mid(elementStart, end - elementStart).trimmed();
        if (!element.isEmpty() || !result.elements.isEmpty())
            result.elements.append(element);
        elementStart = end + 1;
    };
    for (qsizetype i = start; i < text.size(); ++i) {
        const QChar c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == u'\\')
                escaped = true;
            else if (c == u'"')
                inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u']' || c == u'}') {
            --depth;
            if (depth == 0) {
                if (c != u']')
                    return std::nullopt;
                closeElement(i);
                result.end = i + 1;
                // The split is only trusted when the whole array is valid JSON.
                const Json parsed = Json::parse(toUtf8(text.mid(start, result.end - start)), nullptr, false);
                if (parsed.is_discarded() || !parsed.is_array()
                    || parsed.size() != static_cast<std::size_t>(result.elements.size()))
                    return std::nullopt;
                return result;
            }
        } else if (c == u',' && depth == 1) {
            closeElement(i);
        }
    }
    return std::nullopt;
}

QString CleanQueryReply(const QString &reply, const QString &command)
{
    const qsizetype rowsStart = reply.indexOf(QStringLiteral("[{"));
    if (rowsStart < 0)
        return QString();
    const auto rows = SplitJSONArray(reply, rowsStart);
    if (!rows)
        throw ECloudReplyError(QStringLiteral("The cloud's reply does not hold readable JSON rows"));
    if (command.contains(kProjectParamsProcedure))
        return reply.mid(rowsStart, rows->end - rowsStart);
    return rows->elements.join(u',');
}

} // namespace services
