#pragma once
// The script-visible classes of the base form of script forms, ancestors
// before descendants.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &BasisFormClasses();

} // namespace host
