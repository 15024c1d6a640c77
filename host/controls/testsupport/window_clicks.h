#pragma once
// Input as a user gives it: mouse clicks and keys delivered to the top-level
// window, so that Qt decides which widget is under the pointer (and applies
// its modality and focus rules) as it does on screen.

#include "toolkit/control.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace hosttest {

inline QWindow *ShownWindowOf(toolkit::TControl &control)
{
    QWidget *top = control.view()->window();
    top->show();
    QApplication::setActiveWindow(top);
    return top->windowHandle();
}

// Clicks the window at the control's centre.
inline void ClickInWindow(toolkit::TControl &control)
{
    QWindow *window = ShownWindowOf(control);
    QWidget *view = control.view();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, view->mapTo(view->window(), view->rect().center()));
}

// Clicks into the control, then types the Latin-1 text key by key.
inline void TypeInWindow(toolkit::TControl &control, const QString &text)
{
    ClickInWindow(control);
    QWindow *window = ShownWindowOf(control);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace hosttest
