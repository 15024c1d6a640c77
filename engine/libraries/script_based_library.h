#pragma once
// A script that serves other scripts as a library: a script unit compiled by
// the same scripter, or a script file found on the library search path.
//
// Init gives the registry class it registers under one method per routine of
// the script (the main block and private routines excepted) and one property
// per public global. A call of such a method runs the routine by name in the
// serving script's machine: the library's own script, or, when the call is
// made on an object of a script-declared class or on a script form, that
// object's script. By-reference arguments are written back to the caller.
// A property reads and writes the global of the serving script.
//
// The library belongs to the scripter it was added to; the script it serves
// lives in any scripter. Whichever goes first ends the registration: the
// script unregisters itself when it is cleared or freed, and the library
// tells its script when the scripter frees it.

#include "engine/libraries/scripter_library.h"
#include "rtl/exception.h"

#include <QMetaObject>
#include <QString>

#include <vector>

class TseClass;
class TseMethod;
class TseProperty;
class TseScript;
class TseVirtualMachine;

// An object reference that refers to nothing where an object is required.
RTL_DECLARE_EXCEPTION(EAccessViolation, rtl::Exception)

class TseScriptBasedLibrary : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseScriptBasedLibrary")

public:
    // `regClass` (this class when nullptr) is the host class the registry
    // class is defined on, under `regClassName` (its own name when empty).
    TseScriptBasedLibrary(IScripter &scripter, TseScript &internalScript, const QString &name,
                          const QMetaObject *regClass = nullptr, const QString &regClassName = QString());
    ~TseScriptBasedLibrary() override;

    // The script whose routines and globals the library offers; nullptr once
    // that script is gone.
    TseScript *InternalScript() const { return internalScript_; }
    const QString &Name() const { return name_; }
    const QMetaObject *RegClass() const { return regClass_; }
    const QString &RegClassName() const { return regClassName_; }
    // The registry class Init filled; nullptr before.
    TseClass *NewClass() const { return newClass_; }
    const std::vector<TseMethod *> &MethodList() const { return methodList_; }
    const std::vector<TseProperty *> &PropList() const { return propList_; }

    void Init() override;
    // Frees the methods and properties Init made.
    void Finalize() override;
    // The unit name the library serves under.
    QString LibraryName() const override { return name_; }

    // The script a call on the machine's current object runs in (see above).
    TseScript &ServingScript(TseVirtualMachine &machine) const;

private:
    friend class TseScript;

    // The class of this scripter's registry that a class of the script's
    // symbol table stands for; nullptr when it has none.
    TseClass *ownClass(TseClass *declared) const;
    void addRoutine(TseClass &entry, const class TseRoutineInfo &routine);
    void addGlobal(TseClass &entry, const class TseVariableInfo &global);
    // Runs the routine the current call names and writes by-reference
    // arguments back.
    void callRoutine(TseVirtualMachine &machine) const;
    void forgetMembers();
    // Gives back the base script Init set on the class.
    void releaseBaseScript();
    // The script is gone while the library stays: it serves nothing.
    void orphan();

    TseScript *internalScript_;
    QString name_;
    const QMetaObject *regClass_;
    QString regClassName_;
    TseClass *newClass_ = nullptr;
    // The script Init made the class's base script; nullptr when the class
    // had one already.
    TseScript *ownedBaseScript_ = nullptr;
    std::vector<TseMethod *> methodList_;
    std::vector<TseProperty *> propList_;
};
