// Opening a project from the list against the stand-in cloud: the main road
// from the click to the project's own screen with its library unit and its
// timer, the report of a failing main script, a download that fails, a
// list refreshed while the parameters download, a project whose GUIDs are
// no GUIDs, and the list becoming active again.

#include "shell/opening/project_opener.h"

#include "host/app/mrv_app.h"
#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_edit.h"
#include "host/overlays/console_window.h"
#include "platform/tasks.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/loading/frm_loading_screen.h"
#include "shell/opening/project_timers.h"
#include "shell/opening/template_form_opener.h"
#include "shell/opening/testsupport/shell_hooks.h"
#include "shell/opening/testsupport/test_template_screens.h"
#include "shell/projects/frm_project_list.h"
#include "shell/projects/testsupport/project_tiles.h"
#include "shell/shell_screens.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/forms/form.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPointer>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;
using shelltest::TTestFactory;
using shelltest::TTestTemplateScreen;

// Firm GUID shared by every seeded project. The project constants below must also be GUID-shaped,
// or the opener refuses them.
const QString kNorth = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
const QString kEcho = QStringLiteral("E1000000-0000-4000-8000-0000000000E1");
const QString kFoxtrot = QStringLiteral("E2000000-0000-4000-8000-0000000000E2");
const QString kGolf = QStringLiteral("E3000000-0000-4000-8000-0000000000E3");
// The cloud procedure the opener's download calls. Tests look for it among the procedures called
// and queue canned replies for it.
const std::string kParamsProcedure = "PrgProc_QD_Cloud_ListOfFirmProjectParams";

// A library unit the cloud marks as Kestrel; units are compiled as the base
// language, so it is written in it.
const char *kEchoUnit = "function Greeting(Name: string): string;\r\n"
                        "begin\r\n  Result := 'Hello from ' + Name;\r\nend;\r\n";
// Builds form FrmEcho with a 40-high label at the top, whose text comes from the unit's Greeting
// and the project name. Below it is a body rectangle filled with $FF2060C0.
const char *kEchoMain = "uses EchoLib;\r\n\r\n"
                        "var\r\n  Form, Body, Lbl;\r\n\r\n"
                        "begin\r\n"
                        "  Form := TForm.Create(Application);\r\n"
                        "  Form.Name := 'FrmEcho';\r\n"
                        "  Form.Caption := 'Echo';\r\n"
                        "  Form.ClientWidth := 320;\r\n"
                        "  Form.ClientHeight := 160;\r\n"

                        "  Lbl := TLabel.Create(Form);\r\n"
                        "  Lbl.Name := 'LblGreeting';\r\n"
                        "  Lbl.Parent := Form;\r\n"
                        "  Lbl.Align := alTop;\r\n"
                        "  Lbl.Height := 40;\r\n"
                        "  Lbl.Text := Greeting(Morvane.AppProjectName);\r\n"
                        "  Body := TMvRecTangle.Create(Form);\r\n"
                        "  Body.Parent := Form;\r\n"
                        "  Body.Align := alClient;\r\n"
                        "  Body.Fill.Color := $FF2060C0;\r\n"
                        "  Form.Show;\r\n"
                        "end.\r\n";
// Each tick adds 1 to the global integer. The test fires the timer twice and expects a rise of at
// least 2.
const char *kCountTick = "begin Morvane.GlobalVariableInteger := Morvane.GlobalVariableInteger + 1; end;";
// Opens two template screens: one by kind and options, one by a parameter
// object.
const char *kTemplatesMain = "begin\r\n"
                             "  Morvane.OpenForm(4, 3, 1, 2);\r\n"
                             "  Morvane.OpenFormParams.OpenFormTemplate := 14;\r\n"
                             "  Morvane.OpenFormParams.OpenListObject := 1;\r\n"
                             "  Morvane.RunOpenForm(Morvane.OpenFormParams);\r\n"
                             "end.\r\n";
// Compiles but fails at run time with a division by zero. The test expects that message and this
// source line in the console.
const char *kFailingMain = "var\r\n  x: Integer;\r\nbegin\r\n  x := 0;\r\n  x := 1 div x;\r\nend.\r\n";

// One parameter row, with the fields the seeded params table holds.
cloudtest::ControlJson param(const char *module, const char *name, const char *str, const char *text, int integer)
{
    return {{"Module_Name", module}, {"Param_Name", name}, {"Value_Str", str}, {"Value_Text", text},
            {"Value_Integer", integer}};
}

