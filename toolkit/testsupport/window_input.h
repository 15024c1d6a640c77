#pragma once
// Input as a user gives it: mouse clicks and key presses delivered to the
// top-level window under the control, so Qt's modality checks and focus
// handling apply as they do on screen (events sent straight to a widget
// skip both).

#include "toolkit/control.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace windowinput {

inline QWindow *WindowUnder(toolkit::TControl &control)
{
    QWidget *top = control.view()->window();
    top->show();
    QApplication::setActiveWindow(top);
    return top->windowHandle();
}

// The control's centre in its window's coordinates.
inline QPoint CentreInWindow(toolkit::TControl &control)
{
    QWidget *view = control.view();
    return view->mapTo(view->window(), view->rect().center());
}

inline void Click(toolkit::TControl &control)
{
    QWindow *window = WindowUnder(control);
    ASSERT_NE(window, nullptr) << control.Name().toStdString() << " has no window";
    ASSERT_TRUE(control.view()->isVisibleTo(control.view()->window()))
        << control.Name().toStdString() << " is not on screen";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, CentreInWindow(control));
}

// Clicks into the control, then types the text key by key (Latin-1 text).
inline void Type(toolkit::TControl &control, const QString &text)
{
    Click(control);
    QWindow *window = WindowUnder(control);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Empties a text input the way a user does: select all, then delete.
inline void ClearText(toolkit::TControl &control)
{
    Click(control);
    QWindow *window = WindowUnder(control);
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Delete);
}

} // namespace windowinput
