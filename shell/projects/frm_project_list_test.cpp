// The project list against the stand-in cloud: the grid of a member's
// projects and its sizing, the search, the single-project road, leaving a
// project, the exit question, the curtain, and the picture of the grid.

#include "shell/projects/frm_project_list.h"

#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_edit.h"
#include "platform/tasks.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/frm_main.h"
#include "shell/projects/project_grid_sizing.h"
#include "shell/projects/project_search.h"
#include "shell/shell_screens.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/testsupport/mouse_drag.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;

const QString kListSoloMail = QStringLiteral("solo@example.com");
// Matches ListProjects->ItemSpace() in these tests. Two columns then lose 3 × 20 = 60, the figure
// used in the width checks.
const int kItemSpaceInTest = 20;

TEST(ProjectGridSizing, TheColumnWidthIsWhatTheSpacesLeave)
{
    // Each row gives the width ProjectItemWidth should return. (637 - 3·20) / 2 = 288.5, (400 -
    // 60) / 2 = 170, and (340 - 4·10) / 3 = 100. A 60-wide list has nothing left, and zero columns
    // give 0.
    const struct {
        double listWidth;
        int columns;
        double space;
        double width;
    } rows[] = {{637, 2, 20, 288.5}, {400, 2, 20, 170}, {60, 2, 20, 0}, {340, 3, 10, 100}, {300, 0, 20, 0}};
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(shell::ProjectItemWidth(row.listWidth, row.columns, row.space), row.width) << row.listWidth;
    // Name height plus width plus 20: 41 + 170 + 20 = 231.
    EXPECT_DOUBLE_EQ(shell::ProjectItemHeight(41, 170), 231);
}

TEST(ProjectGridSizing, ANameThatWrapsIsTallerByWholeLines)
{
    QFont font;
    font.setPixelSize(14);
    // Both names are measured at width 170, the column width of a 400-wide list. The tolerance of
    // 2 allows for rounding in the font metrics.
    const int oneLine = shell::MeasuredNameHeight(font, QStringLiteral("Delta"), 170);
    const int wrapped = shell::MeasuredNameHeight(
        font, QStringLiteral("Gamma field survey of the southern warehouses and depots"), 170);
    const int lineHeight = QFontMetrics(font).lineSpacing();
    // One line plus the extra line of "m".
    EXPECT_NEAR(oneLine, 2 * lineHeight, 2);
    EXPECT_GE(wrapped, oneLine + 2 * lineHeight - 2);
    // Blank or not, a name reserves the extra line.
    EXPECT_GT(shell::MeasuredNameHeight(font, QString(), 170), 0);
}

// The fixture replaces ProjectClicked with a recorder of the clicked tile's DataText, so opening a
// project is observed without any project opening.
class ProjectList : public ShellStandInTest {
protected:
    ProjectList()
    {
        setSetting({"web/image_store_url", ""}, httpsBase());
        shell::ShellScreens().ProjectClicked = [this](shell::TFrmProjectList &, host::TSkinItem &item) {
            clicked << item.DataText();
        };
    }
    // OnCloseQuery is cleared before the form is destroyed so the exit question cannot run during
    // teardown. ShellScreens() is reset because the installed hooks capture this fixture.
    ~ProjectList() override
    {
        if (form)
            form->OnCloseQuery = toolkit::TCloseQueryEvent();
        form.reset();
        shell::ShellScreens() = shell::TShellScreens();
    }
    // Events are processed on both sides of waitForTasks. This lets background work such as
    // picture fetches start, finish, and deliver its results on the main thread before the test
    // reads the grid.
    void openAs(const QString &mail, const QString &password)
    {
        signIn(mail, password);
        form = std::make_unique<shell::TFrmProjectList>(nullptr);
        form->Show();
        QCoreApplication::processEvents();
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }
    QStringList captions() const
    {
        QStringList all;
        for (int i = 0; i < form->ListProjects->ItemCount(); ++i)
            all << form->ListProjects->Item(i)->Caption();
        return all;
    }
    QStringList visibleCaptions() const
    {
        QStringList all;
        for (int i = 0; i < form->ListProjects->ItemCount(); ++i)
            if (form->ListProjects->Item(i)->Visible())
                all << form->ListProjects->Item(i)->Caption();
        return all;
    }

    std::unique_ptr<shell::TFrmProjectList> form;
    QStringList clicked;
};

