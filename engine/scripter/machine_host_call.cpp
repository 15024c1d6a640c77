// The host-call glue: the calling machine as a THostCall, and what a host
// call asks of its scripter. The registry declares THostCall; only this layer
// knows both the machine and the scripter.

#include "engine/registry/host_call.h"

#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

namespace engine {

// Gives null when the call has no scripter.
TseClasses *THostCall::Classes() const
{
    TseCustomScripter *scripter = Scripter();
    return scripter ? &scripter->Classes() : nullptr;
}

namespace {

// Forwards every THostCall operation to the machine it references, so an instance must not outlive
// that machine.
class TMachineHostCall final : public THostCall {
public:
    explicit TMachineHostCall(TseVirtualMachine &machine) : machine_(machine) {}

    TseCustomScripter *Scripter() const override { return &machine_.Scripter(); }
    TseVirtualMachine *Machine() const override { return &machine_; }
    int InputArgCount() const override { return machine_.InputArgCount(); }
    Value GetInputArg(int index) const override { return machine_.GetInputArg(index); }
    void SetInputArg(int index, const Value &value) override { machine_.SetInputArg(index, value); }
    void SetInputArgIfByRef(int index, const Value &value) override { machine_.SetInputArgIfByRef(index, value); }
    Value GetArrayIndex(int dimension) const override { return machine_.GetArrayIndex(dimension); }
    void ReturnOutputArg(const Value &value) override { machine_.ReturnOutputArg(value); }
    ObjectRef CurrentObject() const override { return machine_.CurrentObjectRef(); }
    TseClass *CurrentClass() const override { return machine_.GetCurrentClass(); }
    QString CurrentMethodName() const override { return machine_.CurrentMethodName(); }
    QString CurrentPropertyName() const override { return machine_.CurrentPropertyName(); }

protected:
    // Run-time errors raised through the host call are reported by the machine.
    void raiseRuntimeError(const QString &message) override { machine_.RuntimeError(message); }

private:
    TseVirtualMachine &machine_;
};

} // namespace

// Wraps the machine in a host call that lives only for this one invocation of proc.
void THostProcAdapter::operator()(TseVirtualMachine &machine) const
{
    TMachineHostCall call(machine);
    proc(call);
}

} // namespace engine
