#pragma once
// What the class registry needs from the scripter that owns it.
//
// The scripter is the engine's top layer and the registry one of its lowest;
// the registry reaches its owner only through this interface, which the
// scripter implements. A registry of its own (tests, tools) has no owner.

class TseObjects;

class IRegistryOwner {
public:
    // The owner's default instances: a class that goes takes its instances
    // along, and TseClass::IsDefaultInstance looks through them.
    virtual TseObjects &DefaultInstances() = 0;
    // The class of an object-typed member is left unresolved while compiling
    // (the scripter's DeferObjectResolution).
    virtual bool GetDeferObjectResolution() const = 0;

protected:
    ~IRegistryOwner() = default;
};