// The tile width is (list width - 60) / 2. Every tile's height is the tallest measured name plus
// that width plus 20.
TEST_F(ProjectList, ShowsEveryProjectOfTheMembersFirmsInOneSharedCardSize)
{
    openAs(kAnaMail, kAnaPassword);
    EXPECT_EQ(captions(), (QStringList{QStringLiteral("ALPHA Stock"), QStringLiteral("Beta orders"),
                                       QStringLiteral("Gamma field survey of the southern warehouses and depots"),
                                       QStringLiteral("Delta")}));
    EXPECT_FALSE(form->AppSingleProject);
    EXPECT_TRUE(form->LytBody->Visible());
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_EQ(form->LblVersion->Text(), QStringLiteral("v1.0.3"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->ProjectList[std::size_t(i)].OrderID, i);
    // DataText joins firm GUID, project GUID and name with '|', the form the long tap splits.
    EXPECT_EQ(form->ListProjects->Item(3)->DataText(),
              QStringLiteral("F2000000-0000-4000-8000-0000000000F2|D4000000-0000-4000-8000-0000000000D4|Delta"));

    const double width = (form->ListProjects->Width() - 60) / 2;
    EXPECT_DOUBLE_EQ(form->ItemWidthValue, width);
    EXPECT_EQ(form->ListProjects->ItemWidth(), int(width));
    // The long name wraps: the tallest name sets every card's height.
    const QFont font = form->LblProjectName->SelfOwnMaterial()->DrawCaptionParam()->font();
    const int tallest = shell::MeasuredNameHeight(
        font, QStringLiteral("Gamma field survey of the southern warehouses and depots"), width);
    EXPECT_GT(tallest, shell::MeasuredNameHeight(font, QStringLiteral("Delta"), width));
    EXPECT_EQ(form->maxProjectNameHeight, tallest);
    EXPECT_EQ(form->ListProjects->ItemHeight(), int(tallest + width + 20));
}

// A null `visible` stands for every caption, which the blank and all-space searches must keep.
TEST_F(ProjectList, TheSearchKeepsWhatMatches)
{
    openAs(kAnaMail, kAnaPassword);
    const QString all = QStringLiteral("ALPHA Stock|Beta orders|Gamma field survey of the southern warehouses and "
                                       "depots|Delta");
    const struct {
        const char *text;
        const char *visible;
    } rows[] = {
        {"", nullptr},
        {"   ", nullptr},
        {"alpha", "ALPHA Stock"},          // lower case finds upper case
        {"ALPHA", "ALPHA Stock"},
        {"ORDERS", "Beta orders"},         // through the lower-cased caption
        {"Orders", "Beta orders"},
        {" orders ", "Beta orders"},       // trimmed
        {"ta", "Beta orders|Delta"},
        {"nothing like it", ""},
    };
    for (const auto &row : rows) {
        form->EdtSearch->SetText(QString::fromUtf8(row.text));
        form->EdtSearchChange();
        const QString expected = row.visible ? QString::fromUtf8(row.visible) : all;
        EXPECT_EQ(visibleCaptions().join(u'|'), expected) << row.text;
    }
}

// This account has one project. The grid is hidden, Delta is clicked at once, and closing shows no
// dialog.
TEST_F(ProjectList, WithOneProjectItOpensAtOnceAndClosesWithoutAsking)
{
    openAs(kListSoloMail, QStringLiteral("Secret2"));
    EXPECT_TRUE(form->AppSingleProject);
    EXPECT_FALSE(form->LytBody->Visible());
    EXPECT_EQ(clicked, QStringList{QStringLiteral(
                           "F2000000-0000-4000-8000-0000000000F2|D4000000-0000-4000-8000-0000000000D4|Delta")});
    form->Close();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(form->Visible());
}

// Answers 100 and 101 are the first two buttons, and 2 is neither. Clearing the recorded requests
// after opening means only the long tap's calls are compared. Item 1 is "Beta orders".
TEST_F(ProjectList, ALongTapAsksToLeaveTheProject)
{
    const struct {
        const char *name;
        int answer;
        QStringList procedures;
        int itemsAfter;
    } rows[] = {
        {"yes", 100, {"PrgProc_QD_Cloud_DoMemberActivationRemovedSelf", "PrgProc_QD_Cloud_ListOfMemberProjects"}, 3},
        {"no", 101, {"PrgProc_QD_Cloud_ListOfMemberProjects"}, 4},
        {"closed", 2, {}, 4},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.reset();
        openAs(kAnaMail, kAnaPassword);
        cloud.control("DELETE", QStringLiteral("requests"));
        dialogs.answerTask(row.answer);
        form->ListProjectsLongTapItem(form->ListProjects->Item(1));
        EXPECT_EQ(services::ActiveFirmGUID, QStringLiteral("F1000000-0000-4000-8000-0000000000F1"));
        EXPECT_EQ(services::ActiveProjectGUID, QStringLiteral("D2000000-0000-4000-8000-0000000000D2"));
        const auto shown = dialogs.shown();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().text, services::PickLangText(QStringLiteral("Leave Project?|Projeden Ayrıl?")));
        EXPECT_EQ(proceduresCalled(), row.procedures);
        EXPECT_EQ(form->ListProjects->ItemCount(), row.itemsAfter);
        form.reset();
    }
}

