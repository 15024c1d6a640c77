/*
 * Keeps one component per scripter, keyed by the scripter's address: ObjectOf makes it on first
 * use and keeps its name in step, ScripterOf maps a component back, and Forget destroys it along
 * with its map entry.
 */
#include "host/app/scripter_objects.h"

#include "host/app/script_held_objects.h"
#include "rtl/string_routines.h"

namespace host {

TScripterObjects::~TScripterObjects() = default;

toolkit::TComponent *TScripterObjects::ObjectOf(KSTScripter *scripter, const QString &name)
{
    if (!scripter)
        return nullptr;
    // operator[] adds an empty entry for a scripter not seen before, and the next line fills it.
    std::unique_ptr<toolkit::TComponent> &object = objects_[scripter];
    if (!object)
        object = std::make_unique<HostPart<toolkit::TComponent>>(&whole_, nullptr);
    // The shell may list a scripter under a name no component can carry.
    const QString componentName = rtl::IsValidIdent(name) ? name : QString();
    if (object->Name() != componentName)
        object->SetName(componentName);
    return object.get();
}

KSTScripter *TScripterObjects::ScripterOf(const QObject *object) const
{
    if (!object)
        return nullptr;
    for (const auto &[scripter, made] : objects_)
        if (made.get() == object)
            return scripter;
    return nullptr;
}

void TScripterObjects::Forget(KSTScripter *scripter) { objects_.erase(scripter); }

} // namespace host
