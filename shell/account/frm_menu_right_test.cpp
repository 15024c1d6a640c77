// The side menu of a project's screens: which entries each kind of screen
// and mode shows, the browsers it hides while it is open, one menu at a
// time, leaving the project, and the menu as a user meets it: opened by a
// screen's menu button and used through clicks on the window.

#include "shell/account/frm_menu_right.h"

#include "host/forms/basis/basis_form.h"
#include "shell/account/account_screens.h"
#include "platform/dialogs.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/account/slide_animation.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/frm_main.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/forms/application.h"
#include "shell/testsupport/screen_keys.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace accounttest;
using services::PickLangText;

// Screens as the menu tells them apart: by their class names.
class TScriptMadeScreen final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TmvGameForm")
public:
    using TForm::TForm;
};

// Any class name outside the script-made list counts as a template screen, so the export entry
// stays.
class TTemplateScreen final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmBaseTemplateList")
public:
    using TForm::TForm;
};

// Gives a web browser the class name the menu matches on when hiding browsers.
class TMvWebBrowser final : public toolkit::TWebBrowser {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TMvWebBrowser")
public:
    using TWebBrowser::TWebBrowser;
};

// Signs in and keeps a project list alive; the tests switch the leave entry through its
// AppSingleProject.
class SideMenu : public AccountStandInTest {
protected:
    SideMenu()
    {
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        list = std::make_unique<shell::TFrmProjectList>(nullptr);
    }
    ~SideMenu() override
    {
        // Frees a menu a test left open; this does nothing if the menu already went with its
        // screen.
        shell::FreeMenuRight();
        if (list)
            list->OnCloseQuery = toolkit::TCloseQueryEvent();
        list.reset();
        // The hooks are reset so that lambdas capturing a test's locals do not outlive that test.
        shell::AccountHooks() = shell::TAccountHooks();
    }
    std::unique_ptr<shell::TFrmProjectList> list;
};

TEST_F(SideMenu, TheEntriesByScreenAndMode)
{
    // Each row pairs a screen kind and a project mode with the entries expected: the export entry
    // follows the screen's class name, the leave entry follows the project mode.
    const struct {
        const char *screen;
        bool singleProject;
        bool exportEntry;
        bool leaveEntry;
    } rows[] = {
        {"template", false, true, true},
        {"template", true, true, false},
        {"script", false, false, true},
        {"script", true, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.screen) + (row.singleProject ? " single" : " several"));
        list->AppSingleProject = row.singleProject;
        std::unique_ptr<toolkit::TForm> screen;
        if (std::string(row.screen) == "script")
            screen = std::make_unique<TScriptMadeScreen>(nullptr);
        else
            screen = std::make_unique<TTemplateScreen>(nullptr);
        screen->SetClientWidth(400);
        screen->Show();
        shell::ShowMenuRight(*screen);
        shell::TFrmMenuRight *menu = shell::FrmMenuRight();
        ASSERT_NE(menu, nullptr);
        // The screen owns the menu, so resetting the screen below must also clear FrmMenuRight.
        EXPECT_EQ(menu->Owner(), screen.get());
        EXPECT_EQ(menu->PnlOpenCSV->Visible(), row.exportEntry);
        EXPECT_EQ(menu->PnlLeaveProject->Visible(), row.leaveEntry);
        EXPECT_TRUE(menu->PnlMyProfile->Visible());
        EXPECT_EQ(menu->LblLeaveProject->Text(), PickLangText(QStringLiteral("Leave Project|Projeden Ayrıl")));
        EXPECT_EQ(menu->LblMyProfile->Text(), PickLangText(QStringLiteral("My Profile|Profilim")));
        // Finish jumps the slide to its end and runs the finished callback; with a client width of
        // 400 the container rests at 400 - 170 = 230.
        menu->FloatContainerAnimation->Finish();
        EXPECT_FLOAT_EQ(menu->RecMenuContainer->Position()->X(), 400 - shell::TFrmMenuRight::kContainerWidth);
        screen.reset();
        EXPECT_EQ(shell::FrmMenuRight(), nullptr);
    }
}

