// TseScript: loading libraries for its uses clause and registering itself as
// a library of a scripter.

#include "engine/compiler/script.h"
#include "engine/libraries/script_based_library.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/script_base_object.h"

TseScripterLibrary *TseScript::LoadLibrary(const QString &libraryName, bool isDefault)
{
    return Scripter().LoadLibrary(libraryName, isDefault, SilentCompilation());
}

TseScriptBasedLibrary *TseScript::LibraryIn(const TseCustomScripter &scripter) const
{
    for (TseScriptBasedLibrary *library : libraries_)
        if (&library->Scripter() == &scripter)
            return library;
    return nullptr;
}

void TseScript::SelfRegisterAsLibrary(const QString &name) { SelfRegisterAsLibrary(Scripter(), name); }

void TseScript::SelfRegisterAsLibrary(TseCustomScripter &scripter, const QString &name)
{
    UnitName = name;
    if (!Compiled())
        Compile();

    const QMetaObject *regClass = &TseScriptBasedLibrary::staticMetaObject;
    QString regClassName = QStringLiteral("TseScriptBasedLibrary") + name;
    switch (scriptInfo_.Behavior) {
    case sbNormal:
        break;
    case sbClass:
        regClass = scripter.ScriptBaseObjectClass();
        regClassName = scriptInfo_.ScriptClassName;
        break;
    case sbForm:
        // Without a user interface there is no form class: the form script's
        // class stays the one its directive made.
        if (scripter.ScriptFormClass())
            regClass = scripter.ScriptFormClass();
        regClassName = scriptInfo_.ScriptClassName;
        break;
    }

    SelfUnregisterAsLibrary(scripter);
    auto library = std::make_unique<TseScriptBasedLibrary>(scripter, *this, name, regClass, regClassName);
    TseScriptBasedLibrary *added = library.get();
    // Remembered before Init runs, so that a failing Init still finds its way
    // back when the library goes.
    libraries_.push_back(added);
    scripter.AddLibraryInstance(std::move(library), name, true, true, regClassName);
}

void TseScript::SelfUnregisterAsLibrary(TseCustomScripter &scripter)
{
    TseScriptBasedLibrary *library = LibraryIn(scripter);
    if (!library)
        return;
    // Freeing the library takes it out of libraries_.
    std::unique_ptr<TseScripterLibrary> removed = scripter.RemoveLibraryInstance(library, library->Name());
    if (!removed) {
        // Not among the scripter's libraries (any more): only forget it.
        library->orphan();
        std::erase(libraries_, library);
    }
}

void TseScript::SelfUnregisterAsLibrary()
{
    while (!libraries_.empty())
        SelfUnregisterAsLibrary(libraries_.back()->Scripter());
}

void TseScript::unregisterLibrariesOnDestroy()
{
    while (!libraries_.empty()) {
        TseScriptBasedLibrary *library = libraries_.back();
        TseCustomScripter &scripter = library->Scripter();
        // A scripter being destroyed frees its libraries itself.
        bool othersRun = scripter.Destroying();
        for (int i = 0; !othersRun && i < scripter.Scripts().Count(); ++i)
            if (&scripter.Scripts().Items(i) != this && scripter.Scripts().Items(i).Running())
                othersRun = true;
        if (othersRun) {
            // Running code may hold the library's members: the library stays
            // with its scripter, serving nothing, until the scripter goes.
            library->orphan();
            libraries_.pop_back();
        } else {
            SelfUnregisterAsLibrary(scripter);
        }
    }
}
