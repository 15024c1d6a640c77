#pragma once
// THostCall: what a host callback sees of the call in progress.
//
// The registry's own callbacks (constants, variables, objects and every
// member imported from the meta-object system) are written against this
// interface rather than against the machine: the machine provides it for the
// callbacks it calls (machine_host_call.cpp), and tests and hosts that
// dispatch calls themselves provide their own. MakeHostProc turns such a
// callback into the machine's callback shape.

#include "engine/registry/handles.h"
#include "engine/registry/machine_proc.h"
#include "engine/registry/value.h"

#include <QString>

#include <functional>

class TseClass;
class TseClasses;
class TseCustomScripter;
class TseVirtualMachine;

namespace engine {

class THostCall {
public:
    virtual ~THostCall() = default;

    // The scripter whose script makes the call; nullptr when there is none.
    virtual TseCustomScripter *Scripter() const = 0;
    // Its registry (the scripter's by default; engine/scripter/machine_host_call.cpp).
    virtual TseClasses *Classes() const;
    // The calling machine; nullptr outside a machine.
    virtual TseVirtualMachine *Machine() const = 0;

    // Argument count of the call; 255 for a property write, whose value is
    // argument 0.
    virtual int InputArgCount() const = 0;
    // An argument, references followed to the value.
    virtual Value GetInputArg(int index) const = 0;
    // Writes through a by-reference argument; "Method expects argument %d as
    // variable reference" for a value argument.
    virtual void SetInputArg(int index, const Value &value) = 0;
    virtual void SetInputArgIfByRef(int index, const Value &value) = 0;
    // Index value `dimension` of an indexed property access.
    virtual Value GetArrayIndex(int dimension) const = 0;
    virtual void ReturnOutputArg(const Value &value) = 0;

    // The target object; empty for global routines and class calls.
    virtual ObjectRef CurrentObject() const = 0;
    // The class entry of a class call, else the entry named like the current
    // object's class; nullptr.
    virtual TseClass *CurrentClass() const = 0;
    // The member name of a method call; empty otherwise.
    virtual QString CurrentMethodName() const = 0;
    // The member name of a property access (or the default property being
    // called); empty otherwise.
    virtual QString CurrentPropertyName() const = 0;

    // A run-time error of the calling script at the current instruction.
    [[noreturn]] void RuntimeError(const QString &message);

protected:
    // Raises the run-time error; must not return.
    virtual void raiseRuntimeError(const QString &message) = 0;
};

using THostProc = std::function<void(THostCall &)>;

// The machine's callback for a host callback: it runs `proc` with the call of
// the machine that calls it.
TMachineProc MakeHostProc(THostProc proc);
// Runs a callback made by MakeHostProc with the given call; false, and nothing
// run, for a callback made otherwise.
bool CallHostProc(const TMachineProc &proc, THostCall &call);

// What MakeHostProc stores, so CallHostProc can find the host callback again.
struct THostProcAdapter {
    THostProc proc;
    void operator()(TseVirtualMachine &machine) const;
};

} // namespace engine
