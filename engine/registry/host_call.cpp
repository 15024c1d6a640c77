#include "engine/registry/host_call.h"

#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/scripter.h"

namespace engine {

TseClasses *THostCall::Classes() const
{
    TseCustomScripter *scripter = Scripter();
    return scripter ? &scripter->Classes() : nullptr;
}

void THostCall::RuntimeError(const QString &message)
{
    raiseRuntimeError(message);
    seInternalError(QStringLiteral("A run-time error was not raised: ") + message);
}

TMachineProc MakeHostProc(THostProc proc) { return THostProcAdapter{std::move(proc)}; }

bool CallHostProc(const TMachineProc &proc, THostCall &call)
{
    const THostProcAdapter *adapter = proc.target<THostProcAdapter>();
    if (!adapter)
        return false;
    adapter->proc(call);
    return true;
}

} // namespace engine
