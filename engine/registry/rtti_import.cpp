// Importing host classes and records from the meta-object system into a
// registry. Entries and members are made only through the registry's own
// operations, so library contexts, linking and passing members on to
// descendants work as for classes described by hand.

#include "engine/registry/class_registry.h"
#include "engine/registry/generic_callbacks.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/typed_values.h"

namespace {

// Depth of class definitions in progress, for the duration of one.
class RegLevelGuard {
public:
    // Raises the shared depth counter for the guard's lifetime. Nested definitions then see a
    // level above 1, so only the outermost one tags its entry with the library being registered.
    explicit RegLevelGuard(int &level) : level_(level) { ++level_; }
    ~RegLevelGuard() { --level_; }
    RegLevelGuard(const RegLevelGuard &) = delete;
    RegLevelGuard &operator=(const RegLevelGuard &) = delete;

private:
    int &level_;
};

// The element type of a list of records ("QList<TPoint>").
QMetaType listElementType(QMetaType type)
{
    // For "QList<TPoint>" (13 characters), mid(6, 13 - 7) drops "QList<" and the closing '>' and
    // leaves "TPoint", which is then looked up by name. Any other name gives an invalid type.
    const QByteArray name(type.name());
    if (!name.startsWith("QList<") || !name.endsWith('>'))
        return QMetaType();
    return QMetaType::fromName(name.mid(6, name.size() - 7).trimmed());
}

// What a value of `type` is to the registry: its kind, host class and record
// type name.
struct ValueClass {
    engine::TseTypeKind Kind = engine::tkNone;
    const QMetaObject *Class = nullptr;
    QString RecordName;
};

// Kind is always set. Class and RecordName are set only for object and record types, and a
// record's class is TGenericRecordWrapper because scripts hold records through wrappers.
ValueClass valueClassOf(QMetaType type)
{
    ValueClass result;
    result.Kind = engine::ScrTypeKind(type);
    if (engine::IsObjectType(type)) {
        result.Class = type.metaObject();
    } else if (engine::IsRecordType(type)) {
        result.Class = &engine::TGenericRecordWrapper::staticMetaObject;
        result.RecordName = engine::HostTypeName(type);
    }
    return result;
}

// A host class straight under QObject is a TObject to scripts, so every
// object has Create and Free, as in the language; without a TObject in the
// registry the class simply stands alone.
void linkToRootObject(TseClass &entry, const QMetaObject *hostClass, const engine::THostClassInfo &info)
{
    // Gadgets, QObject itself and an entry already named TObject stay unlinked; otherwise the
    // TObject entry would name itself as its ancestor.
    if (info.IsGadget || hostClass == &QObject::staticMetaObject || SameName(entry.Name(), QStringLiteral("TObject")))
        return;
    entry.AncestorName = QStringLiteral("TObject");
    entry.LinkToAncestor();
}

} // namespace

// ---- published import --------------------------------------------------------------------------

TseProperty &TseClass::AddByRTTI(const QMetaProperty &property)
{
    // A getter or setter is installed only for the directions the meta-property allows, so a
    // read-only property gets no setter. PropertyClass is filled only for class-typed properties.
    TseProperty &added = newProperty(QString::fromLatin1(property.name()));
    added.DataType = engine::PlatformTypeKind(property.metaType());
    if (property.isReadable())
        added.SetGetter(engine::PublishedGetter(property));
    if (property.isWritable())
        added.SetSetter(engine::PublishedSetter(property));
    added.PropInfo = property;
    if (added.DataType == engine::tkClass)
        added.PropertyClass = property.metaType().metaObject();
    return added;
}

TseProperty &TseClass::AddEventProperty(std::shared_ptr<const engine::THostEventProperty> property)
{
    // Both getter and setter are always installed, built from the same shared event description.
    TseProperty &added = newProperty(property->Name);
    added.DataType = engine::tkMethod;
    added.SetGetter(engine::EventPropertyGetter(property));
    added.SetSetter(engine::EventPropertySetter(property));
    return added;
}

