#pragma once
// The user-interface binding of the script engine: what the program installs
// before it makes its first scripter. Every new scripter's machines are then
// TScripterMachine; every application scripter's script-form class is
// TScriptForm, whose "Create" (and that of the form classes scripts declare)
// makes forms through CreateScriptForm, binding the events their form texts
// name; the toolkit's event slots get their event adapters; a script's Beep
// sounds the application's beep.

#include <QMetaObject>

#include <vector>

class QObject;
class TseVirtualMachine;

namespace host::forms {

// Once per process; again is harmless.
void InstallScriptFormsBinding();

// The form factory: a form of the calling scripter's script-form class with
// the owner, through the class's script constructor, after which its
// OnCreate runs; nullptr when that handler freed the form. EAssertionFailed
// when the script-form class is no TScriptForm.
QObject *CreateScriptForm(QObject *owner, TseVirtualMachine &machine);

// The classes of this binding that scripts can name.
const std::vector<const QMetaObject *> &ScriptFormClasses();

} // namespace host::forms
