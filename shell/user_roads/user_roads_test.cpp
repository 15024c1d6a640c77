// The program walked the way a user walks it: the real main form in this
// process against the stand-in cloud, input through the windows, and at
// each step what the user would see: which windows are on screen and
// usable (no modal window in the way), their titles, and that the next
// click lands.

#include "shell/user_roads/testsupport/user_road.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "toolkit/controls/list_widget.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "platform/scripted_dialogs.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/saved_login.h"
#include "services/form_template.h"
#include "services/service_settings.h"
#include "services/session_globals.h"
#include "shell/account/frame_profile.h"
#include "shell/account/slide_animation.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/login/frm_base_login.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_form.h"
#include "shell/tray_menu.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

using roadtest::UserRoad;
using shell::FrmBaseLogin;
using shell::FrmProjectList;
using shell::templates::T_FrmBaseTemplateForm;
using shell::templates::detail::CurrentTemplateDetail;
using shell::templates::detail::CurrentThreadForm;

// The caption of the item list that the Stock project's main script opens.
const QString kStockItems = QStringLiteral("Stock/Items");
const QString kProjectListTitle = QStringLiteral("Morvane");

// Null when no visible form has that caption or it is not a template list. Steps use the null to
// tell that the list has closed.
T_FrmBaseTemplateForm *stockItems()
{
    return qobject_cast<T_FrmBaseTemplateForm *>(roadtest::UserRoad::visibleFormCaptioned(kStockItems));
}

// A row of a template list, at a point given from the row's right edge
// (the row's Edit sits at its right end) or its centre.
void clickTemplateRow(T_FrmBaseTemplateForm &list, int row, int fromRightEdge = -1)
{
    auto *rows = list.FormListView->listWidget();
    const QRect box = rows->visualRect(rows->model()->index(row, 0));
    // With `fromRightEdge` 40 and a row box whose right edge is x=399, the click lands at x=359 on
    // the row's vertical centre; a negative value clicks the box centre.
    const QPoint spot = fromRightEdge < 0 ? box.center() : QPoint(box.right() - fromRightEdge, box.center().y());
    UserRoad::clickAt(rows->viewport(), spot);
}

// Also waits for the loading screen to go, so a project's opening has finished before the list
// counts as usable.
bool projectListUsable() { return UserRoad::usable(FrmProjectList()) && !FrmProjectList()->loadingScreen->Visible(); }

class UserRoads : public UserRoad {};

