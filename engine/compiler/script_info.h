#pragma once
// The symbol table of a compiled script: its routines with their arguments
// and locals, and its globals. The compiler fills it, the machine reads slot
// numbers and local counts from it, the debugger reads and writes variable
// values through it, and the compiled image stores it.
//
// Lookups: routines by name take the first match; variables are searched from
// the last declared backwards, so a later declaration of a name hides an
// earlier one (which only happens in a silent compilation, where the
// redeclaration error is suppressed).

#include "engine/registry/class_registry.h"
#include "engine/registry/value.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TSimplifiedCode;
class TseScript;
class TseScriptInfo;
class TseRoutineInfo;
class TseVariablesInfo;

enum TseScriptBehavior : std::uint8_t { sbNormal, sbClass, sbForm };
enum TseCallingConvention : std::uint8_t { ccStdCall, ccRegister, ccPascal, ccCDecl, ccSafeCall };
enum TseRoutineVisibility : std::uint8_t { rvPublic, rvPrivate };
enum TseVariableVisibility : std::uint8_t { vvPublic, vvPrivate };

// The type code of a declared type text for calls into shared libraries
// (lower-cased text; a class the registry knows is 7); -1 when the type
// cannot be passed.
int SystemTypeCode(const QString &typeDecl, bool namesAClass);

class TseVariableInfo {
public:
    TseVariableInfo(TseVariablesInfo &owner, QString name) : VarName(std::move(name)), owner_(&owner) {}

    TseVariablesInfo &Owner() const { return *owner_; }

    QString VarName;
    // 1-based character position of the declaration.
    int DeclarationSourcePos = -1;
    // Position among the routine's arguments; -1 for a local or a global.
    int ArgIndex = -1;
    TseArgumentModifier Modifier = moNone;
    bool Global = false;
    TseVariableVisibility Visibility = vvPublic;
    // Type code for external calls, derived from TypeDecl.
    int SystemType = -1;

    TseClass *DeclaredClass() const { return declaredClass_; }
    const QString &DeclaredClassName() const { return declaredClassName_; }
    // Takes the registry class of that name (none when it is not registered).
    void SetDeclaredClassName(const QString &name);
    const QString &TypeDecl() const { return typeDecl_; }
    void SetTypeDecl(const QString &text);
    // The declared class becomes the registry class named by the text, and
    // the type code follows the type text.
    void SetTypeFromString(const QString &typeText);

    // The machine slot: a global's position among the globals; a local's
    // position in its routine minus the routine's argument count, so
    // arguments are -ArgCount..-1 and the other locals 0 and up.
    int VarIndex() const;
    // Same name (ignoring case), argument index, modifier and declared class.
    bool SameDeclaration(const TseVariableInfo &other) const;
    // A variable the compiler made (its name begins with "#").
    bool Internal() const { return VarName.startsWith(QLatin1Char('#')); }

    // The value in the running machine (watches, debugger). A global is its
    // stack entry; a local exists only while its routine is the innermost
    // running one. Otherwise EseScriptInfoError.
    engine::Value Value() const;
    void SetValue(const engine::Value &value);

private:
    void updateSystemType();
    TseClasses *classes() const;
    engine::Value &localEntry(bool forWriting) const;

    TseVariablesInfo *owner_;
    TseClass *declaredClass_ = nullptr;
    QString declaredClassName_;
    QString typeDecl_;
};

class TseVariablesInfo {
public:
    // The list of a routine, or the globals of a script info (routine nullptr).
    TseVariablesInfo(TseScriptInfo &scriptInfo, TseRoutineInfo *routine)
        : scriptInfo_(&scriptInfo), routine_(routine)
    {
    }
    TseVariablesInfo(const TseVariablesInfo &) = delete;
    TseVariablesInfo &operator=(const TseVariablesInfo &) = delete;

    TseScriptInfo &ScriptInfo() const { return *scriptInfo_; }
    TseRoutineInfo *Routine() const { return routine_; }

    int Count() const { return int(items_.size()); }
    TseVariableInfo &Items(int index) const { return *items_.at(std::size_t(index)); }
    TseVariableInfo &Add(const QString &name);
    // The last declared variable of that name; nullptr when there is none.
    TseVariableInfo *VariableByName(const QString &name) const;
    int IndexOf(const TseVariableInfo *variable) const;
    void Clear()
    {
        items_.clear();
        lastByName_.clear();
    }

private:
    TseScriptInfo *scriptInfo_;
    TseRoutineInfo *routine_;
    std::vector<std::unique_ptr<TseVariableInfo>> items_;
    // The position of the last variable of each name (in lower case): a
    // script with tens of thousands of globals looks each up at once.
    QHash<QString, int> lastByName_;
};

