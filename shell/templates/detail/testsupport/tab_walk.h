#pragma once
// The keyboard's walk through a window, as a user makes it: Tab pressed on
// the window, and after each press the name of the control that holds the
// focus ("?" and the widget's class for a focus stop that belongs to no
// control of the window).

#include "toolkit/control.h"
#include "toolkit/testsupport/window_input.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <map>

namespace tabwalk {

inline QString FocusedControlName(const QObject &root)
{
    std::map<const QWidget *, const toolkit::TControl *> byView;
    QWidget *window = nullptr;
    for (toolkit::TControl *control : root.findChildren<toolkit::TControl *>()) {
        byView[control->view()] = control;
        window = control->view()->window();
    }
    // The window's own focus: the one its keys go to once it is active.
    const QWidget *focus = window ? window->focusWidget() : QApplication::focusWidget();
    for (const QWidget *widget = focus; widget; widget = widget->parentWidget())
        if (const auto found = byView.find(widget); found != byView.end())
            return found->second->Name();
    return QStringLiteral("?") + QLatin1String(focus ? focus->metaObject()->className() : "nothing");
}

// The names of the focus stops that `presses` presses of Tab reach, from
// wherever the focus is now; `start` is a control of the window.
inline QStringList WalkTab(toolkit::TControl &start, const QObject &root, int presses)
{
    QWindow *window = windowinput::WindowUnder(start);
    QStringList stops;
    for (int i = 0; i < presses; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        stops << FocusedControlName(root);
    }
    return stops;
}

// One key pressed on the window of `control`.
inline void PressKey(toolkit::TControl &control, Qt::Key key)
{
    QTest::keyClick(windowinput::WindowUnder(control), key);
}

// A click near the left end of a control, where a check box or radio
// button draws its box (a click on the blank room right of its caption
// does not tick it).
inline void ClickItsBox(toolkit::TControl &control)
{
    QWindow *window = windowinput::WindowUnder(control);
    QWidget *view = control.view();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, view->mapTo(view->window(), QPoint(8, view->height() / 2)));
}

// Text typed where the focus is, key by key (Latin-1 text).
inline void TypeHere(toolkit::TControl &control, const QString &text)
{
    QWindow *window = windowinput::WindowUnder(control);
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace tabwalk
