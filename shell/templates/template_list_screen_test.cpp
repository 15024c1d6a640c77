// The template list forms opened for real from a project: the project's
// main script opens lists through the opener and the installed factory
// against the stand-in cloud, and a pick in the threads list opens the
// answering form with the list as its owner.

#include "shell/templates/template_list_screen.h"

#include "host/app/mrv_app.h"
#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/overlays/console_window.h"
#include "platform/tasks.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/opening/project_opener.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/projects/testsupport/project_tiles.h"
#include "shell/shell_screens.h"
#include "shell/opening/template_form_opener.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_screens.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_view.h"
#include "shell/templates/testsupport/list_row_click.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTimer>

#include <gtest/gtest.h>

namespace shell::templates {
namespace {

// Fixed GUIDs: kNorth is the seeded project's firm, and kHotel is its guid, which is also matched
// on the cloud's thread rows.
const QString kNorth = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
const QString kHotel = QStringLiteral("D9000000-0000-4000-8000-0000000000D9");

cloudtest::ControlJson seedFile(const char *path)
{
    // The whole JSON seed file is read and parsed in one go.
    QFile file(QString::fromLatin1(path));
    file.open(QIODevice::ReadOnly);
    return cloudtest::ControlJson::parse(file.readAll().toStdString());
}

// A project whose main script opens the items list and then the threads
// list, with the items of the templates' seed and the surveys and runs of
// the answering form's seed.
cloudtest::ControlJson hotelProject()
{
    const cloudtest::ControlJson pollex = seedFile(MORVANE_TEST_DATA "/pollex/testdata/pollex_seed.json");
    const cloudtest::ControlJson templates = seedFile(MORVANE_TEST_DATA "/templates/testdata/templates_seed.json");
    // Project records come from the pollex seed, and only the Items table is taken from the
    // templates seed, replacing any Items already there.
    cloudtest::ControlJson records = pollex["projects"][0]["records"];
    records["Items"] = templates["projects"][0]["records"]["Items"];
    // The main script opens kind 1 (the items list) and then kind 14 (the threads list), one after
    // the other.
    const char *main = "begin\r\n"
                       "  Morvane.OpenForm(1, 1, 0, 0);\r\n"
                       "  Morvane.OpenForm(14, 1, 0, 0);\r\n"
                       "end.\r\n";
    // The seeded project has Ana as its single member, and its main script is stored as the
    // PROJECT.SCRIPT/MAIN param in Value_Text.
    return {{"guid", kHotel.toStdString()},
            {"firm", kNorth.toStdString()},
            {"name", "Hotel"},
            {"code", "Hotel"},
            {"members", {{{"member", shelltest::kAna.toStdString()}}}},
            {"params",
             {{{"Module_Name", "PROJECT.SCRIPT"},
               {"Param_Name", "MAIN"},
               {"Value_Str", ""},
               {"Value_Text", main},
               {"Value_Integer", 0}}}},
            {"records", std::move(records)}};
}

class TemplateScreensFromAProject : public shelltest::ShellStandInTest {
protected:
    TemplateScreensFromAProject()
        : ShellStandInTest(QStringLiteral(MORVANE_TEST_DATA "/pollex/testdata/pollex_seed.json")),
          previousDir(QDir::currentPath())
    {
        // The working directory moves into the test's temporary dir, and the destructor restores
        // previousDir.
        QDir::setCurrent(dir.path());
        cloud.control("POST", QStringLiteral("seed"), {{"projects", {hotelProject()}}});
        // Project opening is installed before the template screens, then the user signs in, so
        // clicking a tile can run the main script through the factory.
        InstallProjectOpening();
        InstallTemplateScreens();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::UserInfo.userDisplayName = QStringLiteral("Ana");
        list = std::make_unique<TFrmProjectList>(nullptr);
        list->Show();
        // Settling lets the project list load its tiles before any test looks for one.
        settle();
    }
    ~TemplateScreensFromAProject() override
    {
        settle();
        // The answering form is deleted and deferred deletes are flushed before the project list
        // goes, so forms released with deleteLater are gone first.
        delete FrmPollexAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The close-query handler is cleared so that resetting the list does not ask whether it
        // may close.
        list->OnCloseQuery = toolkit::TCloseQueryEvent();
        list.reset();
        host::ReleaseScriptHost();
        // The global hooks are reset to empty, so the next test starts without this test's factory
        // or hooks.
        ShellScreens() = TShellScreens();
        TemplateScreens() = TTemplateScreens();
        TemplateScreenFactoryHook::install(nullptr);
        QDir::setCurrent(previousDir);
    }

