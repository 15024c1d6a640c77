/*
 * Turns script values into the integers, floats, text, characters and set masks that host code
 * reads, and turns host arguments back into values. Every public conversion first follows a
 * reference chain with VariantFinal and then switches on the value's kind. The engine's rules run
 * through engineToInt64 and engineTextToFloat. These hand any kind they do not list to the plain
 * VariantAsInt64 and VariantAsDouble, so both families share RoundHalfEven, roundCurrency and the
 * ParseDecimal and ParseInteger readers. Failures leave as rtl exceptions raised by RaiseTypeCast,
 * RaiseInvalidFloatOperation or the local raise helpers.
 */
#include "engine/registry/conversions.h"

#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "rtl/conversions.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// A reference chain longer than this is a loop (a slot that refers to itself
// through other slots); following it must end with an error, not hang.
constexpr int kMaxReferenceHops = 4096;

[[noreturn]] void raiseInvalidArgument()
{
    throw rtl::EVariantError(QStringLiteral("Invalid argument"));
}

[[noreturn]] void raiseBadFloatText(const QString &text)
{
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

// Text as the engine's conversions read it: the first ',' is a decimal point,
// and "." is one whatever the locale. A kept difference from the General
// library's StrToFloat, which takes only the settings' separator: under
// tr-TR StrToFloat('1.5') raises while '2.5' * 2 (this conversion) gives 5.
// Both are kept: each is what its own routine is meant to do, and neither
// follows the other.
double engineTextToFloat(const QString &text)
{
    // ParseDecimal with commaAsPoint does all the work; any text it rejects, empty or blank text
    // included, raises EConvertError quoting the text as given.
    if (std::optional<double> v = ParseDecimal(text, true))
        return *v;
    raiseBadFloatText(text);
}

std::int64_t engineTextToInt64(const QString &text)
{
    // Whole numbers are read exactly; anything else through the float rule.
    if (std::optional<std::int64_t> v = ParseInteger(text, false))
        return *v;
    // Example: "2.5" is no whole number, so it reads as 2.5 and rounds to 2, while "3,5" reads as
    // 3.5 and rounds to 4. Hexadecimal is not allowed here, so "$10" raises EConvertError.
    return RoundHalfEven(engineTextToFloat(text));
}

// Rounds a scaled currency amount to whole units, halves to even. C++ division truncates toward
// zero, so whole and rest share the sign of scaled, and comparing twice the rest's size with the
// scale avoids fractions. Example: 2.5 units gives whole 2, which is even and stays 2; 3.5 gives
// 3, which is odd and becomes 4; -3.5 gives whole -3 with a negative rest and becomes -4.
std::int64_t roundCurrency(std::int64_t scaled)
{
    std::int64_t whole = scaled / kCurrencyScale;
    std::int64_t rest = scaled % kCurrencyScale;
    std::int64_t twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > kCurrencyScale || (twice == kCurrencyScale && (whole & 1) != 0))
        whole += rest < 0 ? -1 : 1;
    return whole;
}

// The engine's rules with a 64-bit result.
std::int64_t engineToInt64(const Value &v)
{
    // Booleans give 1 here, where VariantAsInt64 gives -1. Kinds with no number (Dispatch,
    // Unknown, Null, Empty) give 0 rather than an error.
    switch (v.type()) {
    case varSmallint: return v.asSmallint();
    case varInteger: return v.asInteger();
    case varError: return v.asError();
    case varByte: return v.asByte();
    case varWord: return v.asWord();
    case varLongWord: return v.asLongWord();
    case varShortInt: return v.asShortInt();
    case varInt64: return v.asInt64();
    // The cast keeps the bits, so values above INT64_MAX come out negative.
    case varUInt64: return std::int64_t(v.asUInt64());
    case varSingle: return RoundHalfEven(v.asSingle());
    case varDouble: return RoundHalfEven(v.asDouble());
    case varDate: return RoundHalfEven(v.asDate());
    case varCurrency: return roundCurrency(v.asCurrencyScaled());
    case varOleStr:
    case varString:
    case varUString: return engineTextToInt64(v.asText());
    case varBoolean: return v.asBoolean() ? 1 : 0;
    case varDispatch:
    case varUnknown:
    case varNull:
    case varEmpty: return 0;
    // Remaining kinds, arrays among them, end in VariantAsInt64's type cast error naming Int64.
    default: return VariantAsInt64(v);
    }
}

