#pragma once
// The script-visible classes of the ready-made screens (syntax and guide
// forms, the unit runner), ancestors before descendants.

#include <QMetaObject>

#include <vector>

namespace host {

const std::vector<const QMetaObject *> &OverlayClasses();

// Registers, once, the classes the overlays' form texts name that the
// toolkit does not register itself.
void RegisterOverlayFormClasses();

} // namespace host
