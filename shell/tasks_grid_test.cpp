// The Tasks sample's grid with a task longer than its column: the cell ends
// in an ellipsis instead of cutting the text off.

#include "host/app/script_host.h"
#include "languages/app_scripter.h"
#include "platform/scripted_dialogs.h"
#include "services/cloud/startup_init.h"
#include "services/session_globals.h"
#include "shell/offline_road.h"
#include "toolkit/controls/grid.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/testsupport/window_input.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// MORVANE_EXAMPLES must expand to a string literal, since it is pasted beside another literal.
const QString kTasksFolder = QStringLiteral(MORVANE_EXAMPLES "/tasks");

// The rows of the cell from the top that hold dark pixels in the given
// column of the picture.
int inkHeightInColumn(const QImage &picture, int x, const QRect &cell)
{
    // -1 means no dark pixel has been seen yet; top ends as the first dark row and bottom as the
    // last.
    int top = -1, bottom = -1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (qGray(picture.pixel(x, y)) < 128) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    // Counts from the first dark row to the last, gaps included, so dark rows 10 and 12 give 3.
    return top < 0 ? 0 : bottom - top + 1;
}

TEST(TasksSampleGrid, ALongTaskEndsInAnEllipsisInsideItsCell)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The run works inside a temporary folder, and the old current directory is put back once the
    // run is over.
    const QString previousDirectory = QDir::currentPath();
    QDir::setCurrent(work.path());
    platform::ScriptedDialogs dialogs;
    // The scripted dialogs stay installed for as long as this object lives, which is the whole
    // test.
    platform::ScopedDialogs dialogsInPlace{dialogs};
    services::TStartupEnvironment environment;
    environment.workingDirectory = work.path();
    // Start-up is pointed at the Tasks sample's config, so the offline run below opens that
    // sample.
    environment.offlineConfigPath = kTasksFolder + QStringLiteral("/tasks.cfg");
    services::InitCloudMobileLib(environment);

    const QString longTask = QStringLiteral("Collect the signed delivery notes from every northern warehouse");
    QImage picture;
    QRect cell;
    // Queued on the event loop, so these checks run only once a loop turns with the form shown.
    // Results leave the lambda through picture and cell.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<toolkit::TCommonCustomForm *>(
            toolkit::Application()->FindComponent(QStringLiteral("FrmTasks")));
        if (!form) {
            ADD_FAILURE() << "the sample's form is not shown";
            return;
        }
        auto *edit = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("EdtTask")));
        auto *due = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("EdtDue")));
        auto *add = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("BtnAdd")));
        auto *grid = qobject_cast<toolkit::TStringGrid *>(form->FindComponent(QStringLiteral("GrdTasks")));
        // Types a task and a due date and clicks add, as a user would; the new task is expected in
        // the grid's last row.
        windowinput::Type(*edit, longTask);
        windowinput::Type(*due, QStringLiteral("Friday"));
        windowinput::Click(*add);
        QTableView *table = grid->table();
        const int row = grid->RowCount() - 1;
        const QModelIndex index = table->model()->index(row, 0);
        // Scrolls the new row into view and lets pending events run before the window is grabbed.
        table->scrollTo(index);
        QCoreApplication::processEvents();
        picture = table->window()->grab().toImage();
        const QRect onViewport = table->visualRect(index);
        // The cell's rectangle is moved from viewport coordinates into the window's, so that it
        // matches the grabbed picture.
        cell = QRect(table->viewport()->mapTo(table->window(), onViewport.topLeft()), onViewport.size());
        EXPECT_EQ(grid->Cells(0, row), longTask);
        // The test expects closing the form to end the run with Finished.
        form->Close();
    });
    std::unique_ptr<KSTScripter> mainScripter;
    QObject reportObject;
    const shell::TOfflineRunResult result = shell::RunOfflineProject(reportObject, mainScripter);
    EXPECT_EQ(result.outcome, shell::TOfflineRunResult::Outcome::Finished) << result.message.toStdString();
    if (QObject *form = toolkit::Application()->FindComponent(QStringLiteral("FrmTasks")))
        delete form;
    // Clean-up comes before every assertion below, so a failing ASSERT cannot skip it and leave
    // the scripter, script host, global AppInfo or current directory changed.
    mainScripter.reset();
    host::ReleaseScriptHost();
    services::AppInfo = services::TAppInfo();
    QDir::setCurrent(previousDirectory);

    // An empty cell means the queued code never reached the grab.
    ASSERT_FALSE(cell.isEmpty());
    // The grab is kept in the temp folder so that a failed run can be inspected.
    picture.save(QDir::temp().filePath(QStringLiteral("morvane_tasks_grid.png")));
    // The text's last inked column lies inside the cell and is a dot of the
    // ellipsis, not the cut stroke of a letter.
    int lastInk = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        if (inkHeightInColumn(picture, x, cell) > 0)
            lastInk = x;
    // The text must reach past the cell's middle, which a task longer than its column does.
    ASSERT_GT(lastInk, cell.left() + cell.width() / 2);
    // Ink ending at least two pixels short of the right edge shows the text stops inside the cell.
    EXPECT_LT(lastInk, cell.right() - 1);
    // No more than 3 dark rows are allowed in that last column.
    EXPECT_LE(inkHeightInColumn(picture, lastInk, cell), 3);
    // Columns 6 and 7 from the left must hold at least 6 dark rows between them, so the start of
    // the text is drawn there.
    EXPECT_GE(inkHeightInColumn(picture, cell.left() + 6, cell) + inkHeightInColumn(picture, cell.left() + 7, cell), 6);
}

} // namespace