// Every seeded project has firm kNorth and Ana as its member. By default it has no library units.
cloudtest::ControlJson project(const QString &guid, const char *name, cloudtest::ControlJson params,
                               cloudtest::ControlJson units = cloudtest::ControlJson::array())
{
    return {{"guid", guid.toStdString()},
            {"firm", kNorth.toStdString()},
            {"name", name},
            {"code", name},
            {"members", {{{"member", kAna.toStdString()}}}},
            {"params", std::move(params)},
            {"units", std::move(units)}};
}

class ProjectOpening : public ShellStandInTest {
protected:
    ProjectOpening() : previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        // Echo carries an OnTimer script whose Value_Integer of 1000 becomes the project timer's
        // interval. A PROJECT.LOCATION Active value of 1 sets fLocationIsActive.
        cloudtest::ControlJson echo = project(
            kEcho, "Echo",
            {param("PROJECT.SCRIPT", "MAIN", "", kEchoMain, 0),
             param("PROJECT.SCRIPT", "OnTimer", "windows", kCountTick, 1000),
             param("PROJECT.LOCATION", "Active", "", "", 1)},
            {{{"name", "EchoLib"}, {"text", kEchoUnit}}});
        cloudtest::ControlJson foxtrot =
            project(kFoxtrot, "Foxtrot", {param("PROJECT.SCRIPT", "MAIN", "", kFailingMain, 0)});
        cloudtest::ControlJson golf =
            project(kGolf, "Golf", {param("PROJECT.SCRIPT", "MAIN", "", kTemplatesMain, 0)});
        cloud.control("POST", QStringLiteral("seed"), {{"projects", {echo, foxtrot, golf}}});
        shell::InstallProjectOpening();
        signIn(kAnaMail, kAnaPassword);
        // Set after signing in, so the test can check that ProjectClicked copies it into the
        // application object.
        services::UserInfo.userDisplayName = QStringLiteral("Ana");
        list = std::make_unique<shell::TFrmProjectList>(nullptr);
        list->Show();
        settle();
    }
    ~ProjectOpening() override
    {
        settle();
        // FrmEcho is released and its deferred deletion delivered, so the form is gone before the
        // list and the script host are freed.
        for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
            if (form->Name() == QStringLiteral("FrmEcho"))
                form->Release();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->OnCloseQuery = toolkit::TCloseQueryEvent();
        list.reset();
        host::ReleaseScriptHost();
        shell::ShellScreens() = shell::TShellScreens();
        QDir::setCurrent(previousDir);
    }

    void settle()
    {
        QCoreApplication::processEvents();
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }
    host::TSkinItem *itemNamed(const QString &name) const
    {
        for (int i = 0; i < list->ListProjects->ItemCount(); ++i)
            if (list->ListProjects->Item(i)->Caption() == name)
                return list->ListProjects->Item(i);
        return nullptr;
    }
    // Of creates the opener on first use, so this works before any click.
    shell::TProjectOpener &opener() const { return shell::TProjectOpener::Of(*list); }
    // Clicks the project and waits until its opening is over.
    void openProject(const QString &name)
    {
        host::TSkinItem *item = itemNamed(name);
        ASSERT_NE(item, nullptr) << qPrintable(name);
        const int done = opener().OpeningsDone();
        projecttest::ClickProjectTile(*list, *item);
        // The opening is over once the count passes its value from before the click, whatever the
        // outcome.
        waitFor([&] { return opener().OpeningsDone() > done; });
    }
    void waitFor(const std::function<bool()> &condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            ASSERT_LT(waited.elapsed(), 20000) << "gave up waiting";
            // Not waitForTasks: a held download would block it.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    toolkit::TForm *formNamed(const QString &name) const
    {
        for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
            if (form->Name() == name)
                return qobject_cast<toolkit::TForm *>(form);
        return nullptr;
    }
    QString consoleText() const
    {
        host::TmvConsole *console = host::ScriptConsole();
        return console && console->ConsoleForm() ? console->ConsoleForm()->OutputText() : QString();
    }

    QString previousDir;
    std::unique_ptr<shell::TFrmProjectList> list;
};