// A 120-pixel drag down from near the top triggers the pull-down refresh. Exactly one list call
// follows, and the panel ends idle.
TEST_F(ProjectList, PullingTheListDownReloadsTheProjects)
{
    openAs(kAnaMail, kAnaPassword);
    EXPECT_EQ(form->ListProjects->PullDownRefreshPanel()->DecidedCaption(),
              services::PickLangText(QStringLiteral("Refreshing ... | Yenileniyor ...")));
    cloud.control("DELETE", QStringLiteral("requests"));
    toolkit::testsupport::DragOn(form->ListProjects->listWidget()->viewport(), QPointF(100, 10), QPointF(100, 130));
    EXPECT_EQ(proceduresCalled(), QStringList{"PrgProc_QD_Cloud_ListOfMemberProjects"});
    EXPECT_EQ(captions().size(), 4);
    EXPECT_EQ(form->ListProjects->pullState(), host::TSkinFMXListView::TPullState::Idle);
    EXPECT_TRUE(clicked.isEmpty());
}

// The bottom pixel's colour is compared before, during and after an 80-pixel upward drag. The
// first assertion makes sure the band's colour differs from the list's own, so the check during
// the drag means something.
TEST_F(ProjectList, PullingTheListUpAtItsEndShowsLoadingUnderTheLastTile)
{
    openAs(kAnaMail, kAnaPassword);
    EXPECT_EQ(form->ListProjects->PullUpLoadMorePanel()->UnDecidedCaption(), QStringLiteral("Loading ..."));
    EXPECT_EQ(form->ListProjects->PullUpLoadMorePanel()->DecidedCaption(), QStringLiteral("Loading ..."));
    // Scrolled to its end first, as a user who pulls up there has.
    QScrollBar *scrolling = form->ListProjects->listWidget()->verticalScrollBar();
    scrolling->setValue(scrolling->maximum());
    QWidget *rows = form->ListProjects->listWidget()->viewport();
    QWindow *window = rows->window()->windowHandle();
    const QPoint from(rows->width() / 2, rows->height() - 20);
    const auto bandColourAtTheFoot = [rows] {
        return rows->grab().toImage().pixelColor(2, rows->height() - 3);
    };
    const QColor before = bandColourAtTheFoot();
    ASSERT_NE(before, QColor(0xF0, 0xF0, 0xF0));
    QTest::mousePress(window, Qt::LeftButton, {}, rows->mapTo(rows->window(), from));
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(window, rows->mapTo(rows->window(), from - QPoint(0, 16 * step)));
    // Held up: the band of the panel stands at the foot of the list.
    EXPECT_EQ(bandColourAtTheFoot(), QColor(0xF0, 0xF0, 0xF0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, rows->mapTo(rows->window(), from - QPoint(0, 80)));
    EXPECT_EQ(bandColourAtTheFoot(), before);
    // Nothing was clicked, nothing reloaded.
    EXPECT_TRUE(clicked.isEmpty());
    EXPECT_EQ(form->ListProjects->pullState(), host::TSkinFMXListView::TPullState::Idle);
}

// The avatar is hidden yet still bound to ImgProfileClick, so a click on it reaches ShowProfile.
TEST_F(ProjectList, TheHiddenAvatarOpensTheProfileAsTheMenuDoes)
{
    int profiles = 0;
    shell::ShellScreens().ShowProfile = [&] { ++profiles; };
    openAs(kAnaMail, kAnaPassword);
    ASSERT_TRUE(form->ImgAvatar);
    EXPECT_FALSE(form->ImgAvatar->Visible());
    EXPECT_EQ(form->ImgAvatar->Parent(), form->LytTopBar.data());
    form->ImgAvatar->Click();
    EXPECT_EQ(profiles, 1);
}

// Answer 101 cancels: the form stays visible, Tag stays 0 and the main form is not closed. Answer
// 100 sets Tag to 100, closes the list and closes the main form once.
TEST_F(ProjectList, ClosingAsksWhetherToExit)
{
    openAs(kAnaMail, kAnaPassword);
    // The program's main form; closing it ends the run.
    shell::TMainFormSetup setup;
    setup.environment.workingDirectory = dir.filePath(QStringLiteral("work"));
    shell::TFrmMain mainForm(nullptr, setup);
    int mainClosed = 0;
    mainForm.OnClose = toolkit::TCloseEvent([&](QObject *, toolkit::TCloseAction &) { ++mainClosed; });

    dialogs.answerTask(101);
    form->Close();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(mainClosed, 0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto asked = dialogs.shown().back();
    EXPECT_EQ(asked.text, services::PickLangText(QStringLiteral(
                              "Are you sure you want to exit ?|Çıkış Yapmak İstediğinizden Emin Misiniz?")));
    EXPECT_EQ(asked.buttons, (QStringList{services::PickLangText(QStringLiteral("Yes|Evet")),
                                          services::PickLangText(QStringLiteral("No|Hayır"))}));
    EXPECT_EQ(form->ExitTaskDialog.Tag, 0);

    dialogs.answerTask(100);
    form->Close();
    EXPECT_EQ(form->ExitTaskDialog.Tag, 100);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(mainClosed, 1);
}

// Grabbing the window paints the curtain, which starts the 500 ms wait. The test clock records the
// sleep instead of waiting.
TEST_F(ProjectList, TheCurtainGoesHalfASecondAfterItIsPainted)
{
    openAs(kAnaMail, kAnaPassword);
    form->RecCurtain->SetVisible(true);
    form->window()->grab();
    platform::waitForTasks();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->RecCurtain->Visible());
    EXPECT_TRUE(clock.sleeps().contains(500));
}

// How many different colours a region of a picture holds: one means
// nothing is drawn there but a flat fill.
int projectListColoursIn(const QImage &picture, const QRect &region)
{
    // The region is clipped to the picture first, so a rectangle past the edge counts only the
    // pixels that exist.
    QSet<QRgb> seen;
    const QRect inside = region.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(picture.pixel(x, y));
    return int(seen.size());
}

QRect projectListAreaOf(toolkit::TControl &control)
{
    // The control's view rectangle in its top-level window's coordinates, usable on a grab of that
    // window.
    QWidget *view = control.view();
    return QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size());
}