// Gives the prefix for watch text. Empty and Null carry no colon because VariantToStr gives them
// empty text. Kinds without an entry, such as ShortInt, Int64 and UInt64, get no prefix at all.
QString debugPrefix(std::uint16_t type)
{
    switch (type) {
    case varEmpty: return QStringLiteral("Empty");
    case varNull: return QStringLiteral("Null");
    case varSmallint: return QStringLiteral("Smallint:");
    case varInteger: return QStringLiteral("Integer:");
    case varSingle: return QStringLiteral("Single:");
    case varDouble: return QStringLiteral("Double:");
    case varCurrency: return QStringLiteral("Currency:");
    case varDate: return QStringLiteral("Date:");
    case varOleStr: return QStringLiteral("OleStr:");
    case varDispatch: return QStringLiteral("Dispatch:");
    case varError: return QStringLiteral("Error:");
    case varBoolean: return QStringLiteral("Boolean:");
    case varVariant: return QStringLiteral("Variant:");
    case varUnknown: return QStringLiteral("Unknown:");
    case varByte: return QStringLiteral("Byte:");
    case varWord: return QStringLiteral("Word:");
    case varLongWord: return QStringLiteral("Longword:");
    case varString: return QStringLiteral("String:");
    case varUString: return QStringLiteral("UnicodeString:");
    case varArray: return QStringLiteral("Array:");
    case varByRef: return QStringLiteral("ByRef:");
    default: return QString();
    }
}

} // namespace

// ---- helpers -------------------------------------------------------------------

QString VarTypeName(std::uint16_t type)
{
    QString base;
    // Only the low kind bits pick the base name; the array and reference flags then wrap it, with
    // the reference outermost. Example: an Integer type with both flags set reads "Reference to
    // Array of Integer", and an unknown code shows its number.
    switch (type & varTypeMask) {
    case varEmpty: base = QStringLiteral("Empty"); break;
    case varNull: base = QStringLiteral("Null"); break;
    case varSmallint: base = QStringLiteral("Smallint"); break;
    case varInteger: base = QStringLiteral("Integer"); break;
    case varSingle: base = QStringLiteral("Single"); break;
    case varDouble: base = QStringLiteral("Double"); break;
    case varCurrency: base = QStringLiteral("Currency"); break;
    case varDate: base = QStringLiteral("Date"); break;
    case varOleStr: base = QStringLiteral("OleStr"); break;
    case varDispatch: base = QStringLiteral("Dispatch"); break;
    case varError: base = QStringLiteral("Error"); break;
    case varBoolean: base = QStringLiteral("Boolean"); break;
    case varVariant: base = QStringLiteral("Variant"); break;
    case varUnknown: base = QStringLiteral("Unknown"); break;
    case varShortInt: base = QStringLiteral("ShortInt"); break;
    case varByte: base = QStringLiteral("Byte"); break;
    case varWord: base = QStringLiteral("Word"); break;
    case varLongWord: base = QStringLiteral("LongWord"); break;
    case varInt64: base = QStringLiteral("Int64"); break;
    case varUInt64: base = QStringLiteral("UInt64"); break;
    case varString: base = QStringLiteral("String"); break;
    case varUString: base = QStringLiteral("UnicodeString"); break;
    default: base = QStringLiteral("Unknown type %1").arg(type & varTypeMask); break;
    }
    if (type & varArray)
        base = QStringLiteral("Array of ") + base;
    if (type & varByRef)
        base = QStringLiteral("Reference to ") + base;
    return base;
}

// Turns the type code into its display name before raising.
void RaiseTypeCast(std::uint16_t fromType, const char *toTypeName)
{
    RaiseTypeCast(VarTypeName(fromType), QLatin1String(toTypeName));
}

void RaiseTypeCast(const QString &fromTypeName, const QString &toTypeName)
{
    throw rtl::EVariantError(
        QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(fromTypeName, toTypeName));
}

void RaiseInvalidFloatOperation() { throw rtl::EInvalidOp(QStringLiteral("Invalid floating point operation")); }

