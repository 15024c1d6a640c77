#pragma once
// The script side of the toolkit's lists, grids, pages, values and data
// links (see toolkit_data_binding.cpp).

#include <QMetaObject>

#include <vector>

class TseCustomScripter;

namespace toolkit_binding {

// Their classes, ancestors before descendants.
const std::vector<const QMetaObject *> &ToolkitDataClasses();
// The binder members (indexed and default properties, Read).
void BindToolkitData();
// The methods a scripter gets on the imported entries: AddPair, Add and
// ParseJSONValue of the JSON values, the shared encodings of TEncoding.
void DefineToolkitDataMethods(TseCustomScripter &scripter);

} // namespace toolkit_binding
