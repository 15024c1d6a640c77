#pragma once
// The class registry: what scripts can reach in the host, one registry per
// scripter.
//
// A class entry (TseClass) carries properties and methods whose callbacks the
// machine calls; the global routines, constants and variables of a scripter
// live on the class of its internal object. Entries are described by hand
// through the definition operations below or imported from Qt's meta-object
// system (rtti_import.cpp, which creates members only through these
// operations). Entries, properties and methods are held by pointer, so the
// address of a callback stays valid for the solved instructions that point
// at it while the member lives.
//
// Names compare without regard to ASCII case, never by the locale. Classes
// are searched from the first entry; properties and methods from the last, so
// the latest definition of a name wins. Lookups do not walk the ancestor
// chain: linking a class to its ancestor copies the ancestor's members into
// it, and a member defined later on a host class is repeated on every
// descendant that has no member of that name yet.
//
// Main thread only, like the rest of the engine.

#include "engine/registry/handles.h"
#include "engine/registry/host_call.h"
#include "engine/registry/machine_proc.h"
#include "engine/registry/type_kind.h"
#include "engine/registry/value.h"

#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

class TseClass;
class TseClasses;
class TseClassRef;
class IRegistryOwner;
class TseProperty;
class TseScript;
class TseVirtualMachine;

namespace engine {
class TRecordWrappers;
struct THostEventProperty;
struct THostField;
} // namespace engine

enum TseArgumentModifier : std::uint8_t { moNone, moConst, moVar };
enum TRedefineOption : std::uint8_t { roNone, roInclude, roOverwrite };
enum TMemberVisibility : std::uint8_t { mvPrivate, mvProtected, mvPublic, mvPublished };

// A set of member visibilities.
class TMemberVisibilities {
public:
    constexpr TMemberVisibilities() = default;
    constexpr TMemberVisibilities(std::initializer_list<TMemberVisibility> items)
    {
        for (TMemberVisibility item : items)
            bits_ |= std::uint8_t(1u << item);
    }
    constexpr bool contains(TMemberVisibility item) const { return (bits_ >> item & 1u) != 0; }

private:
    std::uint8_t bits_ = 0;
};

// A set of value kinds, one bit per TseTypeKind.
class TTypeKinds {
public:
    constexpr TTypeKinds() = default;
    constexpr TTypeKinds(std::initializer_list<engine::TseTypeKind> kinds)
    {
        for (engine::TseTypeKind kind : kinds)
            bits_ |= 1u << kind;
    }
    constexpr bool contains(engine::TseTypeKind kind) const { return kind < 32 && (bits_ >> kind & 1u) != 0; }
    constexpr void include(engine::TseTypeKind kind) { bits_ |= 1u << kind; }
    constexpr void exclude(engine::TseTypeKind kind) { bits_ &= ~(1u << kind); }
    constexpr bool operator==(const TTypeKinds &) const = default;

private:
    std::uint32_t bits_ = 0;
};

// The kinds of published properties a new scripter imports: every simple kind
// and, since event support starts on, the method kind.
TTypeKinds DefaultTypeInfoFilter();

// Names of scripts and of the host compare without regard to ASCII case.
bool SameName(const QString &a, const QString &b);

// The class that marks a member chain whose class is known only at run time,
// and that stands for the class of variant-typed and unresolved object-typed
// values. It belongs to no scripter's registry, describes no host class and
// has no members; members reached through it are resolved by name at run time.
TseClass &LateBoundClass();

// Host classes whose registry entries never pass members on to descendants:
// library classes. The library layer names its base class here.
void SetScripterLibraryClass(const QMetaObject *libraryClass);
const QMetaObject *ScripterLibraryClass();

// ---- options of the extended import ---------------------------------------------

struct TDefineClassOptions {
    TMemberVisibilities VisibilityFilter{mvPublic, mvPublished};
    bool Recursive = false;
    TRedefineOption Redefine = roNone;
    // Replace the class's own properties / bound fields by these lists.
    bool CustomProperties = false;
    std::vector<QMetaProperty> Properties;
    bool CustomFields = false;
    std::vector<std::shared_ptr<const engine::THostField>> Fields;
};

// ---- argument definitions ---------------------------------------------------------

struct TseDataDef {
    QString Name;
    engine::TseTypeKind DataType = engine::tkNone;
    TseArgumentModifier Modifier = moNone;
    QString DataTypeName;
    QString DefaultValueText;
};

