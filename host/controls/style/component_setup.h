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

// What a styled list view offers the style keys (its item spacing and
// sizes, column count and view type); the list views implement it.
class IStyledListLayout {
public:
    virtual ~IStyledListLayout();
    virtual void SetItemSpace(float value) = 0;
    virtual void SetItemHeight(float value) = 0;
    virtual void SetItemWidth(float value) = 0;
    virtual void SetItemColumnCount(int value) = 0;
    virtual void SetListViewType(TMVListViewType value) = 0;
};

class TmvComponentSetup : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TmvComponentSetup(QObject *parent = nullptr);

    Q_INVOKABLE void SetupComponent(toolkit::TComponent *xComponent, const QString &strJsonProperties);
};

} // namespace host::controls
