// Roads where a user was stranded or left looking at nothing: the home
// screen of a single project (its profile, logout, exit, the window's close
// button and the tray while it runs modally), logout and leaving with a
// project's windows open, the empty project list, the way back to a single
// project whose window was closed, and the loading screen. The real main
// form in this process against the stand-in cloud, input through the
// windows.

#include "shell/user_roads/testsupport/user_road.h"

#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "platform/scripted_dialogs.h"
#include "services/lang_texts.h"
#include "shell/account/frame_join_project.h"
#include "shell/account/frame_profile.h"
#include "shell/account/frm_menu_right.h"
#include "shell/account/slide_animation.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/login/frm_base_login.h"
#include "shell/projects/frm_project_list.h"
#include "host/controls/wrappers/float_animation.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_form.h"
#include "shell/typed_entries.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/data/strings.h"
#include "shell/tray_menu.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

// A namespace of its own: the test sources are compiled in batches.
namespace single_project_roads {

using roadtest::UserRoad;
using shell::FrmBaseLogin;
using shell::FrmProjectList;
using shell::templates::T_FrmBaseTemplateForm;

const QString kLogin = QStringLiteral("Login");

// A member whose one project opens a template list as its home screen, and
// a new member without a project.
const char *const kSeed = R"({
 "members": [
  {"guid": "07000000-0000-4000-8000-000000000007", "email": "uno@example.com", "password": "Secret4",
   "display_name": "Uno"},
  {"guid": "0E000000-0000-4000-8000-00000000000E", "email": "nemo@example.com", "password": "Secret5",
   "display_name": "Nemo"},
  {"guid": "0B000000-0000-4000-8000-00000000000B", "email": "bea@example.com", "password": "Secret6",
   "display_name": "Bea"}
 ],
 "projects": [
  {"guid": "D6000000-0000-4000-8000-0000000000D6", "firm": "F1000000-0000-4000-8000-0000000000F1",
   "name": "Home desk", "code": "HOMED",
   "members": [{"member": "07000000-0000-4000-8000-000000000007"}],
   "params": [{"Module_Name": "PROJECT.SCRIPT", "Param_Name": "MAIN", "Value_Str": "",
               "Value_Text": "begin\r\n  Morvane.OpenForm(1, 1, 1, 0);\r\nend.\r\n", "Value_Date": "",
               "Value_Float": 0, "Value_Integer": 0}],
   "records": {"Items": [{"Item_Code": "H1", "Item_Name": "Hammer"}, {"Item_Code": "H2", "Item_Name": "Hinge"}]}},
  {"guid": "D8000000-0000-4000-8000-0000000000D8", "firm": "F1000000-0000-4000-8000-0000000000F1",
   "name": "Home basket", "code": "HOMEB",
   "members": [{"member": "0B000000-0000-4000-8000-00000000000B"}],
   "params": [{"Module_Name": "PROJECT.SCRIPT", "Param_Name": "MAIN", "Value_Str": "",
               "Value_Text": "begin\r\n  Morvane.OpenFormParams.OpenFormTemplate := 1;\r\n  Morvane.OpenFormParams.OpenDisplayType := 2;\r\n  Morvane.OpenFormParams.OpenListObject := 2;\r\n  Morvane.RunOpenForm(Morvane.OpenFormParams);\r\nend.\r\n",
               "Value_Date": "", "Value_Float": 0, "Value_Integer": 0}],
   "records": {"Items": [{"Item_GUID": "1E000000-0000-4000-8000-000000000001", "Item_Code": "A1", "Item_Name": "Apple"},
                         {"Item_GUID": "1E000000-0000-4000-8000-000000000002", "Item_Code": "B2", "Item_Name": "Pear"}]}}
 ]
})";
const QString kUnoMail = QStringLiteral("uno@example.com");
const QString kUnoPassword = QStringLiteral("Secret4");
const QString kNemoMail = QStringLiteral("nemo@example.com");
const QString kNemoPassword = QStringLiteral("Secret5");
const QString kBeaMail = QStringLiteral("bea@example.com");
const QString kBeaPassword = QStringLiteral("Secret6");

