#pragma once
// The script-visible classes of the ready-made screens (syntax and guide
// forms, the unit runner), ancestors before descendants.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &OverlayClasses();

// The classes the overlays' form texts name beyond the class table: the
// overlays' own, offered to their texts alone.
std::vector<const QMetaObject *> OverlayPartClasses();

} // namespace host