// A hint text is read into the definitions only when they are first looked
// at: a scripter registers hundreds of routines at every start, and most
// runs never ask for a single hint. So are the definitions of a list sized
// while it is empty: they are made when first looked at. Whatever reads or
// changes the definitions sees them as if the hint had been read when it
// was given and the list sized at once.
class TseDataDefs {
public:
    int Count() const
    {
        readPending();
        return int(items_.size());
    }
    TseDataDef &Items(int index)
    {
        readPending();
        return items_.at(std::size_t(index));
    }
    const TseDataDef &Items(int index) const
    {
        readPending();
        return items_.at(std::size_t(index));
    }
    TseDataDef &Add(const QString &name, engine::TseTypeKind dataType, TseArgumentModifier modifier);
    void Resize(int count);
    void Clear()
    {
        pendingHints_.clear();
        pendingCount_ = -1;
        items_.clear();
    }
    // "AOwner:TComponent; AName: string = 'x'": names, type names and default
    // texts of the first `argCount` definitions (the list takes that size).
    // A blank text changes nothing.
    void SetHints(const QString &hints, int argCount);
    // Takes `count` definitions, those at `varIndexes` passed by reference
    // and the others by value. A hint text given for that many definitions
    // stays unread: it never sets a modifier.
    void SetVarModifiers(int count, std::span<const int> varIndexes);
    // Bit n set: definition n (modulo 32) is passed by reference. Reads
    // nothing pending: neither a hint text nor sizing sets a modifier.
    std::uint32_t ByRefMask() const;

private:
    void readPending() const
    {
        if (pendingCount_ >= 0 || !pendingHints_.isNull())
            readPendingSlow();
    }
    void readPendingSlow() const;
    void makePendingDefinitions() const;
    void readHints() const;

    mutable std::vector<TseDataDef> items_;
    mutable QString pendingHints_;
    mutable int pendingArgCount_ = 0;
    // The size the list takes when first looked at (it is empty till then);
    // -1 when nothing is pending.
    mutable int pendingCount_ = -1;
};

// ---- accessors ------------------------------------------------------------------------

// A property's getter or setter as it is registered. Most are plain callbacks.
// A few read data kept on the property they belong to (a constant's getter
// returns the value stored on it); those are bound to their property, and a
// copy of the property (Assign) calls them with the copy.
class TseAccessor {
public:
    using BoundProc = std::function<void(engine::THostCall &, const TseProperty &)>;

    TseAccessor() = default;
    TseAccessor(std::nullptr_t) {}
    TseAccessor(TMachineProc proc) : plain_(std::move(proc)) {}
    template <class F>
        requires(std::is_invocable_v<F &, TseVirtualMachine &> && !std::is_same_v<std::decay_t<F>, TMachineProc>
                 && !std::is_same_v<std::decay_t<F>, TseAccessor> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
    TseAccessor(F proc) : plain_(std::move(proc))
    {
    }
    static TseAccessor Bound(BoundProc proc)
    {
        TseAccessor accessor;
        accessor.bound_ = std::move(proc);
        return accessor;
    }

    explicit operator bool() const { return bool(plain_) || bool(bound_); }
    const TMachineProc &plain() const { return plain_; }
    const BoundProc &bound() const { return bound_; }

private:
    TMachineProc plain_;
    BoundProc bound_;
};

// ---- properties -------------------------------------------------------------------------

class TseProperty {
public:
    TseProperty(TseClass &owner, QString name) : owner_(&owner), name_(std::move(name)) {}
    TseProperty(const TseProperty &) = delete;
    TseProperty &operator=(const TseProperty &) = delete;

    const QString &Name() const { return name_; }
    TseClass &seClass() const { return *owner_; }
    // Position in the class's property list.
    int Index() const;

    engine::TseTypeKind DataType = engine::tkVariant;
    // What the machine calls; empty when the property cannot be read or written.
    TMachineProc Getter;
    TMachineProc Setter;
    // Host class of an object-typed value.
    const QMetaObject *PropertyClass = nullptr;
    // Record type name of a record-typed value, else empty.
    QString PropertyClassName;
    // The registry class resolved for the value (UpdateObjectInfo).
    TseClass *VirtualClass = nullptr;
    // Valid when the property came from the published import.
    QMetaProperty PropInfo;
    // The value's type as the extended import saw it.
    QMetaType PropType;
    // A constant's value or the object an object property yields.
    engine::Value StoredValue;
    bool IsClassProp = false;
    // Number of index values of an indexed property.
    int IndexCount = 0;
    // The library during whose registration the property was created.
    QString LibContext;

