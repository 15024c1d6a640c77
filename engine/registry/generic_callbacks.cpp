/*
 * Builds the machine procedures through which scripts reach host code: reading and writing
 * published and extended properties, fields, indexed properties and event properties, calling host
 * methods and constructors, and creating and freeing records. Each factory captures the member's
 * metadata in a lambda wrapped by MakeHostProc. At call time the lambda finds the current object
 * or record wrapper on the THostCall, resolves the member for that value's actual class, and
 * converts script values into typed Qt storage. It then calls through the meta-object system or a
 * bound accessor, and returns the result with ReturnOutputArg. Errors go through
 * call.RuntimeError, which the helpers here treat as never returning.
 */
#include "engine/registry/generic_callbacks.h"
#include "engine/registry/member_messages.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/host_call.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/typed_values.h"

#include <QLoggingCategory>
#include <QObject>
#include <QVarLengthArray>

#include <vector>

// Used only for the warning when a call matches no overload.
Q_LOGGING_CATEGORY(lcRegistryCalls, "morvane.registry")

namespace engine {

namespace {

// Gives nullptr when the call has no class registry. The value converters then receive nullptr
// instead of a wrapper holder.
TRecordWrappers *wrappersOf(THostCall &call)
{
    TseClasses *classes = call.Classes();
    return classes ? &classes->RecordWrappers() : nullptr;
}

[[noreturn]] void objectRequired(THostCall &call, const QString &member, bool method)
{
    call.RuntimeError(method ? member_messages::ObjectRequiredForMethod(member)
                             : member_messages::ObjectRequiredForProperty(member));
}

// Only a current value that holds a QObject passes; anything else raises the "object required"
// error for `member`.
QObject *requireObject(THostCall &call, const QString &member, bool method)
{
    QObject *object = call.CurrentObject().qobject();
    if (!object)
        objectRequired(call, member, method);
    return object;
}

// The property to use on `object`: the imported one when the object is of
// its class, else the object's own Q_PROPERTY of that name.
QMetaProperty propertyFor(THostCall &call, QObject *object, const QMetaProperty &imported, bool write)
{
    // If the object is of the imported property's class or a subclass, the imported metadata
    // applies unchanged.
    const QMetaObject *actual = object->metaObject();
    if (actual->inherits(imported.enclosingMetaObject()))
        return imported;
    // Otherwise the property is looked up by name on the object's own class. An index below
    // QObject's own property count (including -1 for "not found") is refused, so properties
    // declared by QObject itself are never reached this way.
    const int index = actual->indexOfProperty(imported.name());
    if (index >= QObject::staticMetaObject.propertyCount())
        return actual->property(index);
    const QString name = QString::fromLatin1(imported.name());
    // The message depends on direction: a failed write reports an unknown property, a failed read
    // an unknown member.
    call.RuntimeError(write ? member_messages::UnknownProperty(name) : member_messages::UnknownMember(name));
}

void writeProperty(QObject *object, const QMetaProperty &property, const QVariant &value)
{
    // QMetaProperty::write returns false, for example for a read-only property or a value it
    // cannot convert; that becomes an EVariantError naming the property.
    if (!property.write(object, value))
        throw rtl::EVariantError(QStringLiteral("Could not write property '%1'").arg(QLatin1String(property.name())));
}

// "True" and "False" are matched in any case. Any other value goes through integer conversion, so
// "1" and 2.5 (which rounds to 2) give true, while 0.5 (which rounds to 0) gives false.
bool booleanFromValue(const Value &value)
{
    const Value &v = VariantFinal(value);
    if (v.isText()) {
        if (SameName(v.asText(), QStringLiteral("True")))
            return true;
        if (SameName(v.asText(), QStringLiteral("False")))
            return false;
    }
    return VariantToInt(v) != 0;
}

// The object or record data a bound member of `hostClass` acts on.
void *boundSelf(THostCall &call, const QMetaObject *hostClass, const QString &member, bool method)
{
    // An empty reference is refused before any class check.
    const ObjectRef ref = call.CurrentObject();
    if (!ref)
        objectRequired(call, member, method);
    if (QObject *object = ref.qobject()) {
        // A QObject qualifies when its class inherits `hostClass`. A record wrapper qualifies only
        // when its record type is exactly `hostClass`, and then the raw record data is returned.
        if (object->metaObject()->inherits(hostClass))
            return object;
    } else if (TGenericRecordWrapper *wrapper = ref.as<TGenericRecordWrapper>(HandleKind::RecordWrapper)) {
        if (wrapper->RecordType().metaObject() == hostClass)
            return wrapper->Rec();
    }
    // Reached when the value is of neither matching kind.
    call.RuntimeError(method ? member_messages::UnknownMethod(member) : member_messages::UnknownMember(member));
}

// Calls `method` with the call's arguments, each converted to its
// parameter's type, returns its result, and writes back by-reference
// arguments. `self` is the object, the record data, or nullptr for class
// methods and constructors (made as objects of `hostClass`).
void invoke(THostCall &call, const THostMethod &method, void *self, const QMetaObject *hostClass)
{
    // `arguments` owns the converted values, and `argv` points into them. Both are sized before
    // the loop so the pointers stay valid until the call returns. Slot 0 of `argv` is reserved for
    // the result, as the meta-call convention requires.
    const int count = method.ParamCount;
    QVarLengthArray<QVariant, 6> arguments(count);
    QVarLengthArray<void *, 7> argv(count + 1);
    argv[0] = nullptr;
    for (int i = 0; i < count; ++i) {
        const QMetaType type = method.ParamTypes[std::size_t(i)];
        arguments[i] = PrepareArgument(type, call.GetInputArg(i), i, method.Name);
        argv[i + 1] = TypedStorage(arguments[i], type);
    }
    QVariant result;
    QObject *created = nullptr;
    // A result slot is prepared only for a valid, non-void result type. Otherwise argv[0] stays
    // nullptr and the callee writes no result.
    const bool hasResult = method.ResultType.isValid() && method.ResultType.id() != QMetaType::Void;
    if (method.IsConstructor) {
        // For CreateInstance, the new object's pointer is written into `created` through argv[0].
        argv[0] = &created;
    } else if (hasResult) {
        result = QVariant(method.ResultType);
        argv[0] = TypedStorage(result, method.ResultType);
    }

    if (method.Bound) {
        method.Bound(self, argv.data());
    } else if (method.IsConstructor) {
        hostClass->static_metacall(QMetaObject::CreateInstance, method.ConstructorIndex, argv.data());
    } else if (method.Class->inherits(&QObject::staticMetaObject)) {
        QMetaObject::metacall(static_cast<QObject *>(self), QMetaObject::InvokeMetaMethod, method.Meta.methodIndex(),
                              argv.data());
    } else {
        const QMetaObject *declaring = method.Meta.enclosingMetaObject();
        declaring->d.static_metacall(reinterpret_cast<QObject *>(self), QMetaObject::InvokeMetaMethod,
                                     method.Meta.methodIndex() - declaring->methodOffset(), argv.data());
    }

    if (method.IsConstructor)
        call.ReturnOutputArg(ObjectToVariant(created));
    else if (hasResult && ScrTypeKind(method.ResultType) != tkNone)
        call.ReturnOutputArg(ValueFromTyped(method.ResultType, argv[0], wrappersOf(call)));
    // By-reference arguments are written back after the call, from the storage the callee may have
    // changed, so the script sees the new values.
    for (int i = 0; i < count; ++i)
        if (method.ParamByRef[std::size_t(i)])
            call.SetInputArg(i, ValueFromTyped(method.ParamTypes[std::size_t(i)], argv[i + 1], wrappersOf(call),
                                               TTypedUse::ByRefArgument));
}

// The first candidate with as many parameters as the call has arguments.
const THostMethod *overloadFor(THostCall &call, const std::vector<std::shared_ptr<const THostMethod>> &candidates,
                               const QMetaObject *hostClass, const QString &name)
{
    // A count of 255 is treated as one argument. Only the count is compared, so among overloads
    // with equal parameter counts the first candidate always wins whatever the argument types.
    const int count = call.InputArgCount() == 255 ? 1 : call.InputArgCount();
    for (const auto &candidate : candidates)
        if (candidate->ParamCount == count)
            return candidate.get();
    // Existing project scripts rely on a call that matches no
    // overload doing nothing.
    qCWarning(lcRegistryCalls).noquote() << QStringLiteral("%1.%2: no overload takes %3 arguments; nothing called")
                                                .arg(HostClassName(hostClass), name, QString::number(count));
    // The caller then returns without calling anything or setting a result.
    return nullptr;
}

Value publishedValue(engine::TseTypeKind kind, const QVariant &value)
{
    const QMetaType type = value.metaType();
    switch (kind) {
    case tkInteger:
    case tkChar:
    case tkSet:
    case tkWChar:
        // Ordinal kinds are cut to 32 bits, while tkInt64 keeps all 64.
        return Value::makeInteger(std::int32_t(TypedAsOrdinal(type, value.constData())));
    case tkClass:
        return ObjectToVariant(value.value<QObject *>());
    case tkInt64:
        // The whole value: a 32-bit ordinal would cut it short.
        return Value::makeInt64(TypedAsOrdinal(type, value.constData()));
    case tkEnumeration:
        // A Bool enumeration becomes a Boolean value; any other enumeration becomes its integer
        // ordinal.
        if (type.id() == QMetaType::Bool)
            return Value::makeBoolean(value.toBool());
        return Value::makeInteger(std::int32_t(TypedAsOrdinal(type, value.constData())));
    case tkFloat:
        return Value::makeDouble(VariantToFloat(ValueFromQVariant(value, nullptr)));
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        // QByteArray text is decoded as UTF-8; other string types use QVariant::toString.
        return Value::makeUString(type.id() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                                      : value.toString());
    case tkVariant:
        return ValueFromQVariant(value, nullptr);
    default:
        // Kinds without a mapping read as Null.
        return NullValue();
    }
}

QVariant publishedArgument(engine::TseTypeKind kind, QMetaType type, const Value &argument)
{
    switch (kind) {
    case tkInteger:
    case tkChar:
    case tkWChar:
        return OrdinalAsTyped(type, VariantToInt(argument));
    case tkEnumeration:
        // A Bool accepts "True" or "False" text or any number. Other enumerations go through
        // VariantToOrdinal with the type's enum info, so text names of the enum's values are
        // accepted.
        if (type.id() == QMetaType::Bool)
            return QVariant(booleanFromValue(argument));
        return OrdinalAsTyped(type, VariantToOrdinal(argument, EnumOfType(type)));
    case tkFloat:
        return ScrPrepareValue(type, Value::makeDouble(VariantToFloat(argument)));
    case tkString:
    case tkLString:
    case tkWString:
    case tkUString:
        // Text kinds convert through VariantToStr, so numbers are formatted with the default
        // format settings before being stored.
        return ScrPrepareValue(type, Value::makeUString(VariantToStr(argument)));
    case tkInt64:
        return OrdinalAsTyped(type, VariantToInt64(argument));
    default:
        return ScrPrepareValue(type, argument);
    }
}

} // namespace

// ---- published import ---------------------------------------------------------------------

TMachineProc PublishedGetter(const QMetaProperty &property)
{
    // The type kind is computed once from the imported property's type, when the procedure is
    // built, not on each call.
    const TseTypeKind kind = PlatformTypeKind(property.metaType());
    return MakeHostProc([property, kind](THostCall &call) {
        const QString name = QString::fromLatin1(property.name());
        QObject *object = requireObject(call, name, false);
        const QMetaProperty meta = propertyFor(call, object, property, false);
        // The published path converts by kind through publishedValue, unlike PropertyGetter, which
        // hands the whole QVariant to the generic converter.
        call.ReturnOutputArg(publishedValue(kind, meta.read(object)));
    });
}

TMachineProc PublishedSetter(const QMetaProperty &property)
{
    const TseTypeKind kind = PlatformTypeKind(property.metaType());
    return MakeHostProc([property, kind](THostCall &call) {
        const QString name = QString::fromLatin1(property.name());
        QObject *object = requireObject(call, name, false);
        const QMetaProperty meta = propertyFor(call, object, property, true);
        const Value argument = call.GetInputArg(0);
        writeProperty(object, meta, publishedArgument(kind, meta.metaType(), argument));
    });
}

// ---- extended import: properties --------------------------------------------------------------

TMachineProc PropertyGetter(const QMetaProperty &property)
{
    return MakeHostProc([property](THostCall &call) {
        const QString name = QString::fromLatin1(property.name());
        QObject *object = requireObject(call, name, false);
        const QMetaProperty meta = propertyFor(call, object, property, false);
        // The wrapper holder is passed so record values read from the property come back wrapped.
        call.ReturnOutputArg(ValueFromQVariant(meta.read(object), wrappersOf(call)));
    });
}

TMachineProc PropertySetter(const QMetaProperty &property)
{
    return MakeHostProc([property](THostCall &call) {
        const QString name = QString::fromLatin1(property.name());
        QObject *object = requireObject(call, name, false);
        const QMetaProperty meta = propertyFor(call, object, property, true);
        const Value argument = call.GetInputArg(0);
        writeProperty(object, meta, ScrPrepareValue(meta.metaType(), argument));
    });
}

// ---- event properties ---------------------------------------------------------------------------

TMachineProc EventPropertyGetter(std::shared_ptr<const THostEventProperty> property)
{
    return MakeHostProc([property](THostCall &call) {
        QObject *object = requireObject(call, property->Name, false);
        TseClasses *classes = call.Classes();
        // Without an installed getter translator, an event property reads as Null.
        call.ReturnOutputArg(classes && classes->OnTranslateMethodGetter
                                 ? classes->OnTranslateMethodGetter(object, *property)
                                 : NullValue());
    });
}

TMachineProc EventPropertySetter(std::shared_ptr<const THostEventProperty> property)
{
    return MakeHostProc([property](THostCall &call) {
        QObject *object = requireObject(call, property->Name, false);
        TseClasses *classes = call.Classes();
        // Without an installed setter translator, the write is silently ignored.
        if (classes && classes->OnTranslateMethodSetter)
            classes->OnTranslateMethodSetter(object, *property, call.GetInputArg(0));
    });
}

// ---- binder: indexed properties and fields -------------------------------------------------------

namespace {

const QString kNoIndexedAccessor = QStringLiteral("Could not find getter or setter for indexed property.");

void accessIndexed(THostCall &call, const THostIndexedProperty &property, bool write)
{
    const auto &accessor = write ? property.Write : property.Read;
    // A missing accessor is reported before the object is resolved, so this message takes
    // precedence over "object required".
    if (!accessor)
        call.RuntimeError(kNoIndexedAccessor);
    void *self = boundSelf(call, property.Class, property.Name, false);
    const std::size_t count = property.IndexTypes.size();
    std::vector<QVariant> indexes(count);
    std::vector<void *> argv(count + 1, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        // Indexes come from the call's array indexes, not its input arguments. Each index converts
        // to its declared type, with its position used for error messages.
        indexes[i] = PrepareArgument(property.IndexTypes[i], call.GetArrayIndex(int(i)), int(i), property.Name);
        argv[i + 1] = TypedStorage(indexes[i], property.IndexTypes[i]);
    }
    // argv[0] holds the value: the new value for a write, or default-constructed storage of the
    // property's type that the read accessor fills.
    QVariant value = write ? PrepareArgument(property.Type, call.GetInputArg(0), 0, property.Name)
                           : QVariant(property.Type);
    argv[0] = TypedStorage(value, property.Type);
    accessor(self, argv.data());
    // Only reads return a value; writes produce no output.
    if (!write)
        call.ReturnOutputArg(ValueFromTyped(property.Type, argv[0], wrappersOf(call)));
}

} // namespace

TMachineProc IndexedGetter(std::shared_ptr<const THostIndexedProperty> property)
{
    return MakeHostProc([property](THostCall &call) { accessIndexed(call, *property, false); });
}

TMachineProc IndexedSetter(std::shared_ptr<const THostIndexedProperty> property)
{
    return MakeHostProc([property](THostCall &call) { accessIndexed(call, *property, true); });
}

TMachineProc FieldGetter(std::shared_ptr<const THostField> field)
{
    return MakeHostProc([field](THostCall &call) {
        void *self = boundSelf(call, field->Class, field->Name, false);
        // Default-constructed storage of the field's type that Read fills in place before
        // conversion.
        QVariant value(field->Type);
        field->Read(self, TypedStorage(value, field->Type));
        call.ReturnOutputArg(ValueFromTyped(field->Type, TypedStorage(value, field->Type), wrappersOf(call)));
    });
}

TMachineProc FieldSetter(std::shared_ptr<const THostField> field)
{
    return MakeHostProc([field](THostCall &call) {
        void *self = boundSelf(call, field->Class, field->Name, false);
        QVariant value = PrepareArgument(field->Type, call.GetInputArg(0), 0, field->Name);
        field->Write(self, TypedStorage(value, field->Type));
    });
}

// ---- methods ---------------------------------------------------------------------------------

TMachineProc MethodInvoker(const QMetaObject *hostClass, const QString &name)
{
    // The overloads of the class the method was imported from; an object of
    // another class looks its own up.
    const std::vector<std::shared_ptr<const THostMethod>> *imported = &HostClassInfo(hostClass).Candidates(name);
    // `imported` was looked up once, when the procedure was built, and is reused whenever the
    // call's class equals `hostClass`.
    return MakeHostProc([hostClass, imported, name](THostCall &call) {
        QObject *object = call.CurrentObject().qobject();
        // The current class is consulted only when there is no object, so class references and
        // constructor calls still resolve a class.
        TseClass *current = object ? nullptr : call.CurrentClass();
        const QMetaObject *actual = object ? object->metaObject() : current ? current->ClassRef : nullptr;
        if (!actual)
            objectRequired(call, name, true);
        const THostMethod *method =
            overloadFor(call, actual == hostClass ? *imported : HostClassInfo(actual).Candidates(name), actual, name);
        if (!method)
            return;
        if (method->IsConstructor) {
            // The class named in the call, so an alias makes its real class.
            if (!current)
                current = call.CurrentClass();
            invoke(call, *method, nullptr, current && current->ClassRef ? current->ClassRef : actual);
            return;
        }
        // An instance method called on a class reference fails here, after the overload was found.
        if (!object)
            objectRequired(call, name, true);
        invoke(call, *method, object, actual);
    });
}

TMachineProc BoundMethodInvoker(std::shared_ptr<const THostMethod> method)
{
    return MakeHostProc([method](THostCall &call) {
        const int count = call.InputArgCount();
        // A count of 255 skips both checks. For example, ParamCount 2 with one argument raises
        // NotEnoughParameters, and with three raises TooManyParameters.
        if (count != 255 && count < method->ParamCount)
            call.RuntimeError(member_messages::NotEnoughParameters(method->Name, method->ParamCount));
        if (count != 255 && count > method->ParamCount)
            call.RuntimeError(member_messages::TooManyParameters(method->Name, method->ParamCount));
        // Class methods get nullptr as self, and no object is required for them.
        void *self = method->IsClassMethod ? nullptr : boundSelf(call, method->Class, method->Name, true);
        invoke(call, *method, self, method->Class);
    });
}

// ---- records ---------------------------------------------------------------------------------

namespace {

TGenericRecordWrapper *currentWrapper(THostCall &call)
{
    // Gives nullptr when the current value is not a record wrapper.
    return call.CurrentObject().as<TGenericRecordWrapper>(HandleKind::RecordWrapper);
}

// The field to use on a wrapper: the imported one when the wrapper holds its
// record type, else the held record's field of that name (invalid if none).
QMetaProperty fieldFor(const TGenericRecordWrapper &wrapper, const QMetaProperty &field)
{
    const QMetaObject *record = wrapper.RecordType().metaObject();
    if (record == field.enclosingMetaObject())
        return field;
    // A record of another type looks the field up by name. indexOfProperty gives -1 when the name
    // is missing, and property(-1) is an invalid QMetaProperty. An unknown record type also gives
    // an invalid property.
    return record ? record->property(record->indexOfProperty(field.name())) : QMetaProperty();
}

} // namespace

TMachineProc RecordFieldGetter(const QMetaProperty &field)
{
    return MakeHostProc([field](THostCall &call) {
        TGenericRecordWrapper *wrapper = currentWrapper(call);
        // Without a wrapper, or with an unresolved field, the getter returns without setting any
        // output.
        if (!wrapper)
            return;
        const QMetaProperty meta = fieldFor(*wrapper, field);
        if (meta.isValid())
            call.ReturnOutputArg(ValueFromQVariant(meta.readOnGadget(wrapper->Rec()), wrappersOf(call)));
    });
}

TMachineProc RecordFieldSetter(const QMetaProperty &field)
{
    return MakeHostProc([field](THostCall &call) {
        TGenericRecordWrapper *wrapper = currentWrapper(call);
        if (!wrapper)
            return;
        const QMetaProperty meta = fieldFor(*wrapper, field);
        // A failed gadget write raises EVariantError naming the field. An unresolved field is
        // skipped without error.
        if (meta.isValid() && !meta.writeOnGadget(wrapper->Rec(), ScrPrepareValue(meta.metaType(), call.GetInputArg(0))))
            throw rtl::EVariantError(QStringLiteral("Could not write field '%1'").arg(QLatin1String(meta.name())));
    });
}

TMachineProc RecordMethodInvoker(const QMetaObject *recordClass, const QString &name)
{
    return MakeHostProc([recordClass, name](THostCall &call) {
        TGenericRecordWrapper *wrapper = currentWrapper(call);
        // Unlike the field procedures, a method call without a wrapper is an error.
        if (!wrapper)
            call.RuntimeError(QStringLiteral("Cannot execute record method. No type info available."));
        const QMetaObject *record = wrapper->RecordType().metaObject();
        // A wrapper whose record type has no meta-object falls back to the class the method was
        // imported from.
        if (!record)
            record = recordClass;
        const THostMethod *method = overloadFor(call, HostClassInfo(record).Candidates(name), record, name);
        // When no overload matches, overloadFor has already logged a warning and nothing is
        // called.
        if (method)
            invoke(call, *method, wrapper->Rec(), record);
    });
}

TMachineProc RecordCreate(QMetaType recordType)
{
    return MakeHostProc([recordType](THostCall &call) {
        TRecordWrappers *wrappers = wrappersOf(call);
        // Creating a record needs the call's wrapper holder; without one RaiseNoRecordHolder
        // reports it for `recordType`.
        if (!wrappers)
            RaiseNoRecordHolder(recordType);
        call.ReturnOutputArg(wrappers->CreateEmptyValue(recordType));
    });
}

TMachineProc RecordFree()
{
    return MakeHostProc([](THostCall &call) {
        // The wrapper is freed by its owning holder. A current value that is not a record wrapper
        // is ignored.
        if (TGenericRecordWrapper *wrapper = currentWrapper(call))
            wrapper->Owner().Free(wrapper);
    });
}

} // namespace engine