// The home screen of a single-project run: the template list its main
// script opened first.
T_FrmBaseTemplateForm *homeScreen()
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms()) {
        auto *list = qobject_cast<T_FrmBaseTemplateForm *>(form);
        if (list && list->Visible() && list->IsFirstForm())
            return list;
    }
    return nullptr;
}

T_FrmBaseTemplateForm *shownTemplateList()
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (auto *list = qobject_cast<T_FrmBaseTemplateForm *>(form); list && list->Visible())
            return list;
    return nullptr;
}

bool projectListUsable() { return UserRoad::usable(FrmProjectList()) && !FrmProjectList()->loadingScreen->Visible(); }

// The form a control is on.
toolkit::TCommonCustomForm *formOf(toolkit::TControl &control)
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (form->window() == control.view()->window())
            return form;
    return nullptr;
}

// Where the run ends the program goes with every window; in this process
// the test closes what the process end would.
void closeWhatTheEndOfTheRunCloses()
{
    for (toolkit::TCommonCustomForm *form : std::vector(toolkit::TCommonCustomForm::allForms()))
        if (form->window()->isModal())
            form->Release();
    QCoreApplication::processEvents();
}

// A row of a template list, at a point given from the row's right edge
// (the row's Edit sits at its right end) or its centre.
void clickListRow(T_FrmBaseTemplateForm &list, int row, int fromRightEdge = -1)
{
    auto *rows = list.FormListView->listWidget();
    const QRect box = rows->visualRect(rows->model()->index(row, 0));
    const QPoint spot = fromRightEdge < 0 ? box.center() : QPoint(box.right() - fromRightEdge, box.center().y());
    UserRoad::clickAt(rows->viewport(), spot);
}

QStringList listNames(const T_FrmBaseTemplateForm &list)
{
    QStringList names;
    for (int i = 0; i < list.FormListView->Items()->Count(); ++i)
        names << list.FormListView->Items()->Item(i)->Data(QStringLiteral("MAIN_TEXT")).toString();
    return names;
}

// A user takes more than the second in which a list ignores a further click
// on its rows.
void letTheClickGuardGo(T_FrmBaseTemplateForm &list)
{
    for (int tick = 0; tick < 10 && list.ClickGuardTimer(); ++tick)
        (void)list.ClickGuardTimer()->OnTimer.fire(list.ClickGuardTimer());
}

class SingleProjectRoads : public UserRoad {
protected:
    SingleProjectRoads() { cloud.control("POST", QStringLiteral("seed"), cloudtest::ControlJson::parse(kSeed)); }

    // The home screen's avatar opens the profile; the slide-in takes a
    // tenth of a second, which a user waits for.
    shell::TFrameProfile *openProfileFromHomeScreen()
    {
        T_FrmBaseTemplateForm &home = *homeScreen();
        click(*home.BtnGoBack);
        shell::TFrameProfile *profile = shell::ProfilePage();
        if (profile)
            profile->FloatContainerAnimation->Finish();
        return profile;
    }

    void signInAsUnoAndWaitForTheHomeScreen()
    {
        startProgram(withTray_);
        signInThroughForm(kUnoMail, kUnoPassword);
        then(QStringLiteral("the only project's home screen is on screen"), [] { return homeScreen() != nullptr; },
             [] {
                 EXPECT_TRUE(FrmProjectList()->AppSingleProject);
                 EXPECT_TRUE(usable(homeScreen()));
                 EXPECT_TRUE(blocked(FrmProjectList()->window())) << "the home screen runs modally";
             });
    }

    // The last step of a road that ends the run.
    void thenTheRunHasEnded()
    {
        then(QStringLiteral("the run has ended"), [this] { return runEnded > 0; }, [this] {
            EXPECT_EQ(runEnded, 1);
            closeWhatTheEndOfTheRunCloses();
        });
    }

    bool withTray_ = false;
};

