#include "host/forms/machine/script_forms_binding.h"

#include "host/forms/machine/script_form.h"
#include "host/forms/machine/scripter_machine.h"
#include "host/forms/machine/toolkit_event_binding.h"

#include "host/app/toolkit_binding.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/handles.h"
#include "engine/scripter/scripter.h"
#include "engine/scripter/scripter_forms.h"
#include "engine/vm/virtual_machine.h"
#include "languages/general/system_library.h"
#include "rtl/exception.h"

#include <QApplication>

#include <memory>

namespace host::forms {

namespace {

// A broken promise of the program's own setup, not of a script.
RTL_DECLARE_EXCEPTION(EAssertionFailed, rtl::Exception)

// Gives a new scripter its script-form class. The class comes with every
// member of its toolkit ancestors at once: a scripter defines the other
// toolkit classes when a script first names them, and an ancestor defined
// earlier with less (as the engine's own default form class would be, from
// its published properties alone) would keep them from their descendants.
void prepareScriptFormClass(TseCustomScripter &scripter)
{
    toolkit_binding::BindToolkit();
    scripter.SetScriptFormClass(&TScriptForm::staticMetaObject);
    // A form text's event lines bind its controls' events to the routines of
    // the form's script: the toolkit's handler types have adapters, so the
    // bindings can be made instead of failing the form.
    scripter.LoadFormEvents = true;
    TseClass *entry = scripter.DefineClassByRTTI(&TScriptForm::staticMetaObject);
    entry->DefineMethod(
        QStringLiteral("Create"), 1, engine::tkClass, &TScriptForm::staticMetaObject,
        [](TseVirtualMachine &machine) {
            QObject *form = ScriptFormFactory()(machine.GetInputArgAsObject(0), machine);
            machine.ReturnOutputArg(engine::ObjectToVariant(form));
        },
        true, 0, QStringLiteral("AOwner:TComponent"));
}

} // namespace

void InstallScriptFormsBinding()
{
    static bool installed = false;
    if (std::exchange(installed, true))
        return;
    TseCustomScripter::DefaultMachineFactory() = [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TScripterMachine>(script);
    };
    RegisterScriptBasedFormClass<TScriptForm>();
    ScriptFormFactory() = &CreateScriptForm;
    TseCustomScripter::ScripterHook &created = TseCustomScripter::ScripterCreatedHook();
    created = [previous = std::move(created)](TseCustomScripter &scripter) {
        if (previous)
            previous(scripter);
        prepareScriptFormClass(scripter);
    };
    DefineToolkitEventAdapters();
    // A script's Beep is the application's beep.
    general::BeepHandler() = [] { QApplication::beep(); };
}

QObject *CreateScriptForm(QObject *owner, TseVirtualMachine &machine)
{
    const QMetaObject *formClass = machine.Owner().AsScripter().ScriptFormClass();
    if (!formClass || !formClass->inherits(&TScriptForm::staticMetaObject))
        throw EAssertionFailed(QStringLiteral("Assertion failed: the script-form class is no TScriptForm"));
    std::unique_ptr<toolkit::TComponent> made(
        toolkit::CreateComponent(*formClass, qobject_cast<toolkit::TComponent *>(owner)));
    auto *form = qobject_cast<TScriptForm *>(made.get());
    if (!form)
        throw EAssertionFailed(QStringLiteral("Assertion failed: %1 cannot be created")
                                   .arg(QLatin1String(formClass->className())));
    form->CreateFromScript(machine);
    // Its owner (or the script) holds it now: the form's OnCreate may free
    // it.
    made.release();
    return form->DoCreate() ? form : nullptr;
}

const std::vector<const QMetaObject *> &ScriptFormClasses()
{
    static const std::vector<const QMetaObject *> classes = {&TScriptForm::staticMetaObject};
    return classes;
}

} // namespace host::forms
