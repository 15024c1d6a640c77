#pragma once
// The class registry as the compiler sees it: what scripts can reach in the
// host, one registry per scripter.
//
// This is the small core that code generation and solving need: class
// entries by index and by name, their properties and methods by index and by
// name, the callbacks the machine calls, and the default instances. Classes,
// properties and methods are held by pointer, so a callback's address stays
// valid for solved instructions that point at it while the entry lives.
//
// Names compare without regard to ASCII case. Classes are searched from the
// first entry; properties and methods from the last, so the latest definition
// of a name wins.

#include "engine/registry/handles.h"
#include "engine/registry/machine_proc.h"
#include "engine/registry/type_kind.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TseClass;
class TseClasses;
class TseScript;

enum TseArgumentModifier : std::uint8_t { moNone, moConst, moVar };

// Names of scripts and of the host compare without regard to ASCII case.
bool SameName(const QString &a, const QString &b);

class TseProperty {
public:
    TseProperty(TseClass &owner, QString name) : owner_(&owner), name_(std::move(name)) {}

    const QString &Name() const { return name_; }
    TseClass &seClass() const { return *owner_; }
    // Position in the class's property list.
    int Index() const;

    engine::TseTypeKind DataType = engine::tkVariant;
    TMachineProc Getter;
    TMachineProc Setter;
    bool IsClassProp = false;
    int IndexCount = 0;

    bool Readable() const { return bool(Getter); }
    bool Writeable() const { return bool(Setter); }

private:
    TseClass *owner_;
    QString name_;
};

class TseMethod {
public:
    TseMethod(TseClass &owner, QString name) : owner_(&owner), name_(std::move(name)) {}

    const QString &Name() const { return name_; }
    TseClass &seClass() const { return *owner_; }
    // Position in the class's method list.
    int Index() const;

    TMachineProc Proc;
    engine::TseTypeKind ResultDataType = engine::tkNone;
    int ArgCount = 0;
    int DefArgCount = 0;
    bool IsClassMethod = false;
    // Bit n set: argument n (taken modulo 32) is passed by reference.
    std::uint32_t ByRefArgMask = 0;

    bool IsByRefArg(int n) const { return n >= 0 && (ByRefArgMask >> (n % 32) & 1u) != 0; }

private:
    TseClass *owner_;
    QString name_;
};

class TseClass {
public:
    TseClass(TseClasses &owner, QString name) : owner_(&owner), name_(std::move(name)) {}
    TseClass(const TseClass &) = delete;
    TseClass &operator=(const TseClass &) = delete;

    const QString &Name() const { return name_; }
    TseClasses &Owner() const { return *owner_; }
    // Position in the registry.
    int Index() const;

    int PropertyCount() const { return int(properties_.size()); }
    TseProperty &Property(int index) const { return *properties_.at(std::size_t(index)); }
    // The last property of that name; -1 / nullptr when there is none.
    int IndexOfProperty(const QString &name) const;
    TseProperty *PropertyByName(const QString &name) const;
    // Always adds, so a later property of the same name hides the earlier one.
    TseProperty &AddProperty(const QString &name);
    // Frees the last property of that name; false when there is none.
    bool RemoveProperty(const QString &name);

    int MethodCount() const { return int(methods_.size()); }
    TseMethod &Method(int index) const { return *methods_.at(std::size_t(index)); }
    int IndexOfMethod(const QString &name) const;
    TseMethod *MethodByName(const QString &name) const;
    TseMethod &AddMethod(const QString &name);
    // Frees every property and method.
    void ClearMembers();

    // For a class a script defines: the script whose code its instances run.
    TseScript *BaseScript = nullptr;

private:
    friend class TseProperty;
    friend class TseMethod;

    TseClasses *owner_;
    QString name_;
    std::vector<std::unique_ptr<TseProperty>> properties_;
    std::vector<std::unique_ptr<TseMethod>> methods_;
};

class TseClasses {
public:
    TseClasses() = default;
    TseClasses(const TseClasses &) = delete;
    TseClasses &operator=(const TseClasses &) = delete;

    int Count() const { return int(classes_.size()); }
    TseClass &Items(int index) const { return *classes_.at(std::size_t(index)); }
    // The first class of that name; -1 / nullptr when there is none.
    int IndexOf(const QString &name) const;
    int IndexOf(const TseClass *entry) const;
    TseClass *ClassByName(const QString &name) const;
    // A new entry at the end of the registry.
    TseClass &Add(const QString &name);
    // Frees the entry; the entries after it move one place down.
    void Remove(TseClass *entry);

private:
    std::vector<std::unique_ptr<TseClass>> classes_;
};

// A default instance: a named object whose members scripts reach without
// naming it.
struct TseObject {
    QString Name;
    void *Instance = nullptr;
    // What Instance is, so object values can be made from it.
    engine::HandleKind Kind = engine::HandleKind::QtObject;
    TseClass *seClass = nullptr;
};

class TseObjects {
public:
    int Count() const { return int(objects_.size()); }
    TseObject &Items(int index) const { return *objects_.at(std::size_t(index)); }
    TseObject &Add(const QString &name, void *instance, TseClass *entry,
                   engine::HandleKind kind = engine::HandleKind::QtObject);
    // The first instance of that name; -1 when there is none.
    int IndexOf(const QString &name) const;
    // Removes every instance whose class is `entry`.
    void RemoveByClass(const TseClass *entry);
    void Clear() { objects_.clear(); }

private:
    std::vector<std::unique_ptr<TseObject>> objects_;
};
