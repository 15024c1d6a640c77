// What the user sees while a project opens from the list and after it: the
// loading frame with the project's picture and name, and the project's
// theme colour on the next list's join button.

#include "shell/opening/project_opener.h"

#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "platform/tasks.h"
#include "services/session_globals.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
#include "shell/projects/testsupport/project_tiles.h"
#include "shell/shell_screens.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;

// Firm and project GUIDs of the one seeded project. ProjectClicked refuses an item whose firm or
// project part is not GUID-shaped, so both values must keep that shape.
const QString kLookFirm = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
const QString kLookProject = QStringLiteral("E7000000-0000-4000-8000-0000000000E7");
// A main script that does nothing. Because MAIN is not empty, continueOpening skips its "no main
// script" message and reaches RunMainScript, so the opening ends in the normal way.
const char *kLookMain = "begin\r\nend.\r\n";

// Fixture with one seeded project, "Hotel", which has a main script and a theme colour parameter.
// It installs the opening hook, signs Ana in and shows a project list.
class OpeningLook : public ShellStandInTest {
protected:
    OpeningLook() : previousDir(QDir::currentPath())
    {
        // The fixture's temporary directory becomes the current one, so the project's folders are
        // made there. The destructor restores the previous directory.
        QDir::setCurrent(dir.path());
        // Theme styles are forgotten here and again in the destructor, so a colour learned in
        // another test cannot colour this test's join button.
        shell::ForgetThemeStyles();
        const cloudtest::ControlJson params = {
            {{"Module_Name", "PROJECT.SCRIPT"}, {"Param_Name", "MAIN"}, {"Value_Str", ""},
             {"Value_Text", kLookMain}, {"Value_Integer", 0}},
            {{"Module_Name", "USERDEFINEDPARAMS"}, {"Param_Name", "Morvane_Theme"}, {"Value_Str", "#C0208A"},
             {"Value_Text", ""}, {"Value_Integer", 0}}};
        const cloudtest::ControlJson project = {{"guid", kLookProject.toStdString()},
                                                {"firm", kLookFirm.toStdString()},
                                                {"name", "Hotel"},
                                                {"code", "Hotel"},
                                                {"members", {{{"member", kAna.toStdString()}}}},
                                                {"params", params}};
        cloud.control("POST", QStringLiteral("seed"), {{"projects", {project}}});
        // This must run before any click. It fills ShellScreens().ProjectClicked, which is the
        // only way a tile click reaches the TProjectOpener.
        shell::InstallProjectOpening();
        signIn(kAnaMail, kAnaPassword);
        list = std::make_unique<shell::TFrmProjectList>(nullptr);
        list->Show();
        // Settling lets the list finish loading its projects, so the Hotel tile exists before a
        // test looks for it.
        settle();
    }
    ~OpeningLook() override
    {
        settle();
        // Each list that exists has its close-query handler emptied first, so none of the list's
        // handlers runs while it is freed.
        for (auto &form : {std::ref(list), std::ref(nextList)})
            if (form.get()) {
                form.get()->OnCloseQuery = toolkit::TCloseQueryEvent();
                form.get().reset();
            }
        host::ReleaseScriptHost();
        shell::ShellScreens() = shell::TShellScreens();
        shell::ForgetThemeStyles();
        QDir::setCurrent(previousDir);
    }
    // Events are processed, then pool tasks are awaited, then events are processed again. A
    // finished task posts its continuation to the main thread, and only the second pass delivers
    // it.
    void settle()
    {
        QCoreApplication::processEvents();
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }
    // Looks the tile up by its caption. It returns nullptr when the list holds no Hotel tile, and
    // the tests assert against that.
    host::TSkinItem *hotel() const
    {
        for (int i = 0; i < list->ListProjects->ItemCount(); ++i)
            if (list->ListProjects->Item(i)->Caption() == QStringLiteral("Hotel"))
                return list->ListProjects->Item(i);
        return nullptr;
    }
    // endOpening raises OpeningsDone once per finished opening. A count above `before` therefore
    // means this click's opening ended, whether the script ran or failed. The loop gives up after
    // 20000 ms.
    void waitUntilOpened(int before)
    {
        QElapsedTimer waited;
        waited.start();
        while (shell::TProjectOpener::Of(*list).OpeningsDone() <= before) {
            ASSERT_LT(waited.elapsed(), 20000) << "gave up waiting";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Gives the control's rectangle in its window's coordinates. That is the same space as the
    // grabbed window picture whose pixels the tests read.
    static QRect areaOf(toolkit::TControl &control)
    {
        QWidget *view = control.view();
        return QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size());
    }

    QString previousDir;
    std::unique_ptr<shell::TFrmProjectList> list;
    std::unique_ptr<shell::TFrmProjectList> nextList;
};

TEST_F(OpeningLook, TheLoadingFrameShowsTheProjectsPictureAndName)
{
    host::TSkinItem *item = hotel();
    ASSERT_NE(item, nullptr);
    const int before = shell::TProjectOpener::Of(*list).OpeningsDone();
    // The frame as it stands before the opening's download is back: the
    // click as the list passes it on, with no event handled in between (the
    // opening waits on the test's clock, which does not wait).
    list->ListProjectsClickItem(list->ListProjects, item);
    // ProjectClicked has already shown the loading frame synchronously, so it can be checked
    // before the event loop runs.
    shell::TFrmLoadingScreen &frame = *list->loadingScreen;
    ASSERT_TRUE(frame.Visible());
    // Grabbed before any event is handled, so the picture shows the frame exactly as the click
    // left it. A copy is saved under the test work directory.
    const QImage picture = list->window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/loading_frame.png"));

    EXPECT_EQ(frame.LblProjectName->Text(), QStringLiteral("Hotel"));
    EXPECT_EQ(frame.RecImg->Fill()->Kind(), toolkit::TBrushKind::Bitmap);
    // The picture: many colours where a blank block had one.
    const QRect centre = areaOf(*frame.LytCenter);
    // The picture area is the centre layout minus the name plate's height, taken off the bottom.
    // For example, a centre 200 high with a plate 40 high leaves the top 160 rows.
    const QRect pictureArea = centre.adjusted(0, 0, 0, -int(frame.RecName->Height()));
    QSet<QRgb> colours;
    for (int y = pictureArea.top(); y <= pictureArea.bottom(); ++y)
        for (int x = pictureArea.left(); x <= pictureArea.right(); ++x)
            colours.insert(picture.pixel(x, y));
    // A one-colour block gives one distinct colour. More than 8 distinct colours shows that a real
    // picture was drawn.
    EXPECT_GT(colours.size(), 8);
    // The name: light text on the dark plate under the picture.
    const QRect name = areaOf(*frame.RecName);
    int light = 0;
    for (int y = name.top(); y <= name.bottom(); ++y)
        for (int x = name.left(); x <= name.right(); ++x)
            if (qGray(picture.pixel(x, y)) > 180)
                ++light;
    EXPECT_GT(light, 20);
    // The opening is allowed to finish inside the test, so it has ended before the fixture's
    // teardown begins.
    waitUntilOpened(before);
}

TEST_F(OpeningLook, TheNextListsJoinButtonTakesTheProjectsThemeColour)
{
    const int before = shell::TProjectOpener::Of(*list).OpeningsDone();
    projecttest::ClickProjectTile(*list, *hotel());
    // Once the opening is over, the project's theme colour is known, and a list built afterwards
    // picks it up.
    waitUntilOpened(before);
    settle();
    // The signed-in road builds the list again when the user comes back.
    nextList = std::make_unique<shell::TFrmProjectList>(nullptr);
    nextList->Show();
    settle();
    const QImage picture = nextList->window()->grab().toImage();
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/project_list_themed.png"));
    const QRect join = areaOf(*nextList->BtnJoinProject);
    // The pixel is read 4 pixels inside the button's top-left corner, so the button's edge does
    // not decide the result. It must equal the seeded theme value #C0208A.
    EXPECT_EQ(picture.pixelColor(join.topLeft() + QPoint(4, 4)), QColor(0xC0, 0x20, 0x8A));
}

} // namespace
