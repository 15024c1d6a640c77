#pragma once
// The script-visible classes of the game form, ancestors before descendants.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &GameClasses();

} // namespace host
