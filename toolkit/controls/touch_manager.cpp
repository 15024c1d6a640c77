#include "toolkit/controls/touch_manager.h"

namespace toolkit {

void TTouchManager::SetInteractiveGestures(TInteractiveGestures value)
{
    if (value == gestures_)
        return;
    gestures_ = value;
    changed();
}

void TTouchManager::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TTouchManager *>(Source)) {
        SetInteractiveGestures(other->gestures_);
        return;
    }
    TPersistent::Assign(Source);
}

std::vector<Qt::GestureType> TTouchManager::qtGesturesFor(TInteractiveGestures gestures)
{
    std::vector<Qt::GestureType> types;
    if (gestures & igPan)
        types.push_back(Qt::PanGesture);
    if (gestures & (igZoom | igRotate))
        types.push_back(Qt::PinchGesture);
    if (gestures & (igLongTap | igPressAndTap))
        types.push_back(Qt::TapAndHoldGesture);
    if (gestures & igTwoFingerTap)
        types.push_back(Qt::TapGesture);
    return types;
}

} // namespace toolkit
