/*
 * Bridges host callbacks to the machine by wrapping them in THostProcAdapter and recognizing them
 * again by that type.
 */
#include "engine/registry/host_call.h"

#include "engine/registry/errors.h"

namespace engine {

void THostCall::RuntimeError(const QString &message)
{
    // Must not return; the call that follows is reached only if it does.
    raiseRuntimeError(message);
    seRuntimeErrorNotRaised(message);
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