// Once the list is drawn, the host of the next opening is made while the
// user looks at it; the click takes it, and the project opens as before.
TEST_F(ProjectOpening, TheListMakesTheNextHostAheadAndTheClickTakesIt)
{
    // The list makes the next host in the background once it is drawn. The test waits for that
    // before it clicks.
    waitFor([] { return host::ScriptHostMadeAhead(); });
    host::TSkinItem *item = itemNamed(QStringLiteral("Echo"));
    ASSERT_NE(item, nullptr);
    const int done = opener().OpeningsDone();
    projecttest::ClickProjectTile(*list, *item);
    // The click uses the host made ahead, so none is left afterwards.
    EXPECT_FALSE(host::ScriptHostMadeAhead());
    waitFor([&] { return opener().OpeningsDone() > done; });
    toolkit::TForm *form = formNamed(QStringLiteral("FrmEcho"));
    ASSERT_NE(form, nullptr);
    auto *label = qobject_cast<toolkit::TLabel *>(form->FindComponent(QStringLiteral("LblGreeting")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), QStringLiteral("Hello from Echo"));
    // The opener's project is the application object of the host now in use.
    EXPECT_EQ(opener().Project(), host::MrvApp());
    EXPECT_TRUE(consoleText().isEmpty()) << qPrintable(consoleText());
}

TEST_F(ProjectOpening, TheMainScriptBuildsItsScreenWithTheLibraryUnitAndTheTimerTicks)
{
    openProject(QStringLiteral("Echo"));
    // The worker waited the 3000 ms on the clock, after the download.
    EXPECT_TRUE(clock.sleeps().contains(shell::kProjectOpenWaitMs));
    // The parameter download reached the cloud.
    EXPECT_TRUE(proceduresCalled().contains(QString::fromStdString(kParamsProcedure)));

    host::TMrvApp *app = opener().Project();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app, host::MrvApp());
    EXPECT_EQ(app->fAppProjectName, QStringLiteral("Echo"));
    EXPECT_EQ(app->fAppUserDisplayName, QStringLiteral("Ana"));
    EXPECT_EQ(app->Firm_GUID, kNorth);
    EXPECT_EQ(app->Project_GUID, kEcho);
    // ActiveProjectGUID is set, and PROJECT.LOCATION Active 1 turns into fLocationIsActive.
    EXPECT_EQ(services::ActiveProjectGUID, kEcho);
    EXPECT_TRUE(app->fLocationIsActive);
    // The project's folder is Temporary/<firm>/<project> under the test directory.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("Temporary/") + kNorth + u'/' + kEcho)).exists());
    EXPECT_FALSE(list->InOpenMyFormEvent);
    EXPECT_FALSE(list->loadingScreen->Visible());
    EXPECT_TRUE(consoleText().isEmpty()) << qPrintable(consoleText());

    toolkit::TForm *form = formNamed(QStringLiteral("FrmEcho"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->Visible());
    auto *label = qobject_cast<toolkit::TLabel *>(form->FindComponent(QStringLiteral("LblGreeting")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), QStringLiteral("Hello from Echo"));
    const QImage picture = form->window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/opened_project.png"));
    ASSERT_GE(picture.height(), 150);
    // Row 120 lies below the 40-high label, inside the body rectangle. Its fill $FF2060C0 gives
    // RGB 0x20, 0x60, 0xC0.
    EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, 120)), QColor(0x20, 0x60, 0xC0));

    // The timer: the project timer at the parameter's interval; its first
    // tick starts the list's timer too.
    EXPECT_TRUE(app->ProjectTimer()->Enabled());
    // The interval comes from the OnTimer row's Value_Integer of 1000.
    EXPECT_EQ(app->ProjectTimer()->Interval(), 1000);
    const int before = app->fGlobalVariableInteger;
    // timeout is invoked directly instead of waiting a second of real time.
    QMetaObject::invokeMethod(app->ProjectTimer()->qtTimer(), "timeout");
    QMetaObject::invokeMethod(app->ProjectTimer()->qtTimer(), "timeout");
    EXPECT_GE(app->fGlobalVariableInteger, before + 2);
    // The first tick switched on the list's ProjectScriptTimer.
    EXPECT_TRUE(opener().Timers->ProjectScriptTimer->Enabled());
    // The main script is still the active one after the ticks.
    EXPECT_EQ(app->ActiveScripter(), opener().MainScripter());

    // Back on the list: the project ends and the timers stop.
    (void)list->OnActivate.fire(list.get());
    EXPECT_EQ(opener().Project(), nullptr);
    EXPECT_FALSE(app->ProjectTimer()->Enabled());
    EXPECT_FALSE(opener().Timers->ProjectScriptTimer->Enabled());
    EXPECT_EQ(list->Caption(), QStringLiteral("Win32"));
}

