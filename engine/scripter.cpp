/*
 * Connects a scripter to its scripts. The constructor builds the script collection and makes one
 * script current. Compile and SilentCompile forward to that current script, and compile and
 * runtime errors become exceptions carrying the unit name and position. A static default factory
 * makes a virtual machine for a script, and the scripter keeps the factories it was given. The
 * destructor drops the scripts before the scripter's other members are destroyed.
 */
#include "engine/scripter.h"

#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"

TseCustomScripter::MachineFactoryProc &TseCustomScripter::DefaultMachineFactory()
{
    // Creates a TseVirtualMachine for the given script. The function returns a modifiable
    // reference to this one static.
    static MachineFactoryProc factory = [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TseVirtualMachine>(script);
    };
    return factory;
}

TseCustomScripter::TseCustomScripter(ScriptFactoryProc scriptFactory, MachineFactoryProc machineFactory)
    : ScriptFactory(std::move(scriptFactory)), MachineFactory(std::move(machineFactory)),
      scripts_(std::make_unique<TseScripts>(*this))
{
    // A new scripter always starts with one script, and that script is current.
    CurrentScript = &scripts_->Add();
}

TseCustomScripter::~TseCustomScripter()
{
    CurrentScript = nullptr;
    // The scripts go before the registry their classes live in.
    scripts_.reset();
}

void TseCustomScripter::Compile()
{
    if (CurrentScript)
        CurrentScript->Compile();
}

void TseCustomScripter::SilentCompile()
{
    if (CurrentScript)
        CurrentScript->SilentCompile();
}

void TseCustomScripter::CompileError(TseScript &script, const QString &message, int row, int col)
{
    QString text = message;
    if (!script.UnitName.isEmpty())
        text = QStringLiteral("Unit ") + script.UnitName + QStringLiteral(": ") + text;
    // Debug scripts skip the handler. A handler that clears show turns the error into EAbort
    // instead of a compile error.
    if (!script.IsDebugScript() && OnCompileError) {
        bool show = true;
        OnCompileError(*this, text, row, col, show);
        if (!show)
            throw EAbort(QStringLiteral("Operation aborted"));
    }
    throw EseCompileError(text, row, col);
}

void TseCustomScripter::RuntimeError(TseScript &script, const QString &message)
{
    int row = 0;
    int col = 0;
    // Row and column stay 0 when the script has no machine or no current instruction.
    if (IScriptMachine *machine = script.VirtualMachine()) {
        if (const TSimplifiedCode *code = machine->CurrentInstruction()) {
            row = code->vRow;
            col = code->vCol;
        }
    }
    QString text = message;
    // The script's own unit name wins; otherwise the name from its script info is used.
    const QString unitName = script.UnitName.isEmpty() ? script.ScriptInfo().UnitName : script.UnitName;
    if (!unitName.isEmpty())
        text = QStringLiteral("File library ") + unitName + QStringLiteral(": ") + text;
    throw EseScripterRuntime(&script, row, col, text);
}

void TseCustomScripter::BeforeCompile(TseScript &) {}

void TseCustomScripter::SourceChanged(TseScript &) {}
