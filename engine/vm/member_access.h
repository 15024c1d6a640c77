#pragma once
// Member access that is decided at run time, against the registered class of
// the actual object: late-bound reads, writes and calls by name, default
// properties of indexed object values, and the class tests of `is` and casts.
//
// The call instructions reach the late-bound callbacks through their solved
// vProc; the element instructions reach the default properties when a
// variable they index holds an object.

#include "engine/registry/handles.h"
#include "engine/registry/machine_proc.h"
#include "engine/registry/value.h"

#include <cstdint>
#include <span>
#include <unordered_map>

class TseClass;
class TseClasses;
class TseVirtualMachine;
struct QMetaObject;
struct TSimplifiedCode;

namespace vm_members {

// What a late-bound call site found last time, checked before it is used
// again: the class of objects of one host class (unless script-based) in an
// unchanged registry, and the member in an unchanged class, still of that
// name.
struct TSiteMember {
    const QMetaObject *hostClass = nullptr;
    const TseClasses *registry = nullptr;
    std::uint32_t registryGeneration = 0;
    TseClass *entry = nullptr;
    std::uint32_t membersVersion = 0;
    int index = -1;
    bool isProperty = false;
};

// The call sites of one machine, by instruction.
struct TSiteCache {
    std::unordered_map<const TSimplifiedCode *, TSiteMember> sites;
};

// The callback of a call instruction whose member the compiler could not
// resolve (a packed reference of kind 1, 2 or 3 alone): a read, write or call
// by name. Kind 0 gives UnresolvedMember.
const TMachineProc &LateBound(int kind);
// The callback of a call instruction whose packed member solving could not
// find in the registry.
const TMachineProc &UnresolvedMember();

// Reads the default property of the object with the index values; false when
// the object's class has no readable default property.
bool ReadDefaultProperty(TseVirtualMachine &vm, const engine::ObjectRef &object,
                         std::span<const engine::Value> indexes, engine::Value &result);
// Writes it; false when the class has no writable default property.
bool WriteDefaultProperty(TseVirtualMachine &vm, const engine::ObjectRef &object,
                          std::span<const engine::Value> indexes, const engine::Value &value);

// The registry class of an object; nullptr when there is none.
TseClass *ClassOfObject(TseVirtualMachine &vm, const engine::ObjectRef &object);
// True when the object's class is the entry's class or derives from it.
bool ObjectIsOfClass(TseVirtualMachine &vm, const engine::ObjectRef &object, const TseClass &entry);

} // namespace vm_members
