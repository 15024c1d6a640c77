// TseCustomScripter: the registration API. Global members live on the class
// of the scripter's internal object; classes and records go to the registry.

#include "engine/scripter/scripter.h"

#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/registry/host_call.h"
#include "engine/registry/host_type_info.h"

// Global methods go onto the internal object's class; the proc is moved into it.
TseMethod *TseCustomScripter::DefineMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                                           const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod,
                                           int defArgCount, const QString &parameterHints)
{
    return InternalClass().DefineMethod(name, argCount, resultDataType, resultClass, std::move(proc), isClassMethod,
                                        defArgCount, parameterHints);
}

TseProperty *TseCustomScripter::DefineProp(const QString &name, engine::TseTypeKind dataType,
                                           const TseAccessor &getter, const TseAccessor &setter,
                                           const QMetaObject *propertyClass, bool isClassProp, int indexCount)
{
    return InternalClass().DefineProp(name, dataType, getter, setter, propertyClass, isClassProp, indexCount);
}

bool TseCustomScripter::RemoveProperty(const QString &name) { return InternalClass().RemoveProperty(name); }

// True when the internal class finds a property by that name.
bool TseCustomScripter::PropertyExists(const QString &name) const
{
    return InternalClass().PropertyByName(name) != nullptr;
}

TseProperty *TseCustomScripter::AddConstant(const QString &name, const engine::Value &value)
{
    return InternalClass().AddConstant(name, value);
}

void TseCustomScripter::AddEnumeration(const QMetaEnum &enumeration) { InternalClass().AddEnumeration(enumeration); }

void TseCustomScripter::AddEnumeration(QMetaType type) { InternalClass().AddEnumeration(type); }

TseProperty *TseCustomScripter::AddObject(const QString &name, QObject *object)
{
    return InternalClass().AddObject(name, object);
}

// Registers the object under its objectName; a null component is passed on with an empty name.
TseProperty *TseCustomScripter::AddComponent(QObject *component)
{
    return AddObject(component ? component->objectName() : QString(), component);
}

// QObject::children gives direct children only, so grandchildren are not added; unnamed children
// are still passed, with an empty name. A null component adds nothing.
void TseCustomScripter::AddComponents(QObject *component)
{
    if (!component)
        return;
    for (QObject *owned : component->children())
        AddObject(owned->objectName(), owned);
}

TseClass *TseCustomScripter::DefineClass(const QMetaObject *hostClass, const QString &className)
{
    return classes_.DefineClass(hostClass, className);
}

// DefineClass with the class name left to its default.
TseClass *TseCustomScripter::AddHostClass(const QMetaObject *hostClass) { return DefineClass(hostClass); }

TseClass *TseCustomScripter::DefineClassByRTTI(const QMetaObject *hostClass, const QString &className,
                                               TMemberVisibilities visibilityFilter, bool recursive,
                                               TRedefineOption redefine)
{
    // Packs the three filters into TDefineClassOptions so the registry gets them as one value.
    TDefineClassOptions options;
    options.VisibilityFilter = visibilityFilter;
    options.Recursive = recursive;
    options.Redefine = redefine;
    return classes_.DefineClass(hostClass, options, className);
}

// Only the argument order differs; it forwards to the overload above.
TseClass *TseCustomScripter::DefineClassByRTTI(const QMetaObject *hostClass, TRedefineOption redefine, bool recursive,
                                               const QString &className, TMemberVisibilities visibilityFilter)
{
    return DefineClassByRTTI(hostClass, className, visibilityFilter, recursive, redefine);
}

TseClass *TseCustomScripter::DefineRecord(QMetaType recordType, const QString &recordName)
{
    return classes_.DefineRecord(recordType, recordName);
}

TseClass *TseCustomScripter::DefineRecordByRTTI(QMetaType recordType)
{
    return classes_.DefineRecordByRTTI(recordType);
}