TseClass *TseClasses::DefineClass(const QMetaObject *hostClass, const QString &className)
{
    if (!hostClass)
        return nullptr;
    // The guard comes before anything else, so the level counts this call even when it returns
    // early for an entry that already exists.
    RegLevelGuard level(RegLevel);
    const engine::THostClassInfo &info = engine::HostClassInfo(hostClass);
    const QString name = className.isEmpty() ? info.ScriptName : className;
    TseClass &entry = FindOrAdd(name);
    // Only the outermost definition records the library context; entries reached as aliases'
    // targets keep whatever context they had.
    if (RegLevel == 1)
        entry.LibContext = LibraryNameUnderRegistration;
    // An entry that already has a host class is returned unchanged, which also ends the recursion
    // when an alias target was defined earlier.
    if (entry.ClassRef)
        return &entry;
    entry.SetName(name);
    entry.ClassRef = hostClass;
    // A class registered under another name becomes an alias. The host class is first defined
    // under its own script name, and the alias is linked to it: DefineClass(m, "TMyButton") for a
    // class whose script name is TButton defines TButton, then links TMyButton to it.
    if (!SameName(name, info.ScriptName)) {
        DefineClass(hostClass);
        entry.AncestorName = info.ScriptName;
        entry.LinkToAncestor();
    } else if (info.Parent) {
        entry.AncestorName = engine::HostClassName(info.Parent);
        entry.LinkToAncestor();
    } else {
        linkToRootObject(entry, hostClass, info);
    }
    // TypeInfoFilter selects properties by kind, and array-typed properties are never imported,
    // whatever the filter holds.
    for (const engine::THostProperty &property : info.PublishedProperties) {
        const engine::TseTypeKind kind = engine::PlatformTypeKind(property.Type);
        if (TypeInfoFilter.contains(kind) && kind != engine::tkArray)
            entry.AddByRTTI(property.Meta);
    }
    // Event properties are added only when the filter admits method kinds.
    if (TypeInfoFilter.contains(engine::tkMethod))
        for (const auto &event : engine::EventPropertiesOf(hostClass))
            entry.AddEventProperty(event);
    return &entry;
}

// ---- extended import ------------------------------------------------------------------------------

namespace {

// Carries the registry and the options through one extended import, so recursive calls for
// ancestors, aliases and types met in signatures all share them.
class ExtendedImport {
public:
    ExtendedImport(TseClasses &classes, const TDefineClassOptions &options) : classes_(classes), options_(options) {}

    TseClass *run(const QMetaObject *hostClass, const QString &className);

private:
    void defineMethod(TseClass &entry, const engine::THostMethod &method, TMachineProc invoker, bool &constructorSeen);
    void defineProperty(TseClass &entry, const QMetaProperty &property);
    void defineIndexedProperty(TseClass &entry, const std::shared_ptr<const engine::THostIndexedProperty> &property,
                               const QString &defaultName);
    void defineField(TseClass &entry, const std::shared_ptr<const engine::THostField> &field);
    // Records met in member types get their entries.
    void defineRecordsOf(QMetaType type);
    // With Recursive: enumerations become global constants, classes are
    // imported under their own names.
    void registerType(QMetaType type);
    // Under roInclude an existing member is kept and not defined again; under the other modes this
    // is false and the member is defined anew.
    bool skipExisting(bool exists) const { return exists && options_.Redefine == roInclude; }

