// The profile frame over the project list against the stand-in cloud: what
// it shows, copying the user ID, exit without a question, logout and
// account deletion ending the session, and the report form.

#include "shell/account/frame_profile.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "platform/dialogs.h"
#include "platform/tasks.h"
#include "services/cloud/saved_login.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_hooks.h"
#include "shell/account/account_messages.h"
#include "shell/account/account_screens.h"
#include "shell/account/frm_report.h"
#include "shell/account/slide_animation.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/testsupport/screen_keys.h"
#include "shell/frm_main.h"
#include "shell/login/frm_base_login.h"
#include "shell/shell_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/forms/application.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/testsupport/window_input.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace accounttest;
using services::PickLangText;

// Each test starts with Ana signed in and her login saved, the project list shown, a main form
// ready, and the hook that ends the running project counting its calls; the destructor undoes the
// shared state so no test sees another's.
class Profile : public AccountStandInTest {
protected:
    Profile()
    {
        shell::InstallAccountScreens();
        // signIn gives the auth service a token, which the logout and deletion tests later expect
        // to become empty; UserInfo is filled by hand with the same mail and password and the
        // display name the frame shows.
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::UserInfo.userName = shelltest::kAnaMail;
        services::UserInfo.userPassword = shelltest::kAnaPassword;
        services::UserInfo.userDisplayName = QStringLiteral("Ana");
        // A saved login exists before each test, so logout and deletion can be seen wiping it
        // through ReadSavedLogin.
        services::SaveLoginInfo(shelltest::kAnaMail, shelltest::kAna, shelltest::kAnaPassword, 1);
        list = std::make_unique<shell::TFrmProjectList>(nullptr);
        list->Show();
        // The hook records the token at the moment the project ends; a non-empty record proves the
        // project was ended before the session was forgotten.
        shell::AccountHooks().EndRunningProject = [this] {
            ++projectsEnded;
            tokenWhenProjectEnded = auth.GetToken();
        };
        // The program's main form; closing it ends the run.
        shell::TMainFormSetup setup;
        setup.environment.workingDirectory = dir.filePath(QStringLiteral("work"));
        setup.quiet = true;
        // The main form is made quiet with its working directory under the test's directory;
        // OnClose only counts, so Exit can be observed without the close ending the test run.
        mainForm = std::make_unique<shell::TFrmMain>(nullptr, setup);
        mainForm->OnClose = toolkit::TCloseEvent([this](QObject *, toolkit::TCloseAction &) { ++mainClosed; });
    }
    ~Profile() override
    {
        // Teardown order: the list goes first with its close query emptied, then screens and hooks
        // go back to default-made values, and the main form last, since the sign-in form shown
        // after logout keeps a pointer to it.
        if (list)
            list->OnCloseQuery = toolkit::TCloseQueryEvent();
        list.reset();
        shell::ShellScreens() = shell::TShellScreens();
        shell::AccountHooks() = shell::TAccountHooks();
        mainForm.reset();
    }
    shell::TFrameProfile *open()
    {
        // Opens the panel the way a user does, through the list's menu picture, then finds the
        // frame by name among the list's components.
        list->ImgMenu->Click();
        auto *frame = qobject_cast<shell::TFrameProfile *>(list->FindComponent(QStringLiteral("FrameProfile")));
        if (frame)
            frame->FloatContainerAnimation->Finish();
        return frame;
    }

    std::unique_ptr<shell::TFrmMain> mainForm;
    std::unique_ptr<shell::TFrmProjectList> list;
    int projectsEnded = 0;
    int mainClosed = 0;
    QString tokenWhenProjectEnded;
};

// Checks the texts the panel shows, that an empty ID copies nothing, that a click on the body
// hides the panel, and that opening again reuses the same object.
TEST_F(Profile, SlidesInWithTheUsersNameAndClosesOnTheVeil)
{
    shell::TFrameProfile *frame = open();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Visible());
    EXPECT_EQ(frame->Parent(), list.get());
    EXPECT_EQ(frame->LblDisplayName->Text(), QStringLiteral("Ana"));
    // Over the project list the ID label stays empty; only the single project mode fills it.
    EXPECT_EQ(frame->LblUserID->Text(), QString());
    // X of 0 after the finished slide means the container is fully in.
    EXPECT_FLOAT_EQ(frame->RecProfileContainer->Position()->X(), 0);
    EXPECT_FALSE(frame->RecReports->Visible());
    EXPECT_EQ(frame->LblVersion->Text(), QStringLiteral("Morvane v1.1.0.372\n20240309.141314"));
    EXPECT_EQ(frame->LblLogout->Text(), PickLangText(QStringLiteral("Logout|Oturum Kapat")));
    EXPECT_EQ(frame->LblDeleteAccount->Text(), PickLangText(QStringLiteral("Delete Account|Hesabı Sil")));
    EXPECT_EQ(frame->LblExit->Text(), PickLangText(QStringLiteral("Exit|Çıkış")));

    // Without an ID there is nothing to copy.
    frame->LblUserID->Click();
    // No "Copied" message is shown, because there was no ID to copy.
    EXPECT_TRUE(dialogs.messages().isEmpty());
    frame->RecBody->Click();
    EXPECT_FALSE(frame->Visible());
    // Opened again, the same frame comes back.
    EXPECT_EQ(open(), frame);
    EXPECT_TRUE(frame->Visible());
}

