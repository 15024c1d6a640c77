#pragma once
// Late-bound objects that scripts hold in Dispatch and Unknown values.
//
// TAutomationObject is an object whose members are reached by name at run
// time only (the external-call layer wraps what the platform offers); the
// machine hands it every member access of a value that holds one.
// IseInterfacedObject is an interface value behind which a registered object
// stands: the machine works on that object wherever an object is required.

#include "engine/registry/handles.h"
#include "engine/registry/value.h"

#include <QString>

#include <cstdint>
#include <span>

namespace engine {

class TAutomationObject : public LateBoundObject {
public:
    // How a member is invoked; a read and a call pass both PropertyGet and
    // Method, a write PropertyPut.
    enum InvokeFlag : std::uint8_t { Method = 1, PropertyGet = 2, PropertyPut = 4 };

    // Invokes the member `name` with the arguments (for a write: the index
    // values, then the assigned value); returns its result, Null for none.
    virtual Value Invoke(const QString &name, std::uint8_t flags, std::span<const Value> arguments) = 0;
};

class IseInterfacedObject : public LateBoundObject {
public:
    // The object behind the interface.
    virtual ObjectRef GetObjectReference() const = 0;
};

// The automation object or interfaced object a value holds; nullptr for any
// other value.
TAutomationObject *AutomationObjectOf(const Value &value);
IseInterfacedObject *InterfacedObjectOf(const Value &value);

} // namespace engine
