#pragma once
// How published property values look as text, both ways: booleans, numbers,
// strings, enumeration names, sets of names, and the integer properties that
// have names of their own (colours "claRed"/"xFF102030", cursors
// "crHandPoint", modal results "mrOk").
//
// PropertyValueFromText is the one reading of such a text for a property:
// form texts (through their tokens), the saved properties of script forms,
// values written to a property path as text and component styles all read
// their texts with it.

#include "toolkit/streaming/form_text.h"

#include <QMetaProperty>
#include <QVariant>

#include <optional>

namespace toolkit {

// Colours are the unsigned properties whose name ends in "Color".
bool IsColorProperty(const QMetaProperty &property);
// The published property of that name, ignoring case; invalid when none.
QMetaProperty FindPublishedProperty(const QObject *object, const QString &name);
// The value of a text for a property:
//   Boolean       "True"/"False" (any case) or a number (not 0 is True)
//   enumeration   a value's name (any case, with or without the type's
//                 lower-case prefix: "Client", "alClient") or its number
//   set           "[a,b]", each name as it stands between the commas (a
//                 text shorter than 3 characters is the empty set)
//   integers      a number ("$1F" hexadecimal too); a colour, cursor or
//                 modal result property also takes its names
//   real numbers  "2.5", or with the format settings' decimal separator
//   strings       the text as it is (a variant property holds it as text)
// Raises EConvertError ("'ten' is not a valid integer value", "'wsHuge' is
// not a value of TWindowState") when the text does not fit; an invalid
// QVariant for types no text gives (objects, records).
QVariant PropertyValueFromText(const QString &text, const QMetaProperty &property);
// The value of a form text's token for a property; an invalid QVariant when
// it does not fit the property's type.
QVariant PropertyValueOf(const TFormValue &value, const QMetaProperty &property);
// The text of a property's value; nullopt for types a form text does not
// carry.
std::optional<TFormValue> FormValueOf(const QVariant &value, const QMetaProperty &property);

} // namespace toolkit