    TseClasses &classes_;
    const TDefineClassOptions &options_;
};

TseClass *ExtendedImport::run(const QMetaObject *hostClass, const QString &className)
{
    RegLevelGuard level(classes_.RegLevel);
    const engine::THostClassInfo &info = engine::HostClassInfo(hostClass);
    const QString name = className.isEmpty() ? info.ScriptName : className;
    TseClass &entry = classes_.FindOrAdd(name);
    if (classes_.RegLevel == 1)
        entry.LibContext = classes_.LibraryNameUnderRegistration;
    // roNone leaves an existing definition as it is. roOverwrite clears its members and ancestor
    // link before rebuilding. roInclude keeps what is there and adds only members not yet present.
    if (entry.ClassRef) {
        if (options_.Redefine == roNone)
            return &entry;
        if (options_.Redefine == roOverwrite) {
            entry.ClearMembers();
            entry.UnlinkFromAncestor();
        }
    }
    entry.SetName(name);
    entry.ClassRef = hostClass;
    if (!SameName(name, info.ScriptName)) {
        // An alias has only what it copies from the class it names.
        run(hostClass, info.ScriptName);
        entry.AncestorName = info.ScriptName;
        entry.LinkToAncestor();
        // Because of this return, custom properties, fields and the class's own members are never
        // applied to an alias.
        return &entry;
    }
    // The parent is imported first with the same options, so the chain up to the root exists
    // before the link is made.
    if (info.Parent) {
        run(info.Parent, engine::HostClassName(info.Parent));
        entry.AncestorName = engine::HostClassName(info.Parent);
        entry.LinkToAncestor();
    } else {
        linkToRootObject(entry, hostClass, info);
    }

    // Extras can be null, and each block that reads them checks this first.
    const engine::THostClassExtras *extras = engine::HostClassExtras(hostClass);
    bool constructorSeen = false;
    // Declared methods get a name-based invoker and extra methods one bound to the method object.
    // Both loops share constructorSeen, so only the first constructor across the two lists is
    // treated specially.
    for (const auto &method : info.DeclaredMethods)
        if (options_.VisibilityFilter.contains(method->Visibility))
            defineMethod(entry, *method, engine::MethodInvoker(hostClass, method->Name), constructorSeen);
    if (extras)
        for (const auto &method : extras->Methods)
            if (options_.VisibilityFilter.contains(method->Visibility))
                defineMethod(entry, *method, engine::BoundMethodInvoker(method), constructorSeen);

    // Custom properties replace the declared ones entirely and bypass the visibility filter.
    // Otherwise declared properties come in only when published visibility is admitted.
    if (options_.CustomProperties) {
        for (const QMetaProperty &property : options_.Properties)
            defineProperty(entry, property);
    } else if (options_.VisibilityFilter.contains(mvPublished)) {
        for (const engine::THostProperty &property : info.DeclaredProperties)
            defineProperty(entry, property.Meta);
    }

    if (extras)
        for (const auto &property : extras->IndexedProperties)
            if (options_.VisibilityFilter.contains(property->Visibility))
                defineIndexedProperty(entry, property, extras->DefaultProperty);

    // Under roInclude an event is skipped when a property of that name already exists.
    if (extras && options_.VisibilityFilter.contains(mvPublished))
        for (const auto &event : extras->EventProperties)
            if (!skipExisting(entry.PropertyByName(event->Name) != nullptr))
                entry.AddEventProperty(event);

    // Custom fields likewise replace the host's fields and bypass the visibility filter.
    if (options_.CustomFields) {
        for (const auto &field : options_.Fields)
            defineField(entry, field);
    } else if (extras) {
        for (const auto &field : extras->Fields)
            if (options_.VisibilityFilter.contains(field->Visibility))
                defineField(entry, field);
    }
    return &entry;
}

void ExtendedImport::defineMethod(TseClass &entry, const engine::THostMethod &method, TMachineProc invoker,
                                  bool &constructorSeen)
{
    // Only the first constructor met may replace an existing method of its name under roInclude;
    // later constructors are treated like any other method. With two constructors named Create,
    // the first replaces an existing Create and the second is skipped. Skipped ones still count as
    // seen.
    const bool firstConstructor = method.IsConstructor && !constructorSeen;
    constructorSeen = constructorSeen || method.IsConstructor;
    if (skipExisting(entry.MethodByName(method.Name) != nullptr) && !firstConstructor)
        return;
    // A script form keeps the scripter's own form constructor.
    if (classes_.ScriptFormClass && entry.ClassRef && entry.ClassRef->inherits(classes_.ScriptFormClass)
        && SameName(method.Name, QStringLiteral("Create")))
        return;

    ValueClass result;
    // A constructor's result is always the class being defined, whatever its declared result type.
    if (method.IsConstructor) {
        result.Kind = engine::tkClass;
        result.Class = entry.ClassRef;
    } else {
        result = valueClassOf(method.ResultType);
    }
    TseMethod *defined = entry.DefineMethod(method.Name, method.ParamCount, result.Kind, result.Class, invoker,
                                            method.IsConstructor || method.IsClassMethod, method.DefaultCount);
    defined->ResultType = method.ResultType;
    defined->ResultClassName = result.RecordName;
    // Collects the indexes of by-reference parameters, so (a, var b, var c) gives {1, 2}.
    // SetVarArgs is called only when at least one exists.
    std::vector<int> byRef;
    for (int i = 0; i < method.ParamCount; ++i)
        if (method.ParamByRef[std::size_t(i)])
            byRef.push_back(i);
    if (!byRef.empty())
        defined->SetVarArgs(byRef);
    // Each parameter's name, kind and script type name come from the parallel arrays at index i.
    for (int i = 0; i < method.ParamCount; ++i) {
        TseDataDef &def = defined->ArgDefs.Items(i);
        def.Name = method.ParamNames[std::size_t(i)];
        def.DataType = engine::ScrTypeKind(method.ParamTypes[std::size_t(i)]);
        def.DataTypeName = engine::ScriptTypeName(method.ParamTypes[std::size_t(i)]);
    }
    // Record entries for the result type are made whether or not Recursive is set.
    defineRecordsOf(method.ResultType);
    if (options_.Recursive) {
        // A method that returns its own class does not register that class again.
        if (!(engine::IsObjectType(method.ResultType) && method.ResultType.metaObject() == entry.ClassRef))
            registerType(method.ResultType);
        for (QMetaType type : method.ParamTypes)
            registerType(type);
    }
}

void ExtendedImport::defineProperty(TseClass &entry, const QMetaProperty &property)
{
    const QMetaType type = property.metaType();
    const QString name = QString::fromLatin1(property.name());
    if (!skipExisting(entry.PropertyByName(name) != nullptr)) {
        const ValueClass value = valueClassOf(type);
        // An empty TMachineProc marks the missing direction of a read-only or write-only property.
        TMachineProc getter = property.isReadable() ? engine::PropertyGetter(property) : TMachineProc();
        TMachineProc setter = property.isWritable() ? engine::PropertySetter(property) : TMachineProc();
        // DefineProp can return null, and then the class name and type are not recorded.
        if (TseProperty *defined = entry.DefineProp(name, value.Kind, getter, setter, value.Class)) {
            defined->PropertyClassName = value.RecordName;
            defined->PropType = type;
        }
    }
    // Record entries are made even when the property itself was skipped as existing.
    defineRecordsOf(type);
    if (options_.Recursive)
        registerType(type);
}

void ExtendedImport::defineIndexedProperty(TseClass &entry,
                                           const std::shared_ptr<const engine::THostIndexedProperty> &property,
                                           const QString &defaultName)
{
    if (!skipExisting(entry.PropertyByName(property->Name) != nullptr)) {
        const ValueClass value = valueClassOf(property->Type);
        TMachineProc getter = property->Read ? engine::IndexedGetter(property) : TMachineProc();
        TMachineProc setter = property->Write ? engine::IndexedSetter(property) : TMachineProc();
        // The last argument is the number of index types, which is the property's index count.
        TseProperty *defined = entry.DefineProp(property->Name, value.Kind, getter, setter, value.Class, false,
                                                int(property->IndexTypes.size()));
        if (defined) {
            defined->PropertyClassName = value.RecordName;
            defined->PropType = property->Type;
            // The property whose name matches the extras' default property becomes the class's
            // default property.
            if (SameName(property->Name, defaultName))
                entry.SetDefaultProperty(defined);
        }
    }
    defineRecordsOf(property->Type);
    if (options_.Recursive)
        registerType(property->Type);
}

void ExtendedImport::defineField(TseClass &entry, const std::shared_ptr<const engine::THostField> &field)
{
    if (!skipExisting(entry.PropertyByName(field->Name) != nullptr)) {
        const ValueClass value = valueClassOf(field->Type);
        if (TseProperty *defined = entry.DefineProp(field->Name, value.Kind, engine::FieldGetter(field),
                                                    engine::FieldSetter(field), value.Class)) {
            defined->PropertyClassName = value.RecordName;
            defined->PropType = field->Type;
        }
    }
    if (options_.Recursive)
        registerType(field->Type);
}

void ExtendedImport::defineRecordsOf(QMetaType type)
{
    // Handles a record type directly or a QList of records through listElementType; any other type
    // adds nothing.
    if (engine::IsRecordType(type))
        classes_.DefineRecordByRTTI(type);
    else if (QMetaType element = listElementType(type); engine::IsRecordType(element))
        classes_.DefineRecordByRTTI(element);
}

void ExtendedImport::registerType(QMetaType type)
{
    if (!type.isValid())
        return;
    // Invalid types, flag enumerations and types that are neither enumerations nor objects are
    // ignored.
    if (type.flags().testFlag(QMetaType::IsEnumeration)) {
        const QMetaEnum enumeration = engine::EnumOfType(type);
        // Enumerations go onto the TseInternalObject entry, which is created if absent.
        if (enumeration.isValid() && !enumeration.isFlag())
            classes_.FindOrAdd(QStringLiteral("TseInternalObject")).AddEnumeration(enumeration);
    } else if (engine::IsObjectType(type)) {
        const QMetaObject *hostClass = type.metaObject();
        // A class already present under its host class name is not imported again, which stops
        // recursion through types that refer to each other.
        if (!classes_.ClassByName(engine::HostClassName(hostClass)))
            run(hostClass, QString());
    }
}

} // namespace

