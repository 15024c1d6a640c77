#include "engine/vm/script_base_object.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/handles.h"
#include "engine/vm/virtual_machine.h"

#include <QScopeGuard>

TScriptBaseObject::~TScriptBaseObject()
{
    destroying_ = true;
    if (TseScript *script = runScript_) {
        runScript_ = nullptr;
        script->OnDestroy = nullptr;
        script->Collection().Remove(script);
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
    // The scripter may go first; then the object has no script any more.
    script.OnDestroy = [this](TseScript &) { runScript_ = nullptr; };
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
    return entry;
}
