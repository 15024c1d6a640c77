/*
 * Backs the "_DLL_" library class. PrepareExternalRoutine loads the library and points it at the
 * declaring script and file. It then defines a method on the class for each external routine,
 * whose callback runs CallExternal with a signature copied at that moment. It also notes each
 * method, so Finalize can remove the ones belonging to the library's current file.
 */
#include "engine/external/dll_library.h"

#include "engine/compiler/script.h"
#include "engine/compiler/script_info.h"
#include "engine/external/external_caller.h"
#include "engine/registry/class_registry.h"
#include "engine/scripter/scripter.h"

void TseDLL::Init() { Scripter().DefineClass(metaObject()); }

void TseDLL::NoteMethod(const QString &methodName, const QString &fileName)
{
    definedMethods_.push_back({methodName, fileName});
}

void TseDLL::Finalize()
{
    TseClass *own = Scripter().ClassByName(QStringLiteral("TseDLL"));
    if (!own)
        return;
    for (const DefinedMethod &defined : definedMethods_) {
        // Only methods noted for the file now in FFileName are removed, compared without regard to
        // case; methods noted for other files stay on the class.
        if (defined.FileName.compare(FFileName, Qt::CaseInsensitive) != 0)
            continue;
        if (TseMethod *method = own->MethodByName(defined.Name))
            own->RemoveMember(method);
    }
}

void RegisterDllLibrary()
{
    RegisterLibraryClass<TseDLL>(true);
}

void PrepareExternalRoutine(TseScript &script, TseRoutineInfo &routine)
{
    TseCustomScripter &scripter = script.Scripter();
    auto *library = scripter.AddLibrary<TseDLL>(true);
    library->FScript = &script;
    library->FFileName = routine.ExternalDll;
    // The unit is added only when absent, so several external routines declared in one script list
    // "_DLL_" once.
    if (!script.UsedUnits().FindByName(library->LibraryName()))
        script.UsedUnits().Add(library->LibraryName(), true, false, -1);

    TExternalSignature signature = TExternalSignature::Of(routine);
    // Taken now and captured by value in the callback, so a later change of the script's flag does
    // not reach this method.
    signature.AllowedByScript = script.AllowDLLCalls;
    const int argCount = int(signature.ArgTypes.size());
    TseClass *own = scripter.ClassByName(QStringLiteral("TseDLL"));
    TseMethod *method = own->DefineMethod(routine.Name, argCount,
                                          routine.IsFunction ? engine::tkVariant : engine::tkNone, nullptr,
                                          [signature](TseVirtualMachine &machine) { CallExternal(machine, signature); });
    std::vector<int> byRef;
    for (int i = 0; i < argCount; ++i)
        if (routine.IsByRefArg(i))
            byRef.push_back(i);
    // Only the indices of by-reference arguments are passed: arguments 0 and 2 of three give {0,
    // 2}.
    method->SetVarArgs(std::span<const int>(byRef.data(), byRef.size()));
    library->NoteMethod(routine.Name, routine.ExternalDll);
    routine.Name = QLatin1Char('@') + routine.Name;
}
