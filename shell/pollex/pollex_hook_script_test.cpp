// A project's post hook for the answering form, given as a project
// parameter and downloaded as opening a project downloads it, receives the
// form under its hook name and calls the form's published operations
// through the real scripter.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/app/mrv_app.h"
#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "host/controls/styled/pro_controls.h"
#include "host/overlays/console_window.h"
#include "platform/tasks.h"
#include "services/cloud/project_params.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/pollex/pollex_cloud.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using shell::TFrmPollexAnswers;

const QString kHookFirm = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
const QString kHookedProject = QStringLiteral("D7000000-0000-4000-8000-0000000000D7");

// Once only (the hook's own post runs the hook again): show the first
// question, empty the run, store the shown page, try the matrix and
// check-box steps and the inert cloud step, send a run of the hook's own
// and cancel the user's send.
const char *const kPostHook = R"(begin
  if Morvane.GlobalVariableInteger = 0 then
  begin
    Morvane.GlobalVariableInteger := 1;
    POLLEXSAnswerForm.DisplayQuestion('FIRST');
    POLLEXSAnswerForm.NewAnswersDataset;
    POLLEXSAnswerForm.CommonCheckBoxClick;
    if POLLEXSAnswerForm.InsertUpdateAnswer then
      Morvane.GlobalVariableString := 'page stored';
    POLLEXSAnswerForm.InsertUpdateAnswerGrid;
    POLLEXSAnswerForm.PostCurrentAnswerToCloud;
    POLLEXSAnswerForm.DoPollexPost('[{"Rec_Deleted":0,"Answer_GUID":"","Answer_Question_GUID":"HQ2",' +
      '"Answer_Choice_GUID":"HQ2C1","Answer_Thread_GUID":"TH1","Answer_Value_Text":"",' +
      '"Answer_Value_Str":"from the hook","Answer_Value_Integer":"","Answer_Value_Float":0,' +
      '"Answer_Value_Date":""}]');
    Morvane.ResumeLocalEvent := False;
  end;
end.)";

cloudtest::ControlJson hookedProject()
{
    using J = cloudtest::ControlJson;
    const auto question = [](const char *guid, int order, const char *text) {
        return J{{"Question_GUID", guid}, {"Pollex_GUID", "H1"},      {"Question_Order", order},
                 {"Question_Type", 0},    {"Question_Description", text}, {"Question_Required", 0}};
    };
    const auto choice = [](const char *guid, const char *question, const char *name, const char *text, int id) {
        return J{{"Choice_GUID", guid},   {"Pollex_GUID", "H1"},        {"Choice_Question_GUID", question},
                 {"Choice_Name", name},   {"Choice_Description", text}, {"Choice_Type", 0},
                 {"Choice_ID", id}};
    };
    J project = {{"guid", kHookedProject.toStdString()},
                 {"firm", kHookFirm.toStdString()},
                 {"name", "Hooked"},
                 {"code", "HOOKED"},
                 {"members", {{{"member", shelltest::kAna.toStdString()}}}},
                 {"params",
                  {{{"Module_Name", "POLLEXSANSW.SCRIPT.BtnPost"},
                    {"Param_Name", "OnBeforeClick"},
                    {"Value_Str", ""},
                    {"Value_Text", kPostHook}}}}};
    project["records"] = {
        {"POLLEXS", {{{"Pollex_GUID", "H1"}, {"Pollex_Name", "Hooked survey"}}}},
        {"PollexQuestions", {question("HQ1", 1, "Yes or no?"), question("HQ2", 2, "Again?")}},
        {"PollexChoices",
         {choice("HQ1C1", "HQ1", "a", "Yes", 1), choice("HQ1C2", "HQ1", "b", "No", 2),
          choice("HQ2C1", "HQ2", "a", "Yes", 1)}}};
    return project;
}

