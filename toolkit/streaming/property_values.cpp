/*
 * Converts published property values between QVariant and their form-text form, in both
 * directions. Reading goes from a TFormValue through tokenText to a plain string that
 * PropertyValueFromText turns into a QVariant of the property's type; PropertyValueOf turns
 * conversion errors into an empty QVariant. FormValueOf goes the other way. Both handle
 * enumerations and sets by key name, booleans, floats, strings and integer types, with names for
 * colours and cursors. Enumeration values move in and out of QVariants by raw byte copies sized to
 * the type. FindPublishedProperty looks names up case-insensitively through per-class tables
 * shared by all threads.
 */
#include "toolkit/streaming/property_values.h"

#include "rtl/conversions.h"
#include "rtl/exception.h"
#include "toolkit/graphics/alpha_color.h"
#include "toolkit/types.h"

#include <QHash>
#include <QLocale>
#include <QMetaEnum>
#include <QStringList>

#include <cstring>
#include <mutex>
#include <optional>

namespace toolkit {

namespace {

// Reading matches these names case-insensitively; writing looks for the first entry with an equal
// value, so where two names share a value the earlier one is written.
const std::pair<const char *, int> cursorNames[] = {
    {"crDefault", crDefault},     {"crArrow", crArrow},         {"crCross", crCross},         {"crIBeam", crIBeam},
    {"crSizeNESW", crSizeNESW},   {"crSizeNS", crSizeNS},       {"crSizeNWSE", crSizeNWSE},   {"crSizeWE", crSizeWE},
    {"crUpArrow", crUpArrow},     {"crHourGlass", crHourGlass}, {"crDrag", crDrag},           {"crNoDrop", crNoDrop},
    {"crHSplit", crHSplit},       {"crVSplit", crVSplit},       {"crMultiDrag", crMultiDrag}, {"crSQLWait", crSQLWait},
    {"crNo", crNo},               {"crAppStart", crAppStart},   {"crHelp", crHelp},           {"crHandPoint", crHandPoint},
    {"crSizeAll", crSizeAll},
};

// Used only when reading: FormValueOf has no modal-result case, so a modal result is written as an
// integer.
const std::pair<const char *, int> modalResultNames[] = {
    {"mrNone", mrNone}, {"mrOk", mrOk},           {"mrCancel", mrCancel},       {"mrAbort", mrAbort},
    {"mrRetry", mrRetry}, {"mrIgnore", mrIgnore}, {"mrYes", mrYes},             {"mrNo", mrNo},
    {"mrClose", mrClose}, {"mrHelp", mrHelp},     {"mrTryAgain", mrTryAgain},   {"mrContinue", mrContinue},
    {"mrAll", mrAll},     {"mrNoToAll", mrNoToAll}, {"mrYesToAll", mrYesToAll},
};

// The match is by property name alone, ignoring case and class.
bool isCursorProperty(const QMetaProperty &p) { return qstricmp(p.name(), "Cursor") == 0; }
bool isModalResultProperty(const QMetaProperty &p) { return qstricmp(p.name(), "ModalResult") == 0; }

// A linear search that returns the value of the first name equal to ident, ignoring case.
template <std::size_t N>
std::optional<int> named(const std::pair<const char *, int> (&names)[N], const QString &ident)
{
    for (const auto &[name, value] : names)
        if (ident.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// The types both directions treat as integers; a type not listed here reads as an empty QVariant
// and is not written.
bool isIntegerType(int id)
{
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar: return true;
    default: return false;
    }
}

// An enumeration key: exactly (ignoring case), else with the platform's
// lower-case prefix ("alClient" for Client).
std::optional<int> enumKey(const QMetaEnum &enumeration, const QString &ident)
{
    for (int i = 0; i < enumeration.keyCount(); ++i)
        if (ident.compare(QLatin1String(enumeration.key(i)), Qt::CaseInsensitive) == 0)
            return enumeration.value(i);
    // Counts the leading lower-case letters: "alClient" gives 2 and "Client" is then tried. A name
    // that is all lower case, or has no lower-case start, has already been tried whole by the
    // first loop, so it gives up.
    qsizetype prefix = 0;
    while (prefix < ident.size() && ident[prefix].isLower())
        ++prefix;
    if (prefix == 0 || prefix == ident.size())
        return std::nullopt;
    const QString rest = ident.mid(prefix);
    for (int i = 0; i < enumeration.keyCount(); ++i)
        if (rest.compare(QLatin1String(enumeration.key(i)), Qt::CaseInsensitive) == 0)
            return enumeration.value(i);
    return std::nullopt;
}

QVariant ordinalOf(const QMetaProperty &property, qint64 ordinal)
{
    // A default value of the property's type whose bytes are then overwritten. An 8-byte type
    // takes all 64 bits; any other type takes the first size bytes of the value cut to 32 bits.
    QVariant result(property.metaType());
    const qsizetype size = property.metaType().sizeOf();
    if (size == 8) {
        std::memcpy(result.data(), &ordinal, 8);
    } else {
        const qint32 small = qint32(ordinal);
        std::memcpy(result.data(), &small, std::min<qsizetype>(size, 4));
    }
    return result;
}

qint64 ordinalIn(const QVariant &value)
{
    qint64 ordinal = 0;
    // Reads up to 8 bytes. A 4-byte value is sign-extended, so a stored -1 comes back as -1 and
    // not 4294967295; smaller sizes are not sign-extended.
    std::memcpy(&ordinal, value.constData(), std::min<qsizetype>(value.metaType().sizeOf(), 8));
    if (value.metaType().sizeOf() == 4)
        ordinal = qint32(ordinal);
    return ordinal;
}

} // namespace

bool IsColorProperty(const QMetaProperty &property)
{
    // A colour is a UInt property whose name ends in "color" in any case, e.g. Color or FillColor.
    return property.metaType().id() == QMetaType::UInt
        && QByteArray(property.name()).toLower().endsWith("color");
}

namespace {

std::optional<QString> asciiLowerCase(const QString &name)
{
    // Only A to Z are folded. Any character at or above 0x80 gives nothing, and the caller then
    // falls back to the slow comparison.
    QString lower(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (c >= 0x80)
            return std::nullopt;
        lower[i] = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : c);
    }
    return lower;
}

// A form text sets hundreds of properties by name, and each entry of a
// class's property list costs a search for its enumeration when it is read:
// the list of a class is read once, into a table from the lower-case name to
// the last property of that name (the most derived one). Classes are
// compiled in, so a table lives as long as the process. Property names are
// ASCII (and no Latin-1 letter folds to ASCII), so a name in ASCII finds
// what a case-insensitive comparison would; any other name is compared the
// long way.
std::optional<int> indexFromTable(const QMetaObject *meta, const QString &name)
{
    const std::optional<QString> key = asciiLowerCase(name);
    if (!key)
        return std::nullopt;
    // One mutex guards both the lazy build of a class's table and each lookup, since the tables
    // are shared by every caller.
    static std::mutex guard;
    static QHash<const QMetaObject *, QHash<QString, int>> tables;
    const std::lock_guard<std::mutex> lock(guard);
    auto table = tables.find(meta);
    if (table == tables.end()) {
        QHash<QString, int> indexes;
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
            indexes.insert(QString(QLatin1String(meta->property(i).name())).toLower(), i);
        table = tables.insert(meta, std::move(indexes));
    }
    // -1 means an ASCII name that the class does not have, so the caller returns an invalid
    // property without scanning.
    return table->value(*key, -1);
}

} // namespace

QMetaProperty FindPublishedProperty(const QObject *object, const QString &name)
{
    const QMetaObject *meta = object->metaObject();
    // A value comes back for every ASCII name; the scan below is reached only for names with other
    // characters.
    if (const std::optional<int> index = indexFromTable(meta, name))
        return *index < 0 ? QMetaProperty() : meta->property(*index);
    // Scanning from the last property down makes the most derived one win, as it does in the
    // table.
    for (int i = meta->propertyCount() - 1; i >= QObject::staticMetaObject.propertyCount(); --i)
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0)
            return meta->property(i);
    return QMetaProperty();
}

