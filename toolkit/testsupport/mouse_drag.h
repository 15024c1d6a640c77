#pragma once
// A drag with the left button held, as a finger or a mouse does it: press,
// a few moves, release, delivered straight to the widget (offscreen there
// is no cursor to move).

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace toolkit::testsupport {

inline void SendMouse(QWidget *widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void DragOn(QWidget *widget, QPointF from, QPointF to, int steps = 5)
{
    SendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        SendMouse(widget, QEvent::MouseMove, from + (to - from) * (double(i) / steps), Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void TapOn(QWidget *widget, QPointF at)
{
    SendMouse(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

} // namespace toolkit::testsupport