// The single-project road: the home screen's avatar opens the profile on
// the home screen itself, where its entries take clicks, and its exit ends
// the run.
TEST_F(SingleProjectRoads, TheHomeScreensAvatarOpensAProfileWhoseExitEndsTheRun)
{
    signInAsUnoAndWaitForTheHomeScreen();
    then(QStringLiteral("the avatar is clicked"), [] { return usable(homeScreen()); }, [this] {
        shell::TFrameProfile *profile = openProfileFromHomeScreen();
        ASSERT_NE(profile, nullptr) << "the avatar opened no profile";
        EXPECT_TRUE(profile->Visible());
    });
    then(QStringLiteral("the profile's exit is clicked"), [] { return shell::ProfilePage() != nullptr; }, [this] {
        shell::TFrameProfile &profile = *shell::ProfilePage();
        ASSERT_NE(homeScreen(), nullptr) << "the avatar hid the home screen";
        EXPECT_EQ(formOf(*profile.RecExit), homeScreen()) << "the profile is on a window behind the home screen";
        EXPECT_TRUE(usable(formOf(*profile.RecExit)));
        EXPECT_EQ(profile.LblDisplayName->Text(), QStringLiteral("Uno"));
        click(*profile.RecExit);
        EXPECT_EQ(runEnded, 1) << "the profile's exit did not end the run";
        EXPECT_TRUE(dialogs.shown().empty()) << "exit asks nothing";
    });
    thenTheRunHasEnded();
    drive();
}

// Logout from the home screen: the project, its home screen and its timers
// end, the sign-in form is alone on screen and takes the next member.
TEST_F(SingleProjectRoads, LogoutFromTheHomeScreenLeavesTheSignInFormAloneForTheNextMember)
{
    signInAsUnoAndWaitForTheHomeScreen();
    QPointer<T_FrmBaseTemplateForm> home;
    then(QStringLiteral("the profile's logout is clicked"), [] { return usable(homeScreen()); }, [&, this] {
        home = homeScreen();
        shell::TFrameProfile *profile = openProfileFromHomeScreen();
        ASSERT_NE(profile, nullptr);
        dialogs.answerTask(platform::kTaskDialogFirstButton);
        click(*profile->RecLogout);
        EXPECT_EQ(runEnded, 0);
    });
    then(QStringLiteral("the sign-in form is alone on screen"), [] { return usable(FrmBaseLogin()); }, [&, this] {
        EXPECT_EQ(visibleWindowTitles(), QStringList{kLogin});
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Are you sure you want to Logout ?"));
        EXPECT_TRUE(home.isNull() || !home->Visible()) << "the home screen outlived the logout";
        EXPECT_FALSE(services::UserInfo.isLoggedIn);
    });
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the next member's project list"), projectListUsable, [&] {
        EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Morvane")});
        EXPECT_TRUE(listShows(*FrmProjectList(), QStringLiteral("Stock")));
        EXPECT_FALSE(listShows(*FrmProjectList(), QStringLiteral("Home desk")));
        EXPECT_TRUE(home.isNull()) << "the home screen of the member before is still there";
    });
    drive();
    EXPECT_EQ(runEnded, 0);
}

TEST_F(SingleProjectRoads, TheWindowsCloseButtonOnTheHomeScreenEndsTheRun)
{
    signInAsUnoAndWaitForTheHomeScreen();
    then(QStringLiteral("the home screen's window is closed"), [] { return usable(homeScreen()); }, [this] {
        closeWindow(*homeScreen());
        EXPECT_EQ(runEnded, 1) << "the close was refused and nothing else happened";
        EXPECT_TRUE(dialogs.shown().empty());
    });
    thenTheRunHasEnded();
    drive();
}

