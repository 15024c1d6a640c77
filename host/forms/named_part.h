#pragma once
// Screens made in code: a named component, owned through the owner's
// component list and, when given a parent, placed in it.

#include "toolkit/component.h"
#include "toolkit/fmx_object.h"
#include "toolkit/types.h"

#include <QString>

namespace host {

template <class T>
T *NamedPart(toolkit::TComponent *owner, const QString &name)
{
    auto *component = new T(owner);
    component->SetName(name);
    return component;
}

template <class T>
T *NamedPart(toolkit::TComponent *owner, const char *name)
{
    return NamedPart<T>(owner, QString(QLatin1String(name)));
}

// Rows built from data name their parts at run time ("LytChoice_3").
template <class T>
T *NamedPart(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const QString &name)
{
    T *component = NamedPart<T>(owner, name);
    component->SetParent(parent);
    return component;
}

template <class T>
T *NamedPart(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name)
{
    return NamedPart<T>(owner, parent, QString(QLatin1String(name)));
}

template <class T>
T *NamedPart(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name, toolkit::TAlignLayout align)
{
    T *component = NamedPart<T>(owner, parent, name);
    component->SetAlign(align);
    return component;
}

} // namespace host