TEST_F(ProjectOpening, EndingTheProjectForALogoutStopsEveryTimerEvenWhileItsScriptRuns)
{
    openProject(QStringLiteral("Echo"));
    host::TMrvApp *app = opener().Project();
    ASSERT_NE(app, nullptr);
    QMetaObject::invokeMethod(app->ProjectTimer()->qtTimer(), "timeout");
    ASSERT_TRUE(opener().Timers->ProjectScriptTimer->Enabled());
    // Marks a script screen as running. FormActivate would keep the project, but EndProject ends
    // it anyway.
    list->InOpenMyFormEvent = true;

    opener().EndProject();
    EXPECT_EQ(opener().Project(), nullptr);
    EXPECT_FALSE(app->ProjectTimer()->Enabled());
    EXPECT_FALSE(opener().Timers->ProjectScriptTimer->Enabled());
    EXPECT_FALSE(opener().GlobalTimer->Enabled());
    // Reset, so the teardown does not see a script screen as still running.
    list->InOpenMyFormEvent = false;
}

TEST_F(ProjectOpening, AFailingMainScriptIsReportedWithItsSourceAndTheListStaysUsable)
{
    openProject(QStringLiteral("Foxtrot"));
    const QString console = consoleText();
    // The report's context, "Base Language Main Script:" and the source: the
    // part before " Script:" heads the console, the source follows.
    EXPECT_EQ(host::ScriptConsole()->ConsoleForm()->HeaderText(), QStringLiteral("Base Language Main"));
    EXPECT_TRUE(console.contains(QStringLiteral("x := 1 div x;"))) << qPrintable(console);
    EXPECT_TRUE(console.contains(QStringLiteral("Division by zero"))) << qPrintable(console);
    EXPECT_FALSE(list->loadingScreen->Visible());
    EXPECT_FALSE(list->InOpenMyFormEvent);
    // A failed main script leaves the application object in place, but its timers stay off.
    ASSERT_NE(opener().Project(), nullptr);
    EXPECT_FALSE(opener().Project()->ProjectTimer()->Enabled());
    EXPECT_FALSE(opener().Timers->ProjectScriptTimer->Enabled());

    // The list opens the next project.
    openProject(QStringLiteral("Echo"));
    EXPECT_NE(formNamed(QStringLiteral("FrmEcho")), nullptr);
}

