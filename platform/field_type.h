#pragma once
// Field types of the in-memory dataset, with the names stored in dataset
// structure JSON ("ftString", "ftFloat"...), and the groups the conversions
// and the JSON serializer work by.

#include <QString>

namespace platform {

enum class FieldType {
    Unknown,
    // text group
    String, WideString, FixedChar, FixedWideChar, Memo, WideMemo, Guid,
    // integer group
    SmallInt, Integer, Word, LongWord, ShortInt, Byte,
    LargeInt, AutoInc,
    // floating point
    Float, Single, Extended, Currency, BCD, FMTBcd,
    Boolean,
    Date, Time, DateTime, TimeStamp,
    // blob group
    Blob, Graphic, OraBlob, Stream,
};

// "ftString"...; fieldTypeFromName answers Unknown for names it does not know.
QString fieldTypeName(FieldType type);
FieldType fieldTypeFromName(const QString &name);

bool isTextType(FieldType type);
bool isIntegerType(FieldType type);   // small integer .. byte
bool isWholeNumberType(FieldType type);  // integer group, large integer, auto-increment
bool isFloatType(FieldType type);     // float, single, extended
bool isBcdType(FieldType type);       // BCD, FMT BCD
bool isRealType(FieldType type);      // float group, currency, BCD group
bool isDateTimeType(FieldType type);  // date, time, date-time, time stamp
bool isBlobType(FieldType type);
// Types that carry a precision of their own (structure JSON).
bool hasPrecision(FieldType type);

enum class Alignment { LeftJustify, RightJustify, Center };
QString alignmentName(Alignment alignment);
bool alignmentFromName(const QString &name, Alignment &alignment);

enum class AutoRefresh { None, AutoInc, Default };
QString autoRefreshName(AutoRefresh kind);
bool autoRefreshFromName(const QString &name, AutoRefresh &kind);

} // namespace platform
