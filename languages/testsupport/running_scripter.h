#pragma once
// A scripter whose scripts of one language run on the real machine, with a
// default instance "Host" whose Emit(value) collects what scripts emit: the
// fixture of tests that run programs of both languages side by side.

#include "engine/registry/conversions.h"
#include "engine/vm/virtual_machine.h"
#include "languages/base/pascal_script.h"
#include "languages/basic/basic_script.h"
#include "languages/kestrel/kestrel_profile.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace languages_test {

inline TseCustomScripter::ScriptFactoryProc BaseLanguageScripts()
{
    return TseKSTPascalScript::Factory(BaseLanguageProfile());
}
inline TseCustomScripter::ScriptFactoryProc KestrelScripts()
{
    return TseKSTPascalScript::Factory(KestrelLanguageProfile());
}
inline TseCustomScripter::ScriptFactoryProc BasicScripts() { return TseBasicScript::Factory(); }

// One program of the tests' table, written in one language.
struct LanguageProgram {
    const char *name;
    TseCustomScripter::ScriptFactoryProc (*scripts)();
    const char *source;
};

class RunningScripter {
public:
    explicit RunningScripter(TseCustomScripter::ScriptFactoryProc scriptFactory)
        : scripter(std::make_unique<TseCustomScripter>(
              std::move(scriptFactory),
              [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
                  return std::make_unique<TseVirtualMachine>(script);
              })),
          script(*scripter->CurrentScript)
    {
        TseClass &hostClass = scripter->Classes().Add(QStringLiteral("THost"));
        TseMethod &emitMethod = hostClass.AddMethod(QStringLiteral("Emit"));
        emitMethod.ArgCount = 1;
        emitMethod.Proc = [this](TseVirtualMachine &machine) {
            emitted << engine::VariantToStr(machine.GetInputArg(0));
        };
        scripter->DefaultInstances().Add(QStringLiteral("Host"), &host, &hostClass);
    }

    QObject host;
    std::unique_ptr<TseCustomScripter> scripter;
    TseScript &script;
    QStringList emitted;
};

} // namespace languages_test
