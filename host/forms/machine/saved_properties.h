#pragma once
// Saved properties of a script form: lines "name=value" that the form keeps
// instead of storing some of its properties in its form text, applied to the
// form's published property of that name. The text reads as every property
// text does (toolkit::PropertyValueFromText: numbers, Booleans, enumeration
// names or numbers, sets "[a,b]" with the names as written, strings and
// variants as they are); a component property takes the form's owned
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
