#include "engine/vm/script_base_object.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/compiler/scripts.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/handles.h"
#include "engine/vm/virtual_machine.h"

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
    TseScript *base = entry->BaseScript;
    if (!base)
        machine.RuntimeError(QStringLiteral("Cannot create script-based object: BaseScript not assigned."));
    QByteArray image;
    base->SaveCodeToStream(image);
    const QString className = base->ScriptInfo().ScriptClassName;

    TseScript &script = machine.Owner().Scripts().Add();
    runScript_ = &script;
    // The scripter may go first; then the object has no script any more.
    script.OnDestroy = [this](TseScript &) { runScript_ = nullptr; };
    script.SetSourceCode(base->SourceCode());
    script.LoadCodeForInstance(image);
    script.ScriptInfo().Behavior = sbClass;
    script.SetOriginalScript(base);
    script.OriginalObject = this;
    script.DefInstances().Add(className, static_cast<QObject *>(this), entry);
    script.InternalClass().SetProp(
        QStringLiteral("Self"), engine::tkVariant,
        engine::MakeHostProc([object = &script.OriginalObject](engine::THostCall &call) {
            call.ReturnOutputArg(engine::ObjectToVariant(object->data()));
        }),
        nullptr);
    static_cast<TseVirtualMachine *>(script.VirtualMachine())->Execute();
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
