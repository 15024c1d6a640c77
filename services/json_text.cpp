#include "services/json_text.h"

#include "services/errors.h"

#include <algorithm>
#include <functional>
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
//
// With a reader, arrays held only in arrays (the top-level one first) are
// not built: each of their elements goes to the reader as soon as it is
// whole, and their ends too.
class JsonValueBuilder {
public:
    using string_t = Json::string_t;

    explicit JsonValueBuilder(Json &root, const JsonElementReader *reader = nullptr) : root_(root), reader_(reader) {}

    bool null() { return putScalar(Json(nullptr)); }
    bool boolean(bool value) { return putScalar(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return putScalar(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return putScalar(Json(value)); }
    bool number_float(Json::number_float_t value, const string_t &) { return putScalar(Json(value)); }
    bool string(string_t &value) { return putScalar(Json(std::move(value))); }
    // JSON text has no binary values.
    bool binary(Json::binary_t &) { return false; }

    bool start_object(std::size_t)
    {
        Json *object = put(Json::object());
        // Objects in a row usually have the members of the one before: room
        // for as many saves growing the member list (which copies the
        // names) member by member.
        static_cast<Json::object_t::Container &>(*object->get_ptr<Json::object_t *>())
            .reserve(std::min(lastObjectSize_, kReserveAtMost));
        open_.push_back({object, nullptr, {}});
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
        lastObjectSize_ = open_.back().value->size();
        open_.pop_back();
        // An element of a read array is whole.
        if (readingArray())
            reader_->element(std::move(element_));
        return true;
    }
    bool start_array(std::size_t)
    {
        if (reader_ && (open_.empty() || readingArray())) {
            if (open_.empty())
                root_ = Json::array();
            open_.push_back({nullptr, nullptr, {}});
            return true;
        }
        open_.push_back({put(Json::array()), nullptr, {}});
        return true;
    }
    bool end_array()
    {
        const bool read = open_.back().value == nullptr;
        open_.pop_back();
        if (read)
            reader_->arrayEnd();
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
    static constexpr std::size_t kReserveAtMost = 64;

    struct Open {
        // nullptr: an array whose elements go to the reader.
        Json *value;
        // The member whose value comes next (objects only).
        Json *member;
        std::unordered_map<std::string, std::size_t> index;
    };

    bool readingArray() const { return !open_.empty() && open_.back().value == nullptr; }

    // Places a finished or just opened value and answers where it is.
    Json *put(Json value)
    {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Open &parent = open_.back();
        if (!parent.value) {
            element_ = std::move(value);
            return &element_;
        }
        if (parent.value->is_array()) {
            auto &elements = *parent.value->get_ptr<Json::array_t *>();
            elements.push_back(std::move(value));
            return &elements.back();
        }
        *parent.member = std::move(value);
        return parent.member;
    }

    bool putScalar(Json value)
    {
        if (readingArray())
            reader_->element(std::move(value));
        else
            put(std::move(value));
        return true;
    }

    Json &root_;
    const JsonElementReader *reader_;
    std::vector<Open> open_;
    // The element of a read array being made.
    Json element_;
    std::size_t lastObjectSize_ = 0;
    std::size_t errorByte_ = 0;
};

// Counts lines and columns of UTF-8 bytes.
class TextPlace {
public:
    void feed(std::string_view bytes)
    {
        for (const char c : bytes) {
            if (c == '\n') {
                ++line_;
                column_ = 1;
            } else {
                ++column_;
            }
        }
    }
    // "line 3, column 7" of the next byte.
    QString text() const { return QStringLiteral("line %1, column %2").arg(line_).arg(column_); }

private:
    qint64 line_ = 1;
    qint64 column_ = 1;
};

// The bytes the parser stopped at: the last one it read is the one it could
// not take.
std::size_t stoppedAt(std::size_t bytesRead) { return bytesRead > 0 ? bytesRead - 1 : 0; }

// "line 3, column 7" of where the parser stopped (1-based, as an editor
// shows it).
QString jsonTextPlace(std::string_view utf8, std::size_t bytesRead)
{
    TextPlace place;
    place.feed(utf8.substr(0, std::min(stoppedAt(bytesRead), utf8.size())));
    return place.text();
}

// UTF-16 text as the UTF-8 bytes the parser reads, made a piece at a time so
// that a long text is never copied whole; the pieces are the bytes
// QString::toUtf8 makes of the whole text. The text may come between a prefix
// and a suffix (a payload wrapped as an array) without being joined to them.
class Utf8Pieces {
public:
    Utf8Pieces(QStringView prefix, QStringView text, QStringView suffix) : parts_{prefix, text, suffix} {}

    // The next piece; empty at the end.
    std::string_view next()
    {
        while (part_ < 3) {
            QStringView &rest = parts_[part_];
            if (rest.isEmpty()) {
                ++part_;
                continue;
            }
            qsizetype take = std::min<qsizetype>(rest.size(), kPieceChars);
            // A surrogate pair stays in one piece.
            if (take < rest.size() && rest[take - 1].isHighSurrogate())
                ++take;
            piece_ = QStringView(rest.first(take)).toUtf8();
            rest = rest.sliced(take);
            return std::string_view(piece_.constData(), std::size_t(piece_.size()));
        }
        return {};
    }

private:
    static constexpr qsizetype kPieceChars = 16384;
    QStringView parts_[3];
    int part_ = 0;
    QByteArray piece_;
};

// The parser's input: the bytes of Utf8Pieces one by one.
class Utf8PiecesIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char *;
    using reference = const char &;

    Utf8PiecesIterator() = default;
    explicit Utf8PiecesIterator(Utf8Pieces &pieces) : pieces_(&pieces) { refill(); }

    reference operator*() const { return *at_; }
    Utf8PiecesIterator &operator++()
    {
        if (++at_ == end_)
            refill();
        return *this;
    }
    // Only the end compares: every other iterator is the one the parser
    // moves.
    bool operator==(const Utf8PiecesIterator &other) const { return atEnd() == other.atEnd(); }
    bool operator!=(const Utf8PiecesIterator &other) const { return !(*this == other); }

private:
    bool atEnd() const { return at_ == end_; }
    void refill()
    {
        const std::string_view piece = pieces_->next();
        at_ = piece.data();
        end_ = piece.data() + piece.size();
    }

    Utf8Pieces *pieces_ = nullptr;
    const char *at_ = nullptr;
    const char *end_ = nullptr;
};

// The deepest nesting of arrays and objects in the joined texts.
int jsonTextDepth(std::initializer_list<QStringView> parts)
{
    JsonScanner scanner;
    int deepest = 0;
    for (QStringView part : parts)
        for (const QChar c : part) {
            scanner.feed(c.unicode());
            deepest = std::max(deepest, scanner.depth());
        }
    return deepest;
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

namespace {

ParsedJson parseUtf16(QStringView text, QStringView prefix, QStringView suffix, const JsonElementReader *reader)
{
    ParsedJson parsed;
    if (jsonTextDepth({prefix, text, suffix}) > kMaxJsonDepth) {
        parsed.status = ParsedJson::Status::TooDeep;
        return parsed;
    }
    JsonValueBuilder builder(parsed.value, reader);
    Utf8Pieces pieces(prefix, text, suffix);
    if (Json::sax_parse(Utf8PiecesIterator(pieces), Utf8PiecesIterator(), &builder)) {
        parsed.status = ParsedJson::Status::Ok;
        return parsed;
    }
    parsed.value = Json();
    parsed.status = ParsedJson::Status::Invalid;
    // The place is counted on the bytes again, as far as the parser read.
    Utf8Pieces again(prefix, text, suffix);
    TextPlace place;
    std::size_t left = stoppedAt(builder.errorByte());
    for (std::string_view piece = again.next(); !piece.empty() && left > 0; piece = again.next()) {
        const std::size_t take = std::min(left, piece.size());
        place.feed(piece.substr(0, take));
        left -= take;
    }
    parsed.problem = QStringLiteral("syntax error at ") + place.text();
    return parsed;
}

} // namespace

ParsedJson ParseJsonText(QStringView text, QStringView prefix, QStringView suffix)
{
    return parseUtf16(text, prefix, suffix, nullptr);
}

ParsedJson ParseJsonTextElements(QStringView text, QStringView prefix, QStringView suffix,
                                 const JsonElementReader &reader)
{
    return parseUtf16(text, prefix, suffix, &reader);
}

ParsedJson ParseJsonText(const QString &text) { return ParseJsonText(QStringView(text)); }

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