TEST_F(ProjectList, ThePictureShowsTwoColumnsOfCards)
{
    openAs(kAnaMail, kAnaPassword);
    const QImage picture = form->window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/project_list.png"));

    // Each card's top is a square as wide as the card holding the project
    // picture: two of them side by side in the first row, the item space
    // between them left empty.
    const QPoint list = form->ListProjects->view()->mapTo(form->window(), QPoint(0, 0));
    const int width = int(form->ItemWidthValue);
    // The first card starts one item space in from the list's left edge, and the second starts one
    // space after the first ends. An 8-pixel inset keeps card edges out of the colour count.
    const QRect first(list.x() + kItemSpaceInTest, list.y(), width, width);
    const QRect second(first.right() + 1 + kItemSpaceInTest, list.y(), width, width);
    EXPECT_GT(projectListColoursIn(picture, first.adjusted(8, 8, -8, -8)), 8);
    EXPECT_GT(projectListColoursIn(picture, second.adjusted(8, 8, -8, -8)), 8);
    // The middle half of the gap, 4 pixels in from each card, must be a single colour.
    const QRect gap(first.right() + 4, list.y() + width / 4, kItemSpaceInTest - 8, width / 2);
    EXPECT_EQ(projectListColoursIn(picture, gap), 1);
}