    bool Readable() const { return bool(Getter); }
    bool Writeable() const { return bool(Setter); }
    bool FromPublishedRtti() const { return PropInfo.isValid(); }
    // The extended type's name, else the record type name, else the
    // published type's name, else empty.
    QString PropTypeName() const;

    void SetGetter(const TseAccessor &getter);
    void SetSetter(const TseAccessor &setter);
    // Copies every field; accessors bound to the source are bound to this one.
    void Assign(const TseProperty &source);
    // Stores the value here and on the property of this name of every
    // descendant, recursively.
    void StoreValue(const engine::Value &value);
    // The registry class of the property's value, for typing member chains;
    // nullptr for plain values. Stored as VirtualClass.
    void UpdateObjectInfo(TseClass *&currentClass);
    TseClass *UpdateObjectInfo();

private:
    friend class TseClass;

    TseClass *owner_;
    QString name_;
    TseAccessor::BoundProc boundGetter_;
    TseAccessor::BoundProc boundSetter_;
};

// ---- methods ------------------------------------------------------------------------------

class TseMethod {
public:
    TseMethod(TseClass &owner, QString name) : owner_(&owner), name_(std::move(name)) {}
    TseMethod(const TseMethod &) = delete;
    TseMethod &operator=(const TseMethod &) = delete;

    const QString &Name() const { return name_; }
    TseClass &seClass() const { return *owner_; }
    // Position in the class's method list.
    int Index() const;

    TMachineProc Proc;
    engine::TseTypeKind ResultDataType = engine::tkNone;
    // The result's type as the extended import saw it.
    QMetaType ResultType;
    int ArgCount = 0;
    // Address of a routine registered by address (external routines).
    const void *Code = nullptr;
    // One definition per argument once SetArgCount ran.
    TseDataDefs ArgDefs;
    bool IsClassMethod = false;
    // Bit n set: argument n (modulo 32) is passed by reference.
    std::uint32_t ByRefArgMask = 0;
    // Number of trailing arguments that may be left out.
    int DefArgCount = 0;
    const QMetaObject *ResultClass = nullptr;
    // Record type name of a record result.
    QString ResultClassName;
    TseClass *ResultVirtualClass = nullptr;
    QString LibContext;

    // Sets ArgCount and keeps one argument definition per argument.
    void SetArgCount(int count);
    // Marks the arguments at these indexes as by reference (and no other),
    // here and on every descendant's method of this name with the same count.
    void SetVarArgs(std::span<const int> indexes);
    void SetVarArgs(std::initializer_list<int> indexes) { SetVarArgs(std::span<const int>(indexes.begin(), indexes.size())); }
    // Argument n exists and its bit of the mask is set.
    bool IsByRefArg(int n) const;
    // "AOwner:TComponent; AName: string = 'x'": names, type names and default
    // texts of the arguments, for at most ArgCount of them.
    void UpdateParameterHints(const QString &hints);
    // The result's type name: the result type's, else the record type name,
    // else by kind ("Integer", "Double", "string"), else empty.
    QString ResultTypeName() const;
    // The result class derives from the library class.
    bool ReturnsLibrary() const;
    // Copies every field.
    void Assign(const TseMethod &source);
    // The registry class of the result, as for properties; stored as
    // ResultVirtualClass.
    void UpdateObjectInfo(TseClass *&currentClass);
    TseClass *UpdateObjectInfo();

private:
    friend class TseClass;

    TseClass *owner_;
    QString name_;
};

// ---- classes ----------------------------------------------------------------------------------

class TseClass {
public:
    TseClass(TseClasses &owner, QString name);
    // Unlinks the entry from its ancestor and its descendants.
    ~TseClass();
    TseClass(const TseClass &) = delete;
    TseClass &operator=(const TseClass &) = delete;

    const QString &Name() const { return name_; }
    void SetName(const QString &name);
    TseClasses &Owner() const { return *owner_; }
    // Position in the registry.
    int Index() const;

    // The host class the entry describes; nullptr for records and entries
    // known by name only.
    const QMetaObject *ClassRef = nullptr;
    // The record type the entry describes (records only).
    QMetaType RecordRef;
    QString AncestorName;
    // For a class a script defines: the script whose code its instances run.
    TseScript *BaseScript = nullptr;
    // The library during whose registration the class was created.
    QString LibContext;