namespace {

// The component of that name the object owns (names compare ignoring case).
QObject *ownedComponent(QObject *owner, const QString &name)
{
    // Searches direct children only and returns the first match in child order; a null owner gives
    // nullptr.
    if (!owner)
        return nullptr;
    for (QObject *owned : owner->children())
        if (SameName(owned->objectName(), name))
            return owned;
    return nullptr;
}

} // namespace

TseClass *TseCustomScripter::DefineFormClass(QObject *form, const QString &formClassName)
{
    if (!form)
        return nullptr;
    // metaObject() is the most-derived class of the form object, not the static type.
    TseClass *entry = classes_.DefineClass(form->metaObject(), formClassName);
    for (QObject *owned : form->children()) {
        const QString name = owned->objectName();
        // A child without a name could not be found again by name, so it gets no property.
        if (name.isEmpty())
            continue;
        // Found again in the current object at run time: each instance of
        // the form class has components of its own.
        entry->DefineProp(name, engine::tkClass,
                          engine::MakeHostProc([name](engine::THostCall &call) {
                              // If the current object has no child of that name, ownedComponent
                              // gives nullptr and that is what the property returns.
                              call.ReturnOutputArg(
                                  engine::ObjectToVariant(ownedComponent(call.CurrentObject().qobject(), name)));
                          }),
                          nullptr, owned->metaObject());
    }
    return entry;
}

TseClass *TseCustomScripter::AddForm(QObject *form, const QString &formClassName)
{
    // The name is needed because AddComponent registers the form under its objectName.
    if (!form || form->objectName().isEmpty())
        seDefinitionError(QStringLiteral("Cannot add form without a name"));
    // The form instance becomes a global object first, then its class gets one property per named
    // child.
    AddComponent(form);
    return DefineFormClass(form, formClassName);
}

TseClass *TseCustomScripter::AddDataModule(QObject *dataModule, const QString &dataModuleClassName)
{
    if (!dataModule || dataModule->objectName().isEmpty())
        seDefinitionError(QStringLiteral("Cannot add data module without a name"));
    AddComponent(dataModule);
    return DefineFormClass(dataModule, dataModuleClassName);
}

TseClass *TseCustomScripter::UsesObject(QObject *object, const QString &name, const QString &className)
{
    // Only the class of the default-instance entry that Add gives back is returned.
    return defaultInstances_.Add(object, name, className).seClass;
}

TseClass &TseCustomScripter::DefineScriptClass(const QString &className, bool isForm)
{
    // Form classes use the scripter's current script-form class, other classes the script base
    // object class.
    const QMetaObject *hostClass = isForm ? ScriptFormClass() : scriptBaseObjectClass_;
    // When that host class is null or DefineClass gives null, a class is found or added by name
    // alone.
    if (TseClass *entry = hostClass ? classes_.DefineClass(hostClass, className) : nullptr)
        return *entry;
    return classes_.FindOrAdd(className);
}

TseClass *TseCustomScripter::SystemLibrary() const { return ClassByName(QStringLiteral("TseSystemLibrary")); }

void TseCustomScripter::AddFunction(const QString &, const void *)
{
    // Raw function pointers are never accepted; every call raises a definition error.
    seDefinitionError(QStringLiteral("Use SetProc instead"));
}

// Example: instance "Button1" with "OnClick" gives "Button1Click"; the prefix test ignores case,
// so "onClick" gives "Button1Click" too, and "Once" gives "Button1ce". A null instance gives just
// "Click".
QString TseCustomScripter::BuildEventHandlerName(const QObject *instance, const QString &propName)
{
    QString handler = propName;
    if (handler.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
        handler.remove(0, 2);
    return (instance ? instance->objectName() : QString()) + handler;
}

int TseCustomScripter::DeclareEventHandler(const QString &procName)
{
    // Without a current script nothing is declared and 0 is returned.
    return CurrentScript ? CurrentScript->DeclareRoutineInSource(procName) : 0;
}
