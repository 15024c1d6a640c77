#pragma once
// The points where a user interface connects to the scripter: the class of
// the forms that scripts declare, the factory that makes them, and the
// component base class whose descendants scripts create with an owner.
//
// The engine knows no user interface. A user-interface layer installs these
// while the program starts, before any scripter exists; every new scripter
// takes the default form class and gives the registered classes their
// "Create" class methods. Without such a layer nothing is installed and
// scripts cannot create forms or components.

#include "engine/libraries/script_based_form.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <type_traits>

class TseScript;
class TseVirtualMachine;

// Declares that objects of the class implement IScriptBasedForm; only such a
// class (or a descendant) can be a scripter's script-form class.
void RegisterScriptBasedFormClass(const QMetaObject *formClass);
template <class T>
void RegisterScriptBasedFormClass()
{
    static_assert(std::is_base_of_v<IScriptBasedForm, T>, "a script form class implements IScriptBasedForm");
    RegisterScriptBasedFormClass(&T::staticMetaObject);
}
// The class or one of its ancestors was registered above.
bool ImplementsScriptBasedForm(const QMetaObject *formClass);

// The script-form class a new scripter starts with; nullptr when none.
const QMetaObject *&DefaultScriptFormClass();
// Makes a form of the calling machine's current script class with the owner.
using TScriptFormFactory = std::function<QObject *(QObject *owner, TseVirtualMachine &machine)>;
TScriptFormFactory &ScriptFormFactory();

// The script of a form of a class that a script declared (the class named in
// the form's "Create", the calling machine's current class): a copy of the
// class script serving the form (script_base_object.h) with the class
// script's form text, which becomes the form's script. The form owns it and
// frees it; a form that outlives its scripter loses it. Run-time errors
// "Cannot create script form: CurrentClass not specified." and "Cannot
// create script form: BaseScript not assigned.".
TseScript &CreateScriptFormInstance(TseVirtualMachine &machine, IScriptBasedForm &form);

// The base class of the host's components, and how an object of one of its
// descendants is made with an owner (the virtual constructor).
struct TComponentBaseClass {
    const QMetaObject *Class = nullptr;
    std::function<QObject *(const QMetaObject &componentClass, QObject *owner)> Construct;
};
TComponentBaseClass &ComponentBaseClass();
