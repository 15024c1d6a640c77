#include "languages/base/registry_view.h"

#include "engine/compiler/script.h"
#include "engine/scripter.h"

namespace baselang {

TseClass &LateBoundClass()
{
    // Its own registry, so it belongs to no scripter's.
    static TseClasses holder;
    static TseClass &entry = holder.Add(QStringLiteral("LateBoundClass"));
    return entry;
}

bool IsLateBound(const TseClass *entry) { return entry == &LateBoundClass(); }

TseProperty *DefaultPropertyOf(const TseClass *) { return nullptr; }

namespace {

TseClass *valueClassOfKind(engine::TseTypeKind kind)
{
    // Without member classes in the registry, an object-typed member's class
    // is not known while compiling: its members are reached by name.
    if (kind == engine::tkClass || kind == engine::tkVariant)
        return &LateBoundClass();
    return nullptr;
}

} // namespace

TseClass *ValueClassOf(const TseProperty &property, bool) { return valueClassOfKind(property.DataType); }

TseClass *ValueClassOf(const TseMethod &method, bool) { return valueClassOfKind(method.ResultDataType); }

TseProperty *FindProperty(const TseClass &entry, const QString &name, bool classMember)
{
    if (!classMember)
        return entry.PropertyByName(name);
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
    for (int i = entry.MethodCount() - 1; i >= 0; --i) {
        TseMethod &method = entry.Method(i);
        if (method.IsClassMethod && SameName(method.Name(), name))
            return &method;
    }
    return nullptr;
}

namespace {

template <class Lookup>
bool findInstance(TseScript &script, Lookup lookup, TInstanceMember &found)
{
    TseObjects &own = script.DefInstances();
    for (int i = own.Count() - 1; i >= 0; --i) {
        TseObject &instance = own.Items(i);
        if (instance.seClass && lookup(*instance.seClass, found)) {
            found.InstanceIndex = -2 - i;
            found.Class = instance.seClass;
            return true;
        }
    }
    TseObjects &scripters = script.Scripter().DefaultInstances();
    for (int i = scripters.Count() - 1; i >= 0; --i) {
        TseObject &instance = scripters.Items(i);
        if (instance.seClass && lookup(*instance.seClass, found)) {
            found.InstanceIndex = i;
            found.Class = instance.seClass;
            return true;
        }
    }
    return false;
}

} // namespace

bool FindInstanceByPropertyName(TseScript &script, const QString &name, TInstanceMember &found)
{
    return findInstance(
        script,
        [&name](TseClass &entry, TInstanceMember &out) {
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
