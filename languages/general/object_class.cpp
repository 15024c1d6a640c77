#include "languages/general/object_class.h"

#include "engine/compiler/script.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/handles.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "languages/general/script_objects.h"

namespace general {

namespace {

// Objects whose lifetime the host manages: freeing one from a script would
// free it a second time later.
bool heldByHost(TseCustomScripter &scripter, const QObject *object)
{
    if (qobject_cast<const TseScripterLibrary *>(object))
        return true;
    TseObjects &instances = scripter.DefaultInstances();
    for (int i = 0; i < instances.Count(); ++i)
        if (instances.Items(i).Instance == object)
            return true;
    return false;
}

void createObject(TseVirtualMachine &machine)
{
    const TseClass *entry = machine.GetCurrentClass();
    QObject *made = nullptr;
    if (!entry || entry->ClassRef == &QObject::staticMetaObject)
        made = new TObjectInstance(&ScriptObjectOwner(machine));
    else if (entry->ClassRef)
        // Only the class's own constructor makes a usable object; moc
        // answers nullptr when there is none without arguments.
        made = entry->ClassRef->newInstance();
    if (!made)
        machine.RuntimeError(QStringLiteral("Class '%1' has no constructor without arguments").arg(entry->Name()));
    machine.ReturnOutputArg(engine::ObjectToVariant(made));
}

void freeObject(TseVirtualMachine &machine)
{
    const engine::ObjectRef object = machine.CurrentObjectRef();
    if (!object)
        return;
    QObject *qobject = object.qobject();
    if (!qobject || heldByHost(machine.Scripter(), qobject))
        machine.RuntimeError(QStringLiteral("The object belongs to the host and cannot be freed"));
    delete qobject;
}

} // namespace

void DefineObjectClass(TseClasses &classes)
{
    // Every host object is a TObject: `is` and casts ask the host classes.
    TseClass &entry = classes.FindOrAdd(QStringLiteral("TObject"));
    entry.ClassRef = &QObject::staticMetaObject;
    entry.DefineMethod(QStringLiteral("Create"), 0, engine::tkClass, &TObjectInstance::staticMetaObject, createObject,
                       true);
    entry.DefineMethod(QStringLiteral("Free"), 0, engine::tkNone, nullptr, freeObject);
}

} // namespace general