// Sign in, open a project whose main script opens a template list, pick a
// record (thread entry form), go back, edit a record (detail form), leave
// the list, log out and sign in again.
TEST_F(UserRoads, SignInOpenAProjectWorkInItsListsLogOutAndSignInAgain)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    // Steps run inside `drive()` below, while this scope is still alive, so lambdas may capture
    // locals by reference. The QPointer turns null if the first list is deleted.
    QPointer<shell::TFrmProjectList> firstList;
    then(QStringLiteral("the project list replaces the sign-in form"), projectListUsable, [&] {
        firstList = FrmProjectList();
        EXPECT_EQ(visibleWindowTitles(), QStringList{kProjectListTitle});
        EXPECT_TRUE(listShows(*firstList, QStringLiteral("Stock")));
        clickProject(*firstList, QStringLiteral("Stock"));
    });
    then(QStringLiteral("the project's main script shows its item list"), [] { return stockItems() != nullptr; },
         [] {
             T_FrmBaseTemplateForm &items = *stockItems();
             EXPECT_TRUE(usable(&items));
             // The item list runs modally, so the project list must count as blocked.
             EXPECT_TRUE(blocked(FrmProjectList()->window())) << "the item list runs modally over the projects";
             const QRect list = FrmProjectList()->window()->geometry();
             const QRect shown = items.window()->geometry();
             // A Manhattan distance of up to 4 px between the centres still counts as centred.
             EXPECT_LE((list.center() - shown.center()).manhattanLength(), 4) << "centred over the project list";
             // The seed gives the Stock list three records; row 1 is the one picked.
             ASSERT_EQ(items.FormListView->Items()->Count(), 3);
             clickTemplateRow(items, 1);
         });
    then(QStringLiteral("the picked record's thread entry form is on screen"),
         [] { return CurrentThreadForm() && CurrentThreadForm()->Visible(); },
         [] {
             auto &thread = *CurrentThreadForm();
             // Opened from a modal list, it must take input all the same.
             EXPECT_TRUE(usable(&thread));
             EXPECT_TRUE(blocked(stockItems()->window())) << "the thread form stays on top until closed";
             // The project list must hold this thread form for the tray's hide and show to reach
             // it.
             EXPECT_EQ(FrmProjectList()->FrmThreadsView, &thread) << "the tray's hide and show must reach it";
             click(*thread.BtnGoBack);
             EXPECT_FALSE(thread.Visible()) << "the back button's click did not land";
         });
    then(QStringLiteral("back on the item list, which takes input again"), [] { return usable(stockItems()); },
         [] {
             // A user takes more than the second in which the list ignores
             // a further click on its rows.
             T_FrmBaseTemplateForm &items = *stockItems();
             // Fires the guard timer's handler directly, up to 10 times, until the list drops the
             // timer, instead of waiting out its second.
             for (int tick = 0; tick < 10 && items.ClickGuardTimer(); ++tick)
                 (void)items.ClickGuardTimer()->OnTimer.fire(items.ClickGuardTimer());
             // The row's Edit opens its record.
             clickTemplateRow(items, 2, 40);
         });
    then(QStringLiteral("the record form is on screen"),
         [] { return CurrentTemplateDetail() && CurrentTemplateDetail()->Visible(); },
         [] {
             auto &detail = *CurrentTemplateDetail();
             EXPECT_TRUE(usable(&detail));
             closeWindow(detail);
             EXPECT_FALSE(detail.Visible());
         });
    then(QStringLiteral("the item list is closed by its window's close button"), [] { return usable(stockItems()); },
         [] { closeWindow(*stockItems()); });
    // Ready once the item list is no longer a visible form.
    then(QStringLiteral("the project list is back and usable"), [] { return stockItems() == nullptr; },
         [&] {
             EXPECT_TRUE(projectListUsable());
             EXPECT_EQ(visibleWindowTitles().size(), 1) << visibleWindowTitles().join(u'|').toStdString();
         });
    logoutThroughProfile();
    then(QStringLiteral("the sign-in form is alone on screen after the logout"),
         [] { return usable(FrmBaseLogin()); },
         [] { EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Login")}); });
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    // Waits for a list other than the first one; if the first list was deleted, the null QPointer
    // differs from any live list.
    then(QStringLiteral("a new project list after the second sign-in"),
         [&] { return projectListUsable() && FrmProjectList() != firstList; },
         [&] {
             EXPECT_EQ(visibleWindowTitles(), QStringList{kProjectListTitle});
             EXPECT_TRUE(listShows(*FrmProjectList(), QStringLiteral("Stock")));
         });
    drive();
    // Logging out and signing in again must not have closed the main form.
    EXPECT_EQ(runEnded, 0);
}

TEST_F(UserRoads, DeletingTheAccountLeavesTheSignInFormWhichNoLongerKnowsTheMember)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable, [this] {
        click(*FrmProjectList()->ImgMenu);
        shell::TFrameProfile *profile = shell::ProfilePage();
        ASSERT_NE(profile, nullptr);
        profile->FloatContainerAnimation->Finish();
        // Confirms the deletion ahead of the click that asks for it.
        dialogs.answerTask(platform::kTaskDialogFirstButton);
        click(*profile->RecDeleteAccount);
    });
    then(QStringLiteral("the sign-in form is alone on screen after the deletion"),
         [] { return usable(FrmBaseLogin()); },
         [this] {
             EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Login")});
             EXPECT_TRUE(dialogs.messages().contains(QStringLiteral("Account Deleted!")));
         });
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    // Ready only when the refusal message has been recorded.
    then(QStringLiteral("the deleted member is refused"),
         [this] { return dialogs.messages().contains(QStringLiteral("Please check your credential")); },
         [] {
             EXPECT_TRUE(usable(FrmBaseLogin()));
             EXPECT_EQ(visibleWindowTitles(), QStringList{QStringLiteral("Login")});
         });
    drive();
}

