#pragma once
// How published property values look in a form text, both ways: booleans,
// numbers, strings, enumeration names, sets of names, and the integer
// properties that have names of their own (colours "claRed"/"xFF102030",
// cursors "crHandPoint").

#include "toolkit/streaming/form_text.h"

#include <QMetaProperty>
#include <QVariant>

#include <optional>

namespace toolkit {

// Colours are the unsigned properties whose name ends in "Color".
bool IsColorProperty(const QMetaProperty &property);
// The published property of that name, ignoring case; invalid when none.
QMetaProperty FindPublishedProperty(const QObject *object, const QString &name);
// The value of a text for a property; an invalid QVariant when it does not
// fit the property's type.
QVariant PropertyValueOf(const TFormValue &value, const QMetaProperty &property);
// The text of a property's value; nullopt for types a form text does not
// carry.
std::optional<TFormValue> FormValueOf(const QVariant &value, const QMetaProperty &property);

} // namespace toolkit