// A basket as the home screen: the window's close with amounts typed and
// not posted asks first; No keeps the screen and the amount, Yes ends the
// run.
TEST_F(SingleProjectRoads, TheWindowsCloseOnAHomeBasketAsksBeforeTypedAmountsGo)
{
    startProgram(withTray_);
    signInThroughForm(kBeaMail, kBeaPassword);
    const auto firstAmount = [] {
        T_FrmBaseTemplateForm *home = homeScreen();
        return home && home->FormListBasket->Count() > 0
                   ? qobject_cast<host::controls::TSkinFMXEdit *>(
                         home->FormListBasket->ListItems(0)->FindComponent(QStringLiteral("EdtQuantity")))
                   : nullptr;
    };
    const auto questions = [this] {
        QStringList asked;
        for (const auto &shown : dialogs.shown())
            if (shown.kind == platform::ScriptedDialogs::Kind::Question)
                asked << shown.text;
        return asked;
    };
    const QString discard = services::PickLangText(shell::kDiscardEntriesQuestion);
    then(QStringLiteral("an amount is typed and the window closed, answered No"),
         [firstAmount] { return usable(homeScreen()) && firstAmount(); }, [&, this] {
             ASSERT_TRUE(FrmProjectList()->AppSingleProject);
             type(*firstAmount(), QStringLiteral("7"));
             dialogs.answerNo();
             closeWindow(*homeScreen());
             EXPECT_EQ(questions(), QStringList{discard}) << "the close did not ask about the typed amount";
             EXPECT_EQ(runEnded, 0) << "No ended the run";
         });
    then(QStringLiteral("the window closed again, answered Yes"),
         [&] { return questions().size() == 1 && usable(homeScreen()); }, [&, this] {
             EXPECT_EQ(firstAmount()->Text(), QStringLiteral("7")) << "No lost the typed amount";
             dialogs.answerYes();
             closeWindow(*homeScreen());
             EXPECT_EQ(questions(), (QStringList{discard, discard}));
             EXPECT_EQ(runEnded, 1) << "Yes did not end the run";
         });
    thenTheRunHasEnded();
    drive();
}

// The tray's icon and menu while the home screen runs modally. A tray that
// embeds its icons as X11 windows gets a window of this program for the
// icon (Qt names it "QSystemTrayIconSys"); offscreen there is no X server,
// so a window of that name stands in for it and the X11 server's button
// press on it is handed to the program's native event filters.
TEST_F(SingleProjectRoads, TheTrayMenuOpensAndWorksWhileTheHomeScreenRunsModally)
{
    withTray_ = true;
    // A tool window, so that it counts among no screen's windows here.
    QWidget trayIconWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
    trayIconWindow.setObjectName(QStringLiteral("QSystemTrayIconSys"));
    trayIconWindow.resize(22, 22);
    trayIconWindow.show();
    const auto pressTheIcon = [&trayIconWindow](xcb_button_t button) {
        xcb_button_press_event_t press{};
        press.response_type = XCB_BUTTON_PRESS;
        press.detail = button;
        press.event = xcb_window_t(trayIconWindow.internalWinId());
        qintptr result = 0;
        return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", &press, &result);
    };
    const auto chooseInTheMenu = [this](QAction *item) {
        QMenu &menu = *mainForm->Tray()->Menu().WinPopupMenu();
        ASSERT_TRUE(menu.isVisible()) << "the press on the tray icon opened no menu";
        QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(item).center());
        EXPECT_FALSE(menu.isVisible());
    };
    signInAsUnoAndWaitForTheHomeScreen();
    then(QStringLiteral("the tray icon is pressed"), [] { return usable(homeScreen()); }, [&, this] {
        ASSERT_NE(mainForm->Tray(), nullptr);
        ASSERT_NE(trayIconWindow.internalWinId(), WId(0));
        // What Qt does with the icon's clicks now: nothing reaches it.
        EXPECT_TRUE(blocked(&trayIconWindow));
        shell::TTrayMenu &tray = mainForm->Tray()->Menu();
        EXPECT_FALSE(pressTheIcon(4)) << "a turn of the wheel is no click";
        EXPECT_FALSE(tray.WinPopupMenu()->isVisible());
        EXPECT_TRUE(pressTheIcon(XCB_BUTTON_INDEX_3)) << "the icon's press was left to Qt, which drops it";
        chooseInTheMenu(tray.MnuAutoHide);
        EXPECT_TRUE(tray.MnuAutoHide->isChecked());
        pressTheIcon(XCB_BUTTON_INDEX_1);
        chooseInTheMenu(tray.MnuMorvaneHide);
        EXPECT_EQ(visibleWindowTitles(), QStringList()) << "the home screen stays on screen";
        pressTheIcon(XCB_BUTTON_INDEX_1);
        chooseInTheMenu(tray.MnuMorvaneShowApp);
        ASSERT_NE(homeScreen(), nullptr) << "the home screen did not come back";
        pressTheIcon(XCB_BUTTON_INDEX_1);
        chooseInTheMenu(tray.MnuMorvaneClose);
        EXPECT_EQ(runEnded, 1) << "\"Close Morvane\" did not end the run";
    });
    thenTheRunHasEnded();
    drive();
}