TEST_F(Profile, InSingleProjectModeItShowsTheUserIDToCopy)
{
    // The script host is started for AppUserGUID to be read from, and released at the end of the
    // test.
    host::InitScriptHost();
    host::MrvApp()->setProperty("AppUserGUID", shelltest::kAna);
    toolkit::TForm projectForm{nullptr};
    list->AppSingleProject = true;
    // With the single project flag set, the hook hands over the form the frame must be made on, so
    // it is looked up there and not on the list.
    shell::AccountHooks().SingleProjectForm = [&projectForm] { return &projectForm; };
    list->ImgMenu->Click();
    auto *frame = qobject_cast<shell::TFrameProfile *>(projectForm.FindComponent(QStringLiteral("FrameProfile")));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Parent(), &projectForm);
    EXPECT_EQ(frame->LblUserID->Text(), shelltest::kAna);
    frame->LblUserID->Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shelltest::kAna);
    EXPECT_EQ(dialogs.messages(), QStringList{PickLangText(QStringLiteral("Copied|Kopyalandı"))});
    // The avatar's picture copies it too.
    QGuiApplication::clipboard()->clear();
    frame->ImgAvatar->Click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), shelltest::kAna);
    host::ReleaseScriptHost();
}

// Exit closes the main form once, asks nothing and leaves the project running.
TEST_F(Profile, ExitEndsTheProgramWithoutAsking)
{
    shell::TFrameProfile *frame = open();
    frame->RecExit->Click();
    EXPECT_EQ(mainClosed, 1);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(projectsEnded, 0);
}

TEST_F(Profile, EachEntrysPictureDoesWhatItsEntryDoes)
{
    shell::TFrameProfile *frame = open();
    QCoreApplication::processEvents();
    // Each picture must be visible, hold a bitmap and sit inside its own entry, since clicks on it
    // then have to act as the entry does.
    for (toolkit::TImage *image : {frame->ImgAvatar.data(), frame->ImgDeleteAccount.data(), frame->ImgLogout.data(),
                                   frame->ImgExit.data()}) {
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->Visible());
        EXPECT_FALSE(image->Bitmap()->IsEmpty()) << image->Name().toStdString();
    }
    EXPECT_EQ(frame->ImgAvatar->Parent(), frame->RecProfileAvatar.data());
    EXPECT_EQ(frame->ImgDeleteAccount->Parent(), frame->RecDeleteAccount.data());
    EXPECT_EQ(frame->ImgLogout->Parent(), frame->RecLogout.data());
    EXPECT_EQ(frame->ImgExit->Parent(), frame->RecExit.data());

    // Each answerTask sets the button for the next question; the second button declines, so both
    // questions are asked and nothing ends.
    dialogs.answerTask(platform::kTaskDialogFirstButton + 1);
    windowinput::Click(*frame->ImgDeleteAccount);
    dialogs.answerTask(platform::kTaskDialogFirstButton + 1);
    windowinput::Click(*frame->ImgLogout);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text,
              PickLangText(QStringLiteral("Are you sure you want to delete your user account?|Kullanıcı Hesabınızı "
                                          "Silmek İstediğinizden Emin Misiniz?")));
    EXPECT_EQ(dialogs.shown()[1].text,
              PickLangText(QStringLiteral("Are you sure you want to Logout ?|Oturumu Kapatmak İstediğinizden Emin Misiniz?")));
    EXPECT_EQ(projectsEnded, 0);
    // Exit by its picture closes the main form and adds no third question.
    windowinput::Click(*frame->ImgExit);
    EXPECT_EQ(mainClosed, 1);
    EXPECT_EQ(dialogs.shown().size(), 2u);
}

