#pragma once
// The items of a styled combo box of a record form, read from the project
// parameter (kind word + "." + combo name, "Items"). Three forms:
// Value_Str "JSON" (any case): Value_Text holds JSON objects whose
// "ItemString" members are the items; Value_Str of one character:
// Value_Text split at that character; otherwise one item per line of
// Value_Text.

#include "services/cloud/project_params.h"

#include <QStringList>

namespace shell::templates::detail {

// Raises rtl::Exception naming the combo when the JSON form is not JSON.
QStringList ComboItemsFromParam(const services::TParamValue &param, const QString &comboName);

} // namespace shell::templates::detail
