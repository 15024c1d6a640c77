#pragma once
// Event properties of host classes, as the engine sees them.
//
// A host object signals an event through a handler slot (a control's
// OnClick): the slot holds a handler, a callable with an identity made of
// the object it is bound to (a method pointer's data) and what it calls (its
// code). The engine knows no handler type. It reads a slot's handler as an
// opaque value, keeps it, compares identities and writes it back; which
// handler stands for a script routine in a slot, and how the event's
// arguments reach the routine, is for the event adapters of the slot's
// method type to say (engine/events/).
//
// Host classes declare their event properties through the binder
// (BindClass::event). The class imports make them script properties of the
// method kind, read and written through the registry's translators
// (TseClasses::OnTranslateMethodGetter and OnTranslateMethodSetter), which
// the scripter installs while its event support is on.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// The method type of an event property, the kind of handler it takes: one
// object per handler type, compared by address.
class TEventMethodType {
public:
    explicit TEventMethodType(QString name) : name_(std::move(name)) {}
    TEventMethodType(const TEventMethodType &) = delete;
    TEventMethodType &operator=(const TEventMethodType &) = delete;
    const QString &Name() const { return name_; }

private:
    QString name_;
};

// A handler as an event property holds it.
class TEventHandler {
public:
    TEventHandler() = default;
    // `value` is the handler as the slot keeps it; `data` the object it is
    // bound to; `code` anything that tells what it calls apart.
    TEventHandler(std::any value, QObject *data, const void *code)
        : value_(std::move(value)), data_(data), code_(code)
    {
    }

    const std::any &Value() const { return value_; }
    // nullptr for an anonymous handler and once the object is gone.
    QObject *Data() const { return data_.data(); }
    const void *Code() const { return code_; }
    bool IsEmpty() const { return code_ == nullptr; }
    // Code and data both set.
    bool Assigned() const { return code_ && data_; }
    // The same data and code.
    bool operator==(const TEventHandler &other) const { return code_ == other.code_ && Data() == other.Data(); }

private:
    std::any value_;
    QPointer<QObject> data_;
    const void *code_ = nullptr;
};

// An event property of a host class.
struct THostEventProperty {
    QString Name;
    // The class that declares it.
    const QMetaObject *Class = nullptr;
    const TEventMethodType *Type = nullptr;
    // The handler the object's slot holds, and putting one there.
    std::function<TEventHandler(QObject *object)> Read;
    std::function<void(QObject *object, const TEventHandler &handler)> Write;
};

// Every event property of the class and its ancestors, one per name (a
// class's own before its ancestors'), in declaration order.
std::vector<std::shared_ptr<const THostEventProperty>> EventPropertiesOf(const QMetaObject *hostClass);
// The event property of that name (any case) of the class or an ancestor;
// nullptr when none.
const THostEventProperty *FindEventProperty(const QMetaObject *hostClass, const QString &name);

} // namespace engine
