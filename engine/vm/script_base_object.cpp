#include "engine/vm/script_base_object.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/handles.h"
#include "engine/vm/virtual_machine.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <memory>

namespace {

// Removes the copy from its scripter's scripts from the event loop, once no
// code of it runs; nothing when the scripter has freed it by then.
void removeFromEventLoop(TseScript &script, const std::shared_ptr<bool> &alive)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [alive, copy = &script] {
            if (!*alive)
                return;
            auto *machine = static_cast<TseVirtualMachine *>(copy->VirtualMachine());
            // Running again: the end of that run posts the removal anew.
            if (!machine || !machine->Running())
                copy->Collection().Remove(copy);
        },
        Qt::QueuedConnection);
}

// The copy of an object that is gone. Code of the copy may be running (a
// method freeing its own object): it keeps running on the copy, which goes
// once that run has ended, so that no call returns into a freed script.
// Without an event loop the scripter frees it with its other scripts.
void releaseCopy(TseScript &script)
{
    auto *machine = static_cast<TseVirtualMachine *>(script.VirtualMachine());
    if (!machine || !machine->Running()) {
        script.OnDestroy = nullptr;
        script.Collection().Remove(&script);
        return;
    }
    auto alive = std::make_shared<bool>(true);
    script.OnDestroy = [alive](TseScript &) { *alive = false; };
    machine->OnRunningChanged = [alive](TseVirtualMachine &vm) {
        if (!vm.Running())
            removeFromEventLoop(vm.Script(), alive);
    };
}

} // namespace

TScriptBaseObject::~TScriptBaseObject()
{
    destroying_ = true;
    if (TseScript *script = runScript_) {
        runScript_ = nullptr;
        releaseCopy(*script);
    }
}

void TScriptBaseObject::CreateFromScript(TseVirtualMachine &machine)
{
    TseClass *entry = machine.GetCurrentClass();
    if (!entry)
        machine.RuntimeError(QStringLiteral("Cannot create script-based object: CurrentClass not specified."));
    if (!entry->BaseScript)
        machine.RuntimeError(QStringLiteral("Cannot create script-based object: BaseScript not assigned."));
    TseScript &script = MakeInstanceScript(machine, *entry, this);
    runScript_ = &script;
    // The scripter frees its scripts last: an object the scripts never freed
    // goes with its copy.
    script.OnDestroy = [this](TseScript &) {
        runScript_ = nullptr;
        delete this;
    };
    script.ScriptInfo().Behavior = sbClass;
    static_cast<TseVirtualMachine *>(script.VirtualMachine())->Execute();
}

TseScript &MakeInstanceScript(TseVirtualMachine &machine, TseClass &entry, QObject *object)
{
    TseScript *base = entry.BaseScript;
    QByteArray image;
    base->SaveCodeToStream(image);
    const QString className = base->ScriptInfo().ScriptClassName;

    TseScripts &scripts = machine.Owner().Scripts();
    TseScript &script = scripts.Add();
    // A copy that cannot be made is not left behind.
    auto removeOnError = qScopeGuard([&] { scripts.Remove(&script); });
    script.SetSourceCode(base->SourceCode());
    script.LoadCodeForInstance(image);
    removeOnError.dismiss();
    script.SetOriginalScript(base);
    script.OriginalObject = object;
    script.DefInstances().Add(className, object, &entry);
    script.InternalClass().SetProp(
        QStringLiteral("Self"), engine::tkVariant,
        engine::MakeHostProc([object = &script.OriginalObject](engine::THostCall &call) {
            call.ReturnOutputArg(engine::ObjectToVariant(object->data()));
        }),
        nullptr);
    return script;
}

std::unique_ptr<TScriptBaseObject> MakeScriptBaseObject() { return std::make_unique<TScriptBaseObject>(); }

namespace {

// Free: a nil or freed object frees nothing, as everywhere in scripts.
void freeScriptObject(engine::THostCall &call)
{
    delete qobject_cast<TScriptBaseObject *>(call.CurrentObject().qobject());
}

} // namespace

TseClass *DefineScriptBaseObjectClass(TseClasses &classes, TScriptBaseObjectFactory factory)
{
    TseClass *entry = classes.DefineClass(&TScriptBaseObject::staticMetaObject);
    entry->DefineMethod(
        QStringLiteral("Create"), 0, engine::tkClass, &TScriptBaseObject::staticMetaObject,
        [factory](TseVirtualMachine &machine) {
            std::unique_ptr<TScriptBaseObject> object = factory();
            object->CreateFromScript(machine);
            // From here on the script frees it (or its owner does).
            machine.ReturnOutputArg(engine::ObjectToVariant(object.release()));
        },
        true);
    entry->DefineMethod(QStringLiteral("Free"), 0, engine::tkNone, nullptr, engine::MakeHostProc(freeScriptObject));
    return entry;
}
