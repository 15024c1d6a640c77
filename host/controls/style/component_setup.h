#pragma once
// TmvComponentSetup, the script object "mvComponent": restyles one of the
// styled controls from a style text (sizes, position, alignment, colours,
// fonts, margins, corners, borders, pictures, list layout) in one call.
//
// Only the exact classes of the table are styled (a subclass such as the
// search edit is not); each honours its own keys in a fixed order. A value
// that does not convert raises, and what was applied before it stays.

#include "host/controls/control_types.h"
#include "toolkit/component.h"

namespace host::controls {

class TmvComponentSetup : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TmvComponentSetup(QObject *parent = nullptr);

    Q_INVOKABLE void SetupComponent(toolkit::TComponent *xComponent, const QString &strJsonProperties);
};

} // namespace host::controls
