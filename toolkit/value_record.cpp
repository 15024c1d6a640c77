/*
 * TValue's typed readers each check the held QVariant's meta type and raise EInvalidCast when it
 * is the wrong kind; otherwise they convert with QVariant's own conversions. Numbers are the meta
 * types isNumber lists, and integers are those types without Double and Float. AsString returns an
 * empty string for an empty value, while the numeric and Boolean readers raise on it.
 */
#include "toolkit/value_record.h"

#include "rtl/exception.h"

namespace toolkit {

namespace {

RTL_DECLARE_EXCEPTION(EInvalidCast, rtl::Exception)

[[noreturn]] void invalidCast() { throw EInvalidCast(QStringLiteral("Invalid class typecast")); }

bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

// A Double or Float never counts as an integer, even 3.0, so AsInteger on it raises.
bool isInteger(const QVariant &v) { return isNumber(v) && v.metaType().id() != QMetaType::Double && v.metaType().id() != QMetaType::Float; }

} // namespace

QString TValue::AsString() const
{
    if (IsEmpty())
        return QString();
    // A QChar is also accepted and reads as a one-character string.
    if (value.metaType().id() != QMetaType::QString && value.metaType().id() != QMetaType::QChar)
        invalidCast();
    return value.toString();
}

int TValue::AsInteger() const
{
    if (!isInteger(value))
        invalidCast();
    return value.toInt();
}

qint64 TValue::AsInt64() const
{
    if (!isInteger(value))
        invalidCast();
    return value.toLongLong();
}

double TValue::AsExtended() const
{
    // Integers are accepted too: an int 3 reads as 3.0.
    if (!isNumber(value))
        invalidCast();
    return value.toDouble();
}

bool TValue::AsBoolean() const
{
    if (value.metaType().id() != QMetaType::Bool)
        invalidCast();
    return value.toBool();
}

QString TValue::ToString() const
{
    if (IsEmpty())
        return QStringLiteral("(empty)");
    // ToString never raises; a Bool gives "True"/"False" rather than QVariant's lower-case text.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

} // namespace toolkit
