#include "services/dataset_serialize/serialize_utils.h"

#include "services/dataset_serialize/serialize_config.h"

#include <QDateTime>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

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
    if (name.isEmpty())
        name = QStringLiteral("Field%1").arg(dataSet.fieldCount() + 1);
    platform::Field &field = dataSet.createField(name, structure.FieldType, structure.Size);
    field.setAlignment(structure.Alignment);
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
    return fromUtf8(value.dump(indent, ' ', false, Json::error_handler_t::replace));
}

Json jsonNumber(double value)
{
    if (!std::isfinite(value))
        return Json(nullptr);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    double rounded = value;
    std::from_chars(buffer, written.ptr, rounded);
    if (std::fabs(rounded) < 9007199254740992.0 && rounded == std::trunc(rounded))
        return Json(static_cast<std::int64_t>(rounded));
    return Json(rounded);
}

QString jsonValueText(const Json &value)
{
    if (value.is_string())
        return fromUtf8(value.get<std::string>());
    return jsonText(value);
}

QString DateToISO8601(rtl::DateTime value, bool inputIsUTC)
{
    int year, month, day, hour, minute, second, msec;
    rtl::DecodeDateTime(value, year, month, day, hour, minute, second, msec);
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(year, 4, 10, QLatin1Char('0'))
                       .arg(month, 2, 10, QLatin1Char('0'))
                       .arg(day, 2, 10, QLatin1Char('0'))
                       .arg(hour, 2, 10, QLatin1Char('0'))
                       .arg(minute, 2, 10, QLatin1Char('0'))
                       .arg(second, 2, 10, QLatin1Char('0'))
                       .arg(msec, 3, 10, QLatin1Char('0'));
    if (inputIsUTC)
        return text + u'Z';
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second, msec), Qt::LocalTime);
    const int offset = local.offsetFromUtc() / 60;
    const int magnitude = std::abs(offset);
    return text + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1:%2").arg(magnitude / 60, 2, 10, QLatin1Char('0')).arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

bool TryISO8601ToDate(const QString &text, bool returnUTC, rtl::DateTime &value)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return false;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int msec = match.captured(7).isEmpty() ? 0 : match.captured(7).left(3).leftJustified(3, u'0').toInt();
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), msec);
    if (!date.isValid() || !time.isValid())
        return false;
    QDateTime moment(date, time, Qt::UTC);
    const QString zone = match.captured(8);
    if (!zone.isEmpty() && zone != u"Z") {
        const QString digits = QString(zone.mid(1)).remove(u':');
        const int minutes = digits.left(2).toInt() * 60 + (digits.size() > 2 ? digits.mid(2, 2).toInt() : 0);
        moment = moment.addSecs(qint64(zone[0] == u'-' ? minutes : -minutes) * 60);
    }
    if (!returnUTC)
        moment = moment.toLocalTime();
    rtl::DateTime datePart = 0;
    rtl::DateTime timePart = 0;
    const QDate d = moment.date();
    const QTime t = moment.time();
    if (!rtl::TryEncodeDate(d.year(), d.month(), d.day(), datePart)
        || !rtl::TryEncodeTime(t.hour(), t.minute(), t.second(), t.msec(), timePart))
        return false;
    value = rtl::ComposeDateTime(datePart, timePart);
    return true;
}

} // namespace services
