#pragma once
// The host classes a prepared scripter can define, by script name: the
// toolkit's classes and the host's own. Names of the registration tables
// that no class answers yet belong to later work (MissingScriptClasses).

#include <QString>
#include <QList>
#include <QStringList>

struct QMetaObject;

namespace host {

// nullptr when no class of that script name exists (case ignored).
const QMetaObject *ScriptClassNamed(const QString &name);
// Every class a prepared scripter can define by name, once each.
QList<const QMetaObject *> ScriptClasses();
// The names of the class blocks that no class answers yet, once each, in
// table order.
QStringList MissingScriptClasses();

} // namespace host
