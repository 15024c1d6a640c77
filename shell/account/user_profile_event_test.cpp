// A project's script opens the profile through Morvane.CallUserProfile,
// against the stand-in cloud and the real project opener: the form it names
// carries the frame, the user ID shows only when the member has a single
// project, the frame goes when the project ends, and a logout there leaves
// the sign-in form alone on screen.

#include "shell/account/user_profile_event.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "platform/dialogs.h"
#include "platform/tasks.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/account/account_screens.h"
#include "shell/account/frame_profile.h"
#include "shell/account/slide_animation.h"
#include "shell/frm_main.h"
#include "shell/login/frm_base_login.h"
#include "shell/opening/project_opener.h"
#include "shell/projects/frm_project_list.h"
#include "shell/projects/testsupport/project_tiles.h"
#include "shell/shell_screens.h"
#include "shell/templates/template_screens.h"
#include "shell/testsupport/shell_standin.h"
#include "host/controls/lists/skin_list_view.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/font.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;
using services::PickLangText;

// Fixed GUIDs for the two members and their firm; kUno is also the user ID the frame shows when
// Uno's single project opens.
const QString kUno = QStringLiteral("0A000000-0000-4000-8000-0000000000A1");
const QString kDuo = QStringLiteral("0B000000-0000-4000-8000-0000000000B2");
const QString kProfileFirm = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");

// The project's home screen, then the profile over it, or over the list when
// the script names no form.
const char *kProfileOnHomeMain = "var\r\n  Form;\r\n"
                                 "begin\r\n"
                                 "  Form := TForm.Create(Application);\r\n"
                                 "  Form.Name := 'FrmHome';\r\n"
                                 "  Form.ClientWidth := 400;\r\n"
                                 "  Form.ClientHeight := 480;\r\n"
                                 "  Form.Show;\r\n"
                                 "  Morvane.CallUserProfile(Form);\r\n"
                                 "end.\r\n";
// The Lobby project's script names no form, so its profile opens over the project list.
const char *kProfileOnListMain = "begin\r\n  Morvane.CallUserProfile(nil);\r\nend.\r\n";

// One seeded project row: its firm, its name used as code too, one membership per member GUID, and
// the script as the MAIN parameter of module PROJECT.SCRIPT.
cloudtest::ControlJson project(const char *guid, const char *name, const char *main,
                               std::initializer_list<QString> members)
{
    cloudtest::ControlJson memberships = cloudtest::ControlJson::array();
    for (const QString &member : members)
        memberships.push_back({{"member", member.toStdString()}});
    return {{"guid", guid},
            {"firm", kProfileFirm.toStdString()},
            {"name", name},
            {"code", name},
            {"members", memberships},
            {"params",
             {{{"Module_Name", "PROJECT.SCRIPT"}, {"Param_Name", "MAIN"}, {"Value_Text", main}}}}};
}