    static void settle()
    {
        // Events are processed again after the tasks finish, because finished tasks may post
        // events of their own.
        QCoreApplication::processEvents();
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }
    // Clicks the project; `whileOpen` looks at each template list the main
    // script shows modally and answers whether that list is done.
    void openProject(const QString &name, const std::function<bool(T_FrmBaseTemplateForm &)> &whileOpen)
    {
        host::TSkinItem *item = nullptr;
        // If several tiles carry the same caption, the last one wins.
        for (int i = 0; i < list->ListProjects->ItemCount(); ++i)
            if (list->ListProjects->Item(i)->Caption() == name)
                item = list->ListProjects->Item(i);
        ASSERT_NE(item, nullptr) << qPrintable(name);
        // The main script shows lists modally, which blocks this function, so a 10 ms timer firing
        // inside the modal loop offers each visible template form that has no modal result yet to
        // whileOpen. A true answer closes that form with mrClose.
        QTimer lookAround;
        lookAround.setInterval(10);
        QObject::connect(&lookAround, &QTimer::timeout, [&whileOpen] {
            for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms()) {
                auto *shown = qobject_cast<T_FrmBaseTemplateForm *>(form);
                if (shown && shown->Visible() && shown->ModalResult() == toolkit::mrNone && whileOpen(*shown))
                    shown->SetModalResult(toolkit::mrClose);
            }
        });
        lookAround.start();
        TProjectOpener &opener = TProjectOpener::Of(*list);
        // The count is taken before the click, and the loop waits for it to rise, giving up after
        // 20 s. A failing ASSERT only returns from this helper.
        const int done = opener.OpeningsDone();
        projecttest::ClickProjectTile(*list, *item);
        QElapsedTimer waited;
        waited.start();
        while (opener.OpeningsDone() == done) {
            ASSERT_LT(waited.elapsed(), 20000) << "gave up waiting";
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    static QString consoleText()
    {
        host::TmvConsole *console = host::ScriptConsole();
        // Returns an empty string when there is no console or it has no form yet.
        return console && console->ConsoleForm() ? console->ConsoleForm()->OutputText() : QString();
    }
    static QImage shoot(toolkit::TForm &form, const char *name)
    {
        // Grabs the form's window, saves it under the screenshots work dir by name, and returns
        // the picture.
        const QImage picture = form.window()->grab().toImage();
        QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
        picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/") + QLatin1String(name));
        return picture;
    }

    QString previousDir;
    std::unique_ptr<TFrmProjectList> list;
    // English is used so that captions such as " Answers" match the texts expected below.
    services::ScopedUILanguage language{QStringLiteral("en")};
};

TEST_F(TemplateScreensFromAProject, TheMainScriptShowsTheItemsAndASurveyOpensFromAPickedRun)
{
    struct Seen {
        QString className, caption, projectName;
        QStringList rows;
    };
    std::vector<Seen> seen;
    QPointer<T_FrmBaseTemplateForm> threads;
    const auto whileOpen = [&](T_FrmBaseTemplateForm &form) {
        // whileOpen runs on every timer tick, so each form is recorded only once, when its class
        // differs from the last one seen.
        if (seen.empty() || seen.back().className != form.ClassName()) {
            Seen shown{form.ClassName(), form.Caption(), form.LblProjectName->Text(), {}};
            for (int i = 0; i < form.FormListView->Items()->Count(); ++i)
                shown.rows << form.FormListView->Items()->Item(i)->Data(QStringLiteral("MAIN_TEXT")).toString();
            seen.push_back(shown);
            // The items list is photographed and closed at once, which lets the main script go on
            // to the threads list.
            if (form.ClassName() == QStringLiteral("TFrmItem")) {
                shoot(form, "template_list_from_project.png");
                return true;
            }
            threads = &form;
            // The threads list is remembered and row 0 is clicked, but it is kept open because the
            // pick opens the survey later.
            templatestest::ClickListRow(*form.FormListView, 0);
            return false;
        }
        // The threads list stays until the delayed pick has opened the survey.
        return FrmPollexAnswers() != nullptr;
    };
    openProject(QStringLiteral("Hotel"), whileOpen);
    // The console also holds what earlier tests logged: look for a main
    // script failure only.
    EXPECT_FALSE(consoleText().contains(QStringLiteral("Main Script:"))) << qPrintable(consoleText());

    // Exactly two lists were seen: the items list, then the threads list.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].className, QStringLiteral("TFrmItem"));
    EXPECT_EQ(seen[0].caption, QStringLiteral("Hotel/Items"));
    EXPECT_EQ(seen[0].projectName, QStringLiteral("Hotel"));
    EXPECT_EQ(seen[0].rows, (QStringList{QStringLiteral("Apple"), QStringLiteral("Pear Williams"),
                                         QStringLiteral("Quince")}));
    // The threads list's row texts are not pinned here; it must only have at least one row to
    // pick.
    EXPECT_EQ(seen[1].className, QStringLiteral("TFrmThreadsView"));
    ASSERT_FALSE(seen[1].rows.isEmpty());

    TFrmPollexAnswers *answers = FrmPollexAnswers();
    ASSERT_NE(answers, nullptr);
    // The runs come sorted by code: C1 first, a run of the limited survey.
    EXPECT_EQ(answers->ThreadGUID, QStringLiteral("TC1"));
    ASSERT_NE(services::SelectedInfo, nullptr);
    EXPECT_EQ(services::SelectedInfo->Rec_Thread_GUID, QStringLiteral("TC1"));
    EXPECT_EQ(services::SelectedInfo->Rec_Pollex_GUID, QStringLiteral("P5"));
    EXPECT_EQ(services::SelectedInfo->Rec_Pollex_Code, QStringLiteral("S5"));
    EXPECT_EQ(services::SelectedInfo->Rec_Pollex_Name, QStringLiteral("Limited survey"));
    EXPECT_EQ(answers->PollexGUID, QStringLiteral("P5"));
    // With the limited survey, the start-survey layout shows the name and a limit of "2 / 2".
    EXPECT_TRUE(answers->LytStartSurvey->Visible());
    EXPECT_EQ(answers->LblSurveyName->Text(), QStringLiteral("Limited survey"));
    EXPECT_EQ(answers->LblSurveyLimit->Text(), QStringLiteral("2 / 2"));
    // The opening's thread post keeps the run on its survey.
    int runsSeen = 0;
    // Exactly one TC1 row belongs to this project, and it must point at survey P5.
    for (const auto &run : cloud.control("GET", QStringLiteral("tables/rec_threads")))
        if (run["Thread_GUID"] == "TC1" && run["Project_GUID"] == kHotel.toStdString()) {
            ++runsSeen;
            EXPECT_EQ(run["Thread_Pollex_GUID"], "P5");
        }
    EXPECT_EQ(runsSeen, 1);
    // Caption, browse text and back form come from the list snapshot that openAnswersFromList
    // builds: the list's caption plus " Answers", ">>" plus the first row's text, and the threads
    // list itself.
    EXPECT_EQ(answers->Caption(), seen[1].caption + QStringLiteral(" Answers"));
    EXPECT_EQ(answers->LblBrowse->Text(), QStringLiteral(">>") + seen[1].rows.first());
    EXPECT_EQ(answers->BackForm, threads);
    shoot(*answers, "survey_from_threads_list.png");
}

// A list the main script opened goes back to the project list: its back form
// is the project's main form, so the list it leaves keeps its rows and the
// project list shows again.
TEST_F(TemplateScreensFromAProject, BackFromAListOfTheMainScriptShowsTheProjectList)
{
    bool wentBack = false;
    bool backFormIsTheMainForm = false;
    bool listShownAfter = false;
    bool itemsHiddenAfter = false;
    int rowsAfter = -1;
    const auto whileOpen = [&](T_FrmBaseTemplateForm &form) {
        // Only the first items list is acted on; any other list, or the items list once it has
        // gone back, is just closed.
        if (form.ClassName() != QStringLiteral("TFrmItem") || wentBack)
            return true;
        wentBack = true;
        backFormIsTheMainForm = host::MrvApp() && form.BackForm == host::MrvApp()->FormMain();
        // The project list is hidden first, so its visibility after the click shows that going
        // back showed it again.
        list->Hide();
        windowinput::Click(*form.BtnGoBack);
        listShownAfter = list->Visible();
        itemsHiddenAfter = !form.Visible();
        rowsAfter = form.FormListView->Items()->Count();
        return true;
    };
    openProject(QStringLiteral("Hotel"), whileOpen);
    ASSERT_TRUE(wentBack);
    EXPECT_TRUE(backFormIsTheMainForm);
    EXPECT_TRUE(listShownAfter);
    EXPECT_TRUE(itemsHiddenAfter);
    // Three rows are expected, one for each seeded item.
    EXPECT_EQ(rowsAfter, 3);
}

// Every kind's class is made with the screen object the opener finds on it;
// kind 6 goes to the thread entry form's hook, a clear error while none is
// installed.
TEST_F(TemplateScreensFromAProject, TheFactoryAnswersEveryListKindWithItsClass)
{
    // A local factory is used, separate from the one installed on the hook.
    TTemplateListScreenFactory factory;
    for (const TTemplateFormKind &kind : TemplateFormKinds()) {
        SCOPED_TRACE(kind.className);
        ITemplateScreen *screen = factory.CreateTemplateScreen(QString::fromLatin1(kind.className), nullptr);
        ASSERT_NE(screen, nullptr);
        // The unique_ptr owns the form, and deleting the form also deletes the screen that is its
        // child.
        std::unique_ptr<toolkit::TForm> form(&screen->Form());
        EXPECT_EQ(TemplateScreenOf(form.get()), screen);
        EXPECT_EQ(form->ClassName(), QLatin1String(kind.className));
    }
    EXPECT_EQ(factory.CreateTemplateScreen(QStringLiteral("TFrmNoSuchList"), nullptr), nullptr);
    // The fixture's InstallTemplateScreens filled the hook, so this call opens the thread entry
    // form.
    factory.OpenThreadForm();
    ASSERT_NE(detail::CurrentThreadForm(), nullptr);
    EXPECT_TRUE(detail::CurrentThreadForm()->Visible());
    delete detail::CurrentThreadForm();
    // With the hook emptied, the factory must throw ETemplateScreenError instead of calling an
    // empty function.
    TemplateScreens().OpenThreadForm = {};
    EXPECT_THROW(factory.OpenThreadForm(), ETemplateScreenError);
}

} // namespace
} // namespace shell::templates
