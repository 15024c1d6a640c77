#include "host/forms/machine/script_form.h"

#include "host/forms/machine/script_form_loader.h"

#include "engine/compiler/script.h"
#include "engine/compiler/scripts.h"
#include "engine/scripter/scripter.h"
#include "engine/scripter/scripter_forms.h"
#include "engine/vm/virtual_machine.h"
#include "toolkit/control.h"

TScriptForm::TScriptForm(toolkit::TComponent *AOwner)
    : toolkit::TForm(AOwner), FSaveProps(std::make_unique<toolkit::TStringList>()),
      FSaveEvents(std::make_unique<toolkit::TStringList>())
{
    SetVisible(false);
    FSaveProps->SetValues(QStringLiteral("Visible"), QStringLiteral("False"));
}

TScriptForm::~TScriptForm()
{
    if (TseScript *script = std::exchange(FRunScript, nullptr)) {
        script->OnDestroy = nullptr;
        script->Collection().Remove(script);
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
