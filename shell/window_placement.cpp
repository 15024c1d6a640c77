/*
 * Centres a form's window over another form's window when that window exists and is visible, and
 * sets a minimum size for a form's window.
 */
#include "shell/window_placement.h"

#include "toolkit/forms/form.h"

#include <QWidget>

namespace shell {

void CentreOverWindow(toolkit::TCommonCustomForm &form, const toolkit::TCommonCustomForm *over)
{
    if (!over || over == &form || !over->window() || !over->window()->isVisible())
        return;
    const QRect area = over->window()->geometry();
    // Example: an area at left 100, width 800, with a form 400 wide, gives left 100 + (800 - 400)
    // / 2 = 300.
    form.SetLeft(area.left() + (area.width() - form.ClientWidth()) / 2);
    form.SetTop(area.top() + (area.height() - form.ClientHeight()) / 2);
}

void KeepMinimumClientSize(toolkit::TCommonCustomForm &form, QSize client)
{
    if (QWidget *window = form.window())
        window->setMinimumSize(client);
}

} // namespace shell
