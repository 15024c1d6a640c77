/*
 * Parses JSON text into a tree of TJSONValue objects and writes the tree back out as text.
 * TreeBuilder receives nlohmann's SAX events and hangs each value on the innermost open object or
 * array. Every value belongs to at most one parent: adopt marks the owner, Remove/RemovePair clear
 * it, and takeValue refuses a value that already has one. text() recurses through pairs and arrays
 * and joins the parts with no spaces.
 */
#include "toolkit/data/json_value.h"

#include "rtl/conversions.h"
#include "toolkit/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace toolkit {

namespace {

using Json = nlohmann::ordered_json;

// fromStdString reads the bytes as UTF-8.
QString fromUtf8(const std::string &text) { return QString::fromStdString(text); }

// Takes a value that a script hands to an object, pair or array.
std::unique_ptr<TJSONValue> takeValue(TJSONValue *value, bool owned)
{
    // A null argument becomes a JSON null. A value that already has an owner raises. Any other
    // value is taken over and freed with its new parent.
    if (!value)
        return std::make_unique<TJSONNull>();
    if (owned)
        throw EJSONException(QStringLiteral("The %1 is already a part of another JSON value").arg(value->ClassName()));
    return std::unique_ptr<TJSONValue>(value);
}

// Line and column (both 1-based, the column counting characters) of a
// byte offset in UTF-8 text.
std::pair<int, int> positionOf(const std::string &text, std::size_t offset)
{
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Builds the values straight from the parser's events: no intermediate
// document, number texts kept as written, and a name that appears twice
// in an object kept twice.
class TreeBuilder : public nlohmann::json_sax<Json> {
public:
    explicit TreeBuilder(const std::string &text) : text_(text) {}

    bool null() override { return add(std::make_unique<TJSONNull>()); }
    bool boolean(bool value) override
    {
        if (value)
            return add(std::make_unique<TJSONTrue>());
        return add(std::make_unique<TJSONFalse>());
    }
    bool number_integer(number_integer_t value) override { return add(std::make_unique<TJSONNumber>(qint64(value))); }
    // Non-negative integers arrive here and go through their decimal text, so values above the
    // qint64 range are kept exactly.
    bool number_unsigned(number_unsigned_t value) override
    {
        return add(TJSONNumber::fromText(QString::number(value)));
    }
    bool number_float(number_float_t, const string_t &text) override
    {
        // The parser's own text is kept. Example: "1e2" stays "1e2" instead of becoming 100.
        return add(TJSONNumber::fromText(fromUtf8(text)));
    }
    bool string(string_t &value) override { return add(std::make_unique<TJSONString>(fromUtf8(value))); }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override
    {
        // The check comes before anything is made, so the refused level never joins the tree and
        // parsing stops.
        if (!deeperAllowed())
            return false;
        auto object = std::make_unique<TJSONObject>();
        TJSONValue *raw = object.get();
        // The container is hung on its parent first and pushed second, so it lands in the
        // enclosing object or array rather than in itself.
        add(std::move(object));
        open_.push_back(raw);
        return true;
    }
    bool key(string_t &name) override
    {
        key_ = fromUtf8(name);
        return true;
    }
    bool end_object() override
    {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (!deeperAllowed())
            return false;
        auto array = std::make_unique<TJSONArray>();
        TJSONValue *raw = array.get();
        add(std::move(array));
        open_.push_back(raw);
        return true;
    }
    bool end_array() override
    {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string &, const nlohmann::detail::exception &e) override
    {
        // Where reading stopped: nlohmann counts the bytes read, the last one
        // the byte that could not be taken.
        const auto [line, column] = positionOf(text_, position > 0 ? position - 1 : 0);
        QString reason = QString::fromUtf8(e.what());
        // Keeps nlohmann's message from "syntax error" on, dropping the library's own prefix,
        // since line and column are given here.
        if (const qsizetype at = reason.indexOf(QStringLiteral("syntax error")); at >= 0)
            reason = reason.mid(at);
        error_ = QStringLiteral("Invalid JSON at line %1, column %2: %3").arg(line).arg(column).arg(reason);
        return false;
    }

    std::unique_ptr<TJSONValue> root;
    const QString &error() const { return error_; }

private:
    // Writing, copying and freeing a value recurse once per level: text
    // nested deeper than the program's other JSON readers take is refused.
    bool deeperAllowed()
    {
        // open_.size() is the number of containers open now. Once it reaches kMaxJsonValueDepth,
        // one more object or array is refused.
        if (int(open_.size()) < kMaxJsonValueDepth)
            return true;
        error_ = QStringLiteral("Invalid JSON: nested deeper than %1 levels").arg(kMaxJsonValueDepth);
        return false;
    }

    bool add(std::unique_ptr<TJSONValue> value)
    {
        if (open_.empty()) {
            // With nothing open, the value is the whole document; a lone scalar becomes the root.
            root = std::move(value);
        } else if (auto *object = qobject_cast<TJSONObject *>(open_.back())) {
            // Inside an object, the value pairs with the name from the key event just before it.
            // Freshly built values have no owner, so the pair accepts them.
            object->adopt(std::make_unique<TJSONPair>(key_, value.release()));
        } else {
            // Only objects and arrays are ever pushed on open_, so anything that is not an object
            // here is an array.
            static_cast<TJSONArray *>(open_.back())->adopt(std::move(value));
        }
        return true;
    }

    const std::string &text_;
    std::vector<TJSONValue *> open_;
    QString key_;
    QString error_;
};

QString joined(QChar open, const QStringList &parts, QChar close) { return open + parts.join(u',') + close; }

} // namespace

// ---- TJSONAncestor ------------------------------------------------------------------------------------------

QString TJSONAncestor::ToString() const { return text(false); }

QString TJSONAncestor::ToJSON() const { return text(true); }

// ---- parsing ---------------------------------------------------------------------------------------------

std::unique_ptr<TJSONValue> TJSONValue::parse(const QString &text, bool raiseError)
{
    const std::string bytes = text.toStdString();
    TreeBuilder builder(bytes);
    // Fails when the parser reports a syntax or depth error, or when no value was built.
    if (!Json::sax_parse(bytes, &builder) || !builder.root) {
        if (raiseError)
            throw EJSONParseException(builder.error().isEmpty() ? QStringLiteral("Invalid JSON") : builder.error());
        return nullptr;
    }
    return std::move(builder.root);
}

// The caller owns the result, which is nullptr for invalid text. The overload below ignores its
// middle flag.
TJSONValue *TJSONValue::ParseJSONValue(const QString &Data) { return parse(Data, false).release(); }

TJSONValue *TJSONValue::ParseJSONValue(const QString &Data, bool, bool RaiseExc)
{
    return parse(Data, RaiseExc).release();
}

// ---- scalars -------------------------------------------------------------------------------------------

QString TJSONString::text(bool asciiOnly) const
{
    // nlohmann adds the quotes and escapes, and its ensure_ascii flag follows asciiOnly. Invalid
    // UTF-8 is replaced rather than raised.
    return fromUtf8(Json(value_.toStdString()).dump(-1, ' ', asciiOnly, Json::error_handler_t::replace));
}

TJSONNumber::TJSONNumber(double ANumber)
{
    // JSON has no form for NaN or infinity, so they are refused before any text is made.
    if (!std::isfinite(ANumber))
        throw EJSONException(QStringLiteral("Invalid JSON number"));
    text_ = rtl::FloatToStr(ANumber, rtl::englishFormatSettings());
}

std::unique_ptr<TJSONNumber> TJSONNumber::fromText(const QString &text)
{
    std::unique_ptr<TJSONNumber> number(new TJSONNumber);
    // Set through the private constructor so the text is kept exactly as given, with no
    // reformatting.
    number->text_ = text;
    return number;
}

double TJSONNumber::AsDouble() const { return text_.toDouble(); }

qint64 TJSONNumber::AsInt64() const
{
    // A whole-number text is taken exactly first. Example: "9007199254740993" stays exact, which
    // going through double would round.
    bool whole = false;
    const qint64 value = text_.toLongLong(&whole);
    if (whole)
        return value;
    const double d = AsDouble();
    // Otherwise the double must fit qint64 and is truncated toward zero: "1.9e2" gives 190 and
    // "2.7" gives 2, while "1e19" raises. Written as a negated range check, it also rejects NaN.
    if (!(d >= -9.223372036854775808e18 && d < 9.223372036854775808e18))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text_));
    return qint64(d);
}

