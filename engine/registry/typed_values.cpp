/*
 * Converts between script Values and the meta-object system's typed storage. PlatformTypeKind,
 * ScrTypeKind and ScriptTypeName classify a QMetaType into the registry's kind byte and a script
 * type name. ScrPrepareValue and PrepareArgument turn a script Value into a QVariant of a
 * requested host type and raise a type-cast or convert error when it does not fit. ValueFromTyped
 * and ValueFromQVariant go the other way and box records through a TRecordWrappers holder. Both
 * directions store enumerations and flags raw at the type's own size, through storeOrdinal and
 * loadOrdinal.
 */
#include "engine/registry/typed_values.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/value_ops.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"

#include <QDateTime>
#include <QObject>
#include <QSequentialIterable>
#include <QStringList>

#include <cstring>

namespace engine {

namespace {

// A parameter typed as a script Value takes the value as it is and reports as tkVariant.
bool isValueType(QMetaType type) { return type == QMetaType::fromType<Value>(); }
// A const QMetaObject pointer parameter is filled from a registry class entry handle.
bool isClassReferenceType(QMetaType type) { return type == QMetaType::fromType<const QMetaObject *>(); }

// Flags and plain enumerations both carry IsEnumeration; only the registered type name tells them
// apart.
bool isFlagsTypeName(QMetaType type) { return QByteArray(type.name()).startsWith("QFlags<"); }

// The last identifier of a C++ type name: "QFlags<ns::Foo::Opt>" gives "Opt".
QByteArray lastIdentifier(QByteArray name)
{
    // Without a scope: "QFlags<Opt>" loses its '>', finds no "::", and the text after '<' gives
    // "Opt".
    if (name.endsWith('>'))
        name.chop(1);
    const qsizetype scope = name.lastIndexOf("::");
    if (scope >= 0)
        name = name.mid(scope + 2);
    const qsizetype angle = name.lastIndexOf('<');
    return angle >= 0 ? name.mid(angle + 1) : name;
}

} // namespace

// Searches the enumerators of the type's enclosing meta-object for one whose enumName equals the
// type's last identifier and whose flag-ness matches, so a flags type and a plain enumeration that
// share a name are never confused.
QMetaEnum EnumOfType(QMetaType type)
{
    if (!type.isValid() || !type.flags().testFlag(QMetaType::IsEnumeration))
        return QMetaEnum();
    const QMetaObject *scope = type.metaObject();
    // An enumeration with no enclosing meta-object yields an invalid QMetaEnum; callers then fall
    // back to the type name alone.
    if (!scope)
        return QMetaEnum();
    const bool flags = isFlagsTypeName(type);
    const QByteArray name = lastIdentifier(type.name());
    for (int i = 0; i < scope->enumeratorCount(); ++i) {
        const QMetaEnum candidate = scope->enumerator(i);
        if (candidate.isFlag() == flags && name == candidate.enumName())
            return candidate;
    }
    return QMetaEnum();
}

bool IsRecordType(QMetaType type)
{
    // A gadget held by value counts as a record; a pointer to a gadget does not.
    return type.isValid() && type.flags().testFlag(QMetaType::IsGadget)
        && !type.flags().testFlag(QMetaType::IsPointer);
}

bool IsObjectType(QMetaType type) { return type.isValid() && type.flags().testFlag(QMetaType::PointerToQObject); }

// ---- kinds -----------------------------------------------------------------------------

TseTypeKind PlatformTypeKind(QMetaType type)
{
    if (!type.isValid())
        return tkNone;
    // Objects and records are checked before the id switch, because their ids are custom and the
    // switch cannot name them.
    if (IsObjectType(type))
        return tkClass;
    if (IsRecordType(type))
        return tkRecord;
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return isFlagsTypeName(type) ? tkSet : tkEnumeration;
    if (isValueType(type))
        return tkVariant;
    switch (type.id()) {
    case QMetaType::Bool:
        return tkEnumeration;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return tkInteger;
    case QMetaType::Char:
        return tkChar;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return tkInt64;
    case QMetaType::QChar:
    case QMetaType::Char16:
        return tkWChar;
    case QMetaType::Float:
    case QMetaType::Double:
    // Dates and times are floats here because they cross as day serials, through dateSerial and
    // Value::makeDate.
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return tkFloat;
    case QMetaType::QString:
        return tkUString;
    case QMetaType::QByteArray:
        return tkLString;
    case QMetaType::QVariant:
        return tkVariant;
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
    case QMetaType::QByteArrayList:
        return tkDynArray;
    default:
        // Any other QList instantiation, e.g. QList<int>, counts as a dynamic array; every type
        // that is left is tkNone.
        return QByteArray(type.name()).startsWith("QList<") ? tkDynArray : tkNone;
    }
}

TseTypeKind ScrTypeKind(QMetaType type)
{
    const TseTypeKind kind = PlatformTypeKind(type);
    // Scripts hold records through wrapper objects, so a record reports as tkClass; the test's
    // Moved result is an example.
    return kind == tkRecord ? tkClass : kind;
}

QString ScriptTypeName(QMetaType type)
{
    if (!type.isValid())
        return QString();
    if (IsObjectType(type) || IsRecordType(type))
        return HostTypeName(type);
    if (type.flags().testFlag(QMetaType::IsEnumeration)) {
        const QMetaEnum enumeration = EnumOfType(type);
        // When no registered enumerator matches, the last identifier of the C++ name stands in.
        return enumeration.isValid() ? QString::fromLatin1(enumeration.name())
                                     : QString::fromLatin1(lastIdentifier(type.name()));
    }
    if (isValueType(type))
        return QStringLiteral("Variant");
    switch (type.id()) {
    case QMetaType::Void: return QString();
    case QMetaType::Bool: return QStringLiteral("Boolean");
    case QMetaType::Int: return QStringLiteral("Integer");
    case QMetaType::UInt: return QStringLiteral("Cardinal");
    case QMetaType::Short: return QStringLiteral("SmallInt");
    case QMetaType::UShort: return QStringLiteral("Word");
    case QMetaType::SChar: return QStringLiteral("ShortInt");
    case QMetaType::UChar: return QStringLiteral("Byte");
    case QMetaType::Char: return QStringLiteral("AnsiChar");
    case QMetaType::Long:
    case QMetaType::LongLong: return QStringLiteral("Int64");
    case QMetaType::ULong:
    case QMetaType::ULongLong: return QStringLiteral("UInt64");
    case QMetaType::Float: return QStringLiteral("Single");
    case QMetaType::Double: return QStringLiteral("Double");
    case QMetaType::QString: return QStringLiteral("string");
    case QMetaType::QByteArray: return QStringLiteral("AnsiString");
    case QMetaType::QChar:
    case QMetaType::Char16: return QStringLiteral("Char");
    case QMetaType::QDateTime: return QStringLiteral("TDateTime");
    case QMetaType::QDate: return QStringLiteral("TDate");
    case QMetaType::QTime: return QStringLiteral("TTime");
    case QMetaType::QVariant: return QStringLiteral("Variant");
    case QMetaType::QStringList: return QStringLiteral("TArray<string>");
    case QMetaType::QVariantList: return QStringLiteral("TArray<Variant>");
    // Types without a script name show their C++ type name.
    default: return QString::fromLatin1(type.name());
    }
}

// ---- script value -> typed value ------------------------------------------------------------

namespace {

[[noreturn]] void cannotConvert(const QString &from, QMetaType to)
{
    // The error names the target by its script name, e.g. "Integer" for an int parameter;
    // [[noreturn]] lets callers end a branch without a return.
    RaiseTypeCast(from, ScriptTypeName(to));
}

[[noreturn]] void cannotConvert(const Value &value, QMetaType to) { cannotConvert(VarTypeName(value.type()), to); }

bool isIntegerKind(const Value &v)
{
    switch (v.type()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
        return true;
    default:
        return false;
    }
}

bool isFloatKind(const Value &v)
{
    // Currency and dates count as floats, so they can fill a float parameter or serve as a date
    // serial.
    return v.isSingle() || v.isDouble() || v.isCurrency() || v.isDate();
}

// Empty and Null both mean no value; most conversions then give the host type's default value.
bool isNothing(const Value &v) { return v.isEmpty() || v.isNull(); }

// Stores the low bytes of an ordinal in storage of `size` bytes.
void storeOrdinal(void *storage, std::int64_t ordinal, int size)
{
    // Keeps only the low bytes at the exact width: ordinal 300 stored in a one-byte enumeration
    // becomes int8 44.
    switch (size) {
    case 1: { auto v = std::int8_t(ordinal); std::memcpy(storage, &v, 1); break; }
    case 2: { auto v = std::int16_t(ordinal); std::memcpy(storage, &v, 2); break; }
    case 4: { auto v = std::int32_t(ordinal); std::memcpy(storage, &v, 4); break; }
    default: std::memcpy(storage, &ordinal, sizeof ordinal); break;
    }
}

std::int64_t loadOrdinal(const void *storage, int size)
{
    // Sign-extends from the stored width, so a one-byte 0xFF reads back as -1.
    switch (size) {
    case 1: { std::int8_t v; std::memcpy(&v, storage, 1); return v; }
    case 2: { std::int16_t v; std::memcpy(&v, storage, 2); return v; }
    case 4: { std::int32_t v; std::memcpy(&v, storage, 4); return v; }
    default: { std::int64_t v; std::memcpy(&v, storage, sizeof v); return v; }
    }
}

// A flags value: element names and ordinals in an array, names joined by "|"
// in a text, or the mask itself. Flag values are bit masks, so an element
// given as a number is its bit's ordinal.
std::int64_t flagsMask(const Value &v, const QMetaEnum &flags)
{
    // Text goes through keysToValue, so "fsBold|fsItalic" gives 3; a number n gives the bit 1 <<
    // (n & 31), so 2 gives 4. With an invalid QMetaEnum every text element raises.
    auto elementMask = [&flags](const Value &element) -> std::uint32_t {
        const Value &e = VariantFinal(element);
        if (e.isText()) {
            bool ok = false;
            const int mask = flags.isValid() ? flags.keysToValue(e.asText().toLatin1().constData(), &ok) : 0;
            if (!ok)
                throw rtl::EConvertError(QStringLiteral("'%1' is not a valid set element").arg(e.asText()));
            return std::uint32_t(mask);
        }
        return 1u << (std::uint32_t(VariantToInt(e)) & 31u);
    };
    // Only a one-dimensional array is read as a list of elements: [0, 'fsUnderline'] gives 1 | 4 =
    // 5.
    if (v.isArray() && v.asArray().dimensionCount() == 1) {
        std::uint32_t mask = 0;
        for (const Value &element : v.asArray().elements())
            mask |= elementMask(element);
        return std::int32_t(mask);
    }
    if (v.isText())
        return std::int32_t(elementMask(v));
    // Anything else is taken as the mask itself.
    return VariantToInt(v);
}

double dateSerial(const Value &v, QMetaType type)
{
    if (v.isDate())
        return v.asDate();
    // Plain numbers are read as day serials.
    if (isIntegerKind(v) || isFloatKind(v))
        return VariantAsDouble(v);
    cannotConvert(v, type);
}

QVariant prepareDate(const Value &v, QMetaType type)
{
    if (isNothing(v))
        return QVariant(type);
    // Every date type goes through the runtime's serial-to-QDateTime conversion; a QDate keeps
    // only the date part and a QTime only the time part.
    const QDateTime moment = rtl::QDateTimeFromDateTime(dateSerial(v, type));
    switch (type.id()) {
    case QMetaType::QDate: return QVariant(moment.date());
    case QMetaType::QTime: return QVariant(moment.time());
    default: return QVariant(moment);
    }
}

QVariant prepareObject(const Value &v, QMetaType type)
{
    QObject *object = nullptr;
    // Objects arrive as integer handles; Empty or Null gives a null pointer.
    if (!isNothing(v)) {
        if (!isIntegerKind(v))
            cannotConvert(v, type);
        const ObjectRef ref = VariantToObjectRef(v);
        // A handle of some other kind, with no QObject behind it, is rejected under the name
        // "object".
        if (ref && !ref.qobject())
            cannotConvert(QStringLiteral("object"), type);
        object = ref.qobject();
        // The object must inherit the declared pointer type: a TTestBase passed where TTestHost*
        // is expected fails and names the object's class.
        if (object && !object->metaObject()->inherits(type.metaObject()))
            cannotConvert(HostClassName(object->metaObject()), type);
    }
    // The QVariant copies the pointer from the address of the local variable.
    return QVariant(type, &object);
}

QVariant prepareRecord(const Value &v, QMetaType type)
{
    if (isNothing(v))
        return QVariant(type);
    // A record arrives as an integer handle to its wrapper, and the wrapper must hold exactly the
    // parameter's type; no conversion between record types takes place.
    const TGenericRecordWrapper *wrapper = isIntegerKind(v) ? TGenericRecordWrapper::FromValue(v) : nullptr;
    if (!wrapper)
        cannotConvert(v, type);
    if (wrapper->RecordType() != type)
        cannotConvert(wrapper->RecordTypeName(), type);
    return wrapper->RecordValue();
}

QVariant prepareEnumeration(const Value &v, QMetaType type)
{
    QVariant result(type);
    const QMetaEnum enumeration = EnumOfType(type);
    // Flags follow the mask rules, Empty or Null gives ordinal 0, and anything else is read as a
    // 64-bit ordinal.
    const std::int64_t ordinal = isFlagsTypeName(type) ? flagsMask(v, enumeration)
                               : isNothing(v)          ? 0
                                                       : VariantAsInt64(v);
    storeOrdinal(result.data(), ordinal, int(type.sizeOf()));
    return result;
}

QChar characterOf(const Value &v, QMetaType type)
{
    // Text gives its first character and empty text gives the null character; an integer is taken
    // as a UTF-16 code unit.
    if (v.isText())
        return v.asText().isEmpty() ? QChar() : v.asText().front();
    if (isIntegerKind(v))
        return QChar(char16_t(VariantToInt(v)));
    if (isNothing(v))
        return QChar();
    cannotConvert(v, type);
}

QVariant prepareNumber(const Value &v, QMetaType type)
{
    QVariant result(type);
    if (isNothing(v))
        return result;
    // Float parameters accept integer and float kinds; integer parameters accept integer kinds
    // only, so 2.5 passed for an int raises.
    if (type.id() == QMetaType::Float || type.id() == QMetaType::Double) {
        if (!isIntegerKind(v) && !isFloatKind(v))
            cannotConvert(v, type);
        const double number = VariantAsDouble(v);
        QMetaType::convert(QMetaType::fromType<double>(), &number, type, result.data());
        return result;
    }
    if (!isIntegerKind(v))
        cannotConvert(v, type);
    // An unsigned 64-bit value is converted from the unsigned type, so values above the signed
    // maximum do not pass through a signed number.
    if (v.isUInt64()) {
        const std::uint64_t number = v.asUInt64();
        QMetaType::convert(QMetaType::fromType<std::uint64_t>(), &number, type, result.data());
    } else {
        const std::int64_t number = VariantAsInt64(v);
        QMetaType::convert(QMetaType::fromType<std::int64_t>(), &number, type, result.data());
    }
    return result;
}

QVariant prepareList(const Value &v, QMetaType type)
{
    if (isNothing(v))
        return QVariant(type);
    if (!v.isArray())
        cannotConvert(v, type);
    const auto &elements = v.asArray().elements();
    // String lists convert each element with VariantToStr; variant lists use VariantToQVariant.
    if (type.id() == QMetaType::QStringList) {
        QStringList list;
        for (const Value &element : elements)
            list.append(VariantToStr(element));
        return list;
    }
    if (type.id() == QMetaType::QVariantList) {
        QVariantList list;
        for (const Value &element : elements)
            list.append(VariantToQVariant(element));
        return list;
    }
    // Any other list: each element converted to the list's element type.
    QVariant result(type);
    // A list type that cannot be viewed as a sequence raises. Otherwise each element goes through
    // ScrPrepareValue for the element type, so an element that does not fit raises the same error
    // a single argument would.
    if (!result.canView<QSequentialIterable>())
        cannotConvert(v, type);
    QSequentialIterable list = result.view<QSequentialIterable>();
    const QMetaType elementType = list.metaContainer().valueMetaType();
    for (const Value &element : elements)
        list.addValue(ScrPrepareValue(elementType, element));
    return result;
}

} // namespace

// The inverse of TypedAsOrdinal. Enumerations are stored raw, a bool is true when the ordinal is
// nonzero, characters are truncated to their width, and any other type converts from int64 and
// raises when the meta-type system has no such conversion.
QVariant OrdinalAsTyped(QMetaType type, std::int64_t ordinal)
{
    QVariant result(type);
    if (type.flags().testFlag(QMetaType::IsEnumeration)) {
        storeOrdinal(result.data(), ordinal, int(type.sizeOf()));
        return result;
    }
    switch (type.id()) {
    case QMetaType::Bool: return QVariant(ordinal != 0);
    case QMetaType::QChar: return QVariant(QChar(char16_t(ordinal)));
    case QMetaType::Char16: return QVariant::fromValue(char16_t(ordinal));
    case QMetaType::Char: return QVariant::fromValue(char(ordinal));
    default:
        if (!QMetaType::convert(QMetaType::fromType<std::int64_t>(), &ordinal, type, result.data()))
            cannotConvert(QStringLiteral("Int64"), type);
        return result;
    }
}

std::int64_t TypedAsOrdinal(QMetaType type, const void *data)
{
    // Null storage reads as ordinal 0.
    if (!data)
        return 0;
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return loadOrdinal(data, int(type.sizeOf()));
    switch (type.id()) {
    case QMetaType::Bool: return *static_cast<const bool *>(data) ? 1 : 0;
    case QMetaType::QChar: return static_cast<const QChar *>(data)->unicode();
    case QMetaType::Char16: return *static_cast<const char16_t *>(data);
    // Read as unsigned, so a char 0xE9 gives 233 rather than a negative number.
    case QMetaType::Char: return static_cast<unsigned char>(*static_cast<const char *>(data));
    default: {
        std::int64_t ordinal = 0;
        // When the conversion is not registered, the ordinal stays 0.
        QMetaType::convert(type, data, QMetaType::fromType<std::int64_t>(), &ordinal);
        return ordinal;
    }
    }
}

QVariant ScrPrepareValue(QMetaType type, const Value &value)
{
    const Value &v = VariantFinal(value);
    if (!type.isValid())
        cannotConvert(v, type);
    // The common pairs without the general conversion.
    switch (type.id()) {
    case QMetaType::Int:
        if (v.isInteger())
            return QVariant(v.asInteger());
        if (v.isInt64())
            return QVariant(int(v.asInt64()));
        break;
    case QMetaType::Double:
        if (v.isDouble())
            return QVariant(v.asDouble());
        break;
    case QMetaType::QString:
        if (v.isText())
            return QVariant(v.asText());
        break;
    default:
        break;
    }
    if (isValueType(type))
        return QVariant::fromValue(Value(v));
    if (IsObjectType(type))
        return prepareObject(v, type);
    if (IsRecordType(type))
        return prepareRecord(v, type);
    if (isClassReferenceType(type)) {
        // Only a handle of kind ClassEntry is accepted; any other non-empty value raises, and
        // Empty or Null gives a null QMetaObject pointer.
        const TseClass *entry = isNothing(v) ? nullptr : VariantToObjectRef(v).as<TseClass>(HandleKind::ClassEntry);
        if (!entry && !isNothing(v))
            cannotConvert(v, type);
        const QMetaObject *hostClass = entry ? entry->ClassRef : nullptr;
        return QVariant::fromValue(hostClass);
    }
    if (type.flags().testFlag(QMetaType::IsEnumeration))
        return prepareEnumeration(v, type);
    switch (type.id()) {
    case QMetaType::Bool:
        // Empty or Null gives false; otherwise the value must equal the script True.
        return QVariant(!isNothing(v) && VariantEquals(v, TrueValue()));
    case QMetaType::QString:
        return QVariant(VariantToStr(v));
    case QMetaType::QVariant:
        // The value itself: a QVariant parameter's storage is the QVariant.
        return VariantToQVariant(v);
    case QMetaType::QByteArray:
        if (isNothing(v))
            return QVariant(QByteArray());
        if (!v.isText())
            cannotConvert(v, type);
        // Text is stored as UTF-8, which ValueFromTyped reads back with fromUtf8.
        return QVariant(v.asText().toUtf8());
    case QMetaType::QChar:
        return QVariant(characterOf(v, type));
    case QMetaType::Char16:
        return QVariant::fromValue(characterOf(v, type).unicode());
    case QMetaType::Char:
        return QVariant::fromValue(char(characterOf(v, type).unicode()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return prepareNumber(v, type);
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return prepareDate(v, type);
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
        return prepareList(v, type);
    default:
        break;
    }
    // Other QList types are handled like the lists above; after them, Empty or Null gives the
    // default value.
    if (QByteArray(type.name()).startsWith("QList<"))
        return prepareList(v, type);
    if (isNothing(v))
        return QVariant(type);
    QVariant natural = VariantToQVariant(v);
    // The last resort: the value's natural QVariant is converted by the meta-type system, and a
    // failure raises a type cast.
    if (!natural.convert(type))
        cannotConvert(v, type);
    return natural;
}

QVariant PrepareArgument(QMetaType type, const Value &value, int index, const QString &member)
{
    // Both variant and convert errors are raised again as a convert error prefixed with the
    // position and the member, e.g. "Argument 1 of 'Add': ...".
    try {
        return ScrPrepareValue(type, value);
    } catch (const rtl::EVariantError &error) {
        throw rtl::EConvertError(QStringLiteral("Argument %1 of '%2': %3").arg(index).arg(member, error.message()));
    } catch (const rtl::EConvertError &error) {
        throw rtl::EConvertError(QStringLiteral("Argument %1 of '%2': %3").arg(index).arg(member, error.message()));
    }
}

void RaiseNoRecordHolder(QMetaType recordType)
{
    // Raised when a record must become a script value but no wrapper holder was supplied.
    seInternalError(QStringLiteral("No scripter to hold a record of type %1").arg(ScriptTypeName(recordType)));
}

namespace {

// A host list of lists is built, and freed, one native frame per level; a
// script nests arrays far deeper than a native stack allows (a := [a] in a
// loop), so the conversion stops at this depth with an error.
constexpr int kMaxHostListNesting = 1000;

QVariant toQVariant(const Value &value, int depth)
{
    const Value &v = VariantFinal(value);
    if (v.isArray()) {
        // Depth counts from 0 at the outermost array; at the limit an EVariantError is raised,
        // which PrepareArgument reports against the argument.
        if (depth >= kMaxHostListNesting)
            throw rtl::EVariantError(QStringLiteral("Arrays nested too deeply for a host value"));
        QVariantList list;
        for (const Value &element : v.asArray().elements())
            list.append(toQVariant(element, depth + 1));
        return list;
    }
    return VariantToQVariant(v);
}

} // namespace

// Arrays become nested QVariantLists. The small integer kinds and varError widen to int, currency
// becomes a double and dates become a QDateTime; any other type yields an invalid QVariant.
QVariant VariantToQVariant(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (v.isArray())
        return toQVariant(v, 0);
    switch (v.type()) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varError:
        return QVariant(VariantToInt(v));
    case varLongWord: return QVariant(v.asLongWord());
    case varInt64: return QVariant(qlonglong(v.asInt64()));
    case varUInt64: return QVariant(qulonglong(v.asUInt64()));
    case varSingle: return QVariant(v.asSingle());
    case varDouble: return QVariant(v.asDouble());
    case varCurrency: return QVariant(VariantAsDouble(v));
    case varDate: return QVariant(rtl::QDateTimeFromDateTime(v.asDate()));
    case varBoolean: return QVariant(v.asBoolean());
    case varOleStr:
    case varString:
    case varUString: return QVariant(v.asText());
    default: return QVariant();
    }
}

// ---- typed value -> script value ------------------------------------------------------------

Value ValueFromTyped(QMetaType type, const void *data, TRecordWrappers *wrappers, TTypedUse use)
{
    // Invalid type or null storage gives Null.
    if (!type.isValid() || !data)
        return NullValue();
    if (isValueType(type))
        return *static_cast<const Value *>(data);
    if (IsObjectType(type))
        return ObjectToVariant(*static_cast<QObject *const *>(data));
    if (IsRecordType(type)) {
        // A record needs a holder for its wrapper before the script can get a handle to it;
        // without one this is an internal error.
        if (!wrappers)
            RaiseNoRecordHolder(type);
        return wrappers->CreateValue(QVariant(type, data));
    }
    if (type.flags().testFlag(QMetaType::IsEnumeration)) {
        const std::int64_t ordinal = loadOrdinal(data, int(type.sizeOf()));
        // Flags come back as Integer masks, plain enumerations as Int64 ordinals.
        if (isFlagsTypeName(type))
            return Value::makeInteger(std::int32_t(ordinal));
        return Value::makeInt64(ordinal);
    }
    switch (type.id()) {
    case QMetaType::Void: return NullValue();
    case QMetaType::Bool: return Value::makeBoolean(*static_cast<const bool *>(data));
    case QMetaType::Int: {
        const int number = *static_cast<const int *>(data);
        // An int becomes Int64, except when written back to a by-reference argument, where it
        // becomes Integer.
        return use == TTypedUse::ByRefArgument ? Value::makeInteger(number) : Value::makeInt64(number);
    }
    case QMetaType::UInt: return Value::makeInt64(*static_cast<const unsigned *>(data));
    case QMetaType::Short: return Value::makeInt64(*static_cast<const short *>(data));
    case QMetaType::UShort: return Value::makeInt64(*static_cast<const unsigned short *>(data));
    case QMetaType::SChar: return Value::makeInt64(*static_cast<const signed char *>(data));
    case QMetaType::UChar: return Value::makeInt64(*static_cast<const unsigned char *>(data));
    case QMetaType::Char: return Value::makeInt64(static_cast<unsigned char>(*static_cast<const char *>(data)));
    case QMetaType::Long: return Value::makeInt64(*static_cast<const long *>(data));
    case QMetaType::ULong: return Value::makeUInt64(*static_cast<const unsigned long *>(data));
    case QMetaType::LongLong: return Value::makeInt64(*static_cast<const qlonglong *>(data));
    case QMetaType::ULongLong: return Value::makeUInt64(*static_cast<const qulonglong *>(data));
    // Characters come back as their code numbers, not as text.
    case QMetaType::QChar: return Value::makeInt64(static_cast<const QChar *>(data)->unicode());
    case QMetaType::Char16: return Value::makeInt64(*static_cast<const char16_t *>(data));
    case QMetaType::Float: return Value::makeSingle(*static_cast<const float *>(data));
    case QMetaType::Double: return Value::makeDouble(*static_cast<const double *>(data));
    case QMetaType::QString: return Value::makeUString(*static_cast<const QString *>(data));
    case QMetaType::QByteArray: return Value::makeString(QString::fromUtf8(*static_cast<const QByteArray *>(data)));
    case QMetaType::QDateTime:
        return Value::makeDate(rtl::DateTimeFromQDateTime(*static_cast<const QDateTime *>(data)));
    case QMetaType::QDate:
        // A QDate is taken at midnight.
        return Value::makeDate(rtl::DateTimeFromQDateTime(QDateTime(*static_cast<const QDate *>(data), QTime(0, 0))));
    case QMetaType::QTime: {
        const QTime time = *static_cast<const QTime *>(data);
        // An invalid time gives 0.
        return Value::makeDate(time.isValid() ? time.msecsSinceStartOfDay() / rtl::kMSecsPerDay : 0.0);
    }
    case QMetaType::QVariant: return ValueFromQVariant(*static_cast<const QVariant *>(data), wrappers, use);
    case QMetaType::QStringList: {
        std::vector<Value> elements;
        for (const QString &text : *static_cast<const QStringList *>(data))
            elements.push_back(Value::makeUString(text));
        return Value::makeVector(std::move(elements));
    }
    case QMetaType::QVariantList: {
        std::vector<Value> elements;
        for (const QVariant &element : *static_cast<const QVariantList *>(data))
            elements.push_back(ValueFromQVariant(element, wrappers, use));
        return Value::makeVector(std::move(elements));
    }
    default:
        break;
    }
    // Any other list the meta-object system can walk.
    QVariant boxed(type, data);
    if (boxed.canConvert<QVariantList>()) {
        std::vector<Value> elements;
        for (const QVariant &element : boxed.value<QVariantList>())
            elements.push_back(ValueFromQVariant(element, wrappers, use));
        return Value::makeVector(std::move(elements));
    }
    if (boxed.canConvert<QString>())
        return Value::makeUString(boxed.toString());
    return NullValue();
}

Value ValueFromQVariant(const QVariant &value, TRecordWrappers *wrappers, TTypedUse use)
{
    // An invalid QVariant gives Unassigned, while only a QVariant holding nullptr_t gives Null.
    if (!value.isValid())
        return UnassignedValue();
    if (value.isNull() && value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return NullValue();
    // Every other QVariant takes the typed path with the same holder and use.
    return ValueFromTyped(value.metaType(), value.constData(), wrappers, use);
}

} // namespace engine