// Declined, logout changes nothing; confirmed, it ends the project first, then clears token,
// password and saved login, hides the frame and the emptied list, and leaves the sign-in form up,
// bound to the main form, with the program still running.
TEST_F(Profile, LogoutAsksThenEndsTheProjectAndForgetsTheSession)
{
    shell::TFrameProfile *frame = open();
    dialogs.answerTask(platform::kTaskDialogFirstButton + 1);
    frame->RecLogout->Click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown().front().text,
              PickLangText(QStringLiteral("Are you sure you want to Logout ?|Oturumu Kapatmak İstediğinizden Emin Misiniz?")));
    EXPECT_EQ(projectsEnded, 0);
    EXPECT_FALSE(auth.GetToken().isEmpty());

    dialogs.answerTask(platform::kTaskDialogFirstButton);
    frame->RecLogout->Click();
    EXPECT_EQ(projectsEnded, 1);
    EXPECT_FALSE(tokenWhenProjectEnded.isEmpty()); // the project ended first
    EXPECT_EQ(auth.GetToken(), QString());
    // After logout the auth service reports its hashed password as the text "none", not as an
    // empty string.
    EXPECT_EQ(auth.GetHashedPassword(), QStringLiteral("none"));
    EXPECT_FALSE(services::UserInfo.isLoggedIn);
    EXPECT_EQ(services::UserInfo.userPassword, QString());
    services::TUserInfo saved;
    services::ReadSavedLogin(saved);
    EXPECT_EQ(saved.userName, QString());
    EXPECT_EQ(saved.userGUID, QString());
    EXPECT_EQ(saved.userPassword, QString());
    EXPECT_EQ(saved.autoLogin, 0);
    EXPECT_FALSE(frame->Visible());
    EXPECT_FALSE(list->Visible());
    EXPECT_EQ(list->ListProjects->ItemCount(), 0);
    EXPECT_EQ(mainClosed, 0);
    // The sign-in form is the screen left.
    ASSERT_NE(shell::FrmBaseLogin(), nullptr);
    EXPECT_TRUE(shell::FrmBaseLogin()->Visible());
    EXPECT_EQ(shell::FrmBaseLogin()->FrmMain, mainForm.get());
    EXPECT_FALSE(mainForm->Visible());
}

// Three rounds: a refusal from the cloud, a failing cloud, then a real deletion; only the last one
// ends the session.
TEST_F(Profile, DeletingTheAccount)
{
    shell::TFrameProfile *frame = open();
    // Refused: the reply is shown with the error and nothing changes.
    cloud.queueCanned({{"path", shelltest::kApiPath},
                       {"procedure", "PrgProc_QD_DelMember"},
                       {"value", R"([{"Result_ID":0,"Result_Description":"kept"}])"}});
    dialogs.answerTask(platform::kTaskDialogFirstButton);
    frame->RecDeleteAccount->Click();
    EXPECT_EQ(dialogs.shown().front().text,
              PickLangText(QStringLiteral("Are you sure you want to delete your user account?|Kullanıcı Hesabınızı "
                                          "Silmek İstediğinizden Emin Misiniz?")));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("0") + PickLangText(QStringLiteral(
                                                    " : ERROR!!! Unable to Delete Account!| : HATA: Hesap Silinemedi!"))});
    EXPECT_TRUE(frame->Visible());
    EXPECT_FALSE(auth.GetToken().isEmpty());
    EXPECT_EQ(projectsEnded, 0);

    // A failing cloud is told, not thrown.
    cloud.queueCanned({{"path", shelltest::kApiPath}, {"status", 500}});
    dialogs.answerTask(platform::kTaskDialogFirstButton);
    frame->RecDeleteAccount->Click();
    EXPECT_EQ(dialogs.messages().last(), PickLangText(shell::kCloudFailedMessage));
    EXPECT_FALSE(auth.GetToken().isEmpty());

    // With no canned reply queued, the deletion goes through.
    dialogs.answerTask(platform::kTaskDialogFirstButton);
    frame->RecDeleteAccount->Click();
    EXPECT_EQ(dialogs.messages().last(), PickLangText(QStringLiteral("Account Deleted!|Hesap Silindi")));
    EXPECT_EQ(projectsEnded, 1);
    EXPECT_FALSE(tokenWhenProjectEnded.isEmpty());
    EXPECT_EQ(auth.GetToken(), QString());
    services::TUserInfo saved;
    services::ReadSavedLogin(saved);
    EXPECT_EQ(saved.userName, QString());
    EXPECT_EQ(saved.userPassword, QString());
    EXPECT_FALSE(frame->Visible());
    EXPECT_FALSE(list->Visible());
    ASSERT_NE(shell::FrmBaseLogin(), nullptr);
    EXPECT_TRUE(shell::FrmBaseLogin()->Visible());
    // A new auth service that cannot sign in proves the account is gone from the cloud and not
    // only forgotten here.
    services::TAuthService fresh;
    EXPECT_FALSE(fresh.UserLogin(shelltest::kAnaMail, shelltest::kAnaPassword, services::cltNormal));
}