TEST_F(UserRoads, AutomaticSignInThenLogoutThenSignInThroughTheForm)
{
    // Points the saved-login storage at the program's work directory before anything is saved
    // there.
    services::AppPath = dir.filePath(QStringLiteral("work")) + u'/';
    // A login saved before the start, so the program signs in by itself.
    services::SaveLoginInfo(shelltest::kAnaMail, QString(), shelltest::kAnaPassword, 1);
    startProgram();
    then(QStringLiteral("the project list comes up without the sign-in form"), projectListUsable, [] {
        // The sign-in form was never made.
        EXPECT_EQ(FrmBaseLogin(), nullptr);
        EXPECT_EQ(visibleWindowTitles(), QStringList{kProjectListTitle});
    });
    logoutThroughProfile();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is back"), projectListUsable,
         [] { EXPECT_EQ(visibleWindowTitles(), QStringList{kProjectListTitle}); });
    drive();
}

// A member with one project sees it open at once; closing the list then
// ends the run where there is no tray to bring the program back.
TEST_F(UserRoads, ClosingTheSingleProjectListWithoutATrayEndsTheRun)
{
    startProgram(false);
    signInThroughForm(roadtest::kSoloMail, roadtest::kSoloPassword);
    then(QStringLiteral("the only project opens by itself"),
         [] { return visibleFormCaptioned(QStringLiteral("Solo desk")) != nullptr; },
         [this] {
             ASSERT_NE(FrmProjectList(), nullptr);
             EXPECT_TRUE(FrmProjectList()->AppSingleProject);
             EXPECT_EQ(runEnded, 0);
             // The close reaches the main form within this same action, so `runEnded` can be
             // checked on the next line.
             closeWindow(*FrmProjectList());
             EXPECT_EQ(runEnded, 1) << "the program would live on with nothing to reach it";
             EXPECT_TRUE(dialogs.shown().empty()) << "a single project's list closes without a question";
         });
    drive();
}

TEST_F(UserRoads, ClosingTheSingleProjectListWithATrayLeavesTheRunToTheTray)
{
    startProgram(true);
    signInThroughForm(roadtest::kSoloMail, roadtest::kSoloPassword);
    then(QStringLiteral("the only project opens by itself"),
         [] { return visibleFormCaptioned(QStringLiteral("Solo desk")) != nullptr; },
         [this] {
             closeWindow(*FrmProjectList());
             // With a tray, the list is only hidden and the run goes on.
             EXPECT_FALSE(FrmProjectList()->Visible());
             EXPECT_EQ(runEnded, 0);
         });
    drive();
}

TEST_F(UserRoads, WithoutACloudTheSignInSaysWhichSettingNamesIt)
{
    const struct {
        const char *cloudHost;
        const char *shown;
    } rows[] = {
        {"", "No cloud is set"},
        // Nothing listens on port 9 of the loopback.
        {"127.0.0.1", "The cloud cannot be reached at 127.0.0.1"},
    };
    for (const auto &row : rows) {
        // Failures are labelled with the host of the row being tried.
        SCOPED_TRACE(row.cloudHost);
        // An empty host and an unreachable loopback host; the probe goes to port 9 and gives up
        // after 500 ms.
        setSetting(services::kCloudHost, QString::fromLatin1(row.cloudHost));
        setSetting(services::kProbeHost, QString());
        setSetting(services::kProbePort, 9);
        setSetting(services::kProbeTimeoutMs, 500);
        // Each row starts from a fresh main form.
        mainForm.reset();
        startProgram();
        // Earlier rows leave messages behind, so readiness waits for the count to pass this
        // number.
        const int before = int(dialogs.messages().size());
        signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
        then(QStringLiteral("the user is told why nothing happens"),
             [this, before] { return int(dialogs.messages().size()) > before; },
             [this, row] {
                 const QString told = dialogs.messages().constLast();
                 EXPECT_TRUE(told.startsWith(QString::fromLatin1(row.shown))) << told.toStdString();
                 // The message names the setting key and the settings file, so the user knows
                 // where to correct it.
                 EXPECT_TRUE(told.contains(QStringLiteral("cloud/host"))) << told.toStdString();
                 EXPECT_TRUE(told.contains(settings.path())) << told.toStdString();
                 EXPECT_TRUE(usable(FrmBaseLogin())) << "the user can correct and try again";
             });
        // One road per row; `drive` leaves `steps_` empty, so the rows do not mix.
        drive();
    }
}