class UserProfileEvent : public ShellStandInTest {
protected:
    // Works in the fixture's directory `dir` and restores the old one in the destructor; seeds Uno
    // as a member of Home only and Duo of both Home and Lobby, then installs the real project
    // opening and the account screens.
    UserProfileEvent() : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        cloud.control(
            "POST", QStringLiteral("seed"),
            {{"members",
              {{{"guid", kUno.toStdString()}, {"email", "uno@example.com"}, {"password", "Secret1"},
                {"display_name", "Uno"}},
               {{"guid", kDuo.toStdString()}, {"email", "duo@example.com"}, {"password", "Secret1"},
                {"display_name", "Duo"}}}},
             {"projects",
              {project("C1000000-0000-4000-8000-0000000000C1", "Home", kProfileOnHomeMain, {kUno, kDuo}),
               project("C2000000-0000-4000-8000-0000000000C2", "Lobby", kProfileOnListMain, {kDuo})}}});
        shell::InstallProjectOpening();
        shell::InstallAccountScreens();
    }
    // Closes what the test opened, then resets the three hook tables to defaults and restores the
    // working directory.
    ~UserProfileEvent() override
    {
        closeList();
        shell::ShellScreens() = shell::TShellScreens();
        shell::AccountHooks() = shell::TAccountHooks();
        shell::templates::TemplateScreens() = shell::templates::TTemplateScreens();
        QDir::setCurrent(previousDir);
    }

    // Signs in and makes the list; a single project opens at once, else the
    // named one is clicked. Waits until the opening is over.
    void openAs(const char *mail, const char *displayName, const QString &projectName = {})
    {
        signIn(QString::fromLatin1(mail), QStringLiteral("Secret1"));
        // Set on the user record directly, so the display-name label has a known value to compare.
        services::UserInfo.userDisplayName = QString::fromLatin1(displayName);
        list = std::make_unique<shell::TFrmProjectList>(nullptr);
        list->Show();
        QCoreApplication::processEvents();
        // With no name given the member's only project opens by itself; otherwise the tile whose
        // caption matches is clicked.
        if (!projectName.isEmpty())
            for (int i = 0; i < list->ListProjects->ItemCount(); ++i)
                if (list->ListProjects->Item(i)->Caption() == projectName)
                    projecttest::ClickProjectTile(*list, *list->ListProjects->Item(i));
        QElapsedTimer waited;
        waited.start();
        // Polls the opener until one opening is done, handling events in 20 ms slices, and fails
        // after 20 seconds.
        while (shell::TProjectOpener::Of(*list).OpeningsDone() == 0) {
            ASSERT_LT(waited.elapsed(), 20000) << "the project did not open";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // The frame's slide is jumped to its end, so checks on its place and pixels do not depend
        // on timing.
        if (shell::TFrameProfile *frame = shell::ProfilePage())
            frame->FloatContainerAnimation->Finish();
    }
    void closeList()
    {
        // Background tasks and pending events are drained first; then the script's form is
        // released and deferred deletes are flushed so it is gone before the list is destroyed.
        platform::waitForTasks();
        QCoreApplication::processEvents();
        if (toolkit::TForm *home = homeForm())
            home->Release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (list)
            list->OnCloseQuery = toolkit::TCloseQueryEvent();
        list.reset();
        // The script host is released last, after the forms its script made.
        host::ReleaseScriptHost();
    }
    // Finds the script's form by the name the Home script gives it; null when the opened project
    // made none, as with Lobby.
    static toolkit::TForm *homeForm()
    {
        for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
            if (form->Name() == QStringLiteral("FrmHome"))
                return qobject_cast<toolkit::TForm *>(form);
        return nullptr;
    }

    QString previousDir;
    std::unique_ptr<shell::TFrmProjectList> list;
};

TEST_F(UserProfileEvent, TheScriptsFormCarriesTheFrameAndASingleProjectShowsTheUserID)
{
    const struct {
        const char *mail;
        const char *name;
        QString project;  // empty: the member's only project opens by itself
        bool onHome;
        QString userID;
    } rows[] = {
        {"uno@example.com", "Uno", QString(), true, kUno},
        {"duo@example.com", "Duo", QStringLiteral("Home"), true, QString()},
        {"duo@example.com", "Duo", QStringLiteral("Lobby"), false, QString()},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.mail) + " " + row.project.toStdString());
        openAs(row.mail, row.name, row.project);
        // AppSingleProject holds only in the row where the member's only project opened by itself.
        EXPECT_EQ(list->AppSingleProject, row.project.isEmpty());
        shell::TFrameProfile *frame = shell::ProfilePage();
        ASSERT_NE(frame, nullptr);
        toolkit::TForm *home = homeForm();
        ASSERT_EQ(home != nullptr, row.onHome);
        // The frame's parent is the script's form when it named one, otherwise the list; the
        // single project form follows the same rule, null for Lobby.
        EXPECT_EQ(frame->Parent(), row.onHome ? home : static_cast<toolkit::TForm *>(list.get()));
        EXPECT_EQ(shell::SingleProjectFormOrNull(), home);
        EXPECT_TRUE(frame->Visible());
        EXPECT_EQ(frame->LblDisplayName->Text(), QString::fromLatin1(row.name));
        EXPECT_EQ(frame->LblUserID->Text(), row.userID);
        // Each row closes everything, so the next row signs in and opens afresh.
        closeList();
    }
}