// Signs in and sets the active firm and project before the report form is made.
class Report : public AccountStandInTest {
protected:
    Report()
    {
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
        form = std::make_unique<shell::TFrmReport>(nullptr);
    }
    std::unique_ptr<shell::TFrmReport> form;
};

TEST_F(Report, TheUserActionsCaptionIsEnglishInBothLanguages)
{
    // Each pass makes its own form under that interface language; the caption must be the same
    // English text in both.
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        services::ScopedUILanguage ui{QLatin1String(language)};
        shell::TFrmReport report(nullptr);
        EXPECT_EQ(report.BtnUserActions->Text(), QStringLiteral("Run User Actions"));
    }
}

TEST_F(Report, ShowsTheCloudsPageAsHTMLOrTheBlankReport)
{
    // One row per reply: page HTML is shown as given, while an empty row list or an empty HTML
    // field falls back to kBlankReportHTML, and no row shows a message.
    const struct {
        const char *name;
        std::string rows;
        QString shown;
    } rows[] = {
        {"a report", R"([{"HTML":"<p>Stock <b>report</b></p>"}])", QStringLiteral("<p>Stock <b>report</b></p>")},
        {"no rows", "[]", shell::kBlankReportHTML},
        {"an empty page", R"([{"HTML":""}])", shell::kBlankReportHTML},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.queueCanned({{"path", shelltest::kApiPath},
                           {"procedure", "PrgProc_QD_Cloud_ListOfFirmProjectReports"},
                           {"value", row.rows}});
        form->BtnReport->Click();
        EXPECT_EQ(form->ReportBrowser->html(), row.shown);
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace

namespace {

// Escape hides the panel but leaves the project list under it visible.
TEST_F(Profile, EscapeClosesThePanel)
{
    shell::TFrameProfile *frame = open();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->Visible());
    screenkeys::PressEscape(*list->window());
    EXPECT_FALSE(frame->Visible());
    EXPECT_TRUE(list->Visible());
}

} // namespace

namespace {

// Asked for from the profile panel, the report comes up over that screen;
// at its smallest its top row still holds both buttons.
TEST_F(Profile, TheReportOpensOverTheScreenAndKeepsItsTopRowAtItsSmallest)
{
    shell::TFrameProfile *frame = open();
    ASSERT_NE(frame, nullptr);
    // The list window is moved off the origin, so the report has to follow it to be centred over
    // it.
    list->window()->move(30, 20);
    // The reports entry is hidden by default, so it is made visible before its handler is called
    // directly.
    frame->RecReports->SetVisible(true);
    frame->RecReportsClick();
    QPointer<shell::TFrmReport> report = shell::FrmReport();
    ASSERT_FALSE(report.isNull());
    QCoreApplication::processEvents();
    const QPoint listCentre = list->window()->geometry().center();
    const QPoint reportCentre = report->window()->geometry().center();
    // Centres may differ by up to 12 pixels, counted as the sum of the x and y gaps.
    EXPECT_LE((listCentre - reportCentre).manhattanLength(), 12)
        << reportCentre.x() << "," << reportCentre.y() << " over " << listCentre.x() << "," << listCentre.y();

    // Asked to shrink to 50 by 50, the window ends at its smallest size; every one of the four
    // controls must then lie fully inside it and be non-empty.
    report->window()->resize(50, 50);
    QCoreApplication::processEvents();
    const QRect inside = report->window()->rect();
    for (toolkit::TControl *control : std::initializer_list<toolkit::TControl *>{
             report->BtnReport, report->CmbUserActionList, report->BtnUserActions, report->ReportBrowser}) {
        const QWidget *view = control->view();
        const QRect placed(view->mapTo(report->window(), QPoint()), view->size());
        EXPECT_TRUE(inside.contains(placed) && !placed.isEmpty()) << control->Name().toStdString();
    }
    // At that size the action list must still be at least 60 pixels wide.
    EXPECT_GE(report->CmbUserActionList->view()->width(), 60);
    report->Free();
}

} // namespace