TseClass *TseClasses::DefineClass(const QMetaObject *hostClass, const TDefineClassOptions &options,
                                  const QString &className)
{
    if (!hostClass)
        return nullptr;
    // Each call builds its own ExtendedImport, so the options hold only for this call.
    ExtendedImport import(*this, options);
    return import.run(hostClass, className);
}

// ---- records -------------------------------------------------------------------------------------

TseClass *TseClasses::DefineRecord(QMetaType recordType, const QString &recordName)
{
    if (!engine::IsRecordType(recordType))
        return nullptr;
    const QString name = recordName.isEmpty() ? engine::HostTypeName(recordType) : recordName;
    TseClass &entry = FindOrAdd(name);
    // Name and record type are set once. A later call for the same name keeps the first record
    // type but still defines Create and Free again.
    if (!entry.RecordRef.isValid()) {
        entry.SetName(name);
        entry.RecordRef = recordType;
    }
    // Create is a class-level method returning a wrapper object, and ResultClassName ties that
    // wrapper to this record's name.
    TseMethod *create = entry.DefineMethod(QStringLiteral("Create"), 0, engine::tkClass,
                                           &engine::TGenericRecordWrapper::staticMetaObject,
                                           engine::RecordCreate(recordType), true);
    create->ResultClassName = name;
    entry.DefineMethod(QStringLiteral("Free"), 0, engine::tkNone, nullptr, engine::RecordFree());
    return &entry;
}

