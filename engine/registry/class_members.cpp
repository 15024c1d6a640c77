// The class registry: defining properties and methods, passing them on to
// descendants, linking a class to its ancestor, copying members, and the
// classes of member values.

#include "engine/registry/class_refs.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/typed_values.h"

#include <algorithm>

namespace {

// Matches the "TseInternalObject" prefix in any letter case, so a name such as
// "tseinternalobjectX" also counts.
bool isInternalObjectClassName(const QString &name)
{
    return name.startsWith(QLatin1StringView("TseInternalObject"), Qt::CaseInsensitive);
}

} // namespace

// ---- TseProperty ------------------------------------------------------------------------

int TseProperty::Index() const
{
    // Finds this property by pointer identity in its owner's list, a linear scan. It gives -1 when
    // the owner does not hold it.
    const auto &items = owner_->properties_;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i);
    return -1;
}

// The sources are tried in order: the explicit meta type, then the recorded class name, then the
// meta property's type. Empty when none is set.
QString TseProperty::PropTypeName() const
{
    if (PropType.isValid())
        return engine::ScriptTypeName(PropType);
    if (!PropertyClassName.isEmpty())
        return PropertyClassName;
    if (PropInfo.isValid())
        return engine::ScriptTypeName(PropInfo.metaType());
    return QString();
}

// A bound accessor is wrapped in a host proc that captures this property and passes it to the
// accessor. A plain one is stored as it is.
void TseProperty::SetGetter(const TseAccessor &getter)
{
    boundGetter_ = getter.bound();
    if (boundGetter_)
        Getter = engine::MakeHostProc([this](engine::THostCall &call) { boundGetter_(call, *this); });
    else
        Getter = getter.plain();
}

void TseProperty::SetSetter(const TseAccessor &setter)
{
    boundSetter_ = setter.bound();
    if (boundSetter_)
        Setter = engine::MakeHostProc([this](engine::THostCall &call) { boundSetter_(call, *this); });
    else
        Setter = setter.plain();
}

void TseProperty::Assign(const TseProperty &source)
{
    name_ = source.name_;
    DataType = source.DataType;
    // The getter is rebuilt from the bound accessor rather than copied. A copied wrapper would
    // still capture the source property, and the copy would read through the wrong object.
    if (source.boundGetter_)
        SetGetter(TseAccessor::Bound(source.boundGetter_));
    else
        SetGetter(source.Getter);
    if (source.boundSetter_)
        SetSetter(TseAccessor::Bound(source.boundSetter_));
    else
        SetSetter(source.Setter);
    PropertyClass = source.PropertyClass;
    PropertyClassName = source.PropertyClassName;
    VirtualClass = source.VirtualClass;
    PropInfo = source.PropInfo;
    PropType = source.PropType;
    StoredValue = source.StoredValue;
    IsClassProp = source.IsClassProp;
    IndexCount = source.IndexCount;
    LibContext = source.LibContext;
}

// Each descendant property with the same name stores the value and passes it on to its own
// descendants, so the whole subtree gets it.
void TseProperty::StoreValue(const engine::Value &value)
{
    StoredValue = value;
    for (TseClass *descendant : owner_->Descendants())
        if (TseProperty *same = descendant->PropertyByName(name_))
            same->StoreValue(value);
}

namespace {

// The class of a member value of kind `kind` whose host class is `hostClass`.
TseClass *memberValueClass(engine::TseTypeKind kind, TseClass *resolved, const QMetaObject *hostClass,
                           const QString &recordName, TseClasses &classes, TseClass *&loaded)
{
    // loaded is set only when TestCheckLoaded reports the class. A variant gives the late-bound
    // class, a non-class kind gives nullptr, and an already resolved class is returned as is.
    loaded = nullptr;
    if (kind == engine::tkVariant)
        return &LateBoundClass();
    if (kind != engine::tkClass)
        return nullptr;
    if (resolved)
        return resolved;
    // Without a host class, or while resolution is deferred, the late-bound class stands in.
    if (!hostClass || classes.DeferObjectResolution())
        return &LateBoundClass();
    TseClass *current = nullptr;
    if (classes.TestCheckLoaded(hostClass, current, recordName))
        loaded = current;
    return current;
}

} // namespace

