#pragma once
// Screens made in code: a named component, owned through the owner's
// component list and, when given a parent, placed in it.

#include "toolkit/component.h"
#include "toolkit/fmx_object.h"

#include <QString>

namespace host {

template <class T>
T *NamedPart(toolkit::TComponent *owner, const char *name)
{
    auto *component = new T(owner);
    component->SetName(QLatin1String(name));
    return component;
}

template <class T>
T *NamedPart(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name)
{
    T *component = NamedPart<T>(owner, name);
    component->SetParent(parent);
    return component;
}

} // namespace host