QVariant PropertyValueFromText(const QString &text, const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    if (property.isEnumType()) {
        const QMetaEnum enumeration = property.enumerator();
        const auto ordinalOfName = [&](const QString &name) -> qint64 {
            if (auto key = enumKey(enumeration, name))
                return *key;
            throw rtl::EConvertError(
                QStringLiteral("'%1' is not a value of %2").arg(name, QLatin1String(enumeration.name())));
        };
        // A plain enumeration takes a number or a key. A number such as "2" is used as it is,
        // without checking that a key has that value.
        if (!enumeration.isFlag()) {
            qint64 number = 0;
            return ordinalOf(property, rtl::TryStrToInt64(text, number) ? number : ordinalOfName(text));
        }
        qint64 mask = 0;
        // A set reads as "[a,b]": the first and last characters are dropped without being checked
        // and the rest is split on commas, so "[]" gives mask 0. Elements are not trimmed, which
        // matches tokenText joining them with no blanks.
        if (text.size() >= 3)
            for (const QString &element : text.mid(1, text.size() - 2).split(u','))
                mask |= ordinalOfName(element);
        return ordinalOf(property, mask);
    }
    switch (type.id()) {
    case QMetaType::Bool: {
        // True and False in any case, or any integer, where anything but 0 means true.
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        qint64 number = 0;
        if (rtl::TryStrToInt64(text, number))
            return QVariant(number != 0);
        throw rtl::EConvertError(QStringLiteral("'%1' is not a value of Boolean").arg(text));
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        bool plain = false;
        // The C locale is tried first so a '.' decimal point reads the same whatever the user's
        // locale; rtl::StrToFloat is tried only when that fails.
        double number = QLocale::c().toDouble(text, &plain);
        if (!plain)
            number = rtl::StrToFloat(text);
        return type.id() == QMetaType::Float ? QVariant(float(number)) : QVariant(number);
    }
    case QMetaType::QString:
    // A QVariant-typed property takes the text as a string.
    case QMetaType::QVariant:
        return QVariant(text);
    default:
        break;
    }
    // Any other type gives an empty QVariant rather than an exception.
    if (!isIntegerType(type.id()))
        return QVariant();
    std::optional<qint64> named;
    // Names are tried only for colour, cursor and modal-result properties. An unknown name falls
    // through to number parsing, which throws for text that is not a number.
    if (IsColorProperty(property)) {
        if (auto color = IdentToAlphaColor(text))
            named = qint64(*color);
    } else if (isCursorProperty(property)) {
        named = toolkit::named(cursorNames, text);
    } else if (isModalResultProperty(property)) {
        named = toolkit::named(modalResultNames, text);
    }
    // UInt and 8-byte types are parsed with StrToInt64; every other integer type with StrToInt.
    const qint64 number = named ? *named : type.sizeOf() < 8 && type.id() != QMetaType::UInt ? rtl::StrToInt(text)
                                                                                             : rtl::StrToInt64(text);
    // Colours are written signed by some tools: keep the 32 bits.
    if (type.id() == QMetaType::UInt)
        return QVariant(quint32(number));
    // The 64-bit value is converted to the property's own integer type; when QVariant cannot
    // convert it, an EConvertError is thrown.
    QVariant result = QVariant::fromValue(qlonglong(number));
    if (!result.convert(type))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return result;
}