TseClass *TseClasses::DefineRecordByRTTI(QMetaType recordType)
{
    // DefineRecord runs first, so Create and Free already exist; the method loop below skips host
    // methods with either name.
    TseClass *entry = DefineRecord(recordType, QString());
    if (!entry)
        return nullptr;
    const QMetaObject *record = recordType.metaObject();
    const engine::THostClassInfo &info = engine::HostClassInfo(record);
    std::vector<QMetaType> nested;
    // Each property of the record's meta-object becomes a field whose getter and setter are bound
    // to its meta-property.
    for (const engine::THostProperty &field : info.Properties) {
        const ValueClass value = valueClassOf(field.Type);
        TseProperty *defined = entry->DefineProp(field.Name, value.Kind, engine::RecordFieldGetter(field.Meta),
                                                 engine::RecordFieldSetter(field.Meta), value.Class);
        if (defined) {
            defined->PropertyClassName = value.RecordName;
            defined->PropType = field.Type;
        }
        // Nested record types are collected and defined after this record's members, and only if
        // no entry of their name exists. A field of the record's own type is left out.
        if (engine::IsRecordType(field.Type) && field.Type != recordType)
            nested.push_back(field.Type);
    }
    for (const auto &method : info.DeclaredMethods) {
        // Constructors are skipped because Create is the record's own, and methods whose names
        // already exist are kept as they are.
        if (method->IsConstructor || entry->MethodByName(method->Name))
            continue;
        const ValueClass result = valueClassOf(method->ResultType);
        TseMethod *defined = entry->DefineMethod(method->Name, method->ParamCount, result.Kind, result.Class,
                                                 engine::RecordMethodInvoker(record, method->Name), false,
                                                 method->DefaultCount);
        defined->ResultType = method->ResultType;
        defined->ResultClassName = result.RecordName;
        std::vector<int> byRef;
        for (int i = 0; i < method->ParamCount; ++i) {
            if (method->ParamByRef[std::size_t(i)])
                byRef.push_back(i);
            defined->ArgDefs.Items(i).Name = method->ParamNames[std::size_t(i)];
            defined->ArgDefs.Items(i).DataType = engine::ScrTypeKind(method->ParamTypes[std::size_t(i)]);
            defined->ArgDefs.Items(i).DataTypeName = engine::ScriptTypeName(method->ParamTypes[std::size_t(i)]);
        }
        if (!byRef.empty())
            defined->SetVarArgs(byRef);
    }
    // A record inside a record is read as a wrapper of its own.
    for (QMetaType type : nested)
        if (!ClassByName(engine::HostTypeName(type)))
            DefineRecordByRTTI(type);
    return entry;
}
