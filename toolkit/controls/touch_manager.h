#pragma once
// TTouchManager: which interactive gestures a control (or form) takes.
// Gestures reach the control's OnGesture from Qt's gesture recognisers:
// pan, pinch (zoom and rotate), tap-and-hold (long tap, press and tap) and
// two-finger tap where Qt delivers them; a double tap has no recogniser.

#include "toolkit/control_parts.h"

#include <QFlags>

#include <vector>

namespace toolkit {

class TTouchManager : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TTouchManager::TInteractiveGestures InteractiveGestures READ InteractiveGestures WRITE
                   SetInteractiveGestures)

public:
    // Set bits as a script's set literal gives them (igZoom is ordinal 0).
    enum TInteractiveGesture {
        igZoom = 1 << 0, igPan = 1 << 1, igRotate = 1 << 2, igTwoFingerTap = 1 << 3, igPressAndTap = 1 << 4,
        igLongTap = 1 << 5, igDoubleTap = 1 << 6
    };
    Q_DECLARE_FLAGS(TInteractiveGestures, TInteractiveGesture)
    Q_FLAG(TInteractiveGestures)

    using TOwnedPersistent::TOwnedPersistent;

    TInteractiveGestures InteractiveGestures() const { return gestures_; }
    void SetInteractiveGestures(TInteractiveGestures value);
    void Assign(TPersistent *Source) override;

    // The Qt gestures that deliver these.
    static std::vector<Qt::GestureType> qtGesturesFor(TInteractiveGestures gestures);

private:
    TInteractiveGestures gestures_;
};

} // namespace toolkit

Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TTouchManager::TInteractiveGestures)
