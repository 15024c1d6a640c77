// The General library's routines on the running machine and its host:
// dialogs through the machine's message and input operations, raising
// errors, automation objects, the machine and scripter themselves, object
// handles, debug-script execution, the current directory and the beep.

#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/scripter/scripter.h"
#include "languages/general/arguments.h"
#include "languages/general/routines.h"
#include "languages/general/script_objects.h"
#include "languages/general/system_library.h"
#include "rtl/in_out_error.h"

#include <QDir>
#include <QFileInfo>

namespace general {

namespace {

// Automation objects need an automation server, which this platform lacks.
RTL_DECLARE_EXCEPTION(EOleSysError, rtl::Exception)

} // namespace

std::function<void()> &BeepHandler()
{
    static std::function<void()> handler;
    return handler;
}

void Beep(TseVirtualMachine &)
{
    if (BeepHandler())
        BeepHandler()();
}

void ShowMessage(TseVirtualMachine &machine) { machine.ShowMessage(machine.GetInputArgAsString(0)); }

void InputQuery(TseVirtualMachine &machine)
{
    engine::Value value = machine.GetInputArg(2);
    const bool confirmed = machine.InputBox(machine.GetInputArgAsString(0), machine.GetInputArgAsString(1), value);
    // Written back either way; a cancelled dialog leaves it as it was.
    machine.SetInputArg(2, value);
    ReturnBoolean(machine, confirmed);
}

void Raise(TseVirtualMachine &machine) { seRuntimeError(machine.GetInputArgAsString(0)); }

void CreateOleObject(TseVirtualMachine &machine)
{
    throw EOleSysError(QStringLiteral("Automation object '%1' cannot be created: this platform has no automation server")
                           .arg(machine.GetInputArgAsString(0)));
}

void GetActiveOleObject(TseVirtualMachine &machine)
{
    throw EOleSysError(QStringLiteral("Automation object '%1' is not running: this platform has no automation server")
                           .arg(machine.GetInputArgAsString(0)));
}

void Machine(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::ObjectToVariant(&machine, engine::HandleKind::Other));
}

void Scripter(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::ObjectToVariant(&machine.Scripter(), engine::HandleKind::Other));
}

void Assigned(TseVirtualMachine &machine)
{
    ReturnBoolean(machine, bool(engine::VariantToObjectRef(machine.InputArgValue(0))));
}

void Interpret(TseVirtualMachine &machine) { machine.InProcessExecute(machine.GetInputArgAsString(0)); }

void Chdir(TseVirtualMachine &machine)
{
    const QString path = ScriptPath(machine.GetInputArgAsString(0));
    const QFileInfo folder(path);
    if (path.isEmpty() || !folder.exists())
        throw rtl::EInOutError(rtl::kInvalidFileName);
    if (!folder.isDir() || !QDir::setCurrent(path))
        throw rtl::EInOutError(rtl::kAccessDenied);
}

} // namespace general
