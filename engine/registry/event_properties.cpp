/*
 * Looks up the event properties that host classes register in their class extras. Both functions
 * walk from the given class up its superclass chain, so a class's own properties come before, and
 * by name hide, those of its ancestors.
 */
#include "engine/registry/event_properties.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"

namespace engine {

std::vector<std::shared_ptr<const THostEventProperty>> EventPropertiesOf(const QMetaObject *hostClass)
{
    std::vector<std::shared_ptr<const THostEventProperty>> found;
    // Classes without extras are skipped, but the walk still continues to their ancestors.
    for (const QMetaObject *current = hostClass; current; current = current->superClass()) {
        const THostClassExtras *extras = HostClassExtras(current);
        if (!extras)
            continue;
        for (const auto &property : extras->EventProperties) {
            bool hidden = false;
            // The name is compared against every property kept so far, including earlier ones from
            // the same class, so only the first of any duplicate name survives.
            for (const auto &own : found)
                hidden = hidden || SameName(own->Name, property->Name);
            if (!hidden)
                found.push_back(property);
        }
    }
    return found;
}

const THostEventProperty *FindEventProperty(const QMetaObject *hostClass, const QString &name)
{
    // The first match wins, and because the walk starts at `hostClass`, the nearest class's
    // property shadows an ancestor's property of the same name.
    for (const QMetaObject *current = hostClass; current; current = current->superClass())
        if (const THostClassExtras *extras = HostClassExtras(current))
            for (const auto &property : extras->EventProperties)
                if (SameName(property->Name, name))
                    return property.get();
    return nullptr;
}

} // namespace engine
