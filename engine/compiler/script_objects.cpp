// TseScript: the objects a script sees through its own default instances and
// its internal object.

#include "engine/compiler/script.h"

#include "engine/compiler/scripter_interface.h"
#include "engine/registry/errors.h"
#include "engine/registry/host_type_info.h"

TseClass *TseScript::UsesObject(QObject *object, const QString &name, const QString &className)
{
    if (!object)
        RaiseInvalidDefaultInstance();
    const QString entryName = className.isEmpty() ? engine::HostClassName(object->metaObject()) : className;
    const QString instanceName = name.isEmpty() ? entryName : name;
    const int existing = defInstances_.IndexOf(instanceName);
    if (existing >= 0)
        return defInstances_.Items(existing).seClass;
    // The object's class comes from its published properties (under the
    // given name, an alias of the class's own entry).
    TseClass *entry = Owner().Classes().DefineClass(object->metaObject(), entryName);
    defInstances_.Add(instanceName, object, entry);
    return entry;
}

void TseScript::UnuseObject(const QString &className)
{
    if (TseClass *entry = Owner().Classes().ClassByName(className))
        defInstances_.RemoveByClass(entry);
}

void TseScript::AddObject(const QString &name, QObject *object)
{
    TseProperty *property = internalClass_->PropertyByName(name);
    if (!property)
        property = &internalClass_->AddProperty(name);
    property->DataType = engine::tkClass;
    property->Setter = nullptr;
    property->Getter = [this, target = QPointer<QObject>(object)](TseVirtualMachine &) {
        if (IScriptMachine *machine = VirtualMachine())
            machine->ReturnOutputArg(engine::ObjectToVariant(target.data()));
    };
}

void TseScript::RemoveObject(const QString &name) { internalClass_->RemoveProperty(name); }
