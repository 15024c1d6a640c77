#pragma once
// Script values and typed host values: the one place where values cross
// between scripts and members reached through the meta-object system or the
// binder.
//
// A typed host value is a QVariant of the member's QMetaType (the platform's
// "TValue"). ScrPrepareValue makes one from a script value for an argument or
// a property write; ValueFromTyped makes a script value of a result. Objects
// travel as object values (handles), records as record wrappers, enumerations
// as ordinals, flags (sets) as integer masks, dates as day serials.
//
// Kinds. PlatformTypeKind is the kind of a type as the published import
// filters it (records are tkRecord, QString is the Unicode string kind 18);
// ScrTypeKind is the kind scripts see (records travel as objects, so tkClass;
// pointers and unknown types tkNone).

#include "engine/registry/type_kind.h"
#include "engine/registry/value.h"

#include <QMetaEnum>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <type_traits>

Q_DECLARE_METATYPE(engine::Value)

namespace engine {

class TRecordWrappers;

TseTypeKind PlatformTypeKind(QMetaType type);
TseTypeKind ScrTypeKind(QMetaType type);
// The name of a type as scripts write it: "Integer", "Double", "string",
// "Boolean", a class's or record's script name, an enumeration's name.
QString ScriptTypeName(QMetaType type);

// The enumeration (Q_ENUM) or flags (Q_FLAG) behind a type; invalid when the
// type is none or its enumerator is not registered.
QMetaEnum EnumOfType(QMetaType type);
// A Q_GADGET value type.
bool IsRecordType(QMetaType type);
// A pointer to a QObject class; its class is the type's metaObject().
bool IsObjectType(QMetaType type);

// An ordinal (enumeration ordinal, flags mask, integer, character code,
// Boolean) as a typed value of `type`, and back; 0 for other types.
QVariant OrdinalAsTyped(QMetaType type, std::int64_t ordinal);
std::int64_t TypedAsOrdinal(QMetaType type, const void *data);

// Where a typed value's data lives for a call through the meta-object
// system: the QVariant itself for QVariant parameters, else its data.
inline void *TypedStorage(QVariant &value, QMetaType type)
{
    return type.id() == QMetaType::QVariant ? static_cast<void *>(&value) : value.data();
}

// A script value as a typed value of `type`. A value that cannot become one
// raises EConvertError naming the expected and the actual kind.
QVariant ScrPrepareValue(QMetaType type, const Value &value);
// The same for argument `index` of member `member`; the error names both.
QVariant PrepareArgument(QMetaType type, const Value &value, int index, const QString &member);

// How a typed value becomes a script value.
enum class TTypedUse : std::uint8_t {
    // Results and property values: Booleans as Booleans, other ordinals as
    // Int64, sets as Integer, records as new wrappers.
    Result,
    // Values written back through by-reference arguments: as Result, except
    // that an Integer stays an Integer.
    ByRefArgument,
};

// A typed value as a script value; records become wrappers owned by
// `wrappers` (a record with no owner to hold its wrapper is an internal error).
Value ValueFromTyped(QMetaType type, const void *data, TRecordWrappers *wrappers, TTypedUse use = TTypedUse::Result);
Value ValueFromQVariant(const QVariant &value, TRecordWrappers *wrappers, TTypedUse use = TTypedUse::Result);
// Raises the internal error "No scripter to hold a record of type %s".
[[noreturn]] void RaiseNoRecordHolder(QMetaType recordType);
// A script value as a QVariant of its natural type (for QVariant parameters).
QVariant VariantToQVariant(const Value &value);

// The conversions host code uses where it binds members by hand.
template <class T>
T fromValue(const Value &value)
{
    if constexpr (std::is_same_v<T, Value>)
        return value;
    else
        return ScrPrepareValue(QMetaType::fromType<T>(), value).template value<T>();
}

template <class T>
Value toValue(const T &value, TRecordWrappers *wrappers = nullptr, TTypedUse use = TTypedUse::Result)
{
    if constexpr (std::is_same_v<T, Value>)
        return value;
    else
        return ValueFromTyped(QMetaType::fromType<T>(), &value, wrappers, use);
}

} // namespace engine
