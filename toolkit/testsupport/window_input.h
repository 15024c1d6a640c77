#pragma once
// Input as a user gives it: mouse clicks and key presses delivered to the
// top-level window under the control, so Qt's modality checks and focus
// handling apply as they do on screen (events sent straight to a widget
// skip both).

#include "toolkit/control.h"

#include <QApplication>
#include <QCalendarWidget>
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

// The control's rectangle in its window, and the part of it the window
// shows: cut by every widget its view lies in. A control a user cannot see
// whole has a shown rectangle smaller than the whole.
struct PlaceInWindow {
    QRect whole;
    QRect shown;
};

inline PlaceInWindow PlaceOf(toolkit::TControl &control)
{
    QWidget *view = control.view();
    QWidget *window = view->window();
    const QRect whole(view->mapTo(window, QPoint(0, 0)), view->size());
    QRect shown = whole;
    for (QWidget *around = view->parentWidget(); around && around != window; around = around->parentWidget())
        shown &= QRect(around->mapTo(window, QPoint(0, 0)), around->size());
    shown &= window->rect();
    return {whole, shown};
}

// Clicks at a point of the control, in its own coordinates.
inline void ClickAt(toolkit::TControl &control, QPoint inControl)
{
    QWindow *window = WindowUnder(control);
    ASSERT_NE(window, nullptr) << control.Name().toStdString() << " has no window";
    QWidget *view = control.view();
    ASSERT_TRUE(view->isVisibleTo(view->window())) << control.Name().toStdString() << " is not on screen";
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, view->mapTo(view->window(), inControl));
}

inline void Click(toolkit::TControl &control) { ClickAt(control, control.view()->rect().center()); }

// Opens a date edit's calendar as a user does, by the drop-down button at
// its right end; the calendar then shown, or null.
inline QCalendarWidget *OpenCalendarOf(toolkit::TControl &dateEdit)
{
    const QRect edit = dateEdit.view()->rect();
    ClickAt(dateEdit, QPoint(edit.right() - 5, edit.center().y()));
    auto *calendar = dateEdit.view()->findChild<QCalendarWidget *>();
    return calendar && calendar->isVisible() ? calendar : nullptr;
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
