#include "services/json_text.h"

#include "services/errors.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace services {

int JsonTextDepth(std::string_view utf8)
{
    JsonScanner scanner;
    int deepest = 0;
    for (const char c : utf8) {
        scanner.feed(static_cast<unsigned char>(c));
        deepest = std::max(deepest, scanner.depth());
    }
    return deepest;
}

bool JsonNestedDeeperThan(const Json &value, int limit)
{
    if (!value.is_structured())
        return limit < 0;
    // The open containers on the way down, each with its next child.
    std::vector<std::pair<Json::const_iterator, Json::const_iterator>> path;
    path.emplace_back(value.cbegin(), value.cend());
    while (!path.empty()) {
        if (static_cast<int>(path.size()) > limit)
            return true;
        auto &[next, end] = path.back();
        if (next == end) {
            path.pop_back();
            continue;
        }
        const Json &child = *next;
        ++next;
        if (child.is_structured())
            path.emplace_back(child.cbegin(), child.cend());
    }
    return false;
}

ParsedJson ParseJsonText(std::string_view utf8)
{
    ParsedJson parsed;
    if (JsonTextDepth(utf8) > kMaxJsonDepth) {
        parsed.status = ParsedJson::Status::TooDeep;
        return parsed;
    }
    parsed.value = Json::parse(utf8.begin(), utf8.end(), nullptr, false);
    parsed.status = parsed.value.is_discarded() ? ParsedJson::Status::Invalid : ParsedJson::Status::Ok;
    return parsed;
}

ParsedJson ParseJsonText(const QString &text)
{
    const std::string utf8 = toUtf8(text);
    return ParseJsonText(std::string_view(utf8));
}

const Json *JsonMember(const Json &object, std::string_view name, Qt::CaseSensitivity cs)
{
    if (!object.is_object())
        return nullptr;
    if (cs == Qt::CaseSensitive) {
        const auto found = object.find(name);
        return found == object.end() ? nullptr : &*found;
    }
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (auto it = object.begin(); it != object.end(); ++it)
        if (fromUtf8(it.key()).compare(wanted, Qt::CaseInsensitive) == 0)
            return &it.value();
    return nullptr;
}

const Json *JsonMember(const Json &object, const QString &name, Qt::CaseSensitivity cs)
{
    const std::string utf8 = toUtf8(name);
    return JsonMember(object, std::string_view(utf8), cs);
}

std::string toUtf8(const QString &text)
{
    return text.toStdString();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QString jsonText(const Json &value, int indent)
{
    if (JsonNestedDeeperThan(value, kMaxJsonDepth))
        throw EJsonError(QStringLiteral("JSON nested deeper than %1 levels").arg(kMaxJsonDepth));
    return fromUtf8(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

QString jsonValueText(const Json &value)
{
    if (value.is_string())
        return fromUtf8(value.get_ref<const std::string &>());
    return jsonText(value);
}

} // namespace services
