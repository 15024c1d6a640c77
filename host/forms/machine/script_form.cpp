#include "host/forms/machine/script_form.h"

#include "host/app/script_held_objects.h"
#include "host/forms/machine/script_form_loader.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripts.h"
#include "engine/scripter/scripter.h"
#include "engine/scripter/scripter_forms.h"
#include "engine/vm/live_scripts.h"
#include "engine/vm/virtual_machine.h"
#include "toolkit/control.h"

#include <QTimer>

namespace {

// A form freed by a routine of its own script (a handler freeing the form)
// leaves the script running: it goes once it returns. A script whose
// scripter went first is gone already.
void freeFormScript(std::uint64_t id, int wait)
{
    TseScript *script = LiveScripts::Find(id);
    if (!script)
        return;
    if (!script->Running()) {
        script->Collection().Remove(script);
        return;
    }
    // Paused in the debugger, it may run for long.
    QTimer::singleShot(wait, [id] { freeFormScript(id, 100); });
}

} // namespace

TScriptForm::TScriptForm(toolkit::TComponent *AOwner)
    : toolkit::TForm(AOwner), FSaveProps(std::make_unique<host::HostPart<toolkit::TStringList>>(this)),
      FSaveEvents(std::make_unique<host::HostPart<toolkit::TStringList>>(this))
{
    SetVisible(false);
    FSaveProps->SetValues(QStringLiteral("Visible"), QStringLiteral("False"));
}

TScriptForm::~TScriptForm()
{
    beginDestroy();
    // While the form's script and parts are all there.
    DoDestroy();
    if (TseScript *script = std::exchange(FRunScript, nullptr)) {
        script->OnDestroy = nullptr;
        freeFormScript(LiveScripts::IdOf(*script), 0);
    }
}

void TScriptForm::CreateFromScript(TseVirtualMachine &machine)
{
    TseScript &script = CreateScriptFormInstance(machine, *this);
    TScriptFormLoader loader(*this);
    loader.LoadFormResource(script.ScriptInfo().FormResource, machine.Owner().AsScripter().LoadFormEvents);
}

void TScriptForm::Loaded()
{
    toolkit::TForm::Loaded();
    FOnReadState(this);
}