namespace {

// A token in the text form PropertyValueFromText reads, when the token's
// kind suits the property: strings only for strings, sets only for sets.
std::optional<QString> tokenText(const TFormValue &value, const QMetaProperty &property)
{
    using Kind = TFormValue::Kind;
    // A kind that does not suit the property gives nothing, and PropertyValueOf then returns an
    // empty QVariant, e.g. a number for a string property or an identifier for a set.
    const bool stringProperty = property.metaType().id() == QMetaType::QString;
    const bool setProperty = property.isEnumType() && property.enumerator().isFlag();
    switch (value.kind) {
    case Kind::String:
        return stringProperty ? std::optional(value.text) : std::nullopt;
    case Kind::Integer:
        return stringProperty || setProperty ? std::nullopt : std::optional(QString::number(value.integer));
    case Kind::Float:
        // 17 significant digits are enough for any double to read back unchanged.
        return stringProperty || setProperty ? std::nullopt : std::optional(QString::number(value.number, 'g', 17));
    case Kind::Identifier:
        return stringProperty || setProperty ? std::nullopt : std::optional(value.text);
    case Kind::Set: {
        if (!setProperty)
            return std::nullopt;
        QStringList names;
        for (const TFormValue &element : value.elements)
            names << element.text;
        // Joined with commas and no blanks, in the bracketed form that PropertyValueFromText
        // splits.
        return u'[' + names.join(u',') + u']';
    }
    // Lists, collections and binary values are never converted here; they reach objects by other
    // paths.
    default:
        return std::nullopt;
    }
}

} // namespace

