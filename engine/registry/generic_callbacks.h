#pragma once
// The callbacks of members imported from the meta-object system and the
// binder. They keep no state of their own beyond the member they stand for:
// the object, the arguments and the result all come from the call, and a
// method finds its overloads again in the class of the object it is called
// on, so an object of a derived class uses the derived class's overloads.

#include "engine/registry/host_type_info.h"
#include "engine/registry/machine_proc.h"

#include <QMetaProperty>
#include <QMetaType>
#include <QString>

#include <memory>

namespace engine {

// Q_PROPERTYs of the published import, by the property's platform kind.
TMachineProc PublishedGetter(const QMetaProperty &property);
TMachineProc PublishedSetter(const QMetaProperty &property);

// Q_PROPERTYs of the extended import: the value as a typed value.
TMachineProc PropertyGetter(const QMetaProperty &property);
TMachineProc PropertySetter(const QMetaProperty &property);

// Event properties of the binder: through the registry's translators.
TMachineProc EventPropertyGetter(std::shared_ptr<const THostEventProperty> property);
TMachineProc EventPropertySetter(std::shared_ptr<const THostEventProperty> property);

// Indexed properties and fields of the binder.
TMachineProc IndexedGetter(std::shared_ptr<const THostIndexedProperty> property);
TMachineProc IndexedSetter(std::shared_ptr<const THostIndexedProperty> property);
TMachineProc FieldGetter(std::shared_ptr<const THostField> field);
TMachineProc FieldSetter(std::shared_ptr<const THostField> field);

// Methods, slots and constructors of `hostClass` (or of the class of the
// object called): the first overload of that name with as many parameters as
// the call has arguments; none does nothing.
TMachineProc MethodInvoker(const QMetaObject *hostClass, const QString &name);
// A method of the binder.
TMachineProc BoundMethodInvoker(std::shared_ptr<const THostMethod> method);

// Records: fields and methods act on the current wrapper's record; "Create"
// makes a wrapper of a zero-initialised record, "Free" frees the current one.
TMachineProc RecordFieldGetter(const QMetaProperty &field);
TMachineProc RecordFieldSetter(const QMetaProperty &field);
TMachineProc RecordMethodInvoker(const QMetaObject *recordClass, const QString &name);
TMachineProc RecordCreate(QMetaType recordType);
TMachineProc RecordFree();

} // namespace engine