TEST_F(UserRoads, AProjectWithoutAMainScriptSaysSoAndTheListStaysUsable)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable,
         [] { clickProject(*FrmProjectList(), QStringLiteral("Blank")); });
    // Ready on the first message recorded.
    then(QStringLiteral("the user is told the project has no main script"),
         [this] { return !dialogs.messages().isEmpty(); },
         [this] {
             EXPECT_TRUE(dialogs.messages().constLast().startsWith(
                 QStringLiteral("The project \"Blank\" has no main script")))
                 << dialogs.messages().constLast().toStdString();
             // The failed opening must leave the project list on screen and taking input.
             EXPECT_TRUE(projectListUsable());
         });
    drive();
}

TEST_F(UserRoads, ARightClickOnAProjectOffersToLeaveIt)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable, [this] {
        // No: the list is only refreshed.
        dialogs.answerTask(platform::kTaskDialogFirstButton + 1);
        clickProject(*FrmProjectList(), QStringLiteral("Blank"), Qt::RightButton);
        // Nothing was asked if no dialog was recorded, and the remaining checks would mean
        // nothing.
        ASSERT_FALSE(dialogs.shown().empty()) << "the right-click asked nothing";
        EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Leave Project?"));
        // Refused, so the project stays in the list.
        EXPECT_TRUE(listShows(*FrmProjectList(), QStringLiteral("Blank")));
        // The next right-click gets the first button and leaves the project.
        dialogs.answerTask(platform::kTaskDialogFirstButton);
        clickProject(*FrmProjectList(), QStringLiteral("Blank"), Qt::RightButton);
        EXPECT_FALSE(listShows(*FrmProjectList(), QStringLiteral("Blank")));
        // Leaving one project keeps the others.
        EXPECT_TRUE(listShows(*FrmProjectList(), QStringLiteral("Stock")));
        EXPECT_FALSE(FrmProjectList()->loadingScreen->Visible()) << "a right-click opens nothing";
    });
    drive();
}

// The tray's "Hide Morvane" and "Show Morvane" (with "Auto Hide") reach the
// forms of the open project: the item list and the thread entry form.
TEST_F(UserRoads, TheTrayHidesAndShowsTheOpenProjectsForms)
{
    startProgram(true);
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable,
         [] { clickProject(*FrmProjectList(), QStringLiteral("Stock")); });
    then(QStringLiteral("the item list is on screen"), [] { return stockItems() != nullptr; },
         [] { clickTemplateRow(*stockItems(), 0); });
    // Filled in by a step and read by later ones, all run from `drive()` while this scope is
    // alive.
    QPointer<T_FrmBaseTemplateForm> items;
    then(QStringLiteral("the thread entry form is on screen"),
         [] { return CurrentThreadForm() && CurrentThreadForm()->Visible(); },
         [&] {
             items = stockItems();
             shell::TTrayMenu &menu = mainForm->Tray()->Menu();
             // Turns on the tray's Auto Hide before the hide is triggered.
             menu.MnuAutoHide->trigger();
             menu.MnuMorvaneHide->trigger();
             // The hide takes every window off screen, forms of the open project included.
             EXPECT_EQ(visibleWindowTitles(), QStringList()) << "everything goes off screen";
             menu.MnuMorvaneShowApp->trigger();
             EXPECT_TRUE(CurrentThreadForm()->Visible());
             EXPECT_TRUE(items->Visible());
             EXPECT_TRUE(FrmProjectList()->Visible());
             // After the show, the thread form is back on top and takes input.
             EXPECT_TRUE(usable(CurrentThreadForm()));
             click(*CurrentThreadForm()->BtnGoBack);
         });
    then(QStringLiteral("the item list takes input again"), [&] { return usable(items); },
         [&] { closeWindow(*items); });
    then(QStringLiteral("the project list is back"), projectListUsable, [] {
        // A click on a project frees the thread entry form of the one before.
        QPointer<toolkit::TForm> thread(CurrentThreadForm());
        clickProject(*FrmProjectList(), QStringLiteral("Blank"));
        // Runs the pending deleteLater calls, so the QPointer reflects whether the form was freed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(thread.isNull());
        EXPECT_EQ(FrmProjectList()->FrmThreadsView, nullptr);
    });
    // A step with no action: the road only waits until the blank project's opening is over before
    // it ends.
    then(QStringLiteral("the blank project's opening is over"), projectListUsable);
    drive();
}