    TseClass *Ancestor() const { return ancestor_; }
    const std::vector<TseClass *> &Descendants() const { return descendants_; }
    // Set when the class was loaded while resolving a member's class.
    TseClassRef *ImplicitClassRef() const { return implicitClassRef_.get(); }
    bool IsImplicit() const { return implicitClassRef_ != nullptr; }

    // ---- lookup ----
    int PropertyCount() const { return int(properties_.size()); }
    TseProperty &Property(int index) const { return *properties_.at(std::size_t(index)); }
    // The last property of that name; -1 / nullptr when there is none.
    int IndexOfProperty(const QString &name) const;
    TseProperty *PropertyByName(const QString &name) const;
    TseProperty *ClassPropertyByName(const QString &name) const;
    int MethodCount() const { return int(methods_.size()); }
    TseMethod &Method(int index) const { return *methods_.at(std::size_t(index)); }
    int IndexOfMethod(const QString &name) const;
    TseMethod *MethodByName(const QString &name) const;
    TseMethod *ClassMethodByName(const QString &name) const;
    // A member by index when its name matches there, else the nearest one of
    // that name searching outward from the index; nullptr when none.
    TseProperty *PropertyNear(int index, const QString &name) const;
    TseMethod *MethodNear(int index, const QString &name) const;
    // This class or the nearest ancestor of that name; nullptr.
    TseClass *CastFromString(const QString &className);
    // Some default instance of the scripter has this class.
    bool IsDefaultInstance() const;
    // The property an object of the class is indexed through directly.
    TseProperty *DefaultProperty() const { return defaultProperty_; }
    // Also sets it on every descendant without one (their own property of
    // that name) when the class passes members on.
    void SetDefaultProperty(TseProperty *property);

    // ---- raw members (no library context, no propagation) ----
    TseProperty &AddProperty(const QString &name);
    TseMethod &AddMethod(const QString &name);
    // Frees the last property of that name; false when there is none.
    bool RemoveProperty(const QString &name);
    // Frees the last method of that name; false when there is none.
    bool RemoveMethod(const QString &name);
    // Frees exactly this member; false when the class does not hold it.
    bool RemoveMember(const TseProperty *property);
    bool RemoveMember(const TseMethod *method);
    // Frees every property and method.
    void ClearMembers();

