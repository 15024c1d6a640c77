#pragma once
// Dotted property paths ("Position.X", "Fill.Color") as form texts and
// scripts name them: every name but the last selects an object-valued
// published property of the object before it, and the last names the
// property itself. Case is ignored, as everywhere a script or a form text
// names a member.

#include <QMetaProperty>
#include <QString>
#include <QVariant>

class QObject;

namespace toolkit {

struct TPropertyPathEnd {
    // The object the last name belongs to; nullptr when a name on the way
    // selects no object (missingName says which).
    QObject *object = nullptr;
    // The last name's published property; invalid when it names none.
    QMetaProperty property;
    QString lastName;
    QString missingName;
};

TPropertyPathEnd ResolvePropertyPath(QObject *root, const QString &path);

// Writes a value to a property, converted to the property's type (a double
// to a float or an integer property, a number to a text...); a text reads
// as every property text does (PropertyValueFromText). False when it does
// not convert or the property refuses it.
bool WritePropertyValue(QObject *object, const QMetaProperty &property, const QVariant &value);

// The object a whole path selects (its last name an object property too),
// nullptr when any name selects none.
QObject *PropertyPathObject(QObject *root, const QString &path);

} // namespace toolkit