// The first visible template list whose CallTemplate is ftPollexs, or null.
T_FrmBaseTemplateForm *surveyList()
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms()) {
        auto *list = qobject_cast<T_FrmBaseTemplateForm *>(form);
        if (list && list->Visible() && list->CallTemplate == services::ftPollexs)
            return list;
    }
    return nullptr;
}

// A choice is ticked on its box: the room right of its caption takes no
// click.
void clickItsBox(toolkit::TControl &choice)
{
    QWidget *view = choice.view();
    // Clicks 8 px in from the left edge at half height, where the box sits.
    UserRoad::clickAt(view, QPoint(8, view->height() / 2));
}

// Null when the answering form does not exist or is hidden.
shell::TFrmPollexAnswers *shownSurvey()
{
    shell::TFrmPollexAnswers *form = shell::FrmPollexAnswers();
    return form && form->Visible() ? form : nullptr;
}

// A run started in the survey list belongs to the one thread its opening
// makes: every answer is sent with that thread's key, the sending marks
// that same thread completed, and the run's answers file is its own.
TEST_F(UserRoads, ASurveyRunStartedInTheSurveyListIsAnsweredSentAndOwnedByItsThread)
{
    const auto runsOfTheSurvey = [this] {
        std::vector<cloudtest::ControlJson> runs;
        for (const auto &row : cloud.control("GET", QStringLiteral("tables/rec_threads")))
            if (row.contains("Thread_Pollex_GUID") && row["Thread_Pollex_GUID"].is_string() &&
                row["Thread_Pollex_GUID"] == "P1")
                runs.push_back(row);
        return runs;
    };
    // A missing or non-string thread key counts as the empty string, so `answersOf("")` finds
    // answers that no thread owns. The result is sorted so order does not matter.
    const auto answersOf = [this](const std::string &thread) {
        QStringList choices;
        for (const auto &row : cloud.control("GET", QStringLiteral("tables/rec_pollexanswers")))
            if (row.contains("Answer_Thread_GUID") &&
                (row["Answer_Thread_GUID"].is_string() ? row["Answer_Thread_GUID"].get<std::string>() : std::string()) ==
                    thread)
                choices << QString::fromStdString(row.value("Answer_Choice_GUID", std::string()));
        choices.sort();
        return choices;
    };
    // Counted before the program starts, so the seed's own runs do not affect the checks.
    const std::size_t runsBefore = runsOfTheSurvey().size();
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable,
         [] { clickProject(*FrmProjectList(), QStringLiteral("Surveys")); });
    then(QStringLiteral("the project's main script shows its survey list"), [] { return surveyList() != nullptr; },
         [] {
             T_FrmBaseTemplateForm &list = *surveyList();
             EXPECT_TRUE(usable(&list));
             ASSERT_GE(list.FormListView->Items()->Count(), 1);
             clickTemplateRow(list, 0);
         });
    std::string run;
    then(QStringLiteral("the picked survey's answering form is on screen"), [] { return shownSurvey() != nullptr; },
         [&] {
             shell::TFrmPollexAnswers &survey = *shownSurvey();
             EXPECT_TRUE(usable(&survey)) << "opened from a modal list, it must take input";
             const auto runs = runsOfTheSurvey();
             // Opening the form must add exactly one thread.
             ASSERT_EQ(runs.size(), runsBefore + 1) << "the opening makes the run's one thread";
             run = runs.back().value("Thread_GUID", std::string());
             ASSERT_FALSE(run.empty());
             EXPECT_EQ(survey.ThreadGUID.toStdString(), run);
             click(*survey.BtnStartSurvey);
             // Starting moves the form from its start layout to the body layout.
             ASSERT_EQ(survey.ShownLayout(), shell::TFrmPollexAnswers::lkBody);
             clickItsBox(*survey.ChoiceRows()[0].control);  // Friends
             click(*survey.BtnNext);
             ASSERT_EQ(survey.ShownLayout(), shell::TFrmPollexAnswers::lkMatrix);
             // Matrix row r gets column r + 1: row 0 column 1, row 1 column 2, row 2 column 3.
             for (int row = 0; row < 3; ++row)
                 clickItsBox(*survey.MatrixCell(row, row + 1));
             click(*survey.BtnGridNext);
             ASSERT_EQ(survey.ShownLayout(), shell::TFrmPollexAnswers::lkBody);
             type(*survey.ChoiceRows()[0].entry, QStringLiteral("Kind people"));
             click(*survey.BtnNext);
             clickItsBox(*survey.ChoiceRows()[1].control);  // 5, the prime
             click(*survey.BtnNext);
             ASSERT_EQ(survey.ShownLayout(), shell::TFrmPollexAnswers::lkFinish);
             click(*survey.BtnSendSurvey);
         });
    then(QStringLiteral("the sent survey closes and the list takes input again"),
         [] { return shell::FrmPollexAnswers() && !shell::FrmPollexAnswers()->Visible() && usable(surveyList()); },
         [&] {
             // Six answers in all: three single choices and the three matrix cells, all under this
             // run's thread.
             EXPECT_EQ(answersOf(run), (QStringList{QStringLiteral("Q1C1"), QStringLiteral("Q2R1C1"),
                                                    QStringLiteral("Q2R2C2"), QStringLiteral("Q2R3C3"),
                                                    QStringLiteral("Q3C1"), QStringLiteral("Q4C2")}));
             EXPECT_TRUE(answersOf(std::string()).isEmpty()) << "answers no run owns";
             const auto runs = runsOfTheSurvey();
             ASSERT_EQ(runs.size(), runsBefore + 1) << "the sending adds no thread";
             EXPECT_EQ(runs.back().value("Thread_GUID", std::string()), run);
             const auto &completed = runs.back()["Thread_Value_Integer"];
             // Completion may be stored as the number 1 or the string "1".
             EXPECT_TRUE(completed == 1 || completed == "1") << "the run is marked completed: " << completed.dump();
             const QDir files(host::MrvApp()->fAppFilesPath);
             // The answers file carries the run's key in its name; the form without a key must not
             // exist.
             EXPECT_TRUE(files.exists(QStringLiteral("Pollex_%1.answ").arg(QString::fromStdString(run))));
             EXPECT_FALSE(files.exists(QStringLiteral("Pollex_.answ")));
             // A second run from the same list is a run of its own, picked
             // after the second in which the list ignores further clicks.
             T_FrmBaseTemplateForm &list = *surveyList();
             for (int tick = 0; tick < 10 && list.ClickGuardTimer(); ++tick)
                 (void)list.ClickGuardTimer()->OnTimer.fire(list.ClickGuardTimer());
             clickTemplateRow(list, 0);
         });
    then(QStringLiteral("a second run's answering form is on screen"), [] { return shownSurvey() != nullptr; },
         [&] {
             const auto runs = runsOfTheSurvey();
             // The second opening adds a second thread.
             ASSERT_EQ(runs.size(), runsBefore + 2);
             EXPECT_NE(shownSurvey()->ThreadGUID.toStdString(), run);
             EXPECT_EQ(shownSurvey()->ThreadGUID.toStdString(), runs.back().value("Thread_GUID", std::string()));
             // Going back sends nothing; the list must take input again.
             click(*shownSurvey()->BtnGoBack);
         });
    then(QStringLiteral("back on the survey list"), [] { return usable(surveyList()); },
         [] { closeWindow(*surveyList()); });
    // Ready only once the survey list has gone and the project list is usable.
    then(QStringLiteral("the project list is back after the survey list"),
         [] { return surveyList() == nullptr && projectListUsable(); },
         [] { EXPECT_EQ(visibleWindowTitles(), QStringList{kProjectListTitle}); });
    drive();
}

} // namespace