// The result is kept in VirtualClass. A later call of a class-kind property returns it through the
// resolved branch without a new lookup.
void TseProperty::UpdateObjectInfo(TseClass *&currentClass)
{
    TseClass *loaded = nullptr;
    TseClass *result = memberValueClass(DataType, VirtualClass, PropertyClass, PropertyClassName, owner_->Owner(),
                                        loaded);
    // Only a class just found loaded records this property as its implicit element.
    if (loaded)
        loaded->SetImplicitElement(*this);
    VirtualClass = result;
    currentClass = result;
}

TseClass *TseProperty::UpdateObjectInfo()
{
    TseClass *result = nullptr;
    UpdateObjectInfo(result);
    return result;
}

// ---- TseMethod --------------------------------------------------------------------------

int TseMethod::Index() const
{
    // Same pointer-identity scan as TseProperty::Index, giving -1 when not found.
    const auto &items = owner_->methods_;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == this)
            return int(i);
    return -1;
}

void TseMethod::SetArgCount(int count)
{
    // A negative count becomes 0. The by-ref mask is then recomputed from the resized argument
    // definitions.
    ArgCount = std::max(count, 0);
    ArgDefs.Resize(ArgCount);
    ByRefArgMask = ArgDefs.ByRefMask();
}

// Replaces the mask with one built only from indexes. Negative indexes are skipped, and index 33
// sets bit 1 (33 % 32).
void TseMethod::SetVarArgs(std::span<const int> indexes)
{
    ArgDefs.SetVarModifiers(ArgCount, indexes);
    ByRefArgMask = 0;
    for (int index : indexes)
        if (index >= 0)
            ByRefArgMask |= 1u << (index % 32);
    // Descendant methods with the same name and the same argument count get the same indexes, and
    // recursion reaches their descendants.
    for (TseClass *descendant : owner_->Descendants())
        for (int i = 0; i < descendant->MethodCount(); ++i) {
            TseMethod &same = descendant->Method(i);
            if (SameName(same.Name(), name_) && same.ArgCount == ArgCount)
                same.SetVarArgs(indexes);
        }
}

// Arguments at or past ArgCount are never by reference. Argument 32 reads the same bit as argument
// 0.
bool TseMethod::IsByRefArg(int n) const
{
    // The mask, so methods described by hand may set it directly.
    return n >= 0 && n < ArgCount && (ByRefArgMask >> (n % 32) & 1u) != 0;
}

void TseMethod::UpdateParameterHints(const QString &hints) { ArgDefs.SetHints(hints, ArgCount); }

// An explicit meta type wins, then the class name. Otherwise the kind picks a name: both integer
// kinds give "Integer", float gives "Double", the four string kinds give "string", and anything
// else gives an empty string.
QString TseMethod::ResultTypeName() const
{
    if (ResultType.isValid())
        return engine::ScriptTypeName(ResultType);
    if (!ResultClassName.isEmpty())
        return ResultClassName;
    switch (ResultDataType) {
    case engine::tkInteger:
    case engine::tkInt64:
        return QStringLiteral("Integer");
    case engine::tkFloat:
        return QStringLiteral("Double");
    case engine::tkString:
    case engine::tkLString:
    case engine::tkWString:
    case engine::tkUString:
        return QStringLiteral("string");
    default:
        return QString();
    }
}

bool TseMethod::ReturnsLibrary() const
{
    // False when no library class exists or the method returns no class.
    const QMetaObject *library = ScripterLibraryClass();
    return ResultClass && library && ResultClass->inherits(library);
}

void TseMethod::Assign(const TseMethod &source)
{
    name_ = source.name_;
    // Unlike TseProperty::Assign, the procedure is copied directly, since it does not capture the
    // member.
    Proc = source.Proc;
    ResultDataType = source.ResultDataType;
    ResultType = source.ResultType;
    ArgCount = source.ArgCount;
    Code = source.Code;
    ArgDefs = source.ArgDefs;
    IsClassMethod = source.IsClassMethod;
    ByRefArgMask = source.ByRefArgMask;
    DefArgCount = source.DefArgCount;
    ResultClass = source.ResultClass;
    ResultClassName = source.ResultClassName;
    ResultVirtualClass = source.ResultVirtualClass;
    LibContext = source.LibContext;
}

