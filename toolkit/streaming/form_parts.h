#pragma once
// The code behind a form text finds the parts the text made by name, each
// of the class the code expects; a text without it is a broken program, not
// a form to show half made.

#include "toolkit/component.h"

#include <QString>

namespace toolkit {

// Raises EReadError "<owner> has no <class> named <name>".
[[noreturn]] void RaiseMissingFormPart(const TComponent *owner, const QString &name, const char *className);

template <class T>
T *FormPart(const TComponent *owner, const QString &name)
{
    auto *part = qobject_cast<T *>(owner->FindComponent(name));
    if (!part)
        RaiseMissingFormPart(owner, name, T::staticMetaObject.className());
    return part;
}

} // namespace toolkit
