/*
 * Decides whether a script's Free may destroy a host object, and stores that answer as dynamic
 * properties on the object itself. MarkHostPart and MarkHostHeld set those properties, and
 * FreeRefusal reads them. InstallFreeRefusal gives a class a Free that raises the refusal, or else
 * calls TObject's own Free.
 */
#include "host/app/script_held_objects.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/handles.h"
#include "engine/registry/host_type_info.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "toolkit/errors.h"

#include <QVariant>

namespace host {

namespace {

// Dynamic properties: they go with the object, so no table outlives it.
constexpr char kPartOfProperty[] = "_mvHostPartOf";
constexpr char kHeldProperty[] = "_mvHostHeld";

// The class name scripts know for an object.
QString scriptClassNameOf(const QObject *object)
{
    // Toolkit objects report their own script class name; any other object falls back to the host
    // name of its meta-object.
    if (auto *persistent = qobject_cast<const toolkit::TPersistent *>(object))
        return persistent->ClassName();
    return engine::HostClassName(object->metaObject());
}

void freeUnlessRefused(TseVirtualMachine &machine)
{
    // A non-empty refusal throws before anything is freed, so a marked object stays alive after
    // the call.
    if (const QObject *object = machine.CurrentObjectRef().qobject()) {
        const QString refusal = FreeRefusal(object);
        if (!refusal.isEmpty())
            throw toolkit::EInvalidOperation(refusal);
    }
    // Everything else frees as every object does.
    TseClass *root = machine.Scripter().Classes().ClassByName(QStringLiteral("TObject"));
    TseMethod *free = root ? root->MethodByName(QStringLiteral("Free")) : nullptr;
    if (!free || !free->Proc)
        machine.RuntimeError(QStringLiteral("The object belongs to the host and cannot be freed"));
    free->Proc(machine);
}

} // namespace

void RaiseFreedObject(const char *name)
{
    throw toolkit::EInvalidOperation(QStringLiteral("%1 has been freed").arg(QLatin1String(name)));
}

void MarkHostPart(QObject *part, const QObject *whole)
{
    // Stores the whole's script class name when marking, so a later refusal can name the whole
    // without keeping a pointer to it.
    if (part && whole)
        part->setProperty(kPartOfProperty, scriptClassNameOf(whole));
}

void MarkHostHeld(QObject *object)
{
    if (object)
        object->setProperty(kHeldProperty, true);
}

QString FreeRefusal(const QObject *object)
{
    if (!object)
        return QString();
    // This is checked before the part mark, so an object that carries both marks gets the held
    // refusal.
    if (object->property(kHeldProperty).toBool())
        return QStringLiteral("The object belongs to the host and cannot be freed");
    const QVariant whole = object->property(kPartOfProperty);
    if (whole.isValid())
        return QStringLiteral("Cannot free %1: it is a part of %2").arg(scriptClassNameOf(object), whole.toString());
    return QString();
}

void InstallFreeRefusal(TseClass &entry)
{
    entry.DefineMethod(QStringLiteral("Free"), 0, engine::tkNone, nullptr, freeUnlessRefused);
}

} // namespace host