int TJSONNumber::AsInt() const
{
    const qint64 value = AsInt64();
    // Example: "3000000000" passes AsInt64 but exceeds int, so it raises.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text_));
    return int(value);
}

// ---- TJSONPair --------------------------------------------------------------------------------------------

TJSONPair::TJSONPair(const QString &AName, TJSONValue *AValue)
    : name_(std::make_unique<TJSONString>(AName)), value_(takeValue(AValue, AValue && AValue->isOwned()))
{
    // The name and the value both become owned by the pair; a null value has already become a JSON
    // null.
    name_->adoptBy(this);
    value_->adoptBy(this);
}

TJSONPair::~TJSONPair() = default;

// The name is written through TJSONString, so it comes out quoted and escaped.
QString TJSONPair::text(bool asciiOnly) const { return name_->text(asciiOnly) + u':' + value_->text(asciiOnly); }

// ---- TJSONObject ------------------------------------------------------------------------------------------

TJSONObject::~TJSONObject() = default;

TJSONPair *TJSONObject::Pairs(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return pairs_[std::size_t(Index)].get();
}

TJSONPair *TJSONObject::Get(const QString &Name) const
{
    // A linear scan returning the first match; a duplicate name kept by the parser is reached only
    // through Pairs.
    for (const auto &pair : pairs_)
        if (pair->name() == Name)
            return pair.get();
    return nullptr;
}