// The menu, the only road to the profile, and the tiles show pictures: from
// the icon set, and from Qt's own icons when the set cannot be found.
TEST_F(ProjectList, TheMenuAndTheTilesShowPicturesWithOrWithoutTheIconSet)
{
    const QStringList installedPaths = QIcon::themeSearchPaths();
    for (const bool withIconSet : {true, false}) {
        SCOPED_TRACE(withIconSet ? "icon set" : "no icon set");
        // An empty search path makes the icon set unfindable, so the fallback pictures are drawn.
        // The original paths are restored after the loop.
        if (!withIconSet)
            QIcon::setThemeSearchPaths({});
        openAs(kAnaMail, kAnaPassword);
        const QImage picture = form->window()->grab().toImage();
        picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/project_list_%1.png")
                         .arg(withIconSet ? QStringLiteral("icons") : QStringLiteral("fallback")));
        EXPECT_GT(projectListColoursIn(picture, projectListAreaOf(*form->ImgMenu)), 4);
        const QPoint list = form->ListProjects->view()->mapTo(form->window(), QPoint(0, 0));
        const int width = int(form->ItemWidthValue);
        EXPECT_GT(projectListColoursIn(picture, QRect(list.x() + kItemSpaceInTest, list.y(), width, width)), 4);
        form.reset();
    }
    QIcon::setThemeSearchPaths(installedPaths);
}

TEST_F(ProjectList, TheMenuShowsWhenTheMouseIsOverItAndAClickOpensTheProfile)
{
    int profiles = 0;
    shell::ShellScreens().ShowProfile = [&] { ++profiles; };
    openAs(kAnaMail, kAnaPassword);
    QWindow *window = windowinput::WindowUnder(*form->ImgMenu);
    const QRect menu = projectListAreaOf(*form->ImgMenu);
    // The pointer first goes 200 pixels past the menu's corner, so the "away" picture has no hover
    // on it.
    QTest::mouseMove(window, QPoint(menu.right() + 200, menu.bottom() + 200));
    const QImage away = form->window()->grab().toImage().copy(menu);
    QTest::mouseMove(window, windowinput::CentreInWindow(*form->ImgMenu));
    const QImage over = form->window()->grab().toImage().copy(menu);
    EXPECT_NE(away, over);
    windowinput::Click(*form->ImgMenu);
    EXPECT_EQ(profiles, 1);
}

TEST_F(ProjectList, TheTilesFollowTheWidthOfTheWindow)
{
    openAs(kAnaMail, kAnaPassword);
    const int wideHeight = form->ListProjects->ItemHeight();
    QWidget *window = form->window();
    // At 360 wide the columns fall below 200, and the resize handler must re-measure the names and
    // shorten every tile.
    window->resize(360, window->height());
    QCoreApplication::processEvents();

    const double width = (form->ListProjects->Width() - 60) / 2;
    ASSERT_LT(width, 200);
    EXPECT_DOUBLE_EQ(form->ItemWidthValue, width);
    EXPECT_EQ(form->ListProjects->ItemWidth(), int(width));
    const QFont font = form->LblProjectName->SelfOwnMaterial()->DrawCaptionParam()->font();
    const int tallest = shell::MeasuredNameHeight(
        font, QStringLiteral("Gamma field survey of the southern warehouses and depots"), width);
    EXPECT_EQ(form->maxProjectNameHeight, tallest);
    EXPECT_EQ(form->ListProjects->ItemHeight(), int(tallest + width + 20));
    EXPECT_LT(form->ListProjects->ItemHeight(), wideHeight);
}

// At its smallest the list keeps its menu, its search with the "+" beside
// it and a whole row of tiles inside the window.
TEST_F(ProjectList, AtItsSmallestTheMenuTheSearchAndARowOfTilesFit)
{
    openAs(kAnaMail, kAnaPassword);
    ASSERT_GE(form->ListProjects->ItemCount(), 2);
    QWidget *window = form->window();
    // A 60 × 60 request is asked for, but the form keeps its minimum client size, so every checked
    // control must still lie whole inside the window.
    window->resize(60, 60);
    QCoreApplication::processEvents();
    const QRect inside = window->rect();
    for (toolkit::TControl *control : std::initializer_list<toolkit::TControl *>{
             form->ImgMenu, form->LblVersion, form->EdtSearch, form->BtnJoinProject, form->ListProjects}) {
        const QRect placed = projectListAreaOf(*control);
        EXPECT_TRUE(inside.contains(placed) && !placed.isEmpty()) << control->Name().toStdString();
    }
    EXPECT_GE(form->EdtSearch->view()->width(), 120);
    EXPECT_GE(form->BtnJoinProject->view()->width(), 40);
    // One tile plus the space above and below it must fit the list's height.
    EXPECT_LE(form->ListProjects->ItemHeight() + 2 * form->ListProjects->ItemSpace(),
              form->ListProjects->view()->height());
}

} // namespace
