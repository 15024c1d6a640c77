#pragma once
// Walks a window with the Tab key as a user does (key events to the
// window), naming the control that holds the focus at each step.

#include "toolkit/control.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <initializer_list>
#include <vector>

namespace screenkeys {

// The name of the control among `known` whose view holds the focus, or the
// Qt class of the focused widget in angle brackets.
inline QString FocusedName(const std::vector<toolkit::TControl *> &known)
{
    QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return QStringLiteral("<none>");
    for (toolkit::TControl *control : known)
        if (focused == control->view() || control->view()->isAncestorOf(focused))
            return control->Name();
    return QStringLiteral("<%1>").arg(QString::fromLatin1(focused->metaObject()->className()));
}

// The focused control now, then after each of `tabs` Tab presses.
inline QStringList Walk(QWidget &window, std::initializer_list<toolkit::TControl *> known, int tabs)
{
    const std::vector<toolkit::TControl *> controls(known);
    window.show();
    QApplication::setActiveWindow(&window);
    QWindow *handle = window.windowHandle();
    QStringList walked{FocusedName(controls)};
    for (int i = 0; i < tabs; ++i) {
        QTest::keyClick(handle, Qt::Key_Tab);
        walked << FocusedName(controls);
    }
    return walked;
}

inline void PressEscape(QWidget &window)
{
    QApplication::setActiveWindow(&window);
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
}

} // namespace screenkeys
