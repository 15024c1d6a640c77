/*
 * Maps FieldType, Alignment and AutoRefresh values to their script names and back, and groups
 * field types for the conversions in Field. Field type names come from a pair table searched
 * linearly in both directions. The other two enums use arrays indexed by the enum's numeric value.
 * Name lookups ignore case. The group predicates build on one another: whole numbers extend
 * integers, and real numbers combine floats, BCD and Currency.
 */
#include "platform/field_type.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// The table has 31 entries, one per FieldType handled here. A type missing from it is named
// "ftUnknown", and its name is never recognised.
constexpr std::array<std::pair<FieldType, const char *>, 31> kTypeNames{{
    {FieldType::Unknown, "ftUnknown"},
    {FieldType::String, "ftString"},
    {FieldType::WideString, "ftWideString"},
    {FieldType::FixedChar, "ftFixedChar"},
    {FieldType::FixedWideChar, "ftFixedWideChar"},
    {FieldType::Memo, "ftMemo"},
    {FieldType::WideMemo, "ftWideMemo"},
    {FieldType::Guid, "ftGuid"},
    {FieldType::SmallInt, "ftSmallint"},
    {FieldType::Integer, "ftInteger"},
    {FieldType::Word, "ftWord"},
    {FieldType::LongWord, "ftLongWord"},
    {FieldType::ShortInt, "ftShortint"},
    {FieldType::Byte, "ftByte"},
    {FieldType::LargeInt, "ftLargeint"},
    {FieldType::AutoInc, "ftAutoInc"},
    {FieldType::Float, "ftFloat"},
    {FieldType::Single, "ftSingle"},
    {FieldType::Extended, "ftExtended"},
    {FieldType::Currency, "ftCurrency"},
    {FieldType::BCD, "ftBCD"},
    {FieldType::FMTBcd, "ftFMTBcd"},
    {FieldType::Boolean, "ftBoolean"},
    {FieldType::Date, "ftDate"},
    {FieldType::Time, "ftTime"},
    {FieldType::DateTime, "ftDateTime"},
    {FieldType::TimeStamp, "ftTimeStamp"},
    {FieldType::Blob, "ftBlob"},
    {FieldType::Graphic, "ftGraphic"},
    {FieldType::OraBlob, "ftOraBlob"},
    {FieldType::Stream, "ftStream"},
}};

// The array position is the enum value, so the order must match the declarations of Alignment and
// AutoRefresh.
constexpr std::array<const char *, 3> kAlignmentNames{"taLeftJustify", "taRightJustify", "taCenter"};
constexpr std::array<const char *, 3> kAutoRefreshNames{"arNone", "arAutoInc", "arDefault"};

template <typename Enum, std::size_t N>
bool enumFromName(const std::array<const char *, N> &names, const QString &name, Enum &value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) {
            // The index is cast straight to the enum, so a match on the second name gives the enum
            // value 1.
            value = static_cast<Enum>(i);
            return true;
        }
    }
    return false;
}

} // namespace

QString fieldTypeName(FieldType type)
{
    for (const auto &[candidate, name] : kTypeNames)
        if (candidate == type)
            return QString::fromLatin1(name);
    // Types not found in the table get the same name as Unknown.
    return QStringLiteral("ftUnknown");
}

FieldType fieldTypeFromName(const QString &name)
{
    // The comparison ignores case, so "FTSTRING" gives String. Unmatched text gives Unknown.
    for (const auto &[type, candidate] : kTypeNames)
        if (name.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return type;
    return FieldType::Unknown;
}

bool isTextType(FieldType type)
{
    switch (type) {
    case FieldType::String: case FieldType::WideString: case FieldType::FixedChar:
    case FieldType::FixedWideChar: case FieldType::Memo: case FieldType::WideMemo:
    // Guid counts as text, so its values are stored and converted as QString.
    case FieldType::Guid:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(FieldType type)
{
    switch (type) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Word:
    case FieldType::LongWord: case FieldType::ShortInt: case FieldType::Byte:
        return true;
    default:
        return false;
    }
}

bool isWholeNumberType(FieldType type)
{
    // LargeInt and AutoInc are whole numbers without being integer types, so they share the qint64
    // storage and conversions.
    return isIntegerType(type) || type == FieldType::LargeInt || type == FieldType::AutoInc;
}

bool isFloatType(FieldType type)
{
    return type == FieldType::Float || type == FieldType::Single || type == FieldType::Extended;
}

bool isBcdType(FieldType type)
{
    return type == FieldType::BCD || type == FieldType::FMTBcd;
}

bool isRealType(FieldType type)
{
    // Currency and both BCD kinds are stored as double, like the float types.
    return isFloatType(type) || isBcdType(type) || type == FieldType::Currency;
}

bool isDateTimeType(FieldType type)
{
    return type == FieldType::Date || type == FieldType::Time || type == FieldType::DateTime
        || type == FieldType::TimeStamp;
}

bool isBlobType(FieldType type)
{
    return type == FieldType::Blob || type == FieldType::Graphic || type == FieldType::OraBlob
        || type == FieldType::Stream;
}

bool hasPrecision(FieldType type)
{
    // Only the real types report a precision. Whole numbers, text and dates do not.
    return isRealType(type);
}

QString alignmentName(Alignment alignment)
{
    // The enum value is used directly as the array index.
    return QString::fromLatin1(kAlignmentNames[static_cast<std::size_t>(alignment)]);
}

bool alignmentFromName(const QString &name, Alignment &alignment)
{
    // Unknown text returns false and leaves alignment unchanged.
    return enumFromName(kAlignmentNames, name, alignment);
}

QString autoRefreshName(AutoRefresh kind)
{
    return QString::fromLatin1(kAutoRefreshNames[static_cast<std::size_t>(kind)]);
}

bool autoRefreshFromName(const QString &name, AutoRefresh &kind)
{
    return enumFromName(kAutoRefreshNames, name, kind);
}

} // namespace platform
