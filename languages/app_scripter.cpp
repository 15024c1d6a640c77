/*
 * Builds the application's scripter on top of the engine's scripter. Base classes run in the order
 * listed, so the libraries are registered and the language is stored before the engine's
 * constructor makes its default script. The script factory handed to the engine reads the language
 * each time a script is added: a language set by AddScript for that one call, otherwise the
 * current default. Every scripter puts itself in a process-wide set under a mutex when built and
 * removes itself when destroyed, and IsAlive answers from that set.
 */
#include "languages/app_scripter.h"

#include "engine/registry/errors.h"
#include "languages/base/pascal_script.h"
#include "languages/basic/basic_script.h"
#include "languages/libraries.h"
#include "languages/kestrel/kestrel_profile.h"

#include <QScopeGuard>

#include <mutex>
#include <unordered_set>

app_scripter_detail::LibrariesRegistered::LibrariesRegistered() { RegisterLanguageLibraries(); }

namespace {

// Never destroyed: scripters held by other statics are freed after every
// function-local static made later, and still take themselves off the set.
std::unordered_set<const TseMyBaseScripter *> &liveScripters()
{
    static auto *scripters = new std::unordered_set<const TseMyBaseScripter *>;
    return *scripters;
}

std::mutex &liveScriptersMutex()
{
    static auto *mutex = new std::mutex;
    return *mutex;
}

} // namespace

TseMyBaseScripter::TseMyBaseScripter(TScriptLanguage language, MachineFactoryProc machineFactory)
    : LanguageField(language),
      // Asked at every new script, so a later change of the default language
      // holds for the scripts added after it.
      TseCustomScripter(
          [field = static_cast<LanguageField *>(this)](TseScripts &collection) {
              // The lambda holds a pointer to the LanguageField base, not a copied language, so
              // SetDefaultLanguage and AddScript take effect on later scripts.
              return LanguageScriptClass(field->FAddingLanguage.value_or(field->FDefaultLanguage))(collection);
          },
          std::move(machineFactory))
{
    ShortBooleanEval = true;
    OptionExplicit = true;
    // The hook sees the scripter before it enters the live set, so IsAlive is false for it while
    // the hook runs.
    if (ScripterCreatedHook())
        ScripterCreatedHook()(*this);
    const std::lock_guard lock(liveScriptersMutex());
    liveScripters().insert(this);
}

TseMyBaseScripter::~TseMyBaseScripter()
{
    const std::lock_guard lock(liveScriptersMutex());
    liveScripters().erase(this);
}

bool TseMyBaseScripter::IsAlive(const TseMyBaseScripter *scripter)
{
    const std::lock_guard lock(liveScriptersMutex());
    return scripter && liveScripters().contains(scripter);
}

TseScript &TseMyBaseScripter::AddScript(TScriptLanguage language)
{
    FAddingLanguage = language;
    // The guard clears the one-shot language even if Add throws, so a failed add cannot leave
    // later library, watch or debug scripts in the wrong language.
    const auto reset = qScopeGuard([this] { FAddingLanguage.reset(); });
    return Scripts().Add();
}

TseCustomScripter::ScriptFactoryProc TseMyBaseScripter::DefaultScriptClass() const
{
    return LanguageScriptClass(FDefaultLanguage);
}

TseCustomScripter::ScriptFactoryProc TseMyBaseScripter::LanguageScriptClass(TScriptLanguage language)
{
    // slKSTPascal and slPascal leave the switch, and so does any value outside the enum; all of
    // them get the base profile below.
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