TJSONValue *TJSONObject::GetValue(const QString &Name) const
{
    TJSONPair *pair = Get(Name);
    return pair ? pair->JsonValue() : nullptr;
}

void TJSONObject::adopt(std::unique_ptr<TJSONPair> pair)
{
    pair->adoptBy(this);
    pairs_.push_back(std::move(pair));
}

TJSONObject *TJSONObject::AddPair(TJSONPair *Pair)
{
    // A null pair is ignored, and this is still returned, so chained calls go on.
    if (!Pair)
        return this;
    if (Pair->isOwned())
        throw EJSONException(QStringLiteral("The TJSONPair is already a part of another JSON value"));
    adopt(std::unique_ptr<TJSONPair>(Pair));
    return this;
}

TJSONObject *TJSONObject::AddPair(const QString &Str, TJSONValue *Val)
{
    // An owned Val makes the pair's constructor raise before adopt, so the object is left
    // unchanged.
    adopt(std::make_unique<TJSONPair>(Str, Val));
    return this;
}

TJSONObject *TJSONObject::AddPair(const QString &Str, const QString &Val)
{
    auto value = std::make_unique<TJSONString>(Val);
    adopt(std::make_unique<TJSONPair>(Str, value.get()));
    value.release();
    return this;
}

TJSONPair *TJSONObject::RemovePair(const QString &PairName)
{
    // Only the first pair with that name is removed. Clearing its owner hands it to the caller,
    // who may add it elsewhere.
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it)
        if ((*it)->name() == PairName) {
            std::unique_ptr<TJSONPair> pair = std::move(*it);
            pairs_.erase(it);
            pair->adoptBy(nullptr);
            return pair.release();
        }
    return nullptr;
}

QString TJSONObject::text(bool asciiOnly) const
{
    QStringList parts;
    parts.reserve(Count());
    for (const auto &pair : pairs_)
        parts.append(pair->text(asciiOnly));
    // Example: an object holding "a":1 and "b":[true] is written as {"a":1,"b":[true]}.
    return joined(u'{', parts, u'}');
}

// ---- TJSONArray ---------------------------------------------------------------------------------------------

TJSONArray::~TJSONArray() = default;

TJSONValue *TJSONArray::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return items_[std::size_t(Index)].get();
}

void TJSONArray::adopt(std::unique_ptr<TJSONValue> element)
{
    element->adoptBy(this);
    items_.push_back(std::move(element));
}

TJSONArray *TJSONArray::AddElement(TJSONValue *Element)
{
    // A null element is added as a JSON null, and an element that already has an owner raises.
    adopt(takeValue(Element, Element && Element->isOwned()));
    return this;
}

TJSONArray *TJSONArray::Add(const QString &Element)
{
    adopt(std::make_unique<TJSONString>(Element));
    return this;
}

TJSONArray *TJSONArray::Add(double Element)
{
    // A non-finite number raises in the constructor, before anything is added.
    adopt(std::make_unique<TJSONNumber>(Element));
    return this;
}

TJSONArray *TJSONArray::Add(bool Element)
{
    adopt(std::make_unique<TJSONBool>(Element));
    return this;
}

TJSONValue *TJSONArray::Remove(int Index)
{
    // Called only for its bounds check, so a bad index raises before anything is erased.
    Items(Index);
    std::unique_ptr<TJSONValue> element = std::move(items_[std::size_t(Index)]);
    items_.erase(items_.begin() + Index);
    // The removed element has no owner again, and the caller must free it or add it elsewhere.
    element->adoptBy(nullptr);
    return element.release();
}

QString TJSONArray::text(bool asciiOnly) const
{
    QStringList parts;
    parts.reserve(Count());
    for (const auto &element : items_)
        parts.append(element->text(asciiOnly));
    return joined(u'[', parts, u']');
}

} // namespace toolkit