// Resolves the result class the same way as the property version and caches it in
// ResultVirtualClass.
void TseMethod::UpdateObjectInfo(TseClass *&currentClass)
{
    TseClass *loaded = nullptr;
    TseClass *result = memberValueClass(ResultDataType, ResultVirtualClass, ResultClass, ResultClassName,
                                        owner_->Owner(), loaded);
    if (loaded)
        loaded->SetImplicitElement(*this);
    ResultVirtualClass = result;
    currentClass = result;
}

TseClass *TseMethod::UpdateObjectInfo()
{
    TseClass *result = nullptr;
    UpdateObjectInfo(result);
    return result;
}

// ---- TseClass: passing members on ----------------------------------------------------------

namespace {

// A class is internal when its name has the internal prefix, and a library class when its host
// class inherits the library class.
bool isInternalOrLibrary(const TseClass &entry)
{
    if (isInternalObjectClassName(entry.Name()))
        return true;
    const QMetaObject *library = ScripterLibraryClass();
    return library && entry.ClassRef && entry.ClassRef->inherits(library);
}

} // namespace

// Only classes with a host class that are neither internal nor library classes hand new members to
// their descendants.
bool TseClass::PassesMembersOn() const { return ClassRef && !isInternalOrLibrary(*this); }

// ---- TseClass: methods ----------------------------------------------------------------------

TseMethod *TseClass::setProc(const QString &name, const void *code, int argCount, engine::TseTypeKind resultDataType,
                             const TMachineProc &proc, const QMetaObject *resultClass, bool isClassMethod,
                             int defArgCount, const QString *parameterHints, bool reuse)
{
    // With reuse, an existing method of that name is updated in place. Without it, a new entry is
    // always added, even when the name already exists.
    TseMethod *method = reuse ? MethodByName(name) : nullptr;
    if (!method)
        method = &newMethod(name);
    method->name_ = name;
    method->Code = code;
    method->SetArgCount(argCount);
    method->DefArgCount = defArgCount;
    method->ResultDataType = resultDataType;
    method->Proc = proc;
    method->ResultClass = resultClass;
    method->IsClassMethod = isClassMethod;
    // AddProc passes nullptr here, so existing hints are left untouched.
    if (parameterHints)
        method->UpdateParameterHints(*parameterHints);
    if (PassesMembersOn()) {
        // A copy of the list: a descendant may be linked while this runs.
        const std::vector<TseClass *> descendants = descendants_;
        // Descendants that already have a method of this name keep their own. The recursive call
        // then passes the method further down from each descendant that passes members on.
        for (TseClass *descendant : descendants)
            if (!isInternalOrLibrary(*descendant) && !descendant->MethodByName(name))
                descendant->setProc(name, code, argCount, resultDataType, proc, resultClass, isClassMethod, defArgCount,
                                    parameterHints, reuse);
    }
    return method;
}

// Same as SetProc, but with no code pointer.
TseMethod *TseClass::DefineMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                                  const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod,
                                  int defArgCount, const QString &parameterHints)
{
    return setProc(name, nullptr, argCount, resultDataType, proc, resultClass, isClassMethod, defArgCount,
                   &parameterHints, true);
}

TseMethod *TseClass::SetProc(const QString &name, const void *code, int argCount, engine::TseTypeKind resultDataType,
                             TMachineProc proc, const QMetaObject *resultClass, bool isClassMethod, int defArgCount,
                             const QString &parameterHints)
{
    return setProc(name, code, argCount, resultDataType, proc, resultClass, isClassMethod, defArgCount,
                   &parameterHints, true);
}

// Never reuses an entry and sets no hints.
TseMethod *TseClass::AddProc(const QString &name, const void *code, int argCount, engine::TseTypeKind resultDataType,
                             TMachineProc proc, const QMetaObject *resultClass, bool isClassMethod, int defArgCount)
{
    return setProc(name, code, argCount, resultDataType, proc, resultClass, isClassMethod, defArgCount, nullptr,
                   false);
}

TseMethod *TseClass::AddMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                               const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod,
                               int defArgCount)
{
    return AddProc(name, nullptr, argCount, resultDataType, std::move(proc), resultClass, isClassMethod,
                   defArgCount);
}