QVariant PropertyValueOf(const TFormValue &value, const QMetaProperty &property)
{
    const std::optional<QString> text = tokenText(value, property);
    if (!text)
        return QVariant();
    // Only conversion errors turn into an empty QVariant; any other exception passes to the
    // caller.
    try {
        return PropertyValueFromText(*text, property);
    } catch (const rtl::EConvertError &) {
        return QVariant();
    }
}

std::optional<TFormValue> FormValueOf(const QVariant &value, const QMetaProperty &property)
{
    TFormValue out;
    const QMetaType type = property.metaType();
    if (property.isEnumType()) {
        const QMetaEnum enumeration = property.enumerator();
        const qint64 ordinal = ordinalIn(value);
        if (enumeration.isFlag()) {
            out.kind = TFormValue::Kind::Set;
            // Every non-zero key whose bits are all set in the ordinal is listed, including keys
            // that combine several bits: with A=1, B=2 and AB=3, ordinal 3 lists all three, and
            // ORing them on reading gives 3 again. Zero-valued keys are never listed, so an empty
            // set is written [].
            for (int i = 0; i < enumeration.keyCount(); ++i)
                if (enumeration.value(i) != 0 && (ordinal & enumeration.value(i)) == enumeration.value(i)) {
                    TFormValue element;
                    element.kind = TFormValue::Kind::Identifier;
                    element.text = QLatin1String(enumeration.key(i));
                    out.elements.push_back(element);
                }
            return out;
        }
        // An ordinal with no key is written as an Integer, the default kind of out; reading takes
        // numbers for plain enumerations, so it comes back unchanged.
        const char *key = enumeration.valueToKey(int(ordinal));
        if (!key) {
            out.integer = ordinal;
            return out;
        }
        out.kind = TFormValue::Kind::Identifier;
        out.text = QLatin1String(key);
        return out;
    }
    switch (type.id()) {
    case QMetaType::Bool:
        out.kind = TFormValue::Kind::Identifier;
        out.text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return out;
    case QMetaType::Float:
    case QMetaType::Double:
        out.kind = TFormValue::Kind::Float;
        out.number = value.toDouble();
        if (type.id() == QMetaType::Float) {
            // The shortest decimal that reads back as the same single, so
            // 0.1 is written 0.1.
            const float single = value.value<float>();
            // Tries 1 to 9 significant digits, and 9 always reproduce a float. The stored double
            // is the decimal's value, not the float widened to double.
            for (int digits = 1; digits <= 9; ++digits) {
                const QString text = QString::number(double(single), 'g', digits);
                if (text.toFloat() == single) {
                    out.number = text.toDouble();
                    break;
                }
            }
        }
        return out;
    case QMetaType::QString:
        out.kind = TFormValue::Kind::String;
        out.text = value.toString();
        return out;
    default:
        break;
    }
    // Other types give nothing, and the writer leaves such properties out.
    if (!isIntegerType(type.id()))
        return std::nullopt;
    const qint64 number = value.toLongLong();
    // Colours are written as the identifier that AlphaColorToIdent returns for the 32-bit value.
    if (IsColorProperty(property)) {
        out.kind = TFormValue::Kind::Identifier;
        out.text = AlphaColorToIdent(TAlphaColor(value.toUInt()));
        return out;
    }
    // A cursor value that matches a table entry is written by that entry's name; any other value
    // falls through and is written as an integer.
    if (isCursorProperty(property))
        for (const auto &[name, cursor] : cursorNames)
            if (cursor == number) {
                out.kind = TFormValue::Kind::Identifier;
                out.text = QLatin1String(name);
                return out;
            }
    out.integer = number;
    return out;
}

} // namespace toolkit
