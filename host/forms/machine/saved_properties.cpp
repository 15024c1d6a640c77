#include "host/forms/machine/saved_properties.h"

#include "engine/registry/conversions.h"
#include "engine/registry/typed_values.h"
#include "engine/registry/value.h"
#include "rtl/conversions.h"
#include "rtl/exception.h"
#include "toolkit/component.h"
#include "toolkit/streaming/property_values.h"

#include <QMetaEnum>

namespace host::forms {

namespace {

using engine::TseTypeKind;

std::int64_t enumerationOrdinal(const QMetaType type, const QString &text)
{
    if (qint64 number = 0; rtl::TryStrToInt64(text, number))
        return number;
    if (type.id() == QMetaType::Bool) {
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return 0;
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return 1;
        throw rtl::EConvertError(QStringLiteral("'%1' is not a value of Boolean").arg(text));
    }
    return engine::VariantToOrdinal(engine::Value::makeUString(text), engine::EnumOfType(type));
}

// "[a,b]": each element's name exactly as it stands between the commas.
std::int64_t setMask(const QMetaType type, const QString &text)
{
    if (text.size() < 3)
        return 0;
    const QMetaEnum elements = engine::EnumOfType(type);
    std::int64_t mask = 0;
    for (const QString &element : text.mid(1, text.size() - 2).split(u','))
        mask |= engine::VariantToOrdinal(engine::Value::makeUString(element), elements);
    return mask;
}

QVariant typedValue(toolkit::TComponent &form, const QMetaProperty &property, const QString &text)
{
    const QMetaType type = property.metaType();
    switch (engine::PlatformTypeKind(type)) {
    case TseTypeKind::tkInteger:
        return engine::OrdinalAsTyped(type, rtl::StrToInt(text));
    case TseTypeKind::tkInt64:
        return engine::OrdinalAsTyped(type, rtl::StrToInt64(text));
    case TseTypeKind::tkEnumeration:
        return engine::OrdinalAsTyped(type, enumerationOrdinal(type, text));
    case TseTypeKind::tkSet:
        return engine::OrdinalAsTyped(type, setMask(type, text));
    case TseTypeKind::tkFloat: {
        QVariant value(rtl::StrToFloat(text));
        value.convert(type);
        return value;
    }
    case TseTypeKind::tkString:
    case TseTypeKind::tkLString:
    case TseTypeKind::tkWString:
    case TseTypeKind::tkUString:
    case TseTypeKind::tkVariant:
        return QVariant(text);
    case TseTypeKind::tkClass: {
        QObject *component = form.FindComponent(text);
        if (component && !component->metaObject()->inherits(type.metaObject()))
            component = nullptr;
        return QVariant(type, &component);
    }
    default:
        return QVariant();
    }
}

} // namespace

void ApplySavedProperty(toolkit::TComponent &form, const QString &name, const QString &value)
{
    const QMetaProperty property = toolkit::FindPublishedProperty(&form, name);
    if (!property.isValid() || !property.isWritable())
        return;
    const QVariant typed = typedValue(form, property, value);
    if (typed.isValid())
        property.write(&form, typed);
}

} // namespace host::forms
