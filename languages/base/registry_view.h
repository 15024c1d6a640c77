#pragma once
// What the member-chain compiler asks of the class registry, in one place.
//
// The registry (engine/registry/class_registry.h) is still growing: it has no
// default properties and no value classes of members yet. The generators ask only through these functions, so
// that when the registry gains those parts only this file changes.

#include "engine/registry/class_registry.h"

class TseScript;

namespace baselang {

// The one class entry that marks a chain whose class is known only at run
// time: it has no members, describes no host class and lies outside every
// scripter's registry. Its members are compiled by name.
using ::LateBoundClass;
bool IsLateBound(const TseClass *entry);

// The property an object of the class is indexed through directly; nullptr.
TseProperty *DefaultPropertyOf(const TseClass *entry);

// The class of a member's value, for typing the rest of a chain: the late-bound
// class for object- and variant-typed members, nullptr for plain values.
TseClass *ValueClassOf(const TseProperty &property, bool deferObjectResolution);
TseClass *ValueClassOf(const TseMethod &method, bool deferObjectResolution);

// Any member of that name, or only class members for a class reference; the
// latest definition of a name wins.
TseProperty *FindProperty(const TseClass &entry, const QString &name, bool classMember);
TseMethod *FindMethod(const TseClass &entry, const QString &name, bool classMember);

// A default instance with a member of that name: the script's own instances
// first (index -2 - i), then the scripter's (index i). Returns false when
// none has one.
struct TInstanceMember {
    int InstanceIndex = -1;
    TseClass *Class = nullptr;
    TseProperty *Property = nullptr;
    TseMethod *Method = nullptr;
};
bool FindInstanceByPropertyName(TseScript &script, const QString &name, TInstanceMember &found);
bool FindInstanceByMethodName(TseScript &script, const QString &name, TInstanceMember &found);

} // namespace baselang
