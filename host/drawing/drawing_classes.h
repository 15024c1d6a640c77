#pragma once
// The drawing classes scripts can name.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &DrawingClasses();

} // namespace host
