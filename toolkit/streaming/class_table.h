#pragma once
// The classes form texts may name (the platform's RegisterClass): each under
// a name, made with its invokable constructor taking the owner. The
// toolkit's own streamable classes are registered on first use.

#include <QMetaObject>
#include <QString>

#include <initializer_list>

namespace toolkit {

// Registers a component class under `name` (its script name when empty).
// Registering a name again replaces it.
void RegisterClass(const QMetaObject *componentClass, const QString &name = QString());
void RegisterClasses(std::initializer_list<const QMetaObject *> componentClasses);
// The class of that name (case is ignored); nullptr when none.
const QMetaObject *GetClass(const QString &name);
// The same; raises EClassNotFound "Class %s not found" when none.
const QMetaObject *FindClass(const QString &name);
// The name a form text writes for a class: the one it is registered under,
// else its script name.
QString StreamClassName(const QMetaObject *componentClass);

} // namespace toolkit
