/*
 * Clicks a project tile as a user would: its row is scrolled into view, pending events are
 * delivered, and a mouse click lands on the centre of the row's visible part, mapped into the
 * top-level window's coordinates.
 */
#include "shell/projects/testsupport/project_tiles.h"

#include "host/controls/lists/mv_pro_list_view.h"
#include "shell/projects/frm_project_list.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>

namespace projecttest {

void ClickProjectTile(shell::TFrmProjectList &list, const host::TSkinItem &tile, bool rightButton)
{
    QWindow *window = windowinput::WindowUnder(*list.ListProjects);
    ASSERT_NE(window, nullptr);
    toolkit::TListViewWidget *rows = list.ListProjects->listWidget();
    const QModelIndex index = rows->model()->index(tile.Index(), 0);
    rows->scrollTo(index);
    // Lets the scroll take effect before the row's rectangle is measured.
    QCoreApplication::processEvents();
    const QRect inSight = rows->visualRect(index).intersected(rows->viewport()->rect());
    ASSERT_FALSE(inSight.isEmpty()) << tile.Caption().toStdString() << " is not in sight";
    QWidget *top = rows->window();
    QTest::mouseClick(window, rightButton ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier,
                      rows->viewport()->mapTo(top, inSight.center()));
}

} // namespace projecttest