// Logout with a project's window open (the single project's script form):
// the window goes with the session and the next member never sees it.
TEST_F(SingleProjectRoads, LogoutWithAProjectsWindowOpenClosesItBeforeTheNextMemberSignsIn)
{
    startProgram();
    signInThroughForm(roadtest::kSoloMail, roadtest::kSoloPassword);
    QPointer<toolkit::TForm> solo;
    then(QStringLiteral("the only project shows its form"),
         [] { return visibleFormCaptioned(QStringLiteral("Solo desk")) != nullptr; },
         [&] { solo = visibleFormCaptioned(QStringLiteral("Solo desk")); });
    logoutThroughProfile();
    then(QStringLiteral("the sign-in form is alone on screen after the logout"), [] { return usable(FrmBaseLogin()); },
         [] { EXPECT_EQ(visibleWindowTitles(), QStringList{kLogin}); });
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the next member's project list"), projectListUsable, [&] {
        EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Morvane")});
        EXPECT_TRUE(solo.isNull()) << "the script form of the member before is still there";
    });
    drive();
}

// Leaving the open project from its side menu: its screens go, and the run
// ends.
TEST_F(SingleProjectRoads, LeavingTheOpenProjectFromItsSideMenuClosesItsScreens)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable,
         [] { clickProject(*FrmProjectList(), QStringLiteral("Stock")); });
    QPointer<T_FrmBaseTemplateForm> items;
    then(QStringLiteral("the item list's menu button is clicked"), [] { return usable(shownTemplateList()); },
         [&] {
             items = shownTemplateList();
             click(*items->BtnFormMenu);
         });
    then(QStringLiteral("the side menu's leave entry is clicked"),
         [] { return shell::FrmMenuRight() && shell::FrmMenuRight()->Visible(); }, [&, this] {
             shell::FrmMenuRight()->FloatContainerAnimation->Finish();
             dialogs.answerYes();
             click(*shell::FrmMenuRight()->BtnLeaveProject);
             EXPECT_EQ(runEnded, 1);
         });
    then(QStringLiteral("the run has ended"), [this] { return runEnded > 0; }, [&] {
        EXPECT_TRUE(items.isNull() || !items->Visible()) << "the left project's list stays on screen";
        EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Morvane")});
        closeWhatTheEndOfTheRunCloses();
    });
    drive();
}

