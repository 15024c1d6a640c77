#pragma once
// The pseudo-library "_DLL_" through which scripts call routines declared
// external (a function of a shared library).
//
// Preparing an external routine (when the compiler meets its declaration)
// loads "_DLL_" into the scripter as a default instance, records the
// declaring script and the library's file name, makes "_DLL_" a used unit of
// the script and gives the library's class a method named like the routine
// whose callback is the routine's external caller (external_caller.h). The
// routine itself is renamed "@" + its name, so a call of the plain name
// reaches that method.
//
// Calls are refused unless the scripter's AllowDLLCalls is on, or the
// declaring script's own AllowDLLCalls was when the declaration was compiled
// (a project's library unit copied from the library scripter): a script
// that arrives from the cloud must not run native code by default.

#include "engine/libraries/scripter_library.h"

#include <QString>

#include <vector>

class TseRoutineInfo;
class TseScript;

class TseDLL : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseDLL")
    Q_CLASSINFO("LibraryName", "_DLL_")

public:
    using TseScripterLibrary::TseScripterLibrary;

    void Init() override;
    // Frees the methods of the external routines taken from this library's
    // file (FFileName).
    void Finalize() override;

    // The script that declared the last external routine, and its file. The
    // script is only recorded: it may be gone before the library.
    TseScript *FScript = nullptr;
    QString FFileName;

    // A method was defined for an external routine of that library file.
    void NoteMethod(const QString &methodName, const QString &fileName);

private:
    struct DefinedMethod {
        QString Name;
        QString FileName;
    };
    std::vector<DefinedMethod> definedMethods_;
};

// Puts "_DLL_" on the engine's list of library classes (explicit load); once.
void RegisterDllLibrary();

// The preparation step for a routine whose external library, entry name,
// convention and variables are known.
void PrepareExternalRoutine(TseScript &script, TseRoutineInfo &routine);