// Does exactly what AddMethod does.
TseMethod *TseClass::DefineNewMethod(const QString &name, int argCount, engine::TseTypeKind resultDataType,
                                     const QMetaObject *resultClass, TMachineProc proc, bool isClassMethod,
                                     int defArgCount)
{
    return AddProc(name, nullptr, argCount, resultDataType, std::move(proc), resultClass, isClassMethod,
                   defArgCount);
}

// ---- TseClass: properties ---------------------------------------------------------------------

TseProperty *TseClass::setProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                               const TseAccessor &setter, const QMetaObject *propertyClass, bool isClassProp,
                               int indexCount, bool reuse)
{
    // The reuse rules are the same as in setProc: update by name, or always append.
    TseProperty *property = reuse ? PropertyByName(name) : nullptr;
    if (!property)
        property = &newProperty(name);
    property->name_ = name;
    property->DataType = dataType;
    property->SetGetter(getter);
    property->SetSetter(setter);
    property->PropertyClass = propertyClass;
    property->IsClassProp = isClassProp;
    property->IndexCount = indexCount;
    // Descendants lacking a property of this name receive it, and recursion carries it further
    // down.
    if (PassesMembersOn()) {
        const std::vector<TseClass *> descendants = descendants_;
        for (TseClass *descendant : descendants)
            if (!isInternalOrLibrary(*descendant) && !descendant->PropertyByName(name))
                descendant->setProp(name, dataType, getter, setter, propertyClass, isClassProp, indexCount, reuse);
    }
    return property;
}

TseProperty *TseClass::SetProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                               const TseAccessor &setter, const QMetaObject *propertyClass, bool isClassProp,
                               int indexCount)
{
    return setProp(name, dataType, getter, setter, propertyClass, isClassProp, indexCount, true);
}

TseProperty *TseClass::AddProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                               const TseAccessor &setter, const QMetaObject *propertyClass, bool isClassProp,
                               int indexCount)
{
    return setProp(name, dataType, getter, setter, propertyClass, isClassProp, indexCount, false);
}

namespace {

bool isEmptyVariantProperty(engine::TseTypeKind dataType, const TseAccessor &getter, const TseAccessor &setter,
                            const QMetaObject *propertyClass)
{
    // A variant property with no class and with both accessors testing false is treated as nothing
    // to define. DefineProp and DefineNewProp then return nullptr.
    return dataType == engine::tkVariant && !propertyClass && !getter && !setter;
}

} // namespace

TseProperty *TseClass::DefineProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                                  const TseAccessor &setter, const QMetaObject *propertyClass, bool isClassProp,
                                  int indexCount)
{
    if (isEmptyVariantProperty(dataType, getter, setter, propertyClass))
        return nullptr;
    return SetProp(name, dataType, getter, setter, propertyClass, isClassProp, indexCount);
}

TseProperty *TseClass::DefineNewProp(const QString &name, engine::TseTypeKind dataType, const TseAccessor &getter,
                                     const TseAccessor &setter, const QMetaObject *propertyClass, bool isClassProp,
                                     int indexCount)
{
    if (isEmptyVariantProperty(dataType, getter, setter, propertyClass))
        return nullptr;
    return AddProp(name, dataType, getter, setter, propertyClass, isClassProp, indexCount);
}

