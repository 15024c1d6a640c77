#include "shell/tab_chain.h"

#include "toolkit/control.h"

#include <QWidget>

namespace shell {

void ChainTabOrder(std::initializer_list<toolkit::TControl *> controls)
{
    QWidget *previous = nullptr;
    for (toolkit::TControl *control : controls) {
        if (!control)
            continue;
        QWidget *view = control->view();
        if (previous)
            QWidget::setTabOrder(previous, view);
        previous = view;
    }
}

} // namespace shell