TEST_F(SideMenu, HidesTheScreensBrowsersWhileOpenAndIsMadeAnewEachTime)
{
    TTemplateScreen screen{nullptr};
    screen.SetClientWidth(360);
    // Owned by the screen, so setWebBrowsersVisible finds it among the screen's components.
    auto *browser = new TMvWebBrowser(&screen);
    browser->SetParent(&screen);
    screen.Show();

    shell::ShowMenuRight(screen);
    // Guarded, so the check below can see that the second ShowMenuRight destroyed the first menu.
    QPointer<shell::TFrmMenuRight> first = shell::FrmMenuRight();
    EXPECT_FALSE(browser->Visible());
    shell::ShowMenuRight(screen);
    EXPECT_TRUE(first.isNull());
    shell::TFrmMenuRight *menu = shell::FrmMenuRight();
    menu->FloatContainerAnimation->Finish();
    EXPECT_TRUE(menu->Visible());

    // A click on the body starts the slide out just as the close button does.
    menu->RecBody->Click();
    EXPECT_TRUE(menu->isOnClose);
    menu->FloatContainerAnimation->Finish();
    // Once closed, the container is back at the start position beyond the right edge.
    EXPECT_FLOAT_EQ(menu->RecMenuContainer->Position()->X(), float(menu->LayoutStartPosition));
    EXPECT_FALSE(menu->Visible());
    EXPECT_TRUE(browser->Visible());

    // Its profile and export entries go to the template screens' hooks.
    QStringList asked;
    shell::AccountHooks().ShowMemberProfileDetail = [&](toolkit::TForm &form) { asked << form.Name() + " profile"; };
    shell::AccountHooks().ListViewToExcel = [&](toolkit::TForm &form) { asked << form.Name() + " export"; };
    screen.SetName(QStringLiteral("Items"));
    menu->LblMyProfile->Click();
    menu->BtnOpenCSV->Click();
    // As the expected list shows, the QR code panel leads to the profile hook as well.
    menu->PnlQrCode->Click();
    EXPECT_EQ(asked, (QStringList{"Items profile", "Items export", "Items profile"}));
}

TEST_F(SideMenu, LeavingTheProjectAsksThenEndsTheProgram)
{
    // The program's main form; closing it ends the run.
    shell::TMainFormSetup setup;
    setup.environment.workingDirectory = dir.filePath(QStringLiteral("work"));
    setup.quiet = true;
    shell::TFrmMain mainForm(nullptr, setup);
    int mainClosed = 0;
    mainForm.OnClose = toolkit::TCloseEvent([&](QObject *, toolkit::TCloseAction &) { ++mainClosed; });
    services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
    services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
    TTemplateScreen screen{nullptr};
    shell::ShowMenuRight(screen);
    shell::TFrmMenuRight *menu = shell::FrmMenuRight();

    // After a No there must be no cloud procedure call and the main form must stay open.
    dialogs.answerNo();
    menu->BtnLeaveProject->Click();
    EXPECT_EQ(dialogs.shown().back().text,
              PickLangText(QStringLiteral("Are You Sure Leave From Project?|Projeden Ayrılmak İstiyor Musunuz?")));
    EXPECT_FALSE(proceduresCalled().contains(QStringLiteral("PrgProc_QD_Cloud_DoMemberActivationRemovedSelf")));
    EXPECT_EQ(mainClosed, 0);

    dialogs.answerYes();
    // Clicking the label rather than the button runs the same leave steps.
    menu->LblLeaveProject->Click();
    EXPECT_TRUE(proceduresCalled().contains(QStringLiteral("PrgProc_QD_Cloud_DoMemberActivationRemovedSelf")))
        << proceduresCalled().join(u',').toStdString();
    // The main form's OnClose firing once shows that CloseMainForm closed it.
    EXPECT_EQ(mainClosed, 1);
}

} // namespace

#include "frm_menu_right_test.moc"

namespace {

TEST_F(SideMenu, EscapeClosesTheMenu)
{
    TTemplateScreen screen(nullptr);
    screen.SetClientWidth(400);
    screen.Show();
    shell::ShowMenuRight(screen);
    shell::TFrmMenuRight *menu = shell::FrmMenuRight();
    ASSERT_NE(menu, nullptr);
    menu->FloatContainerAnimation->Finish();
    ASSERT_TRUE(menu->Visible());
    // Escape goes to the screen's window, not to the menu, and the menu still slides out.
    screenkeys::PressEscape(*screen.window());
    menu->FloatContainerAnimation->Finish();
    EXPECT_FALSE(menu->Visible());
    shell::FreeMenuRight();
}

} // namespace