TseProperty *TseClass::DefineIntegerProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                         bool isClassProp)
{
    return DefineProp(name, engine::tkInteger, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::DefineStringProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                        bool isClassProp)
{
    return DefineProp(name, engine::tkLString, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::DefineBooleanProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                         bool isClassProp)
{
    // Booleans are defined with the integer kind.
    return DefineProp(name, engine::tkInteger, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::DefineFloatProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                       bool isClassProp)
{
    return DefineProp(name, engine::tkFloat, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::DefineVariantProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                         bool isClassProp)
{
    return DefineProp(name, engine::tkVariant, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::DefineObjectProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                        const QMetaObject *propertyClass, bool isClassProp)
{
    return DefineProp(name, engine::tkClass, getter, setter, propertyClass, isClassProp);
}

TseProperty *TseClass::AddIntegerProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                      bool isClassProp)
{
    return DefineNewProp(name, engine::tkInteger, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::AddStringProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                     bool isClassProp)
{
    return DefineNewProp(name, engine::tkLString, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::AddBooleanProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                      bool isClassProp)
{
    return DefineNewProp(name, engine::tkInteger, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::AddFloatProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                    bool isClassProp)
{
    return DefineNewProp(name, engine::tkFloat, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::AddVariantProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                      bool isClassProp)
{
    return DefineNewProp(name, engine::tkVariant, getter, setter, nullptr, isClassProp);
}

TseProperty *TseClass::AddObjectProp(const QString &name, const TseAccessor &getter, const TseAccessor &setter,
                                     const QMetaObject *propertyClass, bool isClassProp)
{
    return DefineNewProp(name, engine::tkClass, getter, setter, propertyClass, isClassProp);
}

// A null property clears only this class's default.
void TseClass::SetDefaultProperty(TseProperty *property)
{
    defaultProperty_ = property;
    if (!property || !PassesMembersOn())
        return;
    const QString name = property->Name();
    // Only descendants without a default of their own adopt one, and each adopts its own property
    // of that name.
    for (TseClass *descendant : descendants_)
        if (!isInternalOrLibrary(*descendant) && !descendant->defaultProperty_)
            if (TseProperty *own = descendant->PropertyByName(name))
                descendant->SetDefaultProperty(own);
}

// ---- TseClass: linking ----------------------------------------------------------------------

void TseClass::LinkToAncestor()
{
    // The host parent class is defined in the owner before the lookup by AncestorName.
    if (ClassRef)
        if (const QMetaObject *parent = engine::HostParentClass(ClassRef))
            owner_->DefineClass(parent);
    TseClass *ancestor = owner_->ClassByName(AncestorName);
    // Nothing changes when the ancestor is missing, is this class, or already lists this class. A
    // repeated call is therefore harmless.
    if (!ancestor || ancestor == this
        || std::find(ancestor->descendants_.begin(), ancestor->descendants_.end(), this)
               != ancestor->descendants_.end())
        return;
    // Leaving the old ancestor's list first keeps this class in only one list of descendants.
    UnlinkFromAncestor();
    ancestor->descendants_.push_back(this);
    ancestor_ = ancestor;
    // Internal object classes are linked but receive no copies of members.
    if (isInternalObjectClassName(name_))
        return;
    for (const auto &method : ancestor->methods_) {
        TseMethod &copy = AddMethod(method->Name());
        // Assign overwrites the defaults of the new entry. The copy then takes this class's
        // library context.
        copy.Assign(*method);
        copy.LibContext = LibContext;
    }
    for (const auto &property : ancestor->properties_) {
        // Properties from published run-time type information are not copied.
        if (property->FromPublishedRtti())
            continue;
        TseProperty &copy = AddProperty(property->Name());
        copy.Assign(*property);
        copy.LibContext = LibContext;
    }
    // The default is looked up by name among this class's properties, so it is null when none has
    // that name.
    if (ancestor->defaultProperty_)
        defaultProperty_ = PropertyByName(ancestor->defaultProperty_->Name());
}

void TseClass::UnlinkFromAncestor()
{
    if (!ancestor_)
        return;
    // Removes every occurrence of this class from the old ancestor's list.
    std::erase(ancestor_->descendants_, this);
    ancestor_ = nullptr;
}

void TseClass::setImplicitElement(int elementIndex, bool isMethod, const QString &elementName)
{
    // Replaces any earlier reference. It records this class and the member's index, name and kind.
    auto ref = std::make_unique<TseClassRef>();
    ref->ClassIndex = Index();
    ref->ClassName = name_;
    ref->ElementIndex = elementIndex;
    ref->ElementIsMethod = isMethod;
    ref->ElementName = elementName;
    implicitClassRef_ = std::move(ref);
}

void TseClass::SetImplicitElement(const TseMethod &method)
{
    setImplicitElement(method.Index(), true, method.Name());
    // The element's class is the class that declares the member, which can differ from this class,
    // the class of the member's value.
    implicitClassRef_->ElementClassIndex = method.seClass().Index();
    implicitClassRef_->ElementClassName = method.seClass().Name();
}

void TseClass::SetImplicitElement(const TseProperty &property)
{
    setImplicitElement(property.Index(), false, property.Name());
    implicitClassRef_->ElementClassIndex = property.seClass().Index();
    implicitClassRef_->ElementClassName = property.seClass().Name();
}
