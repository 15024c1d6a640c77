#include "shell/tab_chain.h"

#include "host/controls/skin/skin_controls.h"
#include "toolkit/control.h"
#include "toolkit/controls/button.h"
#include "toolkit/forms/form.h"

#include <QWidget>

#include <algorithm>
#include <set>

namespace shell {

namespace {

struct TabChainPlace {
    toolkit::TControl *control;
    QWidget *keys;  // the widget that takes the keyboard for it
    QRect place;    // in the window's coordinates
};

bool tabChainReaches(const QWidget &widget, const QWidget &window)
{
    return widget.isVisibleTo(&window) && widget.isEnabled() && (widget.focusPolicy() & Qt::TabFocus);
}

// The control's own view when it takes the keyboard; otherwise a part of
// the view that does and belongs to no other control (the tabs of a page
// control); null for a control the keyboard never reaches.
QWidget *tabChainKeyboardWidget(toolkit::TControl &control, const QWidget &window, const std::set<const QWidget *> &views)
{
    QWidget *view = control.view();
    if (!view || !view->isVisibleTo(&window))
        return nullptr;
    if (control.CanFocus())
        return tabChainReaches(*view, window) ? view : nullptr;
    for (QWidget *part : view->findChildren<QWidget *>()) {
        bool ownPart = true;
        for (const QWidget *up = part; up && up != view; up = up->parentWidget())
            ownPart = ownPart && !views.count(up);
        if (ownPart && tabChainReaches(*part, window))
            return part;
    }
    return nullptr;
}

// An input the user cannot type into (a key shown by its name, a guide's
// pick) is passed over when the keyboard looks for the first field.
bool tabChainIsReadOnly(toolkit::TControl *control)
{
    QWidget *view = control->view();
    for (QWidget *widget : {view, view->focusProxy()})
        if (widget && widget->property("readOnly").toBool())
            return true;
    return false;
}

bool tabChainIsButton(const toolkit::TControl *control)
{
    return qobject_cast<const toolkit::TCustomButton *>(control) ||
           qobject_cast<const host::controls::TSkinFMXButton *>(control);
}

std::vector<TabChainPlace> tabChainReadingOrder(const QObject &root, QWidget *window)
{
    if (!window)
        return {};
    const QList<toolkit::TControl *> controls = root.findChildren<toolkit::TControl *>();
    std::set<const QWidget *> views;
    for (toolkit::TControl *control : controls)
        views.insert(control->view());
    std::vector<TabChainPlace> placed;
    for (toolkit::TControl *control : controls)
        if (QWidget *keys = tabChainKeyboardWidget(*control, *window, views))
            placed.push_back({control, keys, QRect(keys->mapTo(window, QPoint(0, 0)), keys->size())});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const TabChainPlace &a, const TabChainPlace &b) { return a.place.top() < b.place.top(); });
    // A row: the controls whose middle lies within the height of the row's
    // first control, read from the left.
    std::vector<TabChainPlace> order;
    for (std::size_t start = 0; start < placed.size();) {
        const QRect &first = placed[start].place;
        std::size_t end = start + 1;
        while (end < placed.size() && placed[end].place.center().y() <= first.bottom())
            ++end;
        std::stable_sort(placed.begin() + std::ptrdiff_t(start), placed.begin() + std::ptrdiff_t(end),
                         [](const TabChainPlace &a, const TabChainPlace &b) { return a.place.left() < b.place.left(); });
        for (std::size_t i = start; i < end; ++i)
            order.push_back(placed[i]);
        start = end;
    }
    return order;
}

std::vector<toolkit::TControl *> tabChainControlsOf(const std::vector<TabChainPlace> &placed)
{
    std::vector<toolkit::TControl *> controls;
    for (const TabChainPlace &p : placed)
        controls.push_back(p.control);
    return controls;
}

std::vector<toolkit::TControl *> tabChainLink(const std::vector<TabChainPlace> &order)
{
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].keys, order[i].keys);
    return tabChainControlsOf(order);
}

} // namespace

void ChainTabOrder(const std::vector<toolkit::TControl *> &controls)
{
    QWidget *previous = nullptr;
    for (toolkit::TControl *control : controls) {
        if (!control)
            continue;
        QWidget *view = control->view();
        // A control the keyboard never stops at stays out: chained in, it
        // would break the chain around it.
        const QWidget *keys = view->focusProxy() ? view->focusProxy() : view;
        if (!(keys->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, view);
        previous = view;
    }
}

std::vector<toolkit::TControl *> ControlsInReadingOrder(const toolkit::TCommonCustomForm &form)
{
    return tabChainControlsOf(tabChainReadingOrder(form, form.window()));
}

std::vector<toolkit::TControl *> ControlsInReadingOrder(const toolkit::TControl &part)
{
    QWidget *view = const_cast<toolkit::TControl &>(part).view();
    return tabChainControlsOf(tabChainReadingOrder(part, view ? view->window() : nullptr));
}

std::vector<toolkit::TControl *> ChainTabsInReadingOrder(toolkit::TCommonCustomForm &form)
{
    // Tab never rests on the bare window, where typing reaches no field.
    if (QWidget *window = form.window())
        window->setFocusPolicy(Qt::NoFocus);
    return tabChainLink(tabChainReadingOrder(form, form.window()));
}

std::vector<toolkit::TControl *> ChainTabsInReadingOrder(toolkit::TControl &part)
{
    QWidget *view = part.view();
    return tabChainLink(tabChainReadingOrder(part, view ? view->window() : nullptr));
}

void FocusFirstField(toolkit::TCommonCustomForm &form, toolkit::TControl *fallback)
{
    const std::vector<toolkit::TControl *> order = ControlsInReadingOrder(form);
    if (order.empty())
        return;
    // A field: an input of its own (not a button, not read-only, not a
    // container whose part takes the keyboard).
    const auto field = std::find_if(order.begin(), order.end(), [](toolkit::TControl *c) {
        return c->CanFocus() && !tabChainIsButton(c) && !tabChainIsReadOnly(c);
    });
    const bool fallbackTakesIt = fallback && std::find(order.begin(), order.end(), fallback) != order.end();
    toolkit::TControl *first = field != order.end() ? *field : fallbackTakesIt ? fallback : order.front();
    first->view()->setFocus(Qt::TabFocusReason);
}

} // namespace shell