class TseRoutineInfo {
public:
    TseRoutineInfo(TseScriptInfo &scriptInfo, QString name)
        : Name(std::move(name)), Variables(scriptInfo, this), scriptInfo_(&scriptInfo)
    {
    }
    TseRoutineInfo(const TseRoutineInfo &) = delete;
    TseRoutineInfo &operator=(const TseRoutineInfo &) = delete;

    TseScriptInfo &ScriptInfo() const { return *scriptInfo_; }
    // Position in the script's routine list.
    int Index() const;

    QString Name;
    // Arguments first, then locals; the last variable of a function is its result.
    TseVariablesInfo Variables;
    // The routine's inPrepare; nullptr for a prototype.
    TSimplifiedCode *DeclarationInstruction = nullptr;
    bool IsFunction = false;
    int ArgCount = 0;
    // Bit n set when argument n (taken modulo 32) is declared var.
    std::uint32_t ByRefArgMask = 0;
    int ResultIndex = -1;
    // The forward declaration this routine implements.
    TseRoutineInfo *Prototype = nullptr;
    TseCallingConvention CallingConvention = ccRegister;
    QString ExternalDll;
    QString ExternalName;
    TseRoutineVisibility Visibility = rvPublic;

    const QString &ResultTypeDecl() const { return resultTypeDecl_; }
    // Also sets the result class to the registry class of that name.
    void SetResultTypeDecl(const QString &text);
    TseClass *ResultClass = nullptr;
    QString ResultClassName() const { return ResultClass ? ResultClass->Name() : QString(); }

    // The last declared variable of that name.
    TseVariableInfo *VariableByName(const QString &name) const { return Variables.VariableByName(name); }
    int LocalVarCount() const { return Variables.Count() - ArgCount; }
    // Adds a variable; an argument index of 0 and up counts an argument, and
    // moVar on an argument sets its bit in ByRefArgMask.
    TseVariableInfo &DeclareVariable(const QString &name, int sourcePos, TseArgumentModifier modifier, int argIndex);
    bool IsByRefArg(int n) const { return n >= 0 && (ByRefArgMask >> (n % 32) & 1u) != 0; }
    // A routine the compiler made (its name begins with "#").
    bool Internal() const { return Name.startsWith(QLatin1Char('#')); }

private:
    TseScriptInfo *scriptInfo_;
    QString resultTypeDecl_;
};

class TseRoutinesInfo {
public:
    int Count() const { return int(items_.size()); }
    TseRoutineInfo &Items(int index) const { return *items_.at(std::size_t(index)); }
    TseRoutineInfo &Add(TseScriptInfo &scriptInfo, const QString &name);
    int IndexOf(const TseRoutineInfo *routine) const;
    // The first routine of that name; nullptr when there is none.
    TseRoutineInfo *FindByName(const QString &name) const;
    void Clear() { items_.clear(); }

private:
    std::vector<std::unique_ptr<TseRoutineInfo>> items_;
};

class TseScriptInfo {
public:
    explicit TseScriptInfo(TseScript *script = nullptr) : Globals(*this, nullptr), script_(script) {}
    TseScriptInfo(const TseScriptInfo &) = delete;
    TseScriptInfo &operator=(const TseScriptInfo &) = delete;

    TseScript *Script() const { return script_; }
    // The registry names resolve against; nullptr without a script.
    TseClasses *Classes() const;

    TseRoutinesInfo Routines;
    TseVariablesInfo Globals;
    TseRoutineInfo *MainRoutine = nullptr;
    QString ScriptClassName;
    QString FormResource;
    TseScriptBehavior Behavior = sbNormal;
    QString UnitName;
    // Number of instructions.
    int CodeSize = 0;

    QString MainRoutineName() const { return MainRoutine ? MainRoutine->Name : QString(); }
    void SetMainRoutineName(const QString &name) { MainRoutine = RoutineByName(name); }
    bool IsClass() const { return Behavior == sbClass; }
    bool IsForm() const { return Behavior == sbForm; }

    TseRoutineInfo *RoutineByName(const QString &name) const { return Routines.FindByName(name); }
    // Adds a routine; there is no check for duplicates.
    TseRoutineInfo &DeclareRoutine(const QString &name, TSimplifiedCode *declarationInstruction, bool isFunction);
    // Routines, globals, form resource, class name, behaviour and unit name.
    void Clear();
    // After loading code: every inPrepare gets the routine of its name (added
    // when missing) as its declaration, and CodeSize is recounted.
    void RebuildFromCode(TSimplifiedCode *first);

private:
    TseScript *script_;
};
