// The class registry: constants, objects, enumerations and host variables as
// properties.

#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/typed_values.h"

namespace {

// Reads the value stored on the property it belongs to, so every descendant's
// copy reads its own.
TseAccessor storedValueGetter()
{
    return TseAccessor::Bound(
        [](engine::THostCall &call, const TseProperty &property) { call.ReturnOutputArg(property.StoredValue); });
}

} // namespace

TseProperty *TseClass::AddConstant(const QString &name, const engine::Value &value)
{
    // No setter is passed, and the value is stored only after SetProp returns the property, so the
    // getter reads whatever StoreValue put there.
    TseProperty *property = SetProp(name, engine::tkVariant, storedValueGetter(), nullptr);
    property->StoreValue(value);
    return property;
}

TseProperty *TseClass::AddObject(const QString &name, QObject *object)
{
    // The object value is a handle, so it reads as nil once the object is gone.
    TseProperty *property =
        SetProp(name, engine::tkClass, storedValueGetter(), nullptr, object ? object->metaObject() : nullptr);
    // The class passed to SetProp is the object's meta-object; a null object passes none.
    property->StoreValue(engine::ObjectToVariant(object));
    return property;
}

// Same as AddObject, under a second name.
TseProperty *TseClass::AddHostObjectProp(const QString &name, QObject *object) { return AddObject(name, object); }

void TseClass::AddEnumeration(const QMetaEnum &enumeration)
{
    // Flag enumerations and invalid type information go to seDefinitionError.
    if (!enumeration.isValid() || enumeration.isFlag())
        seDefinitionError(QStringLiteral("Invalid type information on call to AddEnumeration"));
    for (int i = 0; i < enumeration.keyCount(); ++i) {
        const QString key = QString::fromLatin1(enumeration.key(i));
        // Keys named False or True are skipped, so an enumeration holding them adds no constants
        // under those names.
        if (SameName(key, QStringLiteral("False")) || SameName(key, QStringLiteral("True")))
            continue;
        // Each constant holds the key's integer value; a key with value 2 reads as Integer 2.
        AddConstant(key, engine::Value::makeInteger(enumeration.value(i)));
    }
}

void TseClass::AddEnumeration(QMetaType type)
{
    // A bool type adds nothing and reports no error; any other type must map to a valid
    // enumeration.
    if (type.id() == QMetaType::Bool)
        return;
    const QMetaEnum enumeration = engine::EnumOfType(type);
    if (!enumeration.isValid())
        seDefinitionError(QStringLiteral("Invalid type information on call to AddEnumeration"));
    AddEnumeration(enumeration);
}

// ---- host variables ----------------------------------------------------------------------

namespace {

// The getter and setter capture the raw pointer, so the host variable must stay valid for as long
// as the property can be read or written. Read turns the host value into a script value, and Write
// turns the first input argument back into a host value.
template <class T, class Read, class Write>
TseProperty *addVariable(TseClass &entry, const QString &name, T *variable, Read read, Write write)
{
    // A null pointer goes to seDefinitionError before any closure is built.
    if (!variable)
        seDefinitionError(QStringLiteral("Variable is unassigned or not a variant"));
    auto getter = engine::MakeHostProc([variable, read](engine::THostCall &call) { call.ReturnOutputArg(read(*variable)); });
    auto setter = engine::MakeHostProc(
        [variable, write](engine::THostCall &call) { *variable = write(call.GetInputArg(0)); });
    return entry.SetProp(name, engine::tkVariant, getter, setter);
}

} // namespace

TseProperty *TseClass::AddVariable(const QString &name, engine::Value *variable)
{
    // Reads copy the value. Writes store VariantDeref of the argument, so a by-reference argument
    // is kept as the value it finally names, not as a reference.
    return addVariable(
        *this, name, variable, [](const engine::Value &v) { return v; },
        [](const engine::Value &v) { return engine::VariantDeref(v); });
}

TseProperty *TseClass::AddVariable(const QString &name, double *variable)
{
    return addVariable(
        *this, name, variable, [](double v) { return engine::Value::makeDouble(v); },
        [](const engine::Value &v) { return engine::VariantToFloat(v); });
}

TseProperty *TseClass::AddVariable(const QString &name, float *variable)
{
    // Reads widen to double; writes narrow the engine's double back to float and lose precision.
    return addVariable(
        *this, name, variable, [](float v) { return engine::Value::makeDouble(v); },
        [](const engine::Value &v) { return float(engine::VariantToFloat(v)); });
}

TseProperty *TseClass::AddVariable(const QString &name, QString *variable)
{
    return addVariable(
        *this, name, variable, [](const QString &v) { return engine::Value::makeUString(v); },
        [](const engine::Value &v) { return engine::VariantToStr(v); });
}

TseProperty *TseClass::AddVariable(const QString &name, QByteArray *variable)
{
    // The bytes are read and written as UTF-8.
    return addVariable(
        *this, name, variable, [](const QByteArray &v) { return engine::Value::makeUString(QString::fromUtf8(v)); },
        [](const engine::Value &v) { return engine::VariantToStr(v).toUtf8(); });
}

TseProperty *TseClass::AddVariable(const QString &name, std::int32_t *variable)
{
    // Writes use VariantToInt, so "2,5" stores 2 and a value beyond 32 bits keeps its low 32 bits.
    return addVariable(
        *this, name, variable, [](std::int32_t v) { return engine::Value::makeInteger(v); },
        [](const engine::Value &v) { return engine::VariantToInt(v); });
}

TseProperty *TseClass::AddVariable(const QString &name, bool *variable)
{
    // Writes use VariantToBool, so 0.4 stores false and "2" stores true.
    return addVariable(
        *this, name, variable, [](bool v) { return engine::Value::makeBoolean(v); },
        [](const engine::Value &v) { return engine::VariantToBool(v); });
}
