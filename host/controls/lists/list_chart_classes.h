#pragma once
// The script-visible classes of the data lists and charts, for the
// scripter's registration tables.

#include <QMetaObject>

#include <vector>

namespace host {

// Every class, ancestors (toolkit classes) left to the toolkit's own list.
const std::vector<const QMetaObject *> &ListAndChartClasses();

} // namespace host
