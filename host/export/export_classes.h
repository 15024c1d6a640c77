#pragma once
// The script-visible classes of the export helpers, for the scripter
// preparation to register: the map control of the record forms.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &exportScriptClasses();

} // namespace host
