#include "services/json_text.h"

#include "services/errors.h"

#include <algorithm>
#include <unordered_map>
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

namespace {

// Builds the value as the library's own builder does, except that members
// are appended to their object instead of looked up first (the ordered object
// finds by scanning, which made a wide object quadratic); repeats are found
// through an index kept only while a wide object is open.
class JsonValueBuilder {
public:
    using string_t = Json::string_t;

    explicit JsonValueBuilder(Json &root) : root_(root) {}

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return put(Json(value)); }
    bool number_float(Json::number_float_t value, const string_t &) { return put(Json(value)); }
    bool string(string_t &value) { return put(Json(std::move(value))); }
    // JSON text has no binary values.
    bool binary(Json::binary_t &) { return false; }

    bool start_object(std::size_t)
    {
        open_.push_back({put(Json::object()), nullptr, {}});
        return true;
    }
    bool key(string_t &name)
    {
        Open &object = open_.back();
        auto &members = static_cast<Json::object_t::Container &>(*object.value->get_ptr<Json::object_t *>());
        std::size_t at = members.size();
        if (object.index.size() > 0 || members.size() >= kIndexFrom) {
            if (object.index.empty())
                for (std::size_t i = 0; i < members.size(); ++i)
                    object.index.emplace(members[i].first, i);
            const auto [found, added] = object.index.emplace(name, members.size());
            at = found->second;
        } else {
            for (std::size_t i = 0; i < members.size(); ++i)
                if (members[i].first == name) {
                    at = i;
                    break;
                }
        }
        if (at == members.size())
            members.emplace_back(std::move(name), nullptr);
        object.member = &members[at].second;
        return true;
    }
    bool end_object()
    {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t)
    {
        open_.push_back({put(Json::array()), nullptr, {}});
        return true;
    }
    bool end_array()
    {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t byte, const std::string &, const nlohmann::detail::exception &)
    {
        errorByte_ = byte;
        return false;
    }

    std::size_t errorByte() const { return errorByte_; }

private:
    static constexpr std::size_t kIndexFrom = 16;

    struct Open {
        Json *value;
        // The member whose value comes next (objects only).
        Json *member;
        std::unordered_map<std::string, std::size_t> index;
    };

    // Places a finished or just opened value and answers where it is.
    Json *put(Json value)
    {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Open &parent = open_.back();
        if (parent.value->is_array()) {
            auto &elements = *parent.value->get_ptr<Json::array_t *>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *parent.member = std::move(value);
        return parent.member;
    }

    Json &root_;
    std::vector<Open> open_;
    std::size_t errorByte_ = 0;
};

// "line 3, column 7" of where the parser stopped: it counts the bytes it
// read, the last one the byte it could not take (1-based, as an editor
// shows it).
QString jsonTextPlace(std::string_view utf8, std::size_t bytesRead)
{
    const std::size_t stopped = bytesRead > 0 ? bytesRead - 1 : 0;
    const std::string_view before = utf8.substr(0, std::min(stopped, utf8.size()));
    const std::size_t newline = before.rfind('\n');
    const auto line = std::count(before.begin(), before.end(), '\n') + 1;
    const std::size_t column = stopped - (newline == std::string_view::npos ? 0 : newline + 1) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

ParsedJson ParseJsonText(std::string_view utf8)
{
    ParsedJson parsed;
    if (JsonTextDepth(utf8) > kMaxJsonDepth) {
        parsed.status = ParsedJson::Status::TooDeep;
        return parsed;
    }
    JsonValueBuilder builder(parsed.value);
    if (Json::sax_parse(utf8.begin(), utf8.end(), &builder)) {
        parsed.status = ParsedJson::Status::Ok;
    } else {
        parsed.value = Json();
        parsed.status = ParsedJson::Status::Invalid;
        parsed.problem = QStringLiteral("syntax error at ") + jsonTextPlace(utf8, builder.errorByte());
    }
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
