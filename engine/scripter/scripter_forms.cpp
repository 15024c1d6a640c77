/*
 * Keeps process-wide registries as function-local statics: the list of classes declared as
 * script-based forms, the default script-form class, the form factory and the component base
 * class. Registering a class stores it once, and the check accepts any class that is or inherits a
 * registered one. CreateScriptFormInstance builds a form's script from the calling machine's
 * current class and links the script and the form both ways.
 */
#include "engine/scripter/scripter_forms.h"

#include "engine/compiler/script.h"
#include "engine/vm/script_base_object.h"
#include "engine/vm/virtual_machine.h"

#include <vector>

namespace {

// The static is built on first use and shared by every scripter in the process.
std::vector<const QMetaObject *> &formClasses()
{
    static std::vector<const QMetaObject *> classes;
    return classes;
}

} // namespace

void RegisterScriptBasedFormClass(const QMetaObject *formClass)
{
    // Skips null and any class already covered by a registered ancestor or by itself, so
    // registering TBase and then TDerived keeps only TBase, and registering a class twice keeps
    // one entry.
    if (formClass && !ImplementsScriptBasedForm(formClass))
        formClasses().push_back(formClass);
}

bool ImplementsScriptBasedForm(const QMetaObject *formClass)
{
    if (!formClass)
        return false;
    // QMetaObject::inherits is true for the class itself as well as its descendants, so one
    // registered ancestor covers a whole hierarchy.
    for (const QMetaObject *registered : formClasses())
        if (formClass->inherits(registered))
            return true;
    return false;
}

const QMetaObject *&DefaultScriptFormClass()
{
    static const QMetaObject *formClass = nullptr;
    return formClass;
}

TScriptFormFactory &ScriptFormFactory()
{
    static TScriptFormFactory factory;
    return factory;
}

TComponentBaseClass &ComponentBaseClass()
{
    static TComponentBaseClass componentClass;
    return componentClass;
}

TseScript &CreateScriptFormInstance(TseVirtualMachine &machine, IScriptBasedForm &form)
{
    TseClass *entry = machine.GetCurrentClass();
    if (!entry)
        machine.RuntimeError(QStringLiteral("Cannot create script form: CurrentClass not specified."));
    TseScript *base = entry->BaseScript;
    if (!base)
        machine.RuntimeError(QStringLiteral("Cannot create script form: BaseScript not assigned."));
    // The instance script is made for the form's component from the current class entry, then
    // takes the form behaviour and the form resource of the class's base script.
    TseScript &script = MakeInstanceScript(machine, *entry, form.FormComponent());
    script.ScriptInfo().Behavior = sbForm;
    script.ScriptInfo().FormResource = base->ScriptInfo().FormResource;
    form.SetFormScript(&script);
    // When the script is destroyed, the form's pointer to it is cleared; the lambda holds the form
    // by reference.
    script.OnDestroy = [&form](TseScript &) { form.SetFormScript(nullptr); };
    return script;
}