    // ---- methods ----
    // Reuses the last method of that name or adds one; applies the hints.
    TseMethod *DefineMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                            const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod = false,
                            int defArgCount = 0, const QString &parameterHints = QString());
    TseMethod *SetProc(const QString &name, const void *code, int argCount, engine::TseTypeKind resultDataType,
                       TMachineProc proc, const QMetaObject *resultClass = nullptr, bool isClassMethod = false,
                       int defArgCount = 0, const QString &parameterHints = QString());
    // Always adds a method; no hints.
    TseMethod *AddProc(const QString &name, const void *code, int argCount, engine::TseTypeKind resultDataType,
                       TMachineProc proc, const QMetaObject *resultClass = nullptr, bool isClassMethod = false,
                       int defArgCount = 0);
    TseMethod *AddMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                         const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod = false,
                         int defArgCount = 0);
    TseMethod *DefineNewMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                               const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod = false,
                               int defArgCount = 0);

    // ---- properties ----
    // SetProp reuses the last property of that name or adds one; AddProp
    // always adds. DefineProp and DefineNewProp do the same, except that a
    // variant property without class, getter and setter is not created
    // (nullptr).
    TseProperty *SetProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                         const TseAccessor &setter, const QMetaObject *propertyClass = nullptr,
                         bool isClassProp = false, int indexCount = 0);
    TseProperty *AddProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                         const TseAccessor &setter, const QMetaObject *propertyClass = nullptr,
                         bool isClassProp = false, int indexCount = 0);
    TseProperty *DefineProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                            const TseAccessor &setter, const QMetaObject *propertyClass = nullptr,
                            bool isClassProp = false, int indexCount = 0);
    TseProperty *DefineNewProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                               const TseAccessor &setter, const QMetaObject *propertyClass = nullptr,
                               bool isClassProp = false, int indexCount = 0);
    TseProperty *DefineIntegerProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                   bool isClassProp = false);
    TseProperty *DefineStringProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                  bool isClassProp = false);
    TseProperty *DefineBooleanProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                   bool isClassProp = false);
    TseProperty *DefineFloatProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                 bool isClassProp = false);
    TseProperty *DefineVariantProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                   bool isClassProp = false);
    TseProperty *DefineObjectProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                  const QMetaObject *propertyClass, bool isClassProp = false);
    TseProperty *AddIntegerProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                bool isClassProp = false);
    TseProperty *AddStringProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                               bool isClassProp = false);
    TseProperty *AddBooleanProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                bool isClassProp = false);
    TseProperty *AddFloatProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                              bool isClassProp = false);
    TseProperty *AddVariantProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                bool isClassProp = false);
    TseProperty *AddObjectProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                               const QMetaObject *propertyClass, bool isClassProp = false);

    // A property from a Q_PROPERTY as the published import makes it (always a
    // new one, passed on to nobody).
    TseProperty &AddByRTTI(const QMetaProperty &property);
    // A property of the method kind for an event property of the class.
    TseProperty &AddEventProperty(std::shared_ptr<const engine::THostEventProperty> property);

    // ---- constants, objects, enumerations, variables (class_values.cpp) ----
    TseProperty *AddConstant(const QString &name, const engine::Value &value);
    // A read-only property that yields the object (nil once it is gone).
    TseProperty *AddObject(const QString &name, QObject *object);
    TseProperty *AddHostObjectProp(const QString &name, QObject *object);
    // One integer constant per value name (False and True excepted).
    void AddEnumeration(const QMetaEnum &enumeration);
    // The same from a type: an enumeration type, or bool (adds nothing);
    // anything else is "Invalid type information on call to AddEnumeration".
    void AddEnumeration(QMetaType type);
    // Properties read and written through a host variable.
    TseProperty *AddVariable(const QString &name, engine::Value *variable);
    TseProperty *AddVariable(const QString &name, double *variable);
    TseProperty *AddVariable(const QString &name, float *variable);
    TseProperty *AddVariable(const QString &name, QString *variable);
    TseProperty *AddVariable(const QString &name, QByteArray *variable);
    TseProperty *AddVariable(const QString &name, std::int32_t *variable);
    TseProperty *AddVariable(const QString &name, bool *variable);

    // ---- linking and loading ----
    // Links the class to the entry named AncestorName: the ancestor's host
    // parent is defined first, then its members are copied here.
    void LinkToAncestor();
    // Leaves the ancestor's descendants.
    void UnlinkFromAncestor();
    // Records the member that loaded this class implicitly.
    void SetImplicitElement(const TseMethod &method);
    void SetImplicitElement(const TseProperty &property);
    // Members defined here are repeated on descendants: the class describes a
    // host class that is neither a script's internal object nor a library.
    bool PassesMembersOn() const;

    // Changes whenever a property or method is added or removed, so a cache
    // of member positions can tell that it went stale.
    std::uint32_t MembersVersion() const { return membersVersion_; }
    // Changes whenever a property or method of the class is freed, so code
    // that points at its members can tell that it must look them up again.
    std::uint32_t MemberRemovals() const { return memberRemovals_; }

private:
    friend class TseClasses;
    friend class TseProperty;
    friend class TseMethod;

    TseMethod *setProc(const QString &name, const void *code, int argCount, engine::TseTypeKind resultDataType,
                       const TMachineProc &proc, const QMetaObject *resultClass, bool isClassMethod,
                       int defArgCount, const QString *parameterHints, bool reuse);
    TseProperty *setProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                         const TseAccessor &setter, const QMetaObject *propertyClass, bool isClassProp,
                         int indexCount, bool reuse);
    TseProperty &newProperty(const QString &name);
    TseMethod &newMethod(const QString &name);
    void setImplicitElement(int elementIndex, bool isMethod, const QString &elementName);
    void forgetClass(const TseClass *gone);
    void noteMemberRemoval();

    TseClasses *owner_;
    QString name_;
    std::vector<std::unique_ptr<TseProperty>> properties_;
    std::vector<std::unique_ptr<TseMethod>> methods_;
    TseClass *ancestor_ = nullptr;
    std::vector<TseClass *> descendants_;
    TseProperty *defaultProperty_ = nullptr;
    std::unique_ptr<TseClassRef> implicitClassRef_;
    std::uint32_t membersVersion_ = 0;
    std::uint32_t memberRemovals_ = 0;
};

