#pragma once
// Saved properties of a script form: lines "name=value" that the form keeps
// instead of storing some of its properties in its form text, applied to the
// form's published property of that name by the property's kind. Integers
// and 64-bit integers read the text as a number, floats as a float in the
// format settings; enumerations take a value name or a number, Booleans
// False/True or a number; sets take "[a,b]" (the names exactly as written,
// no spaces trimmed; a text shorter than 3 characters is the empty set);
// strings and variants the text; a component property the form's owned
// component of that name (nil when none). A name the form has no property
// of is skipped, as are properties of other kinds. A text that does not fit
// raises EConvertError naming it.

#include <QString>

namespace toolkit {
class TComponent;
}

namespace host::forms {

void ApplySavedProperty(toolkit::TComponent &form, const QString &name, const QString &value);

} // namespace host::forms
