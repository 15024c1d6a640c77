// The main form: its parts, its tray menu, and the roads it takes when
// shown, with the screens of the sign-in road filled in or not.

#include "shell/frm_main.h"

#include "host/controls/wrappers/plain_wrappers.h"
#include "services/session_globals.h"
#include "shell/exit_status.h"
#include "shell/shell_screens.h"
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