class PollexPostHook : public shelltest::ShellStandInTest {
protected:
    PollexPostHook()
        : ShellStandInTest(QStringLiteral(MORVANE_TEST_DATA "/pollex/testdata/pollex_seed.json")),
          previousDir(QDir::currentPath())
    {
        QDir::setCurrent(dir.path());
        cloud.control("POST", QStringLiteral("seed"), {{"projects", {hookedProject()}}});
        host::InitScriptHost();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::ActiveFirmGUID = kHookFirm;
        services::ActiveProjectGUID = kHookedProject;
        QDir(dir.path()).mkpath(QStringLiteral("files"));
        host::MrvApp()->fAppFilesPath = dir.filePath(QStringLiteral("files")) + u'/';
        // What opening the project does: every parameter at once.
        services::LoadProjectParams(QString(), QString());
    }
    ~PollexPostHook() override
    {
        platform::waitForTasks();
        delete shell::FrmPollexAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host::ReleaseScriptHost();
        QDir::setCurrent(previousDir);
    }

    static QString consoleText()
    {
        host::TmvConsole *console = host::ScriptConsole();
        return console && console->ConsoleForm() ? console->ConsoleForm()->OutputText() : QString();
    }
    QStringList storedAnswers(const std::string &thread) const
    {
        QStringList stored;
        for (const auto &row : cloud.control("GET", QStringLiteral("tables/rec_pollexanswers")))
            if (row.value("Answer_Thread_GUID", std::string()) == thread)
                stored << QString::fromStdString(row.value("Answer_Choice_GUID", std::string()) + '=' +
                                                 row.value("Answer_Value_Str", std::string()));
        return stored;
    }
    QString answersFile(const QString &thread) const
    {
        QFile file(dir.filePath(QStringLiteral("files/Pollex_%1.answ").arg(thread)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString previousDir;
    services::ScopedUILanguage english{QStringLiteral("en")};
};

TEST_F(PollexPostHook, TheHookReceivesTheFormAndCallsItsSevenOperations)
{
    services::TPSelectedInfo &selected = *services::SelectedInfo;
    selected.Rec_Pollex_GUID = QStringLiteral("H1");
    selected.Rec_Pollex_Name = QStringLiteral("Hooked survey");
    selected.Rec_Thread_GUID = QStringLiteral("TH1");
    selected.Rec_Thread_Code = QStringLiteral("R-TH1");
    selected.Rec_Thread_Name = QStringLiteral("Run TH1");
    host::MrvApp()->fGlobalVariableInteger = 0;
    TFrmPollexAnswers *form = shell::OpenPollexAnswersForm({});
    ASSERT_NE(form, nullptr);

    // The user answers both questions and sends.
    windowinput::Click(*form->BtnStartSurvey);
    tabwalk::ClickItsBox(*form->ChoiceRows()[0].control);
    windowinput::Click(*form->BtnNext);
    tabwalk::ClickItsBox(*form->ChoiceRows()[0].control);
    windowinput::Click(*form->BtnNext);
    ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkFinish);
    windowinput::Click(*form->BtnSendSurvey);
    platform::waitForTasks();
    QCoreApplication::processEvents();

    // A call the scripter cannot reach stops the hook with a report in the
    // console, before the marks below.
    const QString console = consoleText();
    EXPECT_FALSE(console.contains(QStringLiteral("POLLEXSAnswerForm"))) << console.toStdString();
    EXPECT_EQ(host::MrvApp()->fGlobalVariableInteger, 1) << "the hook did not run";
    EXPECT_EQ(host::MrvApp()->fGlobalVariableString, QStringLiteral("page stored")) << console.toStdString();
    // The first question is shown again, ticked from the run; the run was
    // emptied and then given that page alone; the answers file follows.
    EXPECT_EQ(form->Question_Description->Text(), QStringLiteral("Yes or no?"));
    ASSERT_EQ(form->QuestionAnswers.size(), 1u);
    EXPECT_EQ(form->QuestionAnswers[0].Answer_Choice_GUID, QStringLiteral("HQ1C1"));
    EXPECT_EQ(answersFile(QStringLiteral("TH1")).trimmed(),
              shell::pollex::AnswersJSON(form->QuestionAnswers).replace(u'\n', QStringLiteral("\r\n")).trimmed());
    // Only the hook's own post reached the cloud; the user's was cancelled.
    EXPECT_EQ(storedAnswers("TH1"), QStringList{QStringLiteral("HQ2C1=from the hook")});
}

} // namespace