TEST_F(ProjectOpening, ParametersThatFailToDownloadAreToldAndNothingRuns)
{
    // A 500 answer to the parameters procedure makes the download throw. tellOpeningFailed then
    // reports it in one dialog.
    cloud.queueCanned({{"path", kApiPath}, {"procedure", kParamsProcedure}, {"status", 500}});
    openProject(QStringLiteral("Echo"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().startsWith(QStringLiteral("The project could not be opened: ")))
        << qPrintable(dialogs.messages().front());
    EXPECT_EQ(formNamed(QStringLiteral("FrmEcho")), nullptr);
    EXPECT_FALSE(list->loadingScreen->Visible());
    // continueOpening returns before app_ is cleared, so the failed project's object stays until
    // the list is active again.
    ASSERT_NE(opener().Project(), nullptr);
    EXPECT_FALSE(opener().Project()->ProjectTimer()->Enabled());
    EXPECT_FALSE(opener().Opening());

    // A second click goes through a normal download and opens the project.
    openProject(QStringLiteral("Echo"));
    EXPECT_NE(formNamed(QStringLiteral("FrmEcho")), nullptr);
}

TEST_F(ProjectOpening, AListRefreshedWhileTheParametersDownloadChangesNothing)
{
    // Held until the list is gone; it then answers with a main script of
    // its own.
    const cloudtest::ControlJson rows = cloudtest::ControlJson::array(
        {param("PROJECT.SCRIPT", "MAIN", "", "begin Morvane.GlobalVariableString := 'held'; end.", 0)});
    cloud.queueCanned({{"path", kApiPath}, {"procedure", kParamsProcedure}, {"hold", true}, {"value", rows.dump()}});
    host::TSkinItem *item = itemNamed(QStringLiteral("Echo"));
    ASSERT_NE(item, nullptr);
    projecttest::ClickProjectTile(*list, *item);
    // Waits until the download is held, which means the click's task is blocked in the middle of
    // it.
    waitFor([&] { return cloud.heldRequests() == 1; });
    // A second click while it opens is ignored. (The loading frame covers
    // the tiles by now: the click comes as the list would pass it on.)
    list->ListProjectsClickItem(list->ListProjects, itemNamed(QStringLiteral("Delta")));
    // The list is built again: the clicked item and the project list entry
    // are gone.
    list->ClearProjectList();
    list->ProjectList.clear();
    cloud.releaseHeld();
    // Exactly one opening finished, so the ignored click added none.
    waitFor([&] { return opener().OpeningsDone() == 1; });
    ASSERT_NE(opener().Project(), nullptr);
    // The name and GUID come from the values captured at the click, not from the rebuilt list.
    EXPECT_EQ(opener().Project()->fAppProjectName, QStringLiteral("Echo"));
    EXPECT_EQ(opener().Project()->Project_GUID, kEcho);
    // The script that ran is the MAIN from the held reply.
    EXPECT_EQ(opener().Project()->fGlobalVariableString, QStringLiteral("held"));
}

TEST_F(ProjectOpening, AProjectWhoseGUIDsAreNoGUIDsIsRefusedBeforeAnyDownload)
{
    host::TSkinItem *item = itemNamed(QStringLiteral("Echo"));
    ASSERT_NE(item, nullptr);
    // The project part becomes a relative path. The third part, "Echo", plays no part, since only
    // the first two parts are read.
    item->SetDataText(kNorth + QStringLiteral("|../../escape|Echo"));
    // The request log is cleared, so the check below sees only requests made after this point.
    cloud.control("DELETE", QStringLiteral("requests"));
    openProject(QStringLiteral("Echo"));
    EXPECT_FALSE(proceduresCalled().contains(QString::fromStdString(kParamsProcedure)));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("not a GUID")));
    EXPECT_FALSE(list->loadingScreen->Visible());
    // The refused path never became a folder.
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("escape"))).exists());
}

TEST_F(ProjectOpening, TheMainScriptOpensTemplateScreensThroughTheList)
{
    TTestFactory factory;
    // The factory stays installed until the test ends.
    shell::TemplateScreenFactoryHook::Scoped installedFactory{factory};
    struct Seen {
        QString className, caption;
        bool scriptRunning;
        std::vector<int> options;
    };
    std::vector<Seen> seen;
    factory.OnMade = [&](TTestTemplateScreen &screen) {
        screen.WhileShown = [&](TTestTemplateScreen &shown) {
            // Recorded while each screen is shown, which is still inside the main script's call.
            seen.push_back({shown.ClassName, shown.Caption(), list->InOpenMyFormEvent, shown.Options});
        };
    };
    // The search text is checked afterwards to prove that opening a template screen clears it.
    list->EdtSearch->SetText(QStringLiteral("Gol"));
    openProject(QStringLiteral("Golf"));
    EXPECT_TRUE(consoleText().isEmpty()) << qPrintable(consoleText());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].className, QStringLiteral("TFrmTask"));
    EXPECT_EQ(seen[0].caption, QStringLiteral("Golf/") + services::PickLangText(QStringLiteral("Tasks|Görevler")));
    // The flag is set while the script's OpenForm screen is shown.
    EXPECT_TRUE(seen[0].scriptRunning);
    EXPECT_EQ(seen[0].options, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(seen[1].className, QStringLiteral("TFrmThreadsView"));
    EXPECT_EQ(seen[1].options, (std::vector<int>{0, 0, 1}));
    // The second screen, opened through RunFormEvent, which does not touch the flag itself, still
    // sees it set while the main script runs.
    EXPECT_TRUE(seen[1].scriptRunning);
    EXPECT_TRUE(list->EdtSearch->Text().isEmpty());
    // Once the main script has returned, the flag is false again.
    EXPECT_FALSE(list->InOpenMyFormEvent);
    EXPECT_EQ(factory.Made.size(), 2u);
}