// ---- the registry -------------------------------------------------------------------------------

class TseClasses {
public:
    explicit TseClasses(IRegistryOwner *owner = nullptr);
    ~TseClasses();
    TseClasses(const TseClasses &) = delete;
    TseClasses &operator=(const TseClasses &) = delete;

    // The owning scripter; nullptr for a registry of its own.
    IRegistryOwner *Owner() const { return owner_; }

    int Count() const { return int(classes_.size()); }
    TseClass &Items(int index) const { return *classes_.at(std::size_t(index)); }
    TseClass &GetItem(int index) const { return Items(index); }
    // The first class of that name; -1 / nullptr when there is none.
    int IndexOf(const QString &name) const;
    int IndexOf(const TseClass *entry) const;
    TseClass *ClassByName(const QString &name) const;
    // The entry at the index when its name matches, else the nearest one of
    // that name searching outward (index - 1, index + 1, index - 2 ...).
    TseClass *ClassNear(int index, const QString &name) const;
    // The entry of that host class's script name; nullptr.
    TseClass *ClassByHostClass(const QMetaObject *hostClass) const;
    // A new entry at the end of the registry; its library context is the
    // library under registration.
    TseClass &Add(const QString &name);
    // The entry of that name, added when there is none.
    TseClass &FindOrAdd(const QString &name);
    // Frees the entry; the entries after it move one place down.
    void Remove(TseClass *entry);
    // Number of classes that exist only because a member's value needed them.
    int ImplicitClassCount() const;
    // Changes whenever an entry is added, removed or renamed, so a cache of
    // lookups by name can tell that it went stale.
    std::uint32_t Generation() const { return generation_; }

    // Solved code points into the registry (classes, members' callbacks,
    // default instances by position). These count what the registry freed,
    // so that such code can tell it must be solved again before it runs:
    // Removals changes whenever a class, a member or a default instance is
    // freed (read through a pointer, once per host call); LayoutRemovals
    // whenever a class or a default instance goes, which moves the positions
    // that compiled code names. A class's own member removals are
    // TseClass::MemberRemovals.
    const std::uint32_t &Removals() const { return removals_; }
    std::uint32_t LayoutRemovals() const { return layoutRemovals_; }
    // A member of a class was freed.
    void NoteMemberRemoval() { ++removals_; }
    // A class or a default instance was freed.
    void NoteLayoutRemoval()
    {
        ++removals_;
        ++layoutRemovals_;
    }

    // Loads the host class under the name (its own by default) when no entry
    // of that name describes a host class: true when it was loaded now. The
    // entry either way goes to currentClass.
    bool TestCheckLoaded(const QMetaObject *hostClass, TseClass *&currentClass, const QString &className = QString());

    // ---- imports from the meta-object system (rtti_import.cpp) ----
    // The published import: the class with its Q_PROPERTYs (and those it
    // inherits), linked to its parent's entry.
    TseClass *DefineClass(const QMetaObject *hostClass, const QString &className = QString());
    // The extended import: constructors, methods, properties, indexed
    // properties and fields, filtered by visibility.
    TseClass *DefineClass(const QMetaObject *hostClass, const TDefineClassOptions &options,
                          const QString &className = QString());
    // A record entry for a gadget type with the class method "Create" and the
    // method "Free".
    TseClass *DefineRecord(QMetaType recordType, const QString &recordName = QString());
    // The record entry with the gadget's fields and methods.
    TseClass *DefineRecordByRTTI(QMetaType recordType);

    // ---- settings the scripter exposes ----
    // Classes met while resolving members come from the extended import.
    bool AutoLoadClassUsingRTTI = false;
    // Kinds of Q_PROPERTYs the published import takes.
    TTypeKinds TypeInfoFilter = DefaultTypeInfoFilter();
    // Name of the library whose registration runs now; empty otherwise.
    QString LibraryNameUnderRegistration;
    // Event properties (kind tkMethod) as script values and back; without
    // them an event property reads as Null and ignores what is written.
    std::function<engine::Value(QObject *instance, const engine::THostEventProperty &property)>
        OnTranslateMethodGetter;
    std::function<void(QObject *instance, const engine::THostEventProperty &property, const engine::Value &value)>
        OnTranslateMethodSetter;
    // Instances of classes derived from it get no imported "Create".
    const QMetaObject *ScriptFormClass = nullptr;
    // The class of a member's value is not resolved while compiling (the
    // scripter's option when there is a scripter).
    bool DeferObjectResolution() const;

