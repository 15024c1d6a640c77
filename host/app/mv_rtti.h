#pragma once
// Members of host objects reached by name at run time, for scripts that use
// members nobody registered for them: lookups in the meta-object system of
// the object's class (inherited members included; QObject's own are not
// script-visible), names compared ignoring letter case. A missing name is an
// rtl::Exception with the UI language's half of "Method Not Found | Metot
// Bulunamadı " or "Property Not Found | Property Bulunamadı " followed by
// "[name]".
//
// The listings describe a class's methods, properties or fields one line
// each: "name|declaration" sorted, or JSON objects {"R":name,"D":declaration}
// in meta-object order, every line after the first preceded by ",".

#include "toolkit/value_record.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace host {

// A typed value for scripts; nothing in the host makes one, scripts may.
class TmvValue : public QObject {
    Q_OBJECT
    Q_PROPERTY(toolkit::TValue SourceValue MEMBER SourceValue)

public:
    Q_INVOKABLE TmvValue() = default;

    // Each raises EInvalidCast when the value is not of that kind.
    Q_INVOKABLE QString ToString() const;
    Q_INVOKABLE int ToInteger() const;
    Q_INVOKABLE QString AsString() const;
    Q_INVOKABLE bool AsBoolean() const;
    Q_INVOKABLE qint64 AsInt64() const;
    Q_INVOKABLE int AsInteger() const;
    Q_INVOKABLE QObject *AsObject() const;

    toolkit::TValue SourceValue;
};

bool HasMethodNamed(const QObject *object, const QString &name);
// Invokes the first method of that name (the meta-object's order) with the
// arguments converted to its parameter types; its result (invalid for none).
QVariant InvokeMethodNamed(QObject *object, const QString &name, const QVariantList &args = {});
bool HasPropertyNamed(const QObject *object, const QString &name);
QVariant GetPropertyNamed(const QObject *object, const QString &name);
void SetPropertyNamed(QObject *object, const QString &name, const QVariant &value);
// Raises the script error of a property name that names nothing.
[[noreturn]] void RaisePropertyNotFound(const QString &name);

QStringList ListMethodsText(const QMetaObject &metaClass, bool asJSON);
QStringList ListPropertiesText(const QMetaObject &metaClass, bool asJSON);
// Fields are the plain fields bound for scripts (the engine's binder).
QStringList ListFieldsText(const QMetaObject &metaClass, bool asJSON);

} // namespace host
