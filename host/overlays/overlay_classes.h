#pragma once
// The script-visible classes of the ready-made screens (syntax and guide
// forms, the unit runner), ancestors before descendants.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &OverlayClasses();

} // namespace host