    // Depth of class definitions in progress.
    int RegLevel = 0;

    // Asked when a lookup by name finds no class: it may define the class
    // now (answering true when it did), and the lookup is made once more.
    // Hosts import their many classes this way on first use instead of all
    // of them in every new scripter. Not asked again for a name whose
    // definition it is making.
    std::function<bool(TseClasses &classes, const QString &name)> OnClassNotFound;

    // The record wrappers scripts of this registry's scripter made; they go
    // with the registry.
    engine::TRecordWrappers &RecordWrappers() const { return *recordWrappers_; }

private:
    friend class TseClass;

    // The first entry of each name (ASCII lower case), rebuilt after removals
    // and renames.
    const QHash<QString, TseClass *> &nameIndex() const;
    // The lookup without OnClassNotFound.
    TseClass *findByName(const QString &name) const;

    IRegistryOwner *owner_;
    std::vector<std::unique_ptr<TseClass>> classes_;
    std::unique_ptr<engine::TRecordWrappers> recordWrappers_;
    mutable QHash<QString, TseClass *> nameIndex_;
    mutable bool nameIndexValid_ = false;
    std::uint32_t removals_ = 0;
    std::uint32_t layoutRemovals_ = 0;
    std::uint32_t generation_ = 0;
    // Names OnClassNotFound is defining now.
    mutable QStringList resolving_;
};

// ---- default instances --------------------------------------------------------------------------

// A named object whose members scripts reach without naming it.
class TseObject {
public:
    TseObject() = default;
    ~TseObject();
    TseObject(const TseObject &) = delete;
    TseObject &operator=(const TseObject &) = delete;

    QString Name;
    // The instance (set through SetInstance); a QObject instance that is
    // destroyed leaves nullptr here, never a dangling address.
    void *Instance = nullptr;
    // What the instance is, so object values can be made from it.
    engine::HandleKind Kind = engine::HandleKind::QtObject;
    TseClass *seClass = nullptr;

    QObject *QtInstance() const { return Kind == engine::HandleKind::QtObject ? static_cast<QObject *>(Instance) : nullptr; }
    void SetInstance(void *instance, engine::HandleKind kind);
    // Takes the registry class of the host class's script name ("Undefined
    // default instance class '%s'" when there is none).
    void SetClass(TseClasses &classes, const QMetaObject *hostClass);
    void Assign(const TseObject &source);

private:
    QMetaObject::Connection destroyed_;
};

// Raises the definition error "Invalid veVaruzo default instance" (a nil
// object as a default instance).
[[noreturn]] void RaiseInvalidDefaultInstance();

class TseObjects {
public:
    explicit TseObjects(TseClasses *classes = nullptr) : classes_(classes) {}
    TseObjects(const TseObjects &) = delete;
    TseObjects &operator=(const TseObjects &) = delete;

    int Count() const { return int(objects_.size()); }
    TseObject &Items(int index) const { return *objects_.at(std::size_t(index)); }
    // Adds the instance with the given class entry as it is: a QObject, or
    // anything else with its kind.
    TseObject &Add(const QString &name, QObject *instance, TseClass *entry);
    TseObject &Add(const QString &name, void *instance, TseClass *entry, engine::HandleKind kind);
    // Adds a host object: nil is refused, an empty name is the class name, an
    // instance of that name already there is returned unchanged, and the
    // object's class is imported under the class name (its own by default).
    TseObject &Add(QObject *instance, const QString &name, const QString &className = QString());
    // The first instance of that name; -1 when there is none.
    int IndexOf(const QString &name) const;
    // From the last instance to the first: the first whose class has a
    // method / property of that name, or whose class has that name; -1.
    int FindInstanceByMethodName(const QString &methodName, TseMethod *&method) const;
    int FindInstanceByPropertyName(const QString &propertyName, TseProperty *&property) const;
    int FindInstanceByClassName(const QString &className) const;
    // Removes every instance whose class is `entry`.
    void RemoveByClass(const TseClass *entry);
    // Removes the first instance of that name; false when there is none.
    bool Remove(const QString &name);
    void Clear();

private:
    // Positions of the instances after it move: solved code must know.
    void noteRemoval();

    TseClasses *classes_;
    std::vector<std::unique_ptr<TseObject>> objects_;
};
