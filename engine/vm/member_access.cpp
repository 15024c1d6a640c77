// Run-time member access: the parts the registry's late-bound resolution
// fills in, and the class tests that need only class names.

#include "engine/vm/member_access.h"

#include "engine/compiler/instruction.h"
#include "engine/compiler/internal_object.h"
#include "engine/registry/class_registry.h"
#include "engine/compiler/script.h"
#include "engine/scripter.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/virtual_machine.h"

#include <QMetaObject>

namespace vm_members {

namespace {

QString memberName(const TseVirtualMachine &vm)
{
    const TSimplifiedCode *code = vm.CurrentInstruction();
    return code ? code->vString : QString();
}

// Late-bound access is resolved by the registry's run-time lookup, which is
// not part of the machine.
[[noreturn]] void lateBoundUnavailable(TseVirtualMachine &vm)
{
    vm.RuntimeErrorWithPosition(vm_messages::UnknownMember(memberName(vm)));
}

} // namespace

const TMachineProc &LateBoundPropertyRead()
{
    static const TMachineProc proc = [](TseVirtualMachine &vm) { lateBoundUnavailable(vm); };
    return proc;
}

const TMachineProc &LateBoundPropertyWrite()
{
    static const TMachineProc proc = [](TseVirtualMachine &vm) { lateBoundUnavailable(vm); };
    return proc;
}

const TMachineProc &LateBoundMethodCall()
{
    static const TMachineProc proc = [](TseVirtualMachine &vm) { lateBoundUnavailable(vm); };
    return proc;
}

const TMachineProc &UnresolvedMember()
{
    static const TMachineProc proc = [](TseVirtualMachine &vm) {
        vm.RuntimeErrorWithPosition(vm_messages::UnknownMember(memberName(vm)));
    };
    return proc;
}

bool ReadDefaultProperty(TseVirtualMachine &, const engine::ObjectRef &, std::span<const engine::Value>,
                         engine::Value &)
{
    return false;
}

bool WriteDefaultProperty(TseVirtualMachine &, const engine::ObjectRef &, std::span<const engine::Value>,
                          const engine::Value &)
{
    return false;
}

TseClass *ClassOfObject(TseVirtualMachine &vm, const engine::ObjectRef &object)
{
    TseClasses &classes = vm.Scripter().Classes();
    if (const QObject *qobject = object.qobject()) {
        for (const QMetaObject *meta = qobject->metaObject(); meta; meta = meta->superClass())
            if (TseClass *entry = classes.ClassByName(QString::fromLatin1(meta->className())))
                return entry;
        return nullptr;
    }
    if (const auto *internal = object.as<TseInternalObject>(engine::HandleKind::InternalObject))
        return classes.ClassByName(internal->ClassName());
    return nullptr;
}

bool ObjectIsOfClass(TseVirtualMachine &, const engine::ObjectRef &object, const TseClass &entry)
{
    if (const QObject *qobject = object.qobject()) {
        for (const QMetaObject *meta = qobject->metaObject(); meta; meta = meta->superClass())
            if (SameName(QString::fromLatin1(meta->className()), entry.Name()))
                return true;
        return false;
    }
    if (const auto *internal = object.as<TseInternalObject>(engine::HandleKind::InternalObject))
        return SameName(internal->ClassName(), entry.Name());
    return false;
}

} // namespace vm_members
