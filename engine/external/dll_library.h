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
// Calls are refused unless the scripter's AllowDLLCalls is on: a script that
// arrives from the cloud must not run native code by default.

#include "engine/libraries/scripter_library.h"

#include <QStringList>

class TseRoutineInfo;
class TseScript;

class TseDLL : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseDLL")
    Q_CLASSINFO("LibraryName", "_DLL_")

public:
    using TseScripterLibrary::TseScripterLibrary;

    void Init() override;
    // Frees the methods of the routines that the declaring script took from
    // this library's file.
    void Finalize() override;

    // The script that declared the last external routine, and its file.
    TseScript *FScript = nullptr;
    QString FFileName;
};

// Puts "_DLL_" on the engine's list of library classes (explicit load); once.
void RegisterDllLibrary();

// The preparation step for a routine whose external library, entry name,
// convention and variables are known.
void PrepareExternalRoutine(TseScript &script, TseRoutineInfo &routine);
