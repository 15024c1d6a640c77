#include "languages/app_scripter.h"

#include "engine/registry/errors.h"
#include "languages/base/pascal_script.h"
#include "languages/basic/basic_script.h"
#include "languages/libraries.h"
#include "languages/kestrel/kestrel_profile.h"

#include <QScopeGuard>

app_scripter_detail::LibrariesRegistered::LibrariesRegistered() { RegisterLanguageLibraries(); }

TseMyBaseScripter::TseMyBaseScripter(TScriptLanguage language, MachineFactoryProc machineFactory)
    : LanguageField(language),
      // Asked at every new script, so a later change of the default language
      // holds for the scripts added after it.
      TseCustomScripter(
          [field = static_cast<LanguageField *>(this)](TseScripts &collection) {
              return LanguageScriptClass(field->FAddingLanguage.value_or(field->FDefaultLanguage))(collection);
          },
          std::move(machineFactory))
{
    ShortBooleanEval = true;
    OptionExplicit = true;
    if (ScripterCreatedHook())
        ScripterCreatedHook()(*this);
}

TseScript &TseMyBaseScripter::AddScript(TScriptLanguage language)
{
    FAddingLanguage = language;
    const auto reset = qScopeGuard([this] { FAddingLanguage.reset(); });
    return Scripts().Add();
}

TseCustomScripter::ScriptFactoryProc TseMyBaseScripter::DefaultScriptClass() const
{
    return LanguageScriptClass(FDefaultLanguage);
}

TseCustomScripter::ScriptFactoryProc TseMyBaseScripter::LanguageScriptClass(TScriptLanguage language)
{
    switch (language) {
    case slKestrel:
        return TseKSTPascalScript::Factory(KestrelLanguageProfile());
    case slBasic:
        return TseBasicScript::Factory();
    case slKSTPascal:
    case slPascal:
        break;
    }
    return TseKSTPascalScript::Factory(BaseLanguageProfile());
}
