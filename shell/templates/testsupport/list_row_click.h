#pragma once
// A click on a row of a plain list as a user gives it: through the list's
// window, at a spot of the row where the named drawn object lies, or where
// none lies.

#include "toolkit/controls/list_view.h"
#include "toolkit/controls/list_view_item.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/testsupport/window_input.h"

#include <QTest>

#include <gtest/gtest.h>

namespace templatestest {

// `object`: the drawn object's name (BTN_EDIT, IMG_CONTENT...); nullptr: a
// spot of the row no object covers.
inline void ClickListRow(toolkit::TListView &list, int row, const char *object = nullptr)
{
    QWindow *window = windowinput::WindowUnder(list);
    toolkit::TListViewWidget *rows = list.listWidget();
    const QModelIndex index = rows->model()->index(row, 0);
    rows->scrollTo(index);
    const QRect rect = rows->visualRect(index);
    toolkit::TListViewItem *item = list.Items()->Item(row);
    const QString wanted = object ? QLatin1String(object) : QString();
    for (int y = rect.top() + 1; y < rect.bottom(); y += 3)
        for (int x = rect.left() + 1; x < rect.right(); x += 3) {
            toolkit::TListItemDrawable *hit = list.drawableAt(item, QPointF(x, y), rect);
            if (hit ? hit->Name() == wanted : wanted.isEmpty()) {
                QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                                  rows->viewport()->mapTo(rows->window(), QPoint(x, y)));
                return;
            }
        }
    ADD_FAILURE() << "row " << row << " shows no " << (object ? object : "spot without an object");
}

} // namespace templatestest
