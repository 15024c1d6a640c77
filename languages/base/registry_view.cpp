/*
 * Adapters through which the member-chain compiler queries the class registry. They test for the
 * late-bound marker class, fetch a default property or a member's value class, look members up by
 * name, and search default instances for a member. Class-member lookups walk a class's list from
 * the end, so the latest definition of a name wins. The instance search tries the script's own
 * default instances before the scripter's, and the sign of the recorded index shows which list
 * matched.
 */
#include "languages/base/registry_view.h"

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"

namespace baselang {

// Identity decides, not content: only the one shared late-bound entry matches, compared by
// address.
bool IsLateBound(const TseClass *entry) { return entry == &LateBoundClass(); }

// A null entry gives nullptr, so callers may pass a chain's class before it is known.
TseProperty *DefaultPropertyOf(const TseClass *entry) { return entry ? entry->DefaultProperty() : nullptr; }

// The registry resolves (and remembers) the class; it reads the scripter's
// DeferObjectResolution itself.
TseClass *ValueClassOf(const TseProperty &property, bool)
{
    // The bool is unused here. The cast is needed because UpdateObjectInfo is not const and may
    // store the class it resolves.
    return const_cast<TseProperty &>(property).UpdateObjectInfo();
}

// The flag is ignored here too; the method resolves its own value class.
TseClass *ValueClassOf(const TseMethod &method, bool) { return const_cast<TseMethod &>(method).UpdateObjectInfo(); }

TseProperty *FindProperty(const TseClass &entry, const QString &name, bool classMember)
{
    if (!classMember)
        return entry.PropertyByName(name);
    // Walking from the highest index down means that, of two class properties whose names SameName
    // equates, the later one is returned.
    for (int i = entry.PropertyCount() - 1; i >= 0; --i) {
        TseProperty &property = entry.Property(i);
        if (property.IsClassProp && SameName(property.Name(), name))
            return &property;
    }
    return nullptr;
}

TseMethod *FindMethod(const TseClass &entry, const QString &name, bool classMember)
{
    if (!classMember)
        return entry.MethodByName(name);
    // Same backward walk as FindProperty, so the latest class method of the name wins.
    for (int i = entry.MethodCount() - 1; i >= 0; --i) {
        TseMethod &method = entry.Method(i);
        if (method.IsClassMethod && SameName(method.Name(), name))
            return &method;
    }
    return nullptr;
}

namespace {

// Both member kinds share this search. The lookup fills its member pointer in found and reports a
// match; this function then records the class and where the instance lies.
template <class Lookup>
bool findInstance(TseScript &script, Lookup lookup, TInstanceMember &found)
{
    TseObjects &own = script.DefInstances();
    for (int i = own.Count() - 1; i >= 0; --i) {
        TseObject &instance = own.Items(i);
        if (instance.seClass && lookup(*instance.seClass, found)) {
            // Script instances map to -2 and below (i = 0 gives -2, i = 3 gives -5), which keeps
            // them apart from the -1 default and from scripter indices, which start at 0.
            found.InstanceIndex = -2 - i;
            found.Class = instance.seClass;
            return true;
        }
    }
    // Reached only when no script instance matched; scripter instances keep their plain index.
    TseObjects &scripters = script.Scripter().DefaultInstances();
    for (int i = scripters.Count() - 1; i >= 0; --i) {
        TseObject &instance = scripters.Items(i);
        if (instance.seClass && lookup(*instance.seClass, found)) {
            found.InstanceIndex = i;
            found.Class = instance.seClass;
            return true;
        }
    }
    // Each lookup that ran wrote nullptr into found's member, so a failed search leaves that
    // pointer null unless no instance with a class was tried.
    return false;
}

} // namespace

bool FindInstanceByPropertyName(TseScript &script, const QString &name, TInstanceMember &found)
{
    return findInstance(
        script,
        [&name](TseClass &entry, TInstanceMember &out) {
            // false: any member qualifies, not only class members.
            out.Property = FindProperty(entry, name, false);
            return out.Property != nullptr;
        },
        found);
}

bool FindInstanceByMethodName(TseScript &script, const QString &name, TInstanceMember &found)
{
    return findInstance(
        script,
        [&name](TseClass &entry, TInstanceMember &out) {
            out.Method = FindMethod(entry, name, false);
            return out.Method != nullptr;
        },
        found);
}

} // namespace baselang