// Example: 2.5 floors to 2 with fraction 0.5, and 2 is even, so the result is 2. 3.5 floors to 3,
// which is odd, so the result is 4. -2.5 floors to -3 with fraction 0.5, and -3 is odd, so the
// result is -2.
std::int64_t RoundHalfEven(double value)
{
    double lower = std::floor(value);
    double fraction = value - lower;
    double rounded = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        rounded = lower + 1.0;
    // NaN fails both tests; 2^63 itself is already out of range.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        RaiseInvalidFloatOperation();
    // The range test above makes this cast defined; -2^63 itself is allowed.
    return std::int64_t(rounded);
}

namespace {

// The ASCII text between leading and trailing blanks, or nothing when the
// text holds anything else.
std::optional<QByteArray> asciiNumberText(const QString &text)
{
    // Whitespace is trimmed first, so " 12 " reads as "12". Any character beyond ASCII, such as a
    // full-width digit, rejects the whole text, and what remains can be handed to std::from_chars
    // as bytes.
    QString trimmed = text.trimmed();
    QByteArray bytes;
    bytes.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

} // namespace

std::optional<double> ParseDecimal(const QString &text, bool commaAsPoint)
{
    std::optional<QByteArray> bytes = asciiNumberText(text);
    // Empty or blank text is no number, and the sign check below needs at least one byte.
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    if (commaAsPoint) {
        // Only the first comma becomes a point: "1,5" reads as 1.5, but "1,000,5" becomes
        // "1.000,5" and fails at the end check below.
        qsizetype comma = bytes->indexOf(',');
        if (comma >= 0)
            (*bytes)[comma] = '.';
    }
    const char *begin = bytes->constData();
    const char *end = begin + bytes->size();
    bool negative = false;
    // The sign is taken off by hand because std::from_chars accepts no leading '+'; the result is
    // negated at the end.
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    // Only digits or a point may start the number: no "inf", "nan" or second sign.
    if (begin == end || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.'))
        return std::nullopt;
    double value = 0;
    // The general format accepts both fixed and exponent forms, such as "1.5e3", and
    // std::from_chars ignores the locale.
    auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    // Trailing text, as in "1.5x", or an exponent out of the double range gives nullopt.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<std::int64_t> ParseInteger(const QString &text, bool allowHex)
{
    std::optional<QByteArray> bytes = asciiNumberText(text);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    const char *begin = bytes->constData();
    const char *end = begin + bytes->size();
    bool negative = false;
    if (*begin == '+' || *begin == '-') {
        negative = *begin == '-';
        ++begin;
    }
    int base = 10;
    // '$' is looked for only after the sign, so "-$10" gives -16 while "$-10" fails.
    if (allowHex && begin != end && *begin == '$') {
        base = 16;
        ++begin;
    }
    // The first remaining byte must be a digit, so from_chars never meets a second sign or a
    // blank.
    if (begin == end || !std::isxdigit(static_cast<unsigned char>(*begin)))
        return std::nullopt;
    std::uint64_t magnitude = 0;
    auto [ptr, ec] = std::from_chars(begin, end, magnitude, base);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    // Unsigned hexadecimal keeps its 64 bits as written, so it never overflows here.
    if (base == 16 && !negative)
        return std::int64_t(magnitude); // $FFFFFFFFFFFFFFFF is -1, as written bits
    // A negative magnitude may reach 2^63, the size of INT64_MIN, while a positive one stops at
    // INT64_MAX. Example: "-9223372036854775808" passes, and "9223372036854775808" gives nullopt.
    if (negative ? magnitude > std::uint64_t(INT64_MAX) + 1 : magnitude > std::uint64_t(INT64_MAX))
        return std::nullopt;
    // The subtraction is done in unsigned arithmetic, so 2^63 is never negated as a signed value;
    // the cast then yields INT64_MIN.
    return negative ? std::int64_t(0 - magnitude) : std::int64_t(magnitude);
}

// ---- shared constants ------------------------------------------------------------

const Value &NullValue()
{
    // Function-local statics are built once, on first use and in a thread-safe way, and are handed
    // out by reference so every caller shares one copy.
    static const Value value = Value::makeNull();
    return value;
}

const Value &UnassignedValue()
{
    static const Value value;
    return value;
}

const Value &TrueValue()
{
    static const Value value = Value::makeBoolean(true);
    return value;
}

const Value &FalseValue()
{
    static const Value value = Value::makeBoolean(false);
    return value;
}

const Value &NilObjectValue()
{
    static const Value value = Value::makeByte(0);
    return value;
}

const Value &ScriptConstant(int index)
{
    switch (index) {
    case 0: return TrueValue();
    case 1: return FalseValue();
    case 2: return NullValue();
    case 3: return UnassignedValue();
    case 4: return NilObjectValue();
    default: seInternalError(QStringLiteral("Invalid constant index %1").arg(index));
    }
}

// ---- by reference -------------------------------------------------------------------

const Value &VariantRefTarget(const Value &value)
{
    // Follows exactly one level; use VariantFinal when references may chain.
    return value.isByRef() ? *value.asByRef() : value;
}

Value &VariantFinal(Value &value)
{
    Value *v = &value;
    // Every hop is counted, and a chain still pointing onward after kMaxReferenceHops hops raises.
    // Example: a slot that refers to itself raises instead of looping forever.
    for (int hops = 0; v->isByRef(); ++hops) {
        if (hops == kMaxReferenceHops)
            throw rtl::EVariantError(QStringLiteral("Circular variant reference"));
        v = v->asByRef();
    }
    return *v;
}

const Value &VariantFinal(const Value &value)
{
    // The mutable overload only reads along the chain, so casting away const here writes nothing.
    return VariantFinal(const_cast<Value &>(value));
}

void VariantAssignThroughRef(Value &slot, const Value &value)
{
    // Writing at the end of the chain means the assignment reaches the slot the chain ends at,
    // instead of replacing the reference held in slot.
    VariantFinal(slot) = value;
}

Value VariantMakeRef(Value &target)
{
    // The new reference points at the chain's end, so making a reference to a reference adds no
    // hop.
    return Value::makeByRef(&VariantFinal(target));
}

// ---- the engine's conversions ----------------------------------------------------------

std::int32_t VariantToInt(const Value &value)
{
    // Results beyond 32 bits keep their low 32 bits, as the 32-bit cast does.
    return std::int32_t(std::uint32_t(std::uint64_t(VariantToInt64(value))));
}

std::int64_t VariantToInt64(const Value &value)
{
    // Follows references, then applies the engine's rules. Example: "2,5" gives 2, True gives 1
    // and Null gives 0.
    return engineToInt64(VariantFinal(value));
}

std::uint64_t VariantToUInt64(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (v.isUInt64())
        return v.asUInt64();
    // Floats between 2^63 and 2^64 still fit the unsigned result.
    double d = 0;
    // Floats are checked before the signed path, which would raise EInvalidOp for anything at or
    // above 2^63. Example: 1e19 returns 10000000000000000000.
    if (v.isDouble() || v.isSingle() || v.isDate()) {
        d = v.isDouble() ? v.asDouble() : v.isSingle() ? double(v.asSingle()) : v.asDate();
        if (d >= 9223372036854775808.0 && d < 18446744073709551616.0)
            return std::uint64_t(d); // whole already at this size
    }
    // Everything else goes through the signed rules and is reinterpreted, so -1 becomes 2^64 - 1.
    return std::uint64_t(engineToInt64(v));
}

std::uint8_t VariantToChar(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (v.isText()) {
        const QString &text = v.asText();
        if (text.isEmpty())
            return 0;
        QChar c = text.at(0);
        // Only Latin-1 characters keep their code: U+00E9 gives 0xE9, while U+20AC gives '?'.
        // Empty text gives 0.
        return c.unicode() < 0x100 ? std::uint8_t(c.unicode()) : std::uint8_t('?');
    }
    if (VariantIsOrdinal(v) || v.isSingle() || v.isDouble() || v.isCurrency() || v.isDate() || v.isError())
        return std::uint8_t(engineToInt64(v));
    return 0;
}

char16_t VariantToWideChar(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (v.isText()) {
        const QString &text = v.asText();
        // Only the first UTF-16 code unit is taken, so a character outside the Basic Multilingual
        // Plane gives its high surrogate.
        return text.isEmpty() ? char16_t(0) : char16_t(text.at(0).unicode());
    }
    if (VariantIsOrdinal(v) || v.isSingle() || v.isDouble() || v.isCurrency() || v.isDate() || v.isError())
        return char16_t(engineToInt64(v));
    return 0;
}

bool VariantToBool(const Value &value)
{
    const Value &v = VariantFinal(value);
    // Decided on the 64-bit value: an Int64 of 2^32 or a float of 1e10 is
    // true, though its low 32 bits are 0. Floats are true when they round
    // away from 0, whatever their size.
    switch (v.type()) {
    case varSingle:
    case varDouble:
    case varDate: {
        // Example: 0.5 gives false, 0.6 gives true and -0.7 gives true; NaN raises instead of
        // giving either.
        double d = v.isSingle() ? double(v.asSingle()) : v.isDouble() ? v.asDouble() : v.asDate();
        if (std::isnan(d))
            RaiseInvalidFloatOperation();
        return std::fabs(d) > 0.5;
    }
    case varOleStr:
    case varString:
    case varUString:
        // Whole-number text is decided exactly, so "4294967296" is true. Other text goes through
        // the float rule, so "0,4" is false and "abc" raises EConvertError.
        if (std::optional<std::int64_t> i = ParseInteger(v.asText(), false))
            return *i != 0;
        return std::fabs(engineTextToFloat(v.asText())) > 0.5;
    default:
        // Booleans, integers and currency reach this branch. Null and Empty give false, and kinds
        // the engine cannot read raise through VariantAsInt64.
        return engineToInt64(v) != 0;
    }
}

double VariantToFloat(const Value &value)
{
    const Value &v = VariantFinal(value);
    switch (v.type()) {
    case varOleStr:
    case varString:
    case varUString: return engineTextToFloat(v.asText());
    // True is 1.0 here, where VariantAsDouble gives -1.0.
    case varBoolean: return v.asBoolean() ? 1.0 : 0.0;
    case varDispatch:
    case varUnknown:
    case varNull: return 0.0;
    // Empty, whole numbers, floats, dates and currency go to the plain conversion, which gives 0.0
    // for Empty and raises for arrays and other kinds it cannot read.
    default: return VariantAsDouble(v);
    }
}

QString VariantToStr(const Value &value)
{
    const Value &v = VariantFinal(value);
    switch (v.type()) {
    case varEmpty:
    case varNull: return QString();
    case varSmallint: return QString::number(v.asSmallint());
    case varInteger: return QString::number(v.asInteger());
    case varError: return QString::number(v.asError());
    case varShortInt: return QString::number(v.asShortInt());
    case varByte: return QString::number(v.asByte());
    case varWord: return QString::number(v.asWord());
    case varLongWord: return QString::number(v.asLongWord());
    case varInt64: return QString::number(v.asInt64());
    case varUInt64: return QString::number(v.asUInt64());
    case varSingle: return rtl::FloatToStr(double(v.asSingle()));
    case varDouble: return rtl::FloatToStr(v.asDouble());
    case varCurrency: return rtl::CurrToStr(v.asCurrencyScaled());
    case varDate: return rtl::DateTimeToStr(v.asDate());
    case varBoolean: return v.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case varOleStr:
    case varString:
    case varUString: return v.asText();
    // Arrays, objects and other kinds without text raise a type cast error naming UnicodeString;
    // VariantDebugText catches it.
    default: RaiseTypeCast(v.type(), "UnicodeString");
    }
}

bool VariantIsStr(const Value &value)
{
    return VariantFinal(value).isText();
}

bool VariantIsOrdinal(const Value &value)
{
    switch (VariantFinal(value).type()) {
    case varSmallint:
    case varInteger:
    case varBoolean:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64: return true;
    default: return false;
    }
}

std::int32_t VariantLowBound(const Value &value)
{
    const Value &v = VariantFinal(value);
    // Anything that is not an array raises EVariantError "Invalid argument".
    if (!v.isArray())
        raiseInvalidArgument();
    return v.asArray().bounds(1).low;
}

std::int32_t VariantHighBound(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (!v.isArray())
        raiseInvalidArgument();
    return v.asArray().bounds(1).high;
}

std::int32_t VariantLength(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (v.isArray())
        return std::int32_t(v.asArray().bounds(1).count());
    if (v.isText())
        return std::int32_t(v.asText().size());
    // Other kinds count the characters of their text: Integer 123 gives 3 and Null gives 0, while
    // kinds without text raise as VariantToStr does.
    return std::int32_t(VariantToStr(v).size());
}

// ---- the plain conversions -----------------------------------------------------------

std::int64_t VariantAsInt64(const Value &value)
{
    const Value &v = VariantFinal(value);
    switch (v.type()) {
    case varEmpty: return 0;
    case varSmallint: return v.asSmallint();
    case varInteger: return v.asInteger();
    case varShortInt: return v.asShortInt();
    case varByte: return v.asByte();
    case varWord: return v.asWord();
    case varLongWord: return v.asLongWord();
    case varInt64: return v.asInt64();
    case varUInt64: return std::int64_t(v.asUInt64());
    // True is -1 here (all bits set), unlike the engine's 1.
    case varBoolean: return v.asBoolean() ? -1 : 0;
    case varSingle: return RoundHalfEven(v.asSingle());
    case varDouble: return RoundHalfEven(v.asDouble());
    case varDate: return RoundHalfEven(v.asDate());
    case varCurrency: return roundCurrency(v.asCurrencyScaled());
    case varOleStr:
    case varString:
    case varUString:
        // Hexadecimal with '$' is allowed here, so "$FF" gives 255, but "1.5" raises because the
        // text must be a whole number.
        if (std::optional<std::int64_t> i = ParseInteger(v.asText(), true))
            return *i;
        RaiseTypeCast(v.type(), "Int64");
    default: RaiseTypeCast(v.type(), "Int64");
    }
}

double VariantAsDouble(const Value &value)
{
    const Value &v = VariantFinal(value);
    switch (v.type()) {
    case varEmpty: return 0.0;
    case varSmallint: return v.asSmallint();
    case varInteger: return v.asInteger();
    case varShortInt: return v.asShortInt();
    case varByte: return v.asByte();
    case varWord: return v.asWord();
    case varLongWord: return v.asLongWord();
    case varInt64: return double(v.asInt64());
    case varUInt64: return double(v.asUInt64());
    case varBoolean: return v.asBoolean() ? -1.0 : 0.0;
    case varSingle: return v.asSingle();
    case varDouble: return v.asDouble();
    case varDate: return v.asDate();
    case varCurrency: return double(v.asCurrencyScaled()) / double(kCurrencyScale);
    case varOleStr:
    case varString:
    case varUString:
        // Text reads as it does under the engine's rules, but text that is no number raises a type
        // cast error naming Double rather than EConvertError.
        if (std::optional<double> d = ParseDecimal(v.asText(), true))
            return *d;
        RaiseTypeCast(v.type(), "Double");
    default: RaiseTypeCast(v.type(), "Double");
    }
}

// ---- enumerations and sets ----------------------------------------------------------------

std::int32_t VariantToOrdinal(const Value &value, const QMetaEnum &enumeration)
{
    const Value &v = VariantFinal(value);
    // Without a valid enumeration, text reads as a number, so "3" gives 3. With one, even "3" must
    // be a key, or it raises.
    if (!v.isText() || !enumeration.isValid())
        return VariantToInt(v);
    const QString &name = v.asText();
    for (int i = 0; i < enumeration.keyCount(); ++i) {
        // Keys are compared as Latin-1 text with case ignored, and the first match wins.
        if (name.compare(QLatin1String(enumeration.key(i)), Qt::CaseInsensitive) == 0)
            return enumeration.value(i);
    }
    throw rtl::EConvertError(QStringLiteral("'%1' is not a value of %2").arg(name, QLatin1String(enumeration.name())));
}

std::int32_t VariantToOrdinalOfType(const Value &value, const QMetaEnum *elementType)
{
    const Value &v = VariantFinal(value);
    if (v.isArray() && v.asArray().dimensionCount() == 1) {
        std::uint32_t mask = 0;
        for (const Value &element : v.asArray().elements()) {
            std::int32_t ordinal = elementType ? VariantToOrdinal(element, *elementType) : VariantToInt(element);
            // Example: elements 0 and 2 give mask 5; element 33 sets bit 1 just as 1 does, and -1
            // sets bit 31. An empty array gives 0.
            mask |= 1u << (std::uint32_t(ordinal) & 31u);
        }
        return std::int32_t(mask);
    }
    return elementType ? VariantToOrdinal(v, *elementType) : VariantToInt(v);
}

// ---- open "array of const" arguments --------------------------------------------------------

Value VarRecToVariant(const ConstArg &arg)
{
    switch (arg.kind) {
    case ConstArgKind::Integer: return Value::makeInteger(std::int32_t(arg.integer));
    case ConstArgKind::Boolean: return Value::makeBoolean(arg.integer != 0);
    // Char holds a Latin-1 byte, so its code maps straight to the same Unicode character.
    case ConstArgKind::Char: return Value::makeUString(QString(QChar(char16_t(std::uint8_t(arg.integer)))));
    case ConstArgKind::Extended: return Value::makeDouble(arg.floating);
    case ConstArgKind::ShortString: return Value::makeUString(arg.text);
    case ConstArgKind::Object: return ObjectToVariant(arg.object);
    case ConstArgKind::WideChar: return Value::makeUString(QString(QChar(char16_t(arg.integer))));
    // AnsiString keeps the String kind, while the other text kinds become UnicodeString.
    case ConstArgKind::AnsiString: return Value::makeString(arg.text);
    case ConstArgKind::Currency: return Value::makeCurrencyScaled(arg.integer);
    // A null variant pointer gives an unassigned value; otherwise the referenced value is copied.
    case ConstArgKind::Variant: return arg.variant ? *arg.variant : Value();
    case ConstArgKind::Int64: return Value::makeInt64(arg.integer);
    case ConstArgKind::UnicodeString: return Value::makeUString(arg.text);
    default:
        // Pointer, PChar, Class, PWideChar, Interface and WideString reach this fatal error, with
        // the kind's number in the message.
        seFatalError(QStringLiteral("Unsupported parameter type in array of const: %1").arg(int(arg.kind)));
    }
}

// ---- debugging and raw memory -----------------------------------------------------------------

QString VariantDebugText(const Value &value)
{
    // Only rtl exceptions are caught, so a value that VariantToStr cannot turn into text shows as
    // "(unknown)", without its prefix.
    try {
        return debugPrefix(value.type()) + VariantToStr(value);
    } catch (const rtl::Exception &) {
        // A value without text (an array, an object) still shows in a watch.
        return QStringLiteral("(unknown)");
    }
}

QString VariantDebugText(const Value &value, qsizetype maxTextLength)
{
    // The reference chain is followed only for the length test and the prefix; short or non-text
    // values go to the full form with the value as passed.
    const Value &final = value.isByRef() ? VariantFinal(value) : value;
    if (!final.isText() || final.asText().size() <= maxTextLength)
        return VariantDebugText(value);
    // Example: a 10-character text with maxTextLength 4 shows as its kind's prefix, then its first
    // 4 characters, then "...".
    return debugPrefix(final.type()) + final.asText().left(maxTextLength) + QLatin1String("...");
}

void WriteOrdBySize(void *address, std::uint32_t value, int sizeCode)
{
    // memcpy writes at any alignment. The narrowing casts keep the low bytes, so 0x12345 with code
    // 2 stores 0x2345.
    if (sizeCode == 1) {
        std::uint8_t b = std::uint8_t(value);
        std::memcpy(address, &b, 1);
    } else if (sizeCode == 2) {
        std::uint16_t w = std::uint16_t(value);
        std::memcpy(address, &w, 2);
    } else {
        std::memcpy(address, &value, 4);
    }
}

std::uint32_t ReadOrdBySize(const void *address, int sizeCode)
{
    if (sizeCode == 1) {
        std::uint8_t b;
        std::memcpy(&b, address, 1);
        return b;
    }
    if (sizeCode == 2) {
        std::uint16_t w;
        std::memcpy(&w, address, 2);
        return w;
    }
    // Codes other than 1 and 2 read 4 bytes, matching WriteOrdBySize; the narrower reads come back
    // zero-extended.
    std::uint32_t d;
    std::memcpy(&d, address, 4);
    return d;
}

} // namespace engine