// A new member's empty list says how to join; joining a first project makes
// it the only one, which opens as the home screen with its profile at hand.
TEST_F(SingleProjectRoads, ANewMemberIsToldHowToJoinJoinsAndGetsTheHomeScreen)
{
    startProgram();
    signInThroughForm(kNemoMail, kNemoPassword);
    then(QStringLiteral("the empty project list is on screen"), projectListUsable, [this] {
        shell::TFrmProjectList &list = *FrmProjectList();
        EXPECT_EQ(list.ListProjects->ItemCount(), 0);
        ASSERT_TRUE(list.LblEmptyList->Visible()) << "a white area and no hint";
        EXPECT_TRUE(list.LblEmptyList->view()->isVisibleTo(list.window()));
        EXPECT_EQ(list.LblEmptyList->Text(), QStringLiteral("No projects yet: press + to join one"));
        // The hint is drawn where the user looks, over the empty grid.
        const QImage shot = list.window()->grab().toImage();
        const QRect hint(list.LblEmptyList->view()->mapTo(list.window(), QPoint(0, 0)),
                         list.LblEmptyList->view()->size());
        int inked = 0;
        for (int y = hint.top(); y <= hint.bottom(); ++y)
            for (int x = hint.left(); x <= hint.right(); ++x)
                inked += qGray(shot.pixel(x, y)) < 160;
        EXPECT_GT(inked, 40) << "the hint's text is not drawn";
        {
            // The same list on a Turkish desktop, loaded again.
            const services::ScopedUILanguage turkish{QStringLiteral("tr")};
            list.RefreshProjectList();
            EXPECT_EQ(list.LblEmptyList->Text(),
                      QStringLiteral("Henüz projeniz yok: katılmak için + düğmesine basın"));
        }
        click(*list.BtnJoinProject);
    });
    then(QStringLiteral("the join frame takes the printed code"), [] {
        auto *join = FrmProjectList()
                         ? qobject_cast<shell::TFrameJoinProject *>(
                               FrmProjectList()->FindComponent(QStringLiteral("FrameJoinProject")))
                         : nullptr;
        return join && join->Visible();
    }, [] {
        auto &join = *qobject_cast<shell::TFrameJoinProject *>(
            FrmProjectList()->FindComponent(QStringLiteral("FrameJoinProject")));
        type(*join.EdtFirmID, QStringLiteral("NORTH"));
        type(*join.EdtProjectID, QStringLiteral("STOCK"));
        click(*join.BtnJoin);
    });
    then(QStringLiteral("the joined project opens as the home screen"), [] { return usable(homeScreen()); },
         [this] {
             EXPECT_TRUE(FrmProjectList()->AppSingleProject);
             EXPECT_FALSE(FrmProjectList()->LblEmptyList->Visible());
             shell::TFrameProfile *profile = openProfileFromHomeScreen();
             ASSERT_NE(profile, nullptr);
             EXPECT_TRUE(usable(formOf(*profile->RecLogout))) << "the profile is out of reach";
         });
    then(QStringLiteral("a click beside the profile closes it"),
         [] { return shell::ProfilePage() && shell::ProfilePage()->Visible() && homeScreen(); }, [] {
             shell::TFrameProfile &profile = *shell::ProfilePage();
             click(*profile.RecBody);
             EXPECT_FALSE(profile.Visible()) << "a click beside the panel did not land";
             closeWindow(*homeScreen());
         });
    thenTheRunHasEnded();
    drive();
}

TEST_F(SingleProjectRoads, ASearchWithoutAMatchSaysSoInBothLanguages)
{
    const struct {
        const char *language;
        const char *noMatch;
    } rows[] = {{"en", "No project matches"}, {"tr", "Eşleşen proje yok"}};
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable, [&] {
        shell::TFrmProjectList &list = *FrmProjectList();
        EXPECT_FALSE(list.LblEmptyList->Visible()) << "a hint over the tiles";
        for (const auto &row : rows) {
            SCOPED_TRACE(row.language);
            const services::ScopedUILanguage language{QString::fromLatin1(row.language)};
            type(*list.EdtSearch, QStringLiteral("zzz"));
            EXPECT_TRUE(list.LblEmptyList->Visible()) << "a search without a match leaves a blank area";
            EXPECT_EQ(list.LblEmptyList->Text(), QString::fromUtf8(row.noMatch));
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(list.window()->windowHandle(), Qt::Key_Backspace);
            EXPECT_EQ(list.EdtSearch->Text(), QString());
            EXPECT_FALSE(list.LblEmptyList->Visible());
        }
        type(*list.EdtSearch, QStringLiteral("sto"));
        EXPECT_FALSE(list.LblEmptyList->Visible()) << "a match is no empty list";
    });
    drive();
}

