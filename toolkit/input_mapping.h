#pragma once
// Qt's input as the platform reports it: key numbers (13 Return, 27 Escape,
// 37-40 arrows, 65-90 letters...), the typed character and the shift state.

#include "toolkit/types.h"

#include <QChar>
#include <Qt>

class QKeyEvent;

namespace toolkit {

// The platform's key number of a key; 0 for keys it has none for.
quint16 PlatformKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// The character a key event types; #0 for keys that type none.
QChar KeyCharOf(const QKeyEvent &event);
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
TMouseButton MouseButtonOf(Qt::MouseButton button);
// The Qt cursor of a platform cursor number; Qt::ArrowCursor for unknown
// numbers.
Qt::CursorShape CursorShapeOf(int cursor);

} // namespace toolkit