TEST_F(UserProfileEvent, TheUserIDIsCopiedAndTheFrameGoesWhenTheProjectEnds)
{
    openAs("uno@example.com", "Uno");
    QPointer<shell::TFrameProfile> frame = shell::ProfilePage();
    ASSERT_NE(frame, nullptr);
    // Over the project's own screen: the white panel on the left, the veil
    // darkening the rest.
    QCoreApplication::processEvents();
    // Two pixels near the bottom are sampled: x 20 lies in the white panel, x 300 lies past it
    // under the veil, whose lightness must stay below 100.
    const QImage picture = homeForm()->window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/profile_on_single_project.png"));
    ASSERT_GE(picture.height(), 480);
    EXPECT_EQ(QColor(picture.pixel(20, 440)), QColor(Qt::white));
    EXPECT_LT(QColor(picture.pixel(300, 440)).lightness(), 100);
    // The ID cannot break its line, so it is made small enough to be read
    // whole within the panel.
    EXPECT_LE(QFontMetricsF(frame->LblUserID->Font()->toQFont()).horizontalAdvance(kUno),
              shell::TFrameProfile::kContainerWidth - 16);
    // Clicking the ID copies it to the clipboard and shows exactly one "Copied" message in the
    // current language.
    frame->LblUserID->Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), kUno);
    EXPECT_EQ(dialogs.messages(), QStringList{PickLangText(QStringLiteral("Copied|Kopyalandı"))});

    // A second call with the form makes a fresh frame on it.
    host::MrvApp()->CallUserProfile(homeForm());
    // Flushing deferred deletes lets the old frame, dropped by the second call, really go, so its
    // QPointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    ASSERT_NE(shell::ProfilePage(), nullptr);
    EXPECT_EQ(shell::ProfilePage()->Parent(), homeForm());

    // Back on the list the project ends: the frame and the form it was on
    // are forgotten, and the profile opens on the list again.
    frame = shell::ProfilePage();
    (void)list->OnActivate.fire(list.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    // After the project ends the list holds no single-project form, so the next ShowProfileFrame
    // puts the frame on the list.
    EXPECT_TRUE(list->AppSingleProjectForm.isNull());
    shell::ShowProfileFrame();
    ASSERT_NE(shell::ProfilePage(), nullptr);
    EXPECT_EQ(shell::ProfilePage()->Parent(), list.get());
}

TEST_F(UserProfileEvent, LoggingOutOnTheSingleProjectsFormLeavesOnlyTheSignInForm)
{
    // A real main form, made quiet and working in a subfolder of `dir`, so the logout has the
    // whole shell around it.
    shell::TMainFormSetup setup;
    setup.environment.workingDirectory = dir.filePath(QStringLiteral("work"));
    setup.quiet = true;
    shell::TFrmMain mainForm(nullptr, setup);
    openAs("uno@example.com", "Uno");
    QPointer<shell::TFrameProfile> frame = shell::ProfilePage();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(homeForm()->Visible());

    // Queues the first button as the answer to the task dialog the logout click raises.
    dialogs.answerTask(platform::kTaskDialogFirstButton);
    // Held through a QPointer, so the form's deletion at logout can be seen.
    QPointer<toolkit::TForm> home = homeForm();
    frame->RecLogout->Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(auth.GetToken(), QString());
    // The project's form goes with the session.
    EXPECT_TRUE(home.isNull());
    // After logout the list is hidden and emptied, the frame and the single project form are gone,
    // and the sign-in form is the only one shown.
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(list->ListProjects->ItemCount(), 0);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(shell::SingleProjectFormOrNull(), nullptr);
    ASSERT_NE(shell::FrmBaseLogin(), nullptr);
    EXPECT_TRUE(shell::FrmBaseLogin()->Visible());
    EXPECT_FALSE(mainForm.Visible());
    // Safe to run after logout: homeForm finds nothing and only the list and the script host
    // remain to release.
    closeList();
}

} // namespace