// A single project whose only window the user closed: the list shows its
// tile, which opens it again.
TEST_F(SingleProjectRoads, TheOnlyProjectsTileComesBackOnceItsWindowIsClosed)
{
    startProgram();
    signInThroughForm(roadtest::kSoloMail, roadtest::kSoloPassword);
    then(QStringLiteral("the only project shows its form"),
         [] { return visibleFormCaptioned(QStringLiteral("Solo desk")) != nullptr; },
         [] { closeWindow(*visibleFormCaptioned(QStringLiteral("Solo desk"))); });
    then(QStringLiteral("the project list, left alone, is clicked"), projectListUsable, [] {
        shell::TFrmProjectList &list = *FrmProjectList();
        // The window manager hands the focus back to the list, as a click
        // on it does.
        clickAt(list.window(), QPoint(list.window()->width() / 2, list.window()->height() - 20));
        EXPECT_TRUE(list.LytBody->Visible()) << "an empty grey body with no tile";
        ASSERT_TRUE(listShows(list, QStringLiteral("Solo desk")));
        clickProject(list, QStringLiteral("Solo desk"));
    });
    then(QStringLiteral("the project opens again from its tile"),
         [] { return visibleFormCaptioned(QStringLiteral("Solo desk")) != nullptr; });
    drive();
}

// The loading screen: the bar sweeps behind the project's picture, never
// beside it.
TEST_F(SingleProjectRoads, TheLoadingScreenShowsNoBarBesideThePicture)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("a project is clicked"), projectListUsable, [this] {
        // The download of its parameters waits until the look is taken.
        cloud.queueCanned({{"path", shelltest::kApiPath},
                           {"procedure", "PrgProc_QD_Cloud_ListOfFirmProjectParams"},
                           {"hold", true},
                           {"value", "[]"}});
        clickProject(*FrmProjectList(), QStringLiteral("Blank"));
    });
    then(QStringLiteral("the loading screen is up"), [this] { return cloud.heldRequests() == 1; }, [this] {
        shell::TFrmProjectList &list = *FrmProjectList();
        shell::TFrmLoadingScreen &loading = *list.loadingScreen;
        // Its five-second safety stop has passed on the test's clock, which
        // waits no time: brought back as the user sees it in those seconds.
        loading.SetVisible(true);
        loading.BringToFront();
        // The sweep, tick by tick, until the bar stands in the margin left of
        // the picture.
        while (loading.RecVerticalBar->Position()->X() < 20)
            (void)loading.TimerAnimation->OnTimer.fire(loading.TimerAnimation);
        EXPECT_TRUE(loading.RecVerticalBar->Visible());
        const QImage shot = list.window()->grab().toImage();
        const QPoint centre = loading.LytCenter->view()->mapTo(list.window(), QPoint(0, 0));
        const int barX = centre.x() + int(loading.RecVerticalBar->Position()->X()) + 12;
        for (const int y : {20, 100, 180}) {
            const QColor seen = shot.pixelColor(barX, centre.y() + y);
            EXPECT_LT(qGray(seen.rgb()), 64) << "a light bar beside the picture at " << barX << "," << y;
        }
        // The name plate under the picture hides the bar too.
        EXPECT_LT(qGray(shot.pixel(barX, centre.y() + int(loading.LytCenter->Height()) - 10)), 64);
        cloud.releaseHeld();
    });
    then(QStringLiteral("the blank project's opening is over"),
         [this] { return !dialogs.messages().isEmpty() && projectListUsable(); });
    drive();
}

