#pragma once
// What the meta-object system says about a host class, read once per class
// and shared by every scripter that imports it.
//
// Host classes are QObject classes (Q_OBJECT) and records (Q_GADGET value
// types). Their script-visible members: Q_PROPERTYs (published), Q_INVOKABLE
// methods and public slots (methods, with moc's access as visibility),
// Q_INVOKABLE constructors ("Create") and Q_ENUMs. What moc cannot say
// (indexed and default properties, class methods, plain public fields) is
// added through the binder (class_binder.h) as THostClassExtras.
//
// Signals are events, not methods, and QObject itself is not script-visible:
// a class that derives from QObject directly is a root class for scripts.

#include "engine/registry/class_registry.h"
#include "engine/registry/event_properties.h"

#include <QHash>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The script name of a host class: the Q_CLASSINFO("ScriptName", ...) the
// class declares itself, else its C++ name without namespaces.
QString HostClassName(const QMetaObject *hostClass);
// The script name of an object or record type; empty for other types.
QString HostTypeName(QMetaType type);
// The class a host class's entry links to: its superclass, nullptr for a class
// that derives from QObject directly and for gadgets without a base.
const QMetaObject *HostParentClass(const QMetaObject *hostClass);

// A callable member: a moc method, slot or constructor, or a bound one.
struct THostMethod {
    // The script name; "Create" for constructors.
    QString Name;
    // The class that declares it.
    const QMetaObject *Class = nullptr;
    TMemberVisibility Visibility = mvPublic;
    bool IsConstructor = false;
    bool IsClassMethod = false;
    // Every parameter, and how many trailing ones may be left out (moc's
    // copies of a method with default arguments).
    int ParamCount = 0;
    int DefaultCount = 0;
    std::vector<QMetaType> ParamTypes;
    std::vector<bool> ParamByRef;
    std::vector<QString> ParamNames;
    QMetaType ResultType;
    // moc members.
    QMetaMethod Meta;
    int ConstructorIndex = -1;
    // Bound members: argv[0] is the result storage (nullptr for none) and
    // argv[1 + i] argument i, each of its parameter type; `self` the object
    // (QObject) or the record data (gadget); nullptr for class methods.
    std::function<void(void *self, void **argv)> Bound;
};

// A Q_PROPERTY.
struct THostProperty {
    QString Name;
    QMetaProperty Meta;
    QMetaType Type;
};

// A field added through the binder.
struct THostField {
    QString Name;
    const QMetaObject *Class = nullptr;
    QMetaType Type;
    TMemberVisibility Visibility = mvPublic;
    // Copies the field into / from storage of the field's type.
    std::function<void(void *self, void *out)> Read;
    std::function<void(void *self, const void *in)> Write;
};

// An indexed property added through the binder.
struct THostIndexedProperty {
    QString Name;
    const QMetaObject *Class = nullptr;
    QMetaType Type;
    std::vector<QMetaType> IndexTypes;
    TMemberVisibility Visibility = mvPublic;
    // argv[0] is the value storage (out for Read, in for Write), argv[1 + i]
    // index i; either may be empty.
    std::function<void(void *self, void **argv)> Read;
    std::function<void(void *self, void **argv)> Write;
};

struct THostClassExtras {
    std::vector<std::shared_ptr<const THostMethod>> Methods;
    std::vector<std::shared_ptr<const THostIndexedProperty>> IndexedProperties;
    std::vector<std::shared_ptr<const THostField>> Fields;
    std::vector<std::shared_ptr<const THostEventProperty>> EventProperties;
    // The indexed property an object of the class is indexed through.
    QString DefaultProperty;
};

class THostClassInfo {
public:
    explicit THostClassInfo(const QMetaObject *hostClass);

    const QMetaObject *Class = nullptr;
    QString ScriptName;
    const QMetaObject *Parent = nullptr;
    bool IsGadget = false;
    // Every Q_PROPERTY, inherited ones included, in declaration order.
    std::vector<THostProperty> Properties;
    // The same sorted by name.
    std::vector<THostProperty> PublishedProperties;
    // The Q_PROPERTYs the class declares itself, in declaration order.
    std::vector<THostProperty> DeclaredProperties;
    // Constructors, then the methods and slots the class declares itself, in
    // declaration order; moc's copies for default arguments folded into the
    // full method.
    std::vector<std::shared_ptr<const THostMethod>> DeclaredMethods;

    // Every callable member of that name (copies for default arguments as
    // members of their own), the class's own first, then its ancestors'.
    const std::vector<std::shared_ptr<const THostMethod>> &Candidates(const QString &name) const;

private:
    QHash<QString, std::vector<std::shared_ptr<const THostMethod>>> candidates_;
};

// The information of a class, read on first use and kept for the process.
const THostClassInfo &HostClassInfo(const QMetaObject *hostClass);
// What the binder added to a class; nullptr when nothing was.
const THostClassExtras *HostClassExtras(const QMetaObject *hostClass);
THostClassExtras &MutableHostClassExtras(const QMetaObject *hostClass);

} // namespace engine
