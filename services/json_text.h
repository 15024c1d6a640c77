#pragma once
// JSON as the services read it from outside (the cloud, web services, files,
// scripts): one scanner for JSON text, one depth-checked parser, and one
// member reader.
//
// Outside JSON may be hostile. Writing, copying and importing JSON recurse
// once per level, so text nested deeper than kMaxJsonDepth levels is refused
// before it becomes a value.

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace services {

using Json = nlohmann::ordered_json;

// Arrays and objects nested deeper than this are refused.
inline constexpr int kMaxJsonDepth = 512;

// Walks JSON text one character at a time: tells which characters belong to
// strings (their quotes included) and how deeply arrays and objects are
// nested around the others. Characters are UTF-16 units or UTF-8 bytes; only
// ASCII ones matter.
class JsonScanner {
public:
    // Feeds the next character; true when it is part of a string.
    bool feed(char32_t c)
    {
        if (inString_) {
            if (escaped_)
                escaped_ = false;
            else if (c == U'\\')
                escaped_ = true;
            else if (c == U'"')
                inString_ = false;
            return true;
        }
        if (c == U'"') {
            inString_ = true;
            return true;
        }
        if (c == U'[' || c == U'{')
            ++depth_;
        else if (c == U']' || c == U'}')
            --depth_;
        return false;
    }
    // Open arrays and objects after the last character fed.
    int depth() const { return depth_; }

private:
    bool inString_ = false;
    bool escaped_ = false;
    int depth_ = 0;
};

// The deepest nesting of arrays and objects in the text.
int JsonTextDepth(std::string_view utf8);
// Whether arrays and objects nest deeper than `limit` in the value (found
// without recursion).
bool JsonNestedDeeperThan(const Json &value, int limit);

struct ParsedJson {
    enum class Status { Ok, Invalid, TooDeep };
    Status status = Status::Invalid;
    Json value;
    // Invalid: where the text stops being JSON ("syntax error at line 3,
    // column 7"), never the text itself, which may be anybody's bytes.
    QString problem;
    bool ok() const { return status == Status::Ok; }
};
// Parses UTF-8 text; text nested deeper than kMaxJsonDepth is TooDeep and not
// parsed at all. Takes time in proportion to the text however many members
// an object has (a repeated member keeps its first place and its last value).
ParsedJson ParseJsonText(std::string_view utf8);
ParsedJson ParseJsonText(const QString &text);
// The text between a prefix and a suffix, as if they were joined (positions
// of problems count the prefix), read without copying the text whole.
ParsedJson ParseJsonText(QStringView text, QStringView prefix = {}, QStringView suffix = {});
// What arrays held only in arrays (a top-level array, arrays in it...)
// hold, read one by one: each element as soon as it is whole (never an
// array: those are read the same way), and the end of each such array.
struct JsonElementReader {
    std::function<void(Json &&element)> element;
    std::function<void()> arrayEnd;
};
// As the above, except that such arrays are not kept (a top-level array is
// parsed as an empty one): what they hold goes to the reader, so that a
// long array never stands whole in memory. The text is read to its end
// whatever the reader does, so a problem anywhere in it is still told.
ParsedJson ParseJsonTextElements(QStringView text, QStringView prefix, QStringView suffix,
                                 const JsonElementReader &reader);

// The member of an object, names compared as asked; nullptr when the value is
// no object or has no such member.
const Json *JsonMember(const Json &object, std::string_view name, Qt::CaseSensitivity cs = Qt::CaseSensitive);
const Json *JsonMember(const Json &object, const QString &name, Qt::CaseSensitivity cs = Qt::CaseSensitive);
inline const Json *JsonMember(const Json &object, const char *name, Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    return JsonMember(object, std::string_view(name), cs);
}

std::string toUtf8(const QString &text);
QString fromUtf8(const std::string &text);
// Compact JSON text (indented when `indent` >= 0); invalid UTF-16 is
// replaced instead of raising. Raises EJsonError for a value nested deeper
// than kMaxJsonDepth.
QString jsonText(const Json &value, int indent = -1);
// The text of a scalar: a string's value, other values as JSON text.
QString jsonValueText(const Json &value);

} // namespace services
