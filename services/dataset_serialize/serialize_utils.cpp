/*
 * Turns dataset and field names into JSON keys and identifiers, creates dataset fields from a
 * TFieldStructure, picks field types for JSON values, writes doubles as JSON numbers, and converts
 * between rtl date-times and ISO 8601 text. Nothing here keeps state of its own. The name
 * functions read the TDataSetSerializeConfig singleton on every call, so a changed setting applies
 * to the next name. FormatDataSetName ends in FormatCaseNameDefinition, so prefix removal and case
 * formatting always come in that order. Dates pass through QDateTime in both directions, with rtl
 * doing the encoding and decoding.
 */
#include "services/dataset_serialize/serialize_utils.h"

#include "services/dataset_serialize/serialize_config.h"

#include "platform/number_range.h"

#include <QDateTime>

#include <charconv>
#include <cmath>
#include <limits>

namespace services {

using platform::FieldType;

QString TDataSetSerializeUtils::FormatCaseNameDefinition(const QString &fieldName)
{
    QString result;
    switch (TDataSetSerializeConfig::GetInstance().CaseNameDefinition) {
    case TCaseNameDefinition::cndLower:
        result = fieldName.toLower();
        break;
    case TCaseNameDefinition::cndUpper:
        result = fieldName.toUpper();
        break;
    default:
        result = fieldName;
        break;
    }
    return result.isEmpty() ? fieldName : result;
}

QString TDataSetSerializeUtils::FormatDataSetName(const QString &dataSetName)
{
    QString name = dataSetName;
    // Prefixes are tried in config order and only the first match is cut: with "T" before "Tbl",
    // "TblOrders" becomes "blOrders". Empty prefixes are skipped because every name starts with
    // one.
    for (const QString &prefix : TDataSetSerializeConfig::GetInstance().DataSetPrefix) {
        if (!prefix.isEmpty() && name.startsWith(prefix, Qt::CaseSensitive)) {
            name = name.mid(prefix.size());
            break;
        }
    }
    return FormatCaseNameDefinition(name);
}

QString TDataSetSerializeUtils::CreateValidIdentifier(const QString &name)
{
    QString result;
    // Only ASCII letters, ASCII digits and "_" are kept, so "3 Größe-x" becomes "3Grex", and the
    // digit check below turns that into "_3Grex".
    for (const QChar c : name)
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == u'_')
            result += c;
    if (!result.isEmpty() && result[0].isDigit())
        result.prepend(u'_');
    return result.isEmpty() ? QStringLiteral("_") : result;
}

platform::Field &TDataSetSerializeUtils::NewDataSetField(platform::DataSet &dataSet,
                                                         const TFieldStructure &structure)
{
    QString name = structure.FieldName.trimmed();
    // The default name counts on from the fields already present, so a dataset with two fields
    // gets "Field3".
    if (name.isEmpty())
        name = QStringLiteral("Field%1").arg(dataSet.fieldCount() + 1);
    platform::Field &field = dataSet.createField(name, structure.FieldType, structure.Size);
    field.setAlignment(structure.Alignment);
    // Precision is set only for types that carry one; for other types it is not passed to the
    // field.
    if (platform::hasPrecision(structure.FieldType))
        field.setPrecision(structure.Precision);
    field.setVisible(structure.Visible);
    field.setReadOnly(structure.ReadOnly);
    field.setRequired(structure.Required);
    field.setOrigin(structure.Origin);
    field.setDisplayLabel(structure.DisplayLabel);
    field.setAutoGenerateValue(structure.AutoGenerateValue);
    field.setInKey(structure.Key);
    if ((structure.FieldType == FieldType::String || structure.FieldType == FieldType::WideString)
        && structure.Size <= 0)
        throw EDataSetSerializeException(QStringLiteral("Size not defined for field \"%1\".").arg(name));
    return field;
}

Json TDataSetSerializeUtils::BooleanToJSON(bool value)
{
    return Json(value);
}

FieldType TDataSetSerializeUtils::GetDataType(const Json &value)
{
    if (value.is_number())
        return FieldType::Float;
    if (value.is_boolean())
        return FieldType::Boolean;
    return FieldType::String;
}

Json jsonNumber(double value)
{
    if (!std::isfinite(value))
        return Json(nullptr);
    // Whole values that fit 64 bits are written with every digit.
    if (value == std::trunc(value)) {
        // A whole number that truncatedInt64 yields a value for is written as that integer.
        if (const auto whole = platform::truncatedInt64(value))
            return Json(static_cast<std::int64_t>(*whole));
    }
    char buffer[64];
    // Fifteen significant digits drop binary noise: 0.1+0.2 prints as "0.3" and 2.9999999999999996
    // prints as "3".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    // Starting from the original value means a failed read writes the unrounded double.
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    // A result that rounding made whole and that lies below 2^53 goes out as an integer, so
    // 2.9999999999999996 is written as 3.
    if (std::fabs(rounded) < 9007199254740992.0 && rounded == std::trunc(rounded))
        return Json(static_cast<std::int64_t>(rounded));
    return Json(rounded);
}

bool FitsDoubleExactly(const Json &value)
{
    constexpr std::uint64_t kExactLimit = std::uint64_t(1) << 53;
    constexpr auto kHighest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // 2^53 is the last unsigned value up to which every whole number is exact, so
        // 9007199254740993 (2^53+1) gives false.
        return number <= kExactLimit || number > kHighest;
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        // Signed numbers are exact only within plus or minus 2^53.
        return number >= -std::int64_t(kExactLimit) && number <= std::int64_t(kExactLimit);
    }
    return true;
}

namespace {

QDateTime qDateTimeOf(rtl::DateTime value, Qt::TimeSpec spec)
{
    int year, month, day, hour, minute, second, msec;
    rtl::DecodeDateTime(value, year, month, day, hour, minute, second, msec);
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), spec);
}

} // namespace

QString DateToISO8601(rtl::DateTime value, bool inputIsUTC)
{
    if (inputIsUTC)
        return qDateTimeOf(value, Qt::UTC).toString(Qt::ISODateWithMs);
    // A local time is written with its offset from UTC.
    const QDateTime local = qDateTimeOf(value, Qt::LocalTime);
    // The wall time is kept and the zone is marked, so 14:00 local at UTC+2 is written as
    // "...T14:00:00.000+02:00".
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

bool TryISO8601ToDate(const QString &text, bool returnUTC, rtl::DateTime &value)
{
    QDateTime moment = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!moment.isValid())
        return false;
    // Zone-less text parses as local time; relabelling it as UTC keeps the clock, so 10:00 stays
    // 10:00 UTC before the conversion below.
    if (moment.timeSpec() == Qt::LocalTime)
        moment.setTimeSpec(Qt::UTC);
    moment = returnUTC ? moment.toUTC() : moment.toLocalTime();
    rtl::DateTime datePart = 0;
    rtl::DateTime timePart = 0;
    const QDate d = moment.date();
    const QTime t = moment.time();
    // If rtl cannot encode the parts, the result is false and value is left as it was.
    if (!rtl::TryEncodeDate(d.year(), d.month(), d.day(), datePart)
        || !rtl::TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), timePart))
        return false;
    value = rtl::ComposeDateTime(datePart, timePart);
    return true;
}

} // namespace services
