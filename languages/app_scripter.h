#pragma once
// The scripter the application creates for every script it runs (a project's
// main script, script forms, the script host's global and library scripters,
// texts run on the fly): a scripter bound to one of the system's languages,
// with short-circuit evaluation and explicit declarations on.

#include "engine/scripter/scripter.h"
#include "languages/app_scripter_language.h"

#include <optional>

namespace app_scripter_detail {

// Holds the scripter's language. A base class listed before the engine's
// scripter, so the language is in place when the engine's constructor makes
// the default script in it.
struct LanguageField {
    explicit LanguageField(TScriptLanguage language) : FDefaultLanguage(language) {}
    TScriptLanguage FDefaultLanguage;
    // Set only while AddScript makes a script of another language.
    std::optional<TScriptLanguage> FAddingLanguage;
};

// Puts the languages' libraries on the engine's list before the engine's
// constructor adds the list's libraries to the scripter.
struct LibrariesRegistered {
    LibrariesRegistered();
};

} // namespace app_scripter_detail

class TseMyBaseScripter : private app_scripter_detail::LanguageField,
                          private app_scripter_detail::LibrariesRegistered,
                          public TseCustomScripter {
public:
    explicit TseMyBaseScripter(TScriptLanguage language, MachineFactoryProc machineFactory = DefaultMachineFactory());
    ~TseMyBaseScripter() override;

    // Whether `scripter` is alive now. Lists that name scripters they do not
    // own (the application object's scripter list) ask before they use one,
    // because the holder may free it without telling them.
    static bool IsAlive(const TseMyBaseScripter *scripter);

    // The language of the default script and of every script added later
    // (library, watch and debug scripts) unless AddScript names another.
    TScriptLanguage DefaultLanguage() const { return FDefaultLanguage; }
    void SetDefaultLanguage(TScriptLanguage language) { FDefaultLanguage = language; }

    // A new script of `language` in the scripter's collection; the default
    // language stays as it is.
    TseScript &AddScript(TScriptLanguage language);

    // The script factory of the default language.
    ScriptFactoryProc DefaultScriptClass() const;
    // The script factory of a language: Basic's for slBasic, Kestrel's
    // profile for slKestrel, the base language for slKSTPascal, slPascal and
    // any other value.
    static ScriptFactoryProc LanguageScriptClass(TScriptLanguage language);
};

// The class the application instantiates.
class KSTScripter : public TseMyBaseScripter {
public:
    using TseMyBaseScripter::TseMyBaseScripter;
};
