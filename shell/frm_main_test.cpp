// The main form: its parts, its tray menu, and the roads it takes when
// shown, with the screens of the sign-in road filled in or not.

#include "shell/frm_main.h"

#include "host/controls/wrappers/plain_wrappers.h"
#include "services/session_globals.h"
#include "platform/tasks.h"
#include "shell/exit_status.h"
#include "shell/projects/frm_project_list.h"
#include "shell/projects/project_list_road.h"
#include "shell/shell_screens.h"
#include "shell/testsupport/shell_standin.h"
#include "shell/tray_menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        shell::TMainFormSetup setup;
        setup.environment.workingDirectory = work.path();
        form = std::make_unique<shell::TFrmMain>(nullptr, setup);
    }
    void TearDown() override
    {
        form.reset();
        shell::ShellScreens() = shell::TShellScreens();
        services::AppInfo = services::TAppInfo();
        services::UserInfo = services::TUserInfo();
    }
    // The showing, then the road it leaves for the next turn.
    void show()
    {
        form->Show();
        QCoreApplication::processEvents();
    }

    QTemporaryDir work;
    std::unique_ptr<shell::TFrmMain> form;
};

TEST_F(MainForm, IsTheWhiteMainPage)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("Main Page"));
    EXPECT_EQ(form->ClientWidth(), 528);
    EXPECT_EQ(form->ClientHeight(), 580);
    EXPECT_EQ(form->Position(), toolkit::TFormPosition::ScreenCenter);
    ASSERT_NE(form->Fv, nullptr);
    EXPECT_EQ(form->Fv->Align(), toolkit::TAlignLayout::Contents);
    EXPECT_EQ(form->Fv->Fill()->Color(), toolkit::claWhite);
    EXPECT_EQ(form->Fv->Stroke()->Kind(), toolkit::TBrushKind::None);
    EXPECT_TRUE(form->window()->testAttribute(Qt::WA_DontShowOnScreen));
    // Offscreen there is no tray, so no icon.
    EXPECT_EQ(form->Tray(), nullptr);
    // Start-up ran at creation: the media folder of the working folder.
    EXPECT_EQ(services::MediaPath, work.path() + QStringLiteral("/Media/"));
}

TEST_F(MainForm, TheTrayMenuInItsOrderAndWhatItsItemsDo)
{
    shell::TTrayMenu menu;
    form->ConnectTrayMenu(menu);
    QStringList texts;
    for (QAction *action : menu.WinPopupMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Auto Hide"), QStringLiteral("-"), QStringLiteral("Show Morvane"),
                                  QStringLiteral("Hide Morvane"), QStringLiteral("-"), QStringLiteral("Close Morvane")}));

    QList<bool> shown;
    shell::ShellScreens().ProjectListAppShow = [&shown](bool show) { shown << show; };
    menu.MnuAutoHide->trigger();
    EXPECT_TRUE(menu.MnuAutoHide->isChecked());
    EXPECT_TRUE(shown.isEmpty());
    menu.MnuMorvaneShowApp->trigger();
    menu.MnuMorvaneHide->trigger();
    EXPECT_EQ(shown, (QList<bool>{true, false}));
    int closed = 0;
    form->OnClose = toolkit::TCloseEvent([&closed](QObject *, toolkit::TCloseAction &) { ++closed; });
    menu.MnuMorvaneClose->trigger();
    EXPECT_EQ(closed, 1);
}

// The tray's "Show Morvane" and "Hide Morvane" reach the project list of a
// signed-in member; only with "Auto Hide" marked do they show or hide it.
class MainFormTray : public shelltest::ShellStandInTest {
protected:
    MainFormTray()
    {
        shell::TMainFormSetup setup;
        setup.environment.workingDirectory = dir.path();
        setup.desktopHasTray = true;
        form = std::make_unique<shell::TFrmMain>(nullptr, setup);
        shell::ShellScreens().ProjectListAppShow = shell::ProjectListAppShow;
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        shell::ShowProjectListForm(*form);
        settle();
        list = shell::FrmProjectList();
    }
    ~MainFormTray() override
    {
        if (list)
            list->OnCloseQuery = toolkit::TCloseQueryEvent();
        form.reset();
        shell::ShellScreens() = shell::TShellScreens();
    }
    void settle()
    {
        QCoreApplication::processEvents();
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }
    shell::TTrayMenu &menu() { return form->Tray()->Menu(); }

    std::unique_ptr<shell::TFrmMain> form;
    QPointer<shell::TFrmProjectList> list;
};

TEST_F(MainFormTray, ShowAndHideMoveTheProjectListOnlyWithAutoHide)
{
    ASSERT_NE(form->Tray(), nullptr);
    ASSERT_FALSE(list.isNull());
    ASSERT_TRUE(list->Visible());
    ASSERT_FALSE(menu().MnuAutoHide->isChecked());

    // Without the mark neither item changes what is on the screen.
    menu().MnuMorvaneHide->trigger();
    EXPECT_TRUE(list->Visible());
    list->Hide();
    menu().MnuMorvaneShowApp->trigger();
    EXPECT_FALSE(list->Visible());
    EXPECT_FALSE(form->Visible());

    // With it, they do.
    menu().MnuAutoHide->trigger();
    menu().MnuMorvaneShowApp->trigger();
    EXPECT_TRUE(list->Visible());
    EXPECT_FALSE(list->OnTaskBarOperation) << "set only while the showing runs";
    menu().MnuMorvaneHide->trigger();
    EXPECT_FALSE(list->Visible());

    // The only other effect: the caption of the active form, when there is
    // one, in a message.
    for (const QString &message : dialogs.messages())
        EXPECT_EQ(message, list->Caption());
}

TEST_F(MainForm, NotSignedInTheSignInFormIsShownAndTheMainFormHides)
{
    int signInForms = 0;
    shell::ShellScreens().ShowSignInForm = [&](shell::TFrmMain &mainForm) {
        EXPECT_EQ(&mainForm, form.get());
        ++signInForms;
    };
    show();
    EXPECT_EQ(form->LastRoad(), shell::TStartRoad::SignIn);
    EXPECT_EQ(signInForms, 1);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->ExitCode(), shell::kExitOk);
}

TEST_F(MainForm, WithoutTheSignInScreenTheRunEndsSayingSo)
{
    show();
    EXPECT_EQ(form->ExitCode(), shell::kExitNotAvailable);
    EXPECT_FALSE(form->Visible());
}

} // namespace
