/*
 * Reads a script form's layout in two passes around the toolkit reader. The constructor hooks the
 * form's read-state notification, which TScriptForm::Loaded fires once the text is read, and the
 * destructor unhooks it so the form never calls a dead loader. During the read, unknown handler
 * names are checked and stored as saved events. On the notification, events are bound and most
 * saved properties applied; Position and BorderStyle follow only after ReadComponentText returns.
 */
#include "host/forms/machine/script_form_loader.h"

#include "host/forms/machine/saved_properties.h"
#include "host/forms/machine/script_form.h"
#include "host/forms/machine/toolkit_event_binding.h"

#include "engine/compiler/script.h"
#include "rtl/exception.h"
#include "toolkit/component.h"
#include "toolkit/streaming/form_reader.h"

namespace {

// Case-insensitive, so "position=ScreenCenter" is also held back for the final pass.
bool actsLast(const QString &property)
{
    return property.compare(QLatin1String("Position"), Qt::CaseInsensitive) == 0
        || property.compare(QLatin1String("BorderStyle"), Qt::CaseInsensitive) == 0;
}

// Needs the form's component to be a toolkit::TComponent; the result is dereferenced without a
// check.
toolkit::TComponent &rootOf(IScriptFormState &form)
{
    return *qobject_cast<toolkit::TComponent *>(form.FormComponent());
}

} // namespace

TScriptFormLoader::TScriptFormLoader(IScriptFormState &form) : FForm(&form)
{
    FForm->SetOnReadState(toolkit::TNotifyEvent([this](QObject *) { afterRead(); }));
}

TScriptFormLoader::~TScriptFormLoader() { FForm->SetOnReadState(toolkit::TNotifyEvent()); }

void TScriptFormLoader::LoadFormResource(const QString &formText, bool loadEvents)
{
    toolkit::TFormReadOptions options;
    if (loadEvents)
        options.UnknownEvent = [this](toolkit::TComponent *component, const QString &event, const QString &method) {
            // A handler reported without a component saves nothing.
            if (!component)
                return;
            // Checked before the line is added, so a failing name never reaches SaveEvents.
            requireRoutine(method);
            FForm->SaveEvents()->Add(QStringLiteral("%1.%2=%3").arg(component->Name(), event, method));
        };
    toolkit::ReadComponentText(&rootOf(*FForm), formText, options);
    applySavedProperties(true);
}

void TScriptFormLoader::requireRoutine(const QString &method) const
{
    // Checked now, not when the event first fires: a misspelt name, a
    // variable's or a library routine's would otherwise load silently and
    // fail at the first click, far from the form text that holds it.
    const TseScript *script = FForm->FormScript();
    // With no script, any name passes, so loading without a script still records saved events.
    if (!script || script->ScriptInfo().RoutineByName(method))
        return;
    const toolkit::TComponent &form = rootOf(*FForm);
    // An unnamed form is named by its class in the message.
    const QString formName = form.Name().isEmpty() ? form.ClassName() : form.Name();
    // The reader turns it into its EReadError, with the component, the event
    // and the place in front.
    throw rtl::Exception(QStringLiteral("Method %1 not found in the script of form %2").arg(method, formName));
}

void TScriptFormLoader::afterRead()
{
    bindSavedEvents();
    applySavedProperties(false);
}

void TScriptFormLoader::bindSavedEvents()
{
    TseScript *script = FForm->FormScript();
    if (!script)
        return;
    toolkit::TComponent &form = rootOf(*FForm);
    const toolkit::TStrings &events = *FForm->SaveEvents();
    for (int i = 0; i < events.Count(); ++i) {
        // For "Button1.OnClick=Button1Click", target is "Button1.OnClick" and routine is
        // "Button1Click"; dot is 7, giving component "Button1" and event "OnClick".
        const QString target = events.Names(i);
        const QString routine = events.ValueFromIndex(i);
        const qsizetype dot = target.indexOf(u'.');
        // A line with no dot names no event and is passed over.
        if (dot < 0)
            continue;
        const QString componentName = target.left(dot);
        const QString event = target.mid(dot + 1);
        toolkit::TComponent *component =
            componentName.compare(QLatin1String("Self"), Qt::CaseInsensitive) == 0
                    || componentName.compare(form.Name(), Qt::CaseInsensitive) == 0
                ? &form
                : form.FindComponent(componentName);
        // A component missing from the form binds nothing and raises nothing.
        if (component)
            host::forms::BindScriptEvent(*script, component, event, routine);
    }
}

void TScriptFormLoader::applySavedProperties(bool lastOnes)
{
    toolkit::TComponent &form = rootOf(*FForm);
    const toolkit::TStrings &properties = *FForm->SaveProps();
    for (int i = 0; i < properties.Count(); ++i) {
        const QString name = properties.Names(i);
        // Lines without a name are skipped; each property lands in exactly one of the two passes.
        if (!name.isEmpty() && actsLast(name) == lastOnes)
            host::forms::ApplySavedProperty(form, name, properties.ValueFromIndex(i));
    }
}