namespace {

// ---- the menu as a user meets it ----

class SideMenuThroughTheWindow : public detailtest::DetailCloudTest {
protected:
    // Installs the account screens so the profile entry opens a real member detail.
    SideMenuThroughTheWindow() { shell::InstallAccountScreens(); }
    ~SideMenuThroughTheWindow() override
    {
        settle();
        shell::FreeMenuRight();
        shell::templates::TemplateScreens() = shell::templates::TTemplateScreens();
        shell::AccountHooks() = shell::TAccountHooks();
        // The registries are reset only after any open menu has been freed.
        shell::ShellScreens() = shell::TShellScreens();
    }
};


// A user resizes the window while the menu is open, or while it slides in:
// the panel keeps to the window's right edge and height, whole and usable.
TEST_F(SideMenuThroughTheWindow, TheOpenPanelFollowsTheWindowsEdgeWhenTheWindowIsResized)
{
    // Both cases are tried: a resize after the slide has ended, which Resize handles at once, and
    // a resize mid-slide, where Resize leaves the container and animationFinished moves it.
    for (const bool whileSliding : {false, true}) {
        SCOPED_TRACE(whileSliding ? "resized while sliding in" : "resized while open");
        std::unique_ptr<toolkit::TForm> screen(new host::TFrmMorvaneBasisForm(nullptr));
        screen->SetClientWidth(600);
        screen->SetClientHeight(700);
        screen->Show();
        // Opened by a real click on the base form's menu button rather than by calling
        // ShowMenuRight.
        windowinput::Click(*static_cast<host::TFrmMorvaneBasisForm &>(*screen).BtnFormMenu);
        shell::TFrmMenuRight *menu = shell::FrmMenuRight();
        ASSERT_NE(menu, nullptr);
        if (!whileSliding)
            menu->FloatContainerAnimation->Finish();

        QWidget *window = menu->view()->window();
        // Resized through the native window, as a user would resize it.
        window->windowHandle()->resize(900, 500);
        QCoreApplication::processEvents();
        // In the sliding case this ends the slide in, and animationFinished then moves the
        // container to the new edge.
        menu->FloatContainerAnimation->Finish();
        QCoreApplication::processEvents();
        ASSERT_EQ(window->size(), QSize(900, 500));

        const windowinput::PlaceInWindow panel = windowinput::PlaceOf(*menu->RecMenuContainer);
        // Right and bottom pixels at width - 1 and height - 1 mean the panel reaches both window
        // edges.
        EXPECT_EQ(panel.whole.right(), window->width() - 1);
        EXPECT_EQ(panel.whole.bottom(), window->height() - 1);
        EXPECT_TRUE(panel.shown == panel.whole);
        // A real click proves the close button is still reachable after the resize.
        windowinput::Click(*menu->BtnCloseMenu);
        menu->FloatContainerAnimation->Finish();
        EXPECT_FALSE(menu->Visible()) << "the close button did not take the click";
        shell::FreeMenuRight();
    }
}

TEST_F(SideMenuThroughTheWindow, ItsEntriesShowWholeAndMyProfileOpensTheMembersProfile)
{
    const struct {
        const char *screen;
        std::function<toolkit::TForm *()> make;
        std::function<toolkit::TControl *(toolkit::TForm &)> menuButton;
    } rows[] = {
        {"items list",
         [] {
             // Builds an items template list with its options and style loaded, so its menu button
             // exists.
             shell::templates::T_FrmBaseTemplateForm *list =
                 shell::templates::CreateTemplateForm(services::ftItems, nullptr);
             list->SetCaption(QStringLiteral("Items"));
             list->SetFormOptions();
             list->LoadFormOnStyle(host::fdtNone);
             return list;
         },
         [](toolkit::TForm &form) -> toolkit::TControl * {
             return static_cast<shell::templates::T_FrmBaseTemplateForm &>(form).BtnFormMenu.data();
         }},
        {"script form", [] { return new host::TFrmMorvaneBasisForm(nullptr); },
         [](toolkit::TForm &form) -> toolkit::TControl * {
             return static_cast<host::TFrmMorvaneBasisForm &>(form).BtnFormMenu.data();
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.screen);
        std::unique_ptr<toolkit::TForm> screen(row.make());
        screen->SetClientWidth(600);
        screen->SetClientHeight(700);
        screen->Show();

        windowinput::Click(*row.menuButton(*screen));
        shell::TFrmMenuRight *menu = shell::FrmMenuRight();
        ASSERT_NE(menu, nullptr);
        menu->FloatContainerAnimation->Finish();
        QCoreApplication::processEvents();

        // Every entry the menu can show; export is added only where visible, which is on the
        // template list and not on the script-made form.
        std::vector<toolkit::TControl *> entries{menu->LblProjectUserName, menu->BtnCloseMenu,
                                                 menu->LblProjectName,     menu->PnlLeaveProject,
                                                 menu->PnlMyProfile,       menu->PnlQrCode};
        if (menu->PnlOpenCSV->Visible())
            entries.push_back(menu->PnlOpenCSV);
        for (toolkit::TControl *entry : entries) {
            SCOPED_TRACE(entry->Name().toStdString());
            const windowinput::PlaceInWindow place = windowinput::PlaceOf(*entry);
            EXPECT_FALSE(place.whole.isEmpty());
            // A shown rectangle smaller than the whole one means the entry is clipped by the
            // panel.
            EXPECT_TRUE(place.shown == place.whole) << "cut to " << place.shown.height() << " of "
                                                    << place.whole.height() << " pixels high";
        }

        // The profile entry should open the template detail for the signed-in member, with this
        // screen as its back form.
        windowinput::Click(*menu->LblMyProfile);
        shell::templates::detail::T_FrmBaseTemplateXDetail *detail =
            shell::templates::detail::CurrentTemplateDetail();
        ASSERT_NE(detail, nullptr) << "the click did not reach the entry";
        EXPECT_TRUE(detail->Visible());
        EXPECT_EQ(detail->CommonGUIDFieldValue, detailtest::kAlice);
        EXPECT_EQ(detail->BackForm.data(), screen.get());
        settle();
        // The detail is deleted by hand after settle, and before the menu is freed.
        delete detail;
        shell::FreeMenuRight();
    }
}

} // namespace