// The sample seed's Stock, the project scripts/try-signing-in offers: every
// template road can be tried there, and a record's edited name shows in the
// list once it is posted.
TEST_F(SingleProjectRoads, TheSampleStockProjectTakesEveryTemplateRoad)
{
    using shell::templates::detail::CurrentTemplateDetail;
    using shell::templates::detail::CurrentThreadForm;
    const auto threadsStored = [this] { return cloud.control("GET", QStringLiteral("tables/rec_threads")).size(); };
    const std::size_t threadsBefore = threadsStored();
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable,
         [] { clickProject(*FrmProjectList(), QStringLiteral("Stock")); });
    QPointer<T_FrmBaseTemplateForm> items;
    then(QStringLiteral("a record's Edit is clicked"), [] { return usable(shownTemplateList()); }, [&] {
        items = shownTemplateList();
        EXPECT_TRUE(items->BtnAddNewRecord->Visible()) << "no quick-add";
        ASSERT_EQ(items->CmbUserActionList->Items()->Count(), 1) << "no user action for the basket";
        EXPECT_TRUE(items->BtnUserActions->Visible());
        EXPECT_EQ(listNames(*items), (QStringList{QStringLiteral("Apple"), QStringLiteral("Pear"),
                                                 QStringLiteral("Quince")}));
        clickListRow(*items, 1, 40);
    });
    then(QStringLiteral("the record's new name is posted"),
         [] { return CurrentTemplateDetail() && CurrentTemplateDetail()->Visible(); }, [] {
             auto &detail = *CurrentTemplateDetail();
             auto *name = qobject_cast<toolkit::TControl *>(detail.FindComponent(QStringLiteral("Item_Name")));
             ASSERT_NE(name, nullptr);
             type(*name, QStringLiteral(" Williams"));
             click(*detail.BtnPostDetail);
         });
    then(QStringLiteral("the list shows the new name"),
         [&] { return usable(items) && listNames(*items).contains(QStringLiteral("Pear Williams")); }, [&] {
             letTheClickGuardGo(*items);
             clickListRow(*items, 0);
         });
    then(QStringLiteral("the picked record's thread form takes a quantity and is posted"),
         [] { return CurrentThreadForm() && CurrentThreadForm()->Visible(); }, [] {
             auto &thread = *CurrentThreadForm();
             EXPECT_TRUE(thread.BtnPostThread->Visible()) << "a thread form without Post";
             ASSERT_NE(thread.Edit(QStringLiteral("Thread_Quantity")), nullptr);
             ASSERT_TRUE(thread.Edit(QStringLiteral("Thread_Quantity"))->Visible()) << "a thread form without fields";
             type(*thread.Edit(QStringLiteral("Thread_Quantity")), QStringLiteral("4"));
             click(*thread.BtnPostThread);
         });
    then(QStringLiteral("the thread is in the cloud; the quick-add takes a new item"),
         [&] { return threadsStored() == threadsBefore + 1 && usable(items); }, [&] {
             click(*items->BtnAddNewRecord);
             auto *quickAdd = items->findChild<shell::templates::detail::TFrmAddNewRecord *>();
             ASSERT_NE(quickAdd, nullptr) << "\"+\" opened no quick-add";
             quickAdd->FloatContainerAnimation->Stop();
             type(*quickAdd->Record_Name, QStringLiteral("Plum"));
             click(*quickAdd->BtnPostNewRecord);
             // It slides out in a tenth of a second, which a user waits for.
             quickAdd->FloatContainerAnimation->Stop();
         });
    then(QStringLiteral("the new item is listed; the basket's user action is run"), [&] {
        const auto *quickAdd = items ? items->findChild<shell::templates::detail::TFrmAddNewRecord *>() : nullptr;
        return usable(items) && listNames(*items).contains(QStringLiteral("Plum")) && quickAdd && !quickAdd->Visible();
    },
         [&] { click(*items->BtnUserActions); });
    // The basket is the template list over the item list.
    const auto shownBasket = [&]() -> T_FrmBaseTemplateForm * {
        for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
            if (auto *list = qobject_cast<T_FrmBaseTemplateForm *>(form); list && list != items && list->Visible())
                return list;
        return nullptr;
    };
    then(QStringLiteral("the basket lists the items with their entries"), [&] {
        T_FrmBaseTemplateForm *basket = shownBasket();
        return usable(basket) && basket->FormListBasket->Visible();
    }, [&] {
        T_FrmBaseTemplateForm &basket = *shownBasket();
        EXPECT_EQ(basket.FormListBasket->Count(), 4);
        EXPECT_TRUE(basket.BtnPost->Visible());
        closeWindow(basket);
    });
    then(QStringLiteral("back on the item list"), [&] { return usable(items); }, [&] { closeWindow(*items); });
    then(QStringLiteral("back on the project list"), projectListUsable);
    drive();
}

} // namespace single_project_roads
