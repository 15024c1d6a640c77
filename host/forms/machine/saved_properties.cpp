#include "host/forms/machine/saved_properties.h"

#include "toolkit/component.h"
#include "toolkit/streaming/property_values.h"

namespace host::forms {

namespace {

// A component reference names one of the form's own components; anything
// else reads as every property text does.
QVariant typedValue(toolkit::TComponent &form, const QMetaProperty &property, const QString &text)
{
    const QMetaType type = property.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        QObject *component = form.FindComponent(text);
        if (component && !component->metaObject()->inherits(type.metaObject()))
            component = nullptr;
        return QVariant(type, &component);
    }
    return toolkit::PropertyValueFromText(text, property);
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
