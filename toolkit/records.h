#pragma once
// Event records scripts read by value: the gesture an OnGesture handler gets
// and the shift state as a record (the platform registers its set type as a
// record too; `Mask` holds the set's bits).

#include "toolkit/geometry.h"
#include "toolkit/types.h"

namespace toolkit {

struct TGestureEventInfo {
    Q_GADGET
    Q_PROPERTY(int GestureID MEMBER GestureID)
    Q_PROPERTY(toolkit::TPointF Location MEMBER Location)
    Q_PROPERTY(toolkit::TInteractiveGestureFlags Flags MEMBER Flags)
    Q_PROPERTY(double Angle MEMBER Angle)
    Q_PROPERTY(toolkit::TPointF InertiaVector MEMBER InertiaVector)
    Q_PROPERTY(int Distance MEMBER Distance)
    Q_PROPERTY(toolkit::TPointF TapLocation MEMBER TapLocation)

public:
    int GestureID = 0;
    TPointF Location;
    TInteractiveGestureFlags Flags;
    double Angle = 0;
    TPointF InertiaVector;
    int Distance = 0;
    TPointF TapLocation;

    bool operator==(const TGestureEventInfo &other) const = default;
};

struct TShiftStateRecord {
    Q_GADGET
    Q_CLASSINFO("ScriptName", "TShiftState")
    Q_PROPERTY(toolkit::TShiftState Mask MEMBER Mask)

public:
    TShiftState Mask;
    bool operator==(const TShiftStateRecord &other) const = default;
};

} // namespace toolkit
