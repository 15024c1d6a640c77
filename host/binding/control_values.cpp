/*
 * Reads and writes a bound control's value through Qt's property system by property name, so any
 * class that publishes the right property is served the same way. A missing property or a rejected
 * write throws EInvalidOperation, naming the control's script class and the property. Dates use
 * DateTime where the class has it and Date otherwise, converting between rtl::DateTime and
 * QDateTime or QDate according to the property's type. Where a class has no IsEmpty, the
 * empty-date marker from field_dates stands for "no date".
 */
#include "host/binding/control_values.h"

#include "host/binding/control_kinds.h"
#include "host/binding/field_dates.h"
#include "toolkit/errors.h"
#include "toolkit/fmx_object.h"

#include <QDate>
#include <QDateTime>
#include <QMetaProperty>

namespace host {

namespace {

QMetaProperty propertyOf(const QObject &control, const char *name)
{
    const QMetaObject *meta = control.metaObject();
    const int index = meta->indexOfProperty(name);
    // An invalid QMetaProperty means "absent", so callers can test isValid instead of catching an
    // exception.
    return index < 0 ? QMetaProperty() : meta->property(index);
}

[[noreturn]] void missing(const QObject &control, const char *name)
{
    throw toolkit::EInvalidOperation(
        QStringLiteral("A %1 has no %2 to bind").arg(ScriptClassOf(&control), QLatin1String(name)));
}

QMetaProperty requiredProperty(const QObject &control, const char *name)
{
    const QMetaProperty property = propertyOf(control, name);
    if (!property.isValid())
        missing(control, name);
    return property;
}

void write(QObject &control, const QMetaProperty &property, const QVariant &value)
{
    // QMetaProperty::write returns false both when the value cannot be converted and when the
    // property cannot be written; either case is reported as a missing property.
    if (!property.write(&control, value))
        missing(control, property.name());
}

// The date property: a date-time where the class has one, else its date.
QMetaProperty dateProperty(const QObject &control)
{
    const QMetaProperty dateTime = propertyOf(control, "DateTime");
    // DateTime wins where both exist; only when it is absent is Date required, so a class with
    // neither throws here.
    return dateTime.isValid() ? dateTime : requiredProperty(control, "Date");
}

} // namespace

QString ControlText(const QObject &control) { return requiredProperty(control, "Text").read(&control).toString(); }

void SetControlText(QObject &control, const QString &text) { write(control, requiredProperty(control, "Text"), text); }

int ControlItemIndex(const QObject &control)
{
    return requiredProperty(control, "ItemIndex").read(&control).toInt();
}

void SetControlItemIndex(QObject &control, int index)
{
    write(control, requiredProperty(control, "ItemIndex"), index);
}

rtl::DateTime ControlDateTime(const QObject &control)
{
    const QVariant value = dateProperty(control).read(&control);
    // The switch is on the type of the value that was read. An invalid QDate gives the serial 0,
    // and any other type is read as a double and taken as a date serial.
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return rtl::DateTimeFromQDateTime(value.toDateTime());
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        return date.isValid() ? rtl::EncodeDate(date.year(), date.month(), date.day()) : 0;
    }
    default:
        return value.toDouble();
    }
}

void SetControlDateTime(QObject &control, rtl::DateTime value)
{
    const QMetaProperty property = dateProperty(control);
    // The switch is on the property's declared type, so the same rtl::DateTime is written as a
    // QDateTime, a QDate or a raw serial, depending on the class.
    switch (property.typeId()) {
    case QMetaType::QDateTime:
        write(control, property, rtl::QDateTimeFromDateTime(value));
        break;
    case QMetaType::QDate: {
        // Only year, month and day are written, so the time of day in the value is lost on a Date
        // property.
        int year = 0, month = 0, day = 0;
        rtl::DecodeDate(value, year, month, day);
        write(control, property, QDate(year, month, day));
        break;
    }
    default:
        write(control, property, value);
    }
}

std::optional<rtl::DateTime> ControlDate(const QObject &control)
{
    const QMetaProperty empty = propertyOf(control, "IsEmpty");
    // When IsEmpty is set, the date property is not read at all, whatever it holds.
    if (empty.isValid() && empty.read(&control).toBool())
        return std::nullopt;
    const rtl::DateTime value = ControlDateTime(control);
    if (IsEmptyDateMarker(value))
        return std::nullopt;
    return value;
}

void SetControlDate(QObject &control, const std::optional<rtl::DateTime> &value)
{
    // The marker is written even for nullopt, so classes without IsEmpty still show no date;
    // classes that have IsEmpty also get it set to true.
    SetControlDateTime(control, value.value_or(EmptyDateMarker()));
    const QMetaProperty empty = propertyOf(control, "IsEmpty");
    if (!value && empty.isValid())
        write(control, empty, true);
}

QString ControlTagText(const QObject &control)
{
    const auto *object = qobject_cast<const toolkit::TFmxObject *>(&control);
    // Objects that are not TFmxObject read as empty text, and SetControlTagText leaves them
    // unchanged.
    return object ? object->TagString() : QString();
}

void SetControlTagText(QObject &control, const QString &text)
{
    if (auto *object = qobject_cast<toolkit::TFmxObject *>(&control))
        object->SetTagString(text);
}

} // namespace host
