#pragma once
// Objects of classes that scripts declare.
//
// A script that declares a class (the class directive) is the class's base
// script. Each object of the class is a TScriptBaseObject that owns a running
// copy of that script: the copy's globals are the object's fields, its
// routines the object's methods, and "Self" in it yields the object. The copy
// is made from the base script's compiled image and its main block runs once
// to initialise the fields.
//
// A script frees an object with Free (a nil or freed one frees nothing); its
// object values then read as nil, so using it again is the engine's error
// for a missing object. The scripter whose scripts hold the object's copy
// owns the object: a script that never frees it leaves it to the scripter,
// which frees it with the copy. Freeing the object frees its copy, at once
// or, while the copy's code runs (a method that frees its own object), as
// soon as that code has returned.

#include <QObject>

#include <memory>

class TseClass;
class TseClasses;
class TseScript;
class TseVirtualMachine;

// An object whose members are a script's: the machine finds the object's
// registry class through the script's class name.
class IScriptBasedObject {
public:
    virtual ~IScriptBasedObject() = default;
    virtual TseScript *Script() const = 0;
};

class TScriptBaseObject : public QObject, public IScriptBasedObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TScriptBaseObject")

public:
    explicit TScriptBaseObject(QObject *owner = nullptr) : QObject(owner) {}
    // Frees the object's script (see above).
    ~TScriptBaseObject() override;

    // Makes the object's script from the base script of the calling machine's
    // current class and runs its main block once. Run-time errors of the
    // machine when there is no current class or it has no base script.
    virtual void CreateFromScript(TseVirtualMachine &machine);

    TseScript *Script() const override { return runScript_; }
    bool Destroying() const { return destroying_; }

private:
    TseScript *runScript_ = nullptr;
    bool destroying_ = false;
};

// The running copy of a class script for one object of the class `entry`
// (whose base script the caller checked): a new script of the machine's
// scripter with the base script's source and compiled code, made from the
// base script, serving `object` as its default instance under the class
// name and as "Self". Its main block has not run.
TseScript &MakeInstanceScript(TseVirtualMachine &machine, TseClass &entry, QObject *object);

// Makes the objects of script-declared classes; a scripter may use a class
// derived from TScriptBaseObject.
using TScriptBaseObjectFactory = std::unique_ptr<TScriptBaseObject> (*)();
std::unique_ptr<TScriptBaseObject> MakeScriptBaseObject();

// Registers TScriptBaseObject with its class method "Create", which makes an
// object with the factory (MakeScriptBaseObject by default) for the class
// named in the call, and its method "Free". Returns the entry.
TseClass *DefineScriptBaseObjectClass(TseClasses &classes, TScriptBaseObjectFactory factory = &MakeScriptBaseObject);