TEST_F(ProjectOpening, ComingBackToTheListWhileTheMainScriptRunsKeepsTheProject)
{
    openProject(QStringLiteral("Echo"));
    host::TMrvApp *app = opener().Project();
    ASSERT_NE(app, nullptr);
    app->SetHoldScreen(true);
    // A running script screen makes FormActivate keep the project and its hold on the screen.
    list->InOpenMyFormEvent = true;
    (void)list->OnActivate.fire(list.get());
    EXPECT_EQ(opener().Project(), app);
    EXPECT_TRUE(app->HoldScreen());
    list->InOpenMyFormEvent = false;
    // A taskbar operation makes activation leave everything as it is.
    list->OnTaskBarOperation = true;
    (void)list->OnActivate.fire(list.get());
    EXPECT_EQ(opener().Project(), app);
    list->OnTaskBarOperation = false;
    (void)list->OnActivate.fire(list.get());
    EXPECT_EQ(opener().Project(), nullptr);
    EXPECT_FALSE(app->HoldScreen());
    // Without a project a tick does nothing.
    const int count = app->fGlobalVariableInteger;
    // The timers no longer have a project, so a tick leaves the counter unchanged.
    opener().Timers->Tick();
    EXPECT_EQ(app->fGlobalVariableInteger, count);
}

TEST_F(ProjectOpening, TheOpenedProjectHasEveryHookOfTheShellAndAListsScriptReloadsTheList)
{
    TTestFactory factory;
    shell::TemplateScreenFactoryHook::Scoped installedFactory{factory};
    std::vector<QStringList> callsSeen;
    factory.OnMade = [&](TTestTemplateScreen &screen) {
        // A script is prepared for a named form only.
        screen.SetName(QStringLiteral("FrmShown%1").arg(factory.Made.size()));
        screen.WhileShown = [&](TTestTemplateScreen &shown) {
            // As the list's own script hooks run a script: with the list as
            // the form the script is for.
            shown.Calls.clear();
            // Runs the script the way the list's own hooks do, with the shown screen as the
            // script's form.
            opener().Project()->ExecScriptInNewScripter(QStringLiteral("begin\r\n  Morvane.ReloadFormData;\r\nend."),
                                                        &shown, shown.Name() + QStringLiteral(".OnRefresh"));
            callsSeen.push_back(shown.Calls);
        };
    };
    openProject(QStringLiteral("Golf"));
    EXPECT_TRUE(consoleText().isEmpty()) << qPrintable(consoleText());
    host::TMrvApp *app = opener().Project();
    ASSERT_NE(app, nullptr);
    // EmptyShellHooks names the shell hooks left empty on the app. An empty list means every hook
    // is set.
    EXPECT_EQ(shelltest::EmptyShellHooks(*app), QStringList());
    // Each list reloads in the display type it shows.
    ASSERT_EQ(callsSeen.size(), 2u);
    // The first screen came from OpenForm(4, 3, 1, 2), so it reloads with display type 3. The
    // second screen's parameter object leaves the type at 0.
    EXPECT_EQ(callsSeen[0], QStringList{QStringLiteral("ReloadFormData 3")});
    EXPECT_EQ(callsSeen[1], QStringList{QStringLiteral("ReloadFormData 0")});
}

TEST_F(ProjectOpening, ProjectsOpenedOneAfterAnotherLeaveOneApplicationObject)
{
    // Counts the application objects alive before any opening.
    const int before = host::TMrvApp::LiveCount();
    std::vector<QPointer<host::TMrvApp>> opened;
    // Includes a project whose script fails, and openings of the same project one after another.
    for (const char *name : {"Echo", "Foxtrot", "Echo", "Echo"}) {
        SCOPED_TRACE(name);
        openProject(QString::fromLatin1(name));
        settle();
        opened.emplace_back(opener().Project());
    }
    settle();
    ASSERT_NE(opener().Project(), nullptr);
    EXPECT_EQ(opened.back().data(), opener().Project());
    // Every earlier application object has been freed, so its QPointer reads null.
    for (std::size_t i = 0; i + 1 < opened.size(); ++i)
        EXPECT_FALSE(opened[i]) << "the application object of opening " << i << " is still there";
    // The current project's, and none of the three before it.
    EXPECT_LE(host::TMrvApp::LiveCount(), std::max(before, 1));
}

} // namespace
