/*
 * Resolves dotted property paths against a root object by walking its object-valued published
 * properties, and writes values to the property found at the end. ResolvePropertyPath does the
 * walk. PropertyPathObject is built on its result, and WritePropertyValue takes the object and
 * property that the walk returns.
 */
#include "toolkit/property_path.h"

#include "rtl/exception.h"
#include "toolkit/streaming/property_values.h"

#include <QObject>
#include <QStringList>

namespace toolkit {

namespace {

// A name counts as a step only when it is a published property whose type is a QObject pointer, so
// a value property such as Width gives nullptr and "Width.X" stops there.
QObject *objectProperty(QObject *object, const QString &name)
{
    const QMetaProperty property = FindPublishedProperty(object, name);
    if (!property.isValid() || !property.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return property.read(object).value<QObject *>();
}

} // namespace

TPropertyPathEnd ResolvePropertyPath(QObject *root, const QString &path)
{
    const QStringList names = path.split(u'.');
    TPropertyPathEnd end;
    end.lastName = names.back();
    QObject *object = root;
    // The loop stops before the last name, or at the first step that gives no object:
    // "Fill.Nowhere.Color" leaves missingName as "Nowhere".
    for (qsizetype i = 0; object && i + 1 < names.size(); ++i) {
        QObject *next = objectProperty(object, names[i]);
        if (!next)
            end.missingName = names[i];
        object = next;
    }
    if (!object) {
        // missingName is still empty here only when root was null, so the first name is reported.
        if (end.missingName.isEmpty())
            end.missingName = names.front();
        return end;
    }
    end.object = object;
    end.property = FindPublishedProperty(object, end.lastName);
    return end;
}

bool WritePropertyValue(QObject *object, const QMetaProperty &property, const QVariant &value)
{
    QVariant converted = value;
    // A text reads as a property text does ("0.25", "Client", "claRed").
    if (value.typeId() == QMetaType::QString) {
        try {
            converted = PropertyValueFromText(value.toString(), property);
        } catch (const rtl::EConvertError &) {
            return false;
        }
        return converted.isValid() && property.write(object, converted);
    }
    // Non-text values go through QVariant conversion, so 12.5 written to a float property reads
    // back as 12.5f.
    return converted.convert(property.metaType()) && property.write(object, converted);
}

QObject *PropertyPathObject(QObject *root, const QString &path)
{
    const TPropertyPathEnd end = ResolvePropertyPath(root, path);
    if (!end.object || !end.property.isValid()
        || !end.property.metaType().flags().testFlag(QMetaType::PointerToQObject))
        return nullptr;
    return end.property.read(end.object).value<QObject *>();
}

} // namespace toolkit
