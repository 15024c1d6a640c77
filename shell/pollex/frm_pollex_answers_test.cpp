// The answering form against the stand-in cloud (seed
// pollex/testdata/pollex_seed.json): opening with its options, the plain and
// the matrix pages, storing into the answers file, the counter over a mixed
// survey, sending, and the pictures of both pages.
//
// Survey P1: Q1 radio (required), Q2 a matrix of 3 rows x 4 choices (rows 1
// and 3 required), Q3 fill-in with one entry of each kind (required), Q4
// check boxes where the right choice (ID 2) is required. Thread TS1 holds
// earlier answers to P1; P2 locks answered threads, P3 forbids going back,
// P4 has no questions, P5 a limit of 2 already reached, P6 no choices.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "engine/compiler/script.h"
#include "languages/app_scripter.h"
#include "host/controls/styled/pro_controls.h"
#include "host/overlays/overlay_frames.h"
#include "platform/tasks.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/loading/theme_style.h"
#include "shell/pollex/pollex_cloud.h"
#include "toolkit/testsupport/window_input.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grid_panel_layout.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/style_book.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using shell::TFrmPollexAnswers;

// The seed's firm and project, made active for every test. A test that swaps in another project
// sees the thread post refused.
const QString kPollexFirm = QStringLiteral("F1000000-0000-4000-8000-0000000000F1");
const QString kPollexProject = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");

// Every test starts from the seed file, inside the fixture's temporary directory, signed in, with
// the seed's firm and project active and the UI in English. The application's files path points at
// "files" there, which is where a run's answers file, Pollex_<thread>.answ, is written.
class PollexForm : public shelltest::ShellStandInTest {
protected:
    PollexForm() : ShellStandInTest(QStringLiteral(MORVANE_TEST_DATA "/pollex/testdata/pollex_seed.json"))
    {
        previousDir = QDir::currentPath();
        // The working directory moves into the temporary directory and is put back by the
        // destructor.
        QDir::setCurrent(dir.path());
        host::InitScriptHost();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        services::ActiveFirmGUID = kPollexFirm;
        services::ActiveProjectGUID = kPollexProject;
        QDir(dir.path()).mkpath(QStringLiteral("files"));
        // The trailing '/' matters: answersFile reads files/Pollex_<thread>.answ from this same
        // folder.
        host::MrvApp()->fAppFilesPath = dir.filePath(QStringLiteral("files")) + u'/';
        language = std::make_unique<services::ScopedUILanguage>(QStringLiteral("en"));
    }
    ~PollexForm() override
    {
        // Waiting for tasks first keeps a background post from reaching the form after it is
        // deleted. Forms freed with deleteLater are flushed before the script host is released.
        platform::waitForTasks();
        delete shell::FrmPollexAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host::ReleaseScriptHost();
        QDir::setCurrent(previousDir);
    }

    // The selection is what OpenPollexAnswersForm reads. The thread code becomes "R-" plus the
    // thread, and the name wraps the thread in double quotes, which lets the thread-post tests
    // check how quotes are escaped in the posted JSON.
    TFrmPollexAnswers *open(const QString &pollex, const QString &thread, const QString &pollexName = QString(),
                            const shell::TPollexOpening &opening = {})
    {
        services::TPSelectedInfo &selected = *services::SelectedInfo;
        selected.Rec_Pollex_GUID = pollex;
        selected.Rec_Pollex_Name = pollexName;
        selected.Rec_Thread_GUID = thread;
        selected.Rec_Thread_Code = QStringLiteral("R-") + thread;
        selected.Rec_Thread_Name = QStringLiteral("Run \"") + thread + u'"';
        return shell::OpenPollexAnswersForm(opening);
    }
    // A form that failed to open comes back as nullptr, and no click is made.
    TFrmPollexAnswers *start(const QString &pollex, const QString &thread)
    {
        TFrmPollexAnswers *form = open(pollex, thread);
        if (form)
            form->BtnStartSurvey->Click();
        return form;
    }
    // A missing file reads as an empty string, so comparing it with asFile of a run that has
    // answers fails.
    QString answersFile(const QString &thread) const
    {
        QFile file(dir.filePath(QStringLiteral("files/Pollex_%1.answ").arg(thread)));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // The run's JSON as the file holds it.
    static QString asFile(const TFrmPollexAnswers *form)
    {
        // Each "\n" becomes "\r\n" and one more "\r\n" closes the text, so the comparison with the
        // file is exact byte for byte.
        return shell::pollex::AnswersJSON(form->QuestionAnswers).replace(u'\n', QStringLiteral("\r\n")) +
               QStringLiteral("\r\n");
    }
    // Returns, in request order, the command text of every request to the API path whose procedure
    // name ends with the given name.
    QStringList posts(const char *procedure) const
    {
        QStringList commands;
        for (const auto &record : cloud.requests(QString::fromStdString(shelltest::kApiPath)))
            if (QString::fromStdString(record.value("procedure", std::string())).endsWith(QLatin1String(procedure)))
                commands << QString::fromStdString(record.value("command", std::string()));
        return commands;
    }

    QString previousDir;
    std::unique_ptr<services::ScopedUILanguage> language;
};

// ---- opening ------------------------------------------------------------------------------------------------

TEST_F(PollexForm, OpeningPostsTheThreadAndReadsTheOptions)
{
    // Each row is one opening with the options it should read. limit -1 with count 0 means no
    // limit was set. P2's answered thread TL1 is locked while its fresh thread TN2 is not. P3
    // forbids going back, and so does a fresh run. P5's limit of 2 with 2 completed runs is shown
    // as "2 / 2".
    const struct {
        const char *name;
        QString pollex;
        QString thread;
        bool lock;
        bool stopGoBack;
        int limit;
        int count;
        QString limitText;
    } rows[] = {
        {"fresh run", QStringLiteral("P1"), QStringLiteral("TN1"), false, false, -1, 0, QString()},
        {"locked and answered", QStringLiteral("P2"), QStringLiteral("TL1"), true, false, -1, 0, QString()},
        {"locked, fresh", QStringLiteral("P2"), QStringLiteral("TN2"), false, false, -1, 0, QString()},
        {"no going back", QStringLiteral("P3"), QStringLiteral("TN3"), false, true, -1, 0, QString()},
        {"limit reached", QStringLiteral("P5"), QStringLiteral("TN5"), false, false, 2, 2, QStringLiteral("2 / 2")},
    };
    // Each open frees the previous answering form. BtnStartPollex's Tag is -1 before any question
    // is shown.
    for (const auto &row : rows) {
        TFrmPollexAnswers *form = open(row.pollex, row.thread, QStringLiteral("Survey ") + row.pollex);
        ASSERT_NE(form, nullptr) << row.name;
        EXPECT_EQ(form->pollexLock, row.lock) << row.name;
        EXPECT_EQ(form->stopGoBack, row.stopGoBack) << row.name;
        EXPECT_EQ(form->pollexLimit, row.limit) << row.name;
        EXPECT_EQ(form->pollexRecordCount, row.count) << row.name;
        EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkStart) << row.name;
        EXPECT_EQ(form->LblSurveyName->Text(), QStringLiteral("Survey ") + row.pollex) << row.name;
        EXPECT_EQ(form->LblSurveyLimit->Text(), row.limitText) << row.name;
        EXPECT_FALSE(form->PnlBrowse->Visible());
        EXPECT_EQ(form->BtnStartPollex->Tag(), -1);
    }
    // Each opening posted its thread first, as one escaped JSON record with
    // the selected links, and freed the previous form.
    const QStringList threadPosts = posts("InsertUpdatePThread");
    // Five openings make five thread posts, one each. The quote in the thread's name arrives
    // escaped as \" inside the JSON record.
    ASSERT_EQ(threadPosts.size(), 5);
    EXPECT_TRUE(threadPosts[0].contains(QStringLiteral(
        R"([{"Thread_GUID":"TN1","Thread_Code":"R-TN1","Thread_Name":"Run \"TN1\"","Thread_Customer_GUID":)")))
        << qPrintable(threadPosts[0]);
    EXPECT_TRUE(threadPosts[0].contains(QStringLiteral(R"("Thread_Pollex_GUID":"P1"}])")));
    // Forms freed with deleteLater still count until their deferred deletes run, so these are
    // flushed before exactly one answering form is expected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int answeringForms = 0;
    for (const auto *form : toolkit::TCommonCustomForm::allForms())
        answeringForms += qobject_cast<const TFrmPollexAnswers *>(form) ? 1 : 0;
    EXPECT_EQ(answeringForms, 1);
}

// A list owner gives its caption to the form's caption ("Surveys Answers"), its field and filter
// to the back form, and its path plus the name to the browse label. Its refresh callback runs once
// the post has succeeded, just before the form hides; OnHideScript runs when the form hides.
TEST_F(PollexForm, AListOwnerLendsItsCaptionAndPathAndIsRefreshedAfterTheSend)
{
    toolkit::TForm list(nullptr);
    int refreshed = 0;
    shell::TPollexOpening opening;
    opening.OwnerForm = &list;
    opening.OnHideScript = QStringLiteral("begin Morvane.GlobalVariableString := 'hidden'; end.");
    opening.ListOwner = shell::TPollexListOwner{QStringLiteral("Surveys"), QStringLiteral("Pollex_GUID"),
                                                QStringLiteral("Rec_Deleted=0"), QStringLiteral("Home\\Surveys"),
                                                QStringLiteral("One way exam"), [&refreshed] { ++refreshed; }};
    TFrmPollexAnswers *form = open(QStringLiteral("P3"), QStringLiteral("TN3"), QString(), opening);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Caption(), QStringLiteral("Surveys Answers"));
    EXPECT_EQ(form->BackFormGUIDFiledValue, QStringLiteral("Pollex_GUID"));
    EXPECT_EQ(form->BackFormSelectedFilter, QStringLiteral("Rec_Deleted=0"));
    EXPECT_EQ(form->LblBrowse->Text(), QStringLiteral("Home\\Surveys\\One way exam"));
    EXPECT_TRUE(form->PnlBrowse->Visible());
    // The browse panel is 10 higher than its label.
    EXPECT_EQ(form->PnlBrowse->Height(), form->LblBrowse->Height() + 10);
    EXPECT_EQ(form->BackForm, &list);

    form->BtnStartSurvey->Click();
    form->ChoiceRows()[0].control->SetIsChecked(true);
    form->BtnSendSurvey->Click();
    // waitForTasks lets the post and its 1500 pause finish, so the refresh count and the hidden
    // form can be checked.
    platform::waitForTasks();
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(host::MrvApp()->fGlobalVariableString, QStringLiteral("hidden"));

    // A long path keeps ten characters of the name; without a path the name
    // follows ">>".
    opening.ListOwner->BrowseCaption = QString(95, u'x');
    form = open(QStringLiteral("P3"), QStringLiteral("TN3"), QString(), opening);
    EXPECT_EQ(form->LblBrowse->Text(), QString(95, u'x') + QStringLiteral("\\One way ex..."));
    opening.ListOwner->BrowseCaption.clear();
    // With no path, the name follows ">>".
    form = open(QStringLiteral("P3"), QStringLiteral("TN3"), QString(), opening);
    EXPECT_EQ(form->LblBrowse->Text(), QStringLiteral(">>One way exam"));
    // BtnGoBack hides the form; nothing was answered on this opening, so no question is asked
    // first.
    form->BtnGoBack->Click();
    EXPECT_FALSE(form->Visible());
}

// A selection with a Pollex and no thread makes the opening create a thread: P3 gains exactly one
// thread record, and the form's ThreadGUID is that record's Thread_GUID.
TEST_F(PollexForm, ARunStartedOnAPollexWithNoThreadBelongsToTheThreadItsOpeningMade)
{
    // The survey list picks a Pollex and no thread.
    services::TPSelectedInfo &selected = *services::SelectedInfo;
    selected.Rec_Pollex_GUID = QStringLiteral("P3");
    selected.Rec_Pollex_Name = QStringLiteral("Survey P3");
    selected.Rec_Thread_GUID.clear();
    selected.Rec_Thread_Code.clear();
    selected.Rec_Thread_Name.clear();
    const auto threadsOfP3 = [this] {
        std::vector<cloudtest::ControlJson> found;
        for (const auto &row : cloud.control("GET", QStringLiteral("tables/rec_threads")))
            if (row["Thread_Pollex_GUID"].is_string() && row["Thread_Pollex_GUID"] == "P3")
                found.push_back(row);
        return found;
    };
    const std::size_t before = threadsOfP3().size();
    TFrmPollexAnswers *form = shell::OpenPollexAnswersForm({});
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(threadsOfP3().size(), before + 1) << "the opening makes the run's thread";
    const std::string run = threadsOfP3().back().value("Thread_GUID", "");
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(form->ThreadGUID.toStdString(), run);

}

// Captions follow the UI language. The finish label's space sits after the English text and before
// the Turkish one.
TEST_F(PollexForm, ItsCaptionsSpeakTheUsersLanguage)
{
    struct Case {
        const char *language;
        QString start, questionType, next, back, completed, send, caption;
    };
    const Case cases[] = {
        {"en", QStringLiteral("Start"), QStringLiteral("Tick one of the options"), QStringLiteral("Next >"),
         QStringLiteral("< Back"), QStringLiteral("Completed "), QStringLiteral("Send"), QStringLiteral("Pollex Answers")},
        {"tr", QStringLiteral("Başla"), QStringLiteral("Seçeneklerden birini işaretleyiniz"), QStringLiteral("Sonraki >"),
         QStringLiteral("< Geri"), QStringLiteral(" Tamamlandı"), QStringLiteral("Gönder"),
         QStringLiteral("Pollex Cevaplar")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        services::ScopedUILanguage ui(QLatin1String(c.language));
        shell::TPollexOpening opening;
        opening.ListOwner = shell::TPollexListOwner{QStringLiteral("Pollex"), QStringLiteral("P3"), QString(),
                                                    QString(), QStringLiteral("Survey P3"), {}};
        TFrmPollexAnswers *form = open(QStringLiteral("P3"), QStringLiteral("TN3"), QString(), opening);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->Caption(), c.caption);
        EXPECT_EQ(form->BtnStartSurvey->Caption(), c.start);
        // Two Next presses pass P3's two questions and land on the finish page.
        windowinput::Click(*form->BtnStartSurvey);
        EXPECT_EQ(form->LblQuestion_Type->Text(), c.questionType);
        EXPECT_EQ(form->BtnNext->Caption(), c.next);
        EXPECT_EQ(form->BtnPrior->Caption(), c.back);
        windowinput::Click(*form->BtnNext);
        windowinput::Click(*form->BtnNext);
        ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkFinish);
        EXPECT_EQ(form->LblEndOfSurvey->Text(), c.completed);
        EXPECT_EQ(form->BtnSendSurvey->Caption(), c.send);
        EXPECT_EQ(form->BtnPrevious->Caption(), c.back);
    }
}

// A project the seed does not hold makes the opening's thread post fail. The opening then stops
// with a message and returns nullptr, and no current form is left.
TEST_F(PollexForm, AFailedThreadPostStopsTheOpening)
{
    services::ActiveProjectGUID = QStringLiteral("D9000000-0000-4000-8000-0000000000D9");
    EXPECT_EQ(open(QStringLiteral("P1"), QStringLiteral("TN1")), nullptr);
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral("Pollex Thread Update Post Failed And Stopped!")))
        << qPrintable(dialogs.messages().join(u'\n'));
    EXPECT_EQ(shell::FrmPollexAnswers(), nullptr);
}

// A Pollex with no questions (P4), or with questions but no choices (P6), shows its message and
// stays on the start page with a question count of 0.
TEST_F(PollexForm, StartingWithoutQuestionsOrChoicesSaysSo)
{
    const struct {
        QString pollex;
        QString message;
    } rows[] = {{QStringLiteral("P4"), QStringLiteral("No ready questions found")},
                {QStringLiteral("P6"), QStringLiteral("No survey choices found")}};
    for (const auto &row : rows) {
        TFrmPollexAnswers *form = start(row.pollex, QStringLiteral("TE"));
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(dialogs.messages().last(), row.message);
        EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkStart);
        EXPECT_EQ(form->TotalQuestionCount, 0);
    }
}

// ---- the plain page --------------------------------------------------------------------------------------------

TEST_F(PollexForm, APlainPageShowsOneRowPerChoiceByType)
{
    // P1 counts six questions: Q1, the matrix's three rows one by one, Q3 and Q4. SurveyGridCount
    // is 1 for the one matrix.
    TFrmPollexAnswers *form = start(QStringLiteral("P1"), QStringLiteral("TN1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->TotalQuestionCount, 6);
    EXPECT_EQ(form->SurveyGridCount, 1);
    EXPECT_EQ(form->LblRecordCount->Text(), QStringLiteral("1/6"));
    EXPECT_EQ(form->LblQuestion_Type->Text(), QStringLiteral("Tick one of the options. (Required)"));
    EXPECT_EQ(form->Question_Description->Text(), QStringLiteral("How did you hear of us?"));
    ASSERT_EQ(form->ChoiceRows().size(), 3u);
    const QStringList texts{QStringLiteral("a) Friends"), QStringLiteral("b) Press"), QStringLiteral("c) Web || mail")};
    for (int n = 0; n < 3; ++n) {
        toolkit::TCheckBox *box = form->ChoiceRows()[n].control;
        // Q1 is type 0, so every row is a radio button. Names count from 0, and the tag strings
        // hold only the choice GUID and ';' because TN1 has no earlier answers.
        EXPECT_TRUE(qobject_cast<toolkit::TRadioButton *>(box)) << n;
        EXPECT_EQ(box->Name(), QStringLiteral("SelectionChoice_%1").arg(n));
        EXPECT_EQ(box->Text(), texts[n]);
        EXPECT_EQ(box->TagString(), QStringLiteral("Q1C%1;").arg(n + 1));
        const auto *row = qobject_cast<toolkit::TLayout *>(form->FindComponent(QStringLiteral("LytChoice_%1").arg(n)));
        EXPECT_EQ(row->Height(), 70);
    }
    // One group per page; a required page keeps the user until answered.
    form->BtnNext->Click();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("This is question required to be answered."));
    EXPECT_EQ(form->LblRecordCount->Text(), QStringLiteral("1/6"));
    form->ChoiceRows()[0].control->SetIsChecked(true);
    form->ChoiceRows()[2].control->SetIsChecked(true);
    // Radio buttons on one page exclude each other: ticking the third unticks the first.
    EXPECT_FALSE(form->ChoiceRows()[0].control->IsChecked());
}

TEST_F(PollexForm, EveryFillInEntryTicksItsHiddenChoice)
{
    TFrmPollexAnswers *form = start(QStringLiteral("P1"), QStringLiteral("TN1"));
    ASSERT_NE(form, nullptr);
    // LAST and then PRIOR lands on Q3, the fill-in page, without answering the pages before it.
    form->DisplayQuestion(QStringLiteral("LAST"));
    form->DisplayQuestion(QStringLiteral("PRIOR"));
    ASSERT_EQ(form->Questions[form->CurrentQuestion].Question_GUID, QStringLiteral("Q3"));
    EXPECT_EQ(form->LblQuestion_Type->Text(), QStringLiteral("Please fill in the blank field. (Required)"));
    EXPECT_EQ(form->Question_Description->Text(), QStringLiteral("Tell us more\nabout you"));
    const auto &rows = form->ChoiceRows();
    // Q3 has one choice of each entry type, 1 to 5 in order, which the control Tags repeat as n +
    // 1. All boxes are hidden because fill-in ticks come from the entries.
    ASSERT_EQ(rows.size(), 5u);
    const char *entryNames[] = {"MemoChoice_0", "EdtChoice_1", "EdtChoice_2", "EdtChoice_3", "DateEdit_4"};
    for (int n = 0; n < 5; ++n) {
        EXPECT_FALSE(rows[n].control->Visible()) << n;
        EXPECT_EQ(rows[n].entry->Name(), QLatin1String(entryNames[n]));
        EXPECT_EQ(rows[n].control->Tag(), n + 1);
    }
    EXPECT_EQ(qobject_cast<toolkit::TLayout *>(form->FindComponent(QStringLiteral("LytChoice_0")))->Height(), 100);
    EXPECT_EQ(qobject_cast<toolkit::TEdit *>(rows[2].entry.data())->TextPrompt().trimmed(),
              QStringLiteral("You can type number"));

    // Blanks alone leave the memo's choice unticked; then every entry holds something and all five
    // boxes tick.
    qobject_cast<toolkit::TMemo *>(rows[0].entry.data())->SetText(QStringLiteral("  "));
    EXPECT_FALSE(rows[0].control->IsChecked());
    qobject_cast<toolkit::TMemo *>(rows[0].entry.data())->SetText(QStringLiteral("Nice"));
    qobject_cast<toolkit::TEdit *>(rows[1].entry.data())->SetText(QStringLiteral("Ana"));
    qobject_cast<toolkit::TEdit *>(rows[2].entry.data())->SetText(QStringLiteral("41"));
    qobject_cast<toolkit::TEdit *>(rows[3].entry.data())->SetText(QStringLiteral("1.5"));
    qobject_cast<toolkit::TDateEdit *>(rows[4].entry.data())->SetDate(QDate(1983, 7, 9));
    for (int n = 0; n < 5; ++n)
        EXPECT_TRUE(rows[n].control->IsChecked()) << n;
    // Emptying the memo unticks its choice again, so InsertUpdateAnswer stores four answers: edit
    // text, integer, float and date, in row order. After storing, the answers file matches the
    // run.
    qobject_cast<toolkit::TMemo *>(rows[0].entry.data())->SetText(QString());
    EXPECT_FALSE(rows[0].control->IsChecked());

    ASSERT_TRUE(form->InsertUpdateAnswer());
    ASSERT_EQ(form->QuestionAnswers.size(), 4u);
    EXPECT_EQ(form->QuestionAnswers[0].Answer_Value_Str, QStringLiteral("Ana"));
    EXPECT_EQ(form->QuestionAnswers[1].Answer_Value_Integer, QStringLiteral("41"));
    EXPECT_DOUBLE_EQ(form->QuestionAnswers[2].Answer_Value_Float, 1.5);
    EXPECT_EQ(form->QuestionAnswers[3].Answer_Value_Date, QStringLiteral("1983-07-09"));
    EXPECT_EQ(answersFile(QStringLiteral("TN1")), asFile(form));

    // A number that is none keeps the user on the page, nothing stored.
    qobject_cast<toolkit::TEdit *>(rows[3].entry.data())->SetText(QStringLiteral("tall"));
    EXPECT_FALSE(form->InsertUpdateAnswer());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("'tall' is not a valid floating point value"));
    EXPECT_DOUBLE_EQ(form->QuestionAnswers[2].Answer_Value_Float, 1.5);
}

TEST_F(PollexForm, TypingIntoAMemoTicksItsChoiceOnEveryQuestionKind)
{
    // Survey P7: one question of each plain kind, each with a memo choice
    // "b" beside the plain choice "a" (the fill-in question has only "b").
    const struct {
        const char *question;
        int type;
        bool boxShown;
    } pages[] = {{"M0", 0, true}, {"M1", 1, true}, {"M2", 2, false}};
    // P7's pages are types 0, 1 and 2, and each ends with a memo choice. The memo's box shows on
    // the first two pages and stays hidden on the fill-in page.
    TFrmPollexAnswers *form = open(QStringLiteral("P7"), QStringLiteral("TM7"));
    ASSERT_NE(form, nullptr);
    windowinput::Click(*form->BtnStartSurvey);
    for (const auto &page : pages) {
        SCOPED_TRACE(page.question);
        ASSERT_EQ(form->Questions[form->CurrentQuestion].Question_GUID, QLatin1String(page.question));
        ASSERT_EQ(form->LblQuestion_Type->Tag(), page.type);
        const TFrmPollexAnswers::TChoiceRow &memoRow = form->ChoiceRows().back();
        ASSERT_EQ(memoRow.choiceType, 1);
        auto *memo = qobject_cast<toolkit::TMemo *>(memoRow.entry.data());
        ASSERT_NE(memo, nullptr);
        EXPECT_EQ(memoRow.control->Visible(), page.boxShown);
        EXPECT_FALSE(memoRow.control->IsChecked());
        // Typed input goes through the window, as a user's would: blanks leave the box unticked,
        // text ticks it, clearing unticks it, and text again ticks it before Next.
        windowinput::Type(*memo, QStringLiteral("  "));
        EXPECT_FALSE(memoRow.control->IsChecked()) << "blanks are no answer";
        windowinput::Type(*memo, QStringLiteral("said ") + QLatin1String(page.question));
        EXPECT_TRUE(memoRow.control->IsChecked());
        windowinput::ClearText(*memo);
        EXPECT_FALSE(memoRow.control->IsChecked()) << "an emptied memo unticks its choice";
        windowinput::Type(*memo, QStringLiteral("said ") + QLatin1String(page.question));
        EXPECT_TRUE(memoRow.control->IsChecked());
        windowinput::Click(*form->BtnNext);
    }
    ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkFinish);
    windowinput::Click(*form->BtnSendSurvey);
    platform::waitForTasks();
    QCoreApplication::processEvents();

    // The cloud's rows for TM7 are sorted before comparing, so the order of insertion does not
    // matter. Each memo answer is stored under its page's second choice with the typed text.
    QStringList stored;
    for (const auto &row : cloud.control("GET", QStringLiteral("tables/rec_pollexanswers")))
        if (row.value("Answer_Thread_GUID", "") == "TM7")
            stored << QString::fromStdString(row.value("Answer_Choice_GUID", "") + "=" + row.value("Answer_Value_Text", ""));
    stored.sort();
    EXPECT_EQ(stored, (QStringList{QStringLiteral("M0C2=said M0"), QStringLiteral("M1C2=said M1"),
                                   QStringLiteral("M2C2=said M2")}));
}

// ---- the matrix ------------------------------------------------------------------------------------------------

TEST_F(PollexForm, AThreeByFourMatrixIsOneGridOfExclusiveRows)
{
    // The second choice of Q1 is ticked so that Next is allowed onto the matrix page.
    TFrmPollexAnswers *form = start(QStringLiteral("P1"), QStringLiteral("TN1"));
    ASSERT_NE(form, nullptr);
    form->ChoiceRows()[1].control->SetIsChecked(true);
    form->BtnNext->Click();
    ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkMatrix);
    toolkit::TGridPanelLayout *grid = form->GridPanelSurvey;
    EXPECT_EQ(grid->Position()->X(), 10);
    EXPECT_EQ(grid->Position()->Y(), 10);
    // 520 by 400 with five columns (labels plus four choices) and four rows (header plus three
    // sub-questions). The grid's Tag is the row count and its TagString the matrix GUID.
    EXPECT_EQ(grid->Width(), 520);
    EXPECT_EQ(grid->Height(), 400);
    EXPECT_EQ(grid->ColumnCollection()->Count(), 5);
    EXPECT_EQ(grid->RowCollection()->Count(), 4);
    EXPECT_EQ(grid->Tag(), 3);
    EXPECT_EQ(grid->TagString(), QStringLiteral("Q2"));
    // The shares leave 200 for the row labels and 80 for each choice.
    EXPECT_NEAR(grid->cellRect(0, 0).width(), 200, 0.5);
    EXPECT_NEAR(grid->cellRect(3, 0).width(), 80, 0.5);
    EXPECT_NEAR(grid->cellRect(1, 1).height(), 100, 0.5);
    // Rows are counted one by one: 2, 3, 4 of 6.
    EXPECT_EQ(form->LblRecordCount->Text(), QStringLiteral("4/6"));
    const QStringList labels{QStringLiteral("2-) Row 1 (*)"), QStringLiteral("3-) Row 2"),
                             QStringLiteral("4-) Row 3 (*)")};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(form->MatrixRowLabel(r)->Text(), labels[r]);
        EXPECT_EQ(form->MatrixRowLabel(r)->Name(), QStringLiteral("Question%1").arg(r));
    }
    EXPECT_EQ(qobject_cast<toolkit::TLabel *>(form->FindComponent(QStringLiteral("AnswerSelection3")))->Text(),
              QStringLiteral("Good"));
    // MatrixCell(1, 2) is the second row's second choice, named "answer12". Its 30-by-30 box, plus
    // 15 each way, sits at the centre of grid cell (2, 2).
    toolkit::TCheckBox *cell = form->MatrixCell(1, 2);
    EXPECT_EQ(cell->Name(), QStringLiteral("answer12"));
    EXPECT_EQ(cell->Width(), 30);
    const QRectF cellArea = grid->cellRect(2, 2);
    EXPECT_NEAR(cell->Position()->X() + 15, cellArea.center().x(), 0.5);
    EXPECT_NEAR(cell->Position()->Y() + 15, cellArea.center().y(), 0.5);

    // One exclusive group per row.
    form->MatrixCell(0, 1)->SetIsChecked(true);
    form->MatrixCell(1, 3)->SetIsChecked(true);
    form->MatrixCell(0, 2)->SetIsChecked(true);
    EXPECT_FALSE(form->MatrixCell(0, 1)->IsChecked());
    EXPECT_TRUE(form->MatrixCell(1, 3)->IsChecked());
    // Row 3 is required.
    form->BtnGridNext->Click();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("There are questions that need to be answered in this table."));
    EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkMatrix);
    form->MatrixCell(2, 4)->SetIsChecked(true);
    form->BtnGridNext->Click();
    EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkBody);
    // The stored answers have empty Answer_GUIDs because nothing is sent yet. The matrix keeps the
    // last tick of each row, for example Q2R1C2 after (0, 2) replaced (0, 1).
    QStringList stored;
    for (const auto &a : form->QuestionAnswers)
        stored << a.Answer_Question_GUID + u'=' + a.Answer_Choice_GUID + u'/' + a.Answer_GUID;
    EXPECT_EQ(stored, (QStringList{QStringLiteral("Q1=Q1C2/"), QStringLiteral("Q2R1=Q2R1C2/"),
                                   QStringLiteral("Q2R2=Q2R2C3/"), QStringLiteral("Q2R3=Q2R3C4/")}));
    EXPECT_EQ(answersFile(QStringLiteral("TN1")), asFile(form));
}

// ---- a whole run -----------------------------------------------------------------------------------------------

TEST_F(PollexForm, ARunCountsEveryPageStoresItAndSendsTheAnswers)
{
    // step clicks a button and notes the counter. Whenever a question page holds answers, it also
    // checks that the answers file equals the run.
    TFrmPollexAnswers *form = start(QStringLiteral("P1"), QStringLiteral("TN7"));
    ASSERT_NE(form, nullptr);
    QStringList counter{form->LblRecordCount->Text()};
    const auto step = [&](auto *button) {
        button->Click();
        counter << form->LblRecordCount->Text();
        if (form->ShownLayout() != TFrmPollexAnswers::lkStart && !form->QuestionAnswers.empty()) {
            EXPECT_EQ(answersFile(QStringLiteral("TN7")), asFile(form)) << qPrintable(counter.last());
        }
    };
    form->ChoiceRows()[0].control->SetIsChecked(true);
    // The counter trace runs 1/6, then 4/6 after the matrix's three rows, 5/6, 6/6, then back to
    // 5/6 and 4/6, forward to 5/6 and 6/6, and stays at 6/6 through the refused and the accepted
    // prime answer.
    step(form->BtnNext);  // to the matrix
    for (int r = 0; r < 3; ++r)
        form->MatrixCell(r, r + 1)->SetIsChecked(true);
    step(form->BtnGridNext);  // to the fill-in page
    qobject_cast<toolkit::TEdit *>(form->ChoiceRows()[1].entry.data())->SetText(QStringLiteral("Ana"));
    step(form->BtnNext);  // to the prime question
    // On the last question, BtnStartPollex's Tag is -2.
    EXPECT_EQ(form->BtnStartPollex->Tag(), -2);
    step(form->BtnPrior);  // back to the fill-in page, the run's answer shown
    EXPECT_EQ(qobject_cast<toolkit::TEdit *>(form->ChoiceRows()[1].entry.data())->Text(), QStringLiteral("Ana"));
    step(form->BtnPrior);  // back into the matrix, its rows counted again
    EXPECT_TRUE(form->MatrixCell(2, 3)->IsChecked());
    step(form->BtnGridNext);
    step(form->BtnNext);
    form->ChoiceRows()[0].control->SetIsChecked(true);
    // Q4's right choice (ID 2) is required, so ticking only the first choice is refused.
    step(form->BtnNext);  // the wrong prime alone is refused
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("This is question required to be Right answered."));
    form->ChoiceRows()[1].control->SetIsChecked(true);
    step(form->BtnNext);  // the finish
    EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkFinish);
    EXPECT_EQ(counter, (QStringList{QStringLiteral("1/6"), QStringLiteral("4/6"), QStringLiteral("5/6"),
                                    QStringLiteral("6/6"), QStringLiteral("5/6"), QStringLiteral("4/6"),
                                    QStringLiteral("5/6"), QStringLiteral("6/6"), QStringLiteral("6/6"),
                                    QStringLiteral("6/6")}));
    // BtnPrevious goes from the finish back to the last question page, and Next returns to the
    // finish.
    step(form->BtnPrevious);
    EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkBody);
    step(form->BtnNext);

    form->OnCompletedScript = QStringLiteral("begin Morvane.GlobalVariableString := 'sent'; end.");
    form->BtnSendSurvey->Click();
    // The send sets the quick button's Tag to -3 and disables it while the post runs.
    EXPECT_EQ(form->BtnStartPollex->Tag(), -3);
    EXPECT_FALSE(form->BtnStartPollex->Enabled());
    // A second press while the run is on its way sends nothing more.
    form->BtnSendSurvey->Click();
    platform::waitForTasks();
    EXPECT_EQ(posts("InsertUpdatePPollexAnswer").size(), 1);
    EXPECT_EQ(host::MrvApp()->fGlobalVariableString, QStringLiteral("sent"));
    EXPECT_FALSE(form->Visible());
    // The 1500 pause between success and hiding is recorded by the fixture's clock instead of
    // being waited out.
    EXPECT_TRUE(clock.sleeps().contains(1500));

    const auto stored = shell::pollex::LoadSavedAnswers(QStringLiteral("TN7"), QStringLiteral("P1"));
    ASSERT_TRUE(stored.has_value());
    QStringList choices;
    for (const auto &a : *stored)
        choices << a.Answer_Choice_GUID;
    choices.sort();
    // Cells (r, r + 1) give Q2R1C1, Q2R2C2 and Q2R3C3. "Ana" in Q3's second row ticks Q3C2. Q4 is
    // check boxes, so both of its ticks are kept.
    EXPECT_EQ(choices, (QStringList{QStringLiteral("Q1C1"), QStringLiteral("Q2R1C1"), QStringLiteral("Q2R2C2"),
                                    QStringLiteral("Q2R3C3"), QStringLiteral("Q3C2"), QStringLiteral("Q4C1"),
                                    QStringLiteral("Q4C2")}));
    // The thread is marked completed, with a blank before the end.
    const QStringList threadPosts = posts("InsertUpdatePThread");
    // One thread post at opening and one marking the run completed, with a space before the
    // closing "}]". After that, P1 has one completed run.
    ASSERT_EQ(threadPosts.size(), 2);
    EXPECT_TRUE(threadPosts[1].contains(QStringLiteral(R"("Thread_Name":"Run \"TN7\"","Thread_Value_Integer":1 }])")))
        << qPrintable(threadPosts[1]);
    EXPECT_EQ(shell::pollex::CompletedRunCount(QStringLiteral("P1"), true), 1);
}

TEST_F(PollexForm, EarlierAnswersShowTickedAndUntickedOnesAreSentAsDeletions)
{
    // TS1's earlier answer to Q1 shows ticked, with its answer GUID AN1 after the ';'.
    TFrmPollexAnswers *form = start(QStringLiteral("P1"), QStringLiteral("TS1"));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->ChoiceRows()[1].control->IsChecked());
    EXPECT_EQ(form->ChoiceRows()[1].control->TagString(), QStringLiteral("Q1C2;AN1"));
    // Another choice instead: the earlier answer goes as a deletion.
    form->ChoiceRows()[0].control->SetIsChecked(true);
    form->BtnNext->Click();
    EXPECT_TRUE(form->MatrixCell(0, 4)->IsChecked());
    form->MatrixCell(2, 1)->SetIsChecked(true);
    form->BtnGridNext->Click();
    auto *height = qobject_cast<toolkit::TEdit *>(form->ChoiceRows()[3].entry.data());
    // The saved float shows as "1.75" in Q3's decimal edit, and its box starts ticked.
    EXPECT_EQ(height->Text(), QStringLiteral("1.75"));
    EXPECT_TRUE(form->ChoiceRows()[3].control->IsChecked());
    // Going back shows this run's answers only.
    form->BtnPrior->Click();
    EXPECT_TRUE(form->MatrixCell(0, 4)->IsChecked());
    EXPECT_TRUE(form->MatrixCell(2, 1)->IsChecked());
    form->BtnGridPrior->Click();
    EXPECT_FALSE(form->ChoiceRows()[1].control->IsChecked());
    EXPECT_TRUE(form->ChoiceRows()[0].control->IsChecked());

    form->BtnSendSurvey->Click();
    platform::waitForTasks();
    const QStringList answerPosts = posts("InsertUpdatePPollexAnswer");
    ASSERT_EQ(answerPosts.size(), 1);
    // The answers post's command carries the JSON as a quoted literal after ",N'". The closing
    // quote is chopped off and doubled quotes are undone before parsing.
    const QString json = answerPosts[0].section(QStringLiteral(",N'"), 1).chopped(1).replace(QStringLiteral("''"),
                                                                                             QStringLiteral("'"));
    const auto rows = nlohmann::ordered_json::parse(json.toStdString());
    QStringList deleted;
    // Rows with Rec_Deleted "1" are the deletions. Each row is expected to carry the same
    // Answer_Value_Date.
    for (const auto &row : rows)
        if (row["Rec_Deleted"] == "1") {
            deleted << QString::fromStdString(row["Answer_GUID"].get<std::string>());
            EXPECT_EQ(row["Answer_Value_Date"], "2023-01-01");
        }
    // AN1 was replaced; AN2, the matrix cell, carries no GUID in the run and
    // goes as a deletion beside its new row; AN3 was kept with its GUID.
    EXPECT_EQ(deleted, (QStringList{QStringLiteral("AN1"), QStringLiteral("AN2")}));
}

TEST_F(PollexForm, SendingIsRefusedByLimitAndLockAndAFailedPostKeepsTheRun)
{
    // Pressing send without finishing on a locked thread (P2/TL1) or at the reached limit (P5/TN5)
    // shows the refusal message. The quick button's Tag stays at 1, the first question, and no
    // answer post is made.
    const struct {
        const char *name;
        QString pollex;
        QString thread;
        QString message;
    } rows[] = {
        {"locked", QStringLiteral("P2"), QStringLiteral("TL1"), QStringLiteral("The record has been locked.")},
        {"limit", QStringLiteral("P5"), QStringLiteral("TN5"),
         QStringLiteral("The limit has been reached. You cannot record any more.")},
    };
    for (const auto &row : rows) {
        TFrmPollexAnswers *form = start(row.pollex, row.thread);
        ASSERT_NE(form, nullptr) << row.name;
        form->ChoiceRows()[0].control->SetIsChecked(true);
        form->BtnSendSurvey->Click();
        EXPECT_EQ(dialogs.messages().last(), row.message) << row.name;
        EXPECT_EQ(form->BtnStartPollex->Tag(), 1) << row.name;
    }
    platform::waitForTasks();
    EXPECT_TRUE(posts("InsertUpdatePPollexAnswer").isEmpty());

    // A refused post: the error script, the failure overlay, the form and
    // the file keep the answers.
    TFrmPollexAnswers *form = start(QStringLiteral("P3"), QStringLiteral("TN3"));
    ASSERT_NE(form, nullptr);
    form->ChoiceRows()[1].control->SetIsChecked(true);
    form->BtnNext->Click();
    // P3 forbids going back, so Prior keeps the form on its second question at 2/2.
    form->BtnPrior->Click();  // no going back in this exam
    EXPECT_EQ(form->LblRecordCount->Text(), QStringLiteral("2/2"));
    form->OnCompleteErrorScript = QStringLiteral("begin Morvane.GlobalVariableString := 'failed'; end.");
    // The queued reply gives a Result_ID of -1 to the next answers post, which the form treats as
    // a failed post.
    cloud.queueCanned({{"path", shelltest::kApiPath}, {"procedure", "PrgProc_QD_Cloud_InsertUpdatePPollexAnswer"},
                       {"value", cloudtest::ControlJson::array({cloudtest::ControlJson{{"Result_ID", -1},
                                                                         {"Result_Description", "refused"}}})}});
    form->BtnSendSurvey->Click();
    platform::waitForTasks();
    // On failure the error script runs and the failure overlay shows, while the form stays open.
    // The quick button stays disabled and send is enabled again. The one answer stays in the run
    // and in the file.
    EXPECT_EQ(host::MrvApp()->fGlobalVariableString, QStringLiteral("failed"));
    ASSERT_TRUE(form->PollexAnswerFailedScreen);
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(form->BtnStartPollex->Enabled());
    EXPECT_TRUE(form->BtnSendSurvey->Enabled());
    EXPECT_EQ(form->QuestionAnswers.size(), 1u);
    EXPECT_EQ(answersFile(QStringLiteral("TN3")), asFile(form));
}

TEST_F(PollexForm, PostHooksRunAroundThePostAndMayCancelIt)
{
    // OnBeforeClick records 'before' and sets ResumeLocalEvent to false, which cancels the post.
    // The run is then handled as a failure, whose error script appends ' error', and OnAfterClick
    // appends ' after' last, giving "before error after".
    host::MrvApp()->Global_ProjectParamJSON = QStringLiteral(
        R"([{"Module_Name":"POLLEXSANSW.SCRIPT.BtnPost","Param_Name":"OnBeforeClick",)"
        R"("Value_Text":"begin Morvane.GlobalVariableString := 'before'; Morvane.ResumeLocalEvent := false; end."},)"
        R"({"Module_Name":"POLLEXSANSW.SCRIPT.BtnPost","Param_Name":"OnAfterClick",)"
        R"("Value_Text":"begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + ' after'; end."}])");
    TFrmPollexAnswers *form = start(QStringLiteral("P3"), QStringLiteral("TN3"));
    ASSERT_NE(form, nullptr);
    form->ChoiceRows()[0].control->SetIsChecked(true);
    form->OnCompleteErrorScript = QStringLiteral(
        "begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + ' error'; end.");
    form->BtnSendSurvey->Click();
    platform::waitForTasks();
    EXPECT_EQ(host::MrvApp()->fGlobalVariableString, QStringLiteral("before error after"));
    EXPECT_TRUE(posts("InsertUpdatePPollexAnswer").isEmpty());
    EXPECT_TRUE(form->PollexAnswerFailedScreen);
    EXPECT_TRUE(form->Visible());
}

TEST_F(PollexForm, AFormFreedDuringThePostIsLeftAlone)
{
    TFrmPollexAnswers *form = start(QStringLiteral("P3"), QStringLiteral("TN3"));
    ASSERT_NE(form, nullptr);
    form->ChoiceRows()[0].control->SetIsChecked(true);
    form->OnCompletedScript = QStringLiteral("begin Morvane.GlobalVariableString := 'completed'; end.");
    // The answers post is held in the cloud until it is released, so the form can be deleted while
    // the task waits on the call.
    cloud.queueCanned({{"path", shelltest::kApiPath}, {"procedure", "PrgProc_QD_Cloud_InsertUpdatePPollexAnswer"},
                       {"hold", true}});
    form->BtnSendSurvey->Click();
    // Events are processed for up to 500 rounds of 10 ms until the held request arrives.
    for (int i = 0; i < 500 && cloud.heldRequests() == 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(cloud.heldRequests(), 1);
    delete form;
    // Once released, the post succeeds, but the task finds the form gone: the completion post is
    // skipped and the success path does not run. Only the opening's thread post is recorded, and
    // the completion script leaves the global variable empty.
    cloud.releaseHeld();
    platform::waitForTasks();
    // Nothing of the form's own continuation ran.
    EXPECT_TRUE(host::MrvApp()->fGlobalVariableString.isEmpty());
    EXPECT_EQ(posts("InsertUpdatePThread").size(), 1);
}

TEST_F(PollexForm, ScriptsOpenTheFormThroughTheApplicationObject)
{
    // The hook lets scripts call Morvane.CallPollexAnswers, which opens the form for the selected
    // Pollex and thread.
    shell::InstallPollexAnswersHook();
    services::SelectedInfo->Rec_Pollex_GUID = QStringLiteral("P1");
    services::SelectedInfo->Rec_Thread_GUID = QStringLiteral("TN9");
    KSTScripter scripter(slPascal);
    host::MrvApp()->PrepareScripter(scripter, nullptr, QString());
    // The script passes no owner and three script texts; the last one becomes OnHideScript. With
    // no list owner the browse panel stays hidden.
    scripter.CurrentScript->SetSourceText(
        QStringLiteral("begin Morvane.CallPollexAnswers(nil, 'Done', 'Failed', 'Hidden'); end."));
    scripter.CurrentScript->Compile();
    scripter.Execute();
    TFrmPollexAnswers *form = shell::FrmPollexAnswers();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ThreadGUID, QStringLiteral("TN9"));
    EXPECT_EQ(form->OnHideScript, QStringLiteral("Hidden"));
    EXPECT_FALSE(form->PnlBrowse->Visible());
    // The hook is cleared so later tests start without it.
    host::MrvApp()->OpenPollexAnswersEvent = nullptr;
}

TEST_F(PollexForm, TheQuickButtonWalksAndSendsTheRun)
{
    // BtnStartPollex's Tag tells what its next click does: -1 shows the first question (Tag 1).
    // From a question it stores and moves to P3's last question (-2, caption "End"). At -2 it
    // stores and sends, leaving -3 and a disabled button.
    TFrmPollexAnswers *form = open(QStringLiteral("P3"), QStringLiteral("TN3"));
    ASSERT_NE(form, nullptr);
    form->BtnStartPollex->Click();  // -1: the first question
    EXPECT_EQ(form->BtnStartPollex->Tag(), 1);
    EXPECT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkBody);
    form->ChoiceRows()[1].control->SetIsChecked(true);
    form->BtnStartPollex->Click();  // stores, shows the last question
    EXPECT_EQ(form->BtnStartPollex->Tag(), -2);
    EXPECT_EQ(form->BtnStartPollex->Caption(), QStringLiteral("End"));
    form->ChoiceRows()[0].control->SetIsChecked(true);
    form->BtnStartPollex->Click();  // -2: stores and sends
    EXPECT_EQ(form->BtnStartPollex->Tag(), -3);
    EXPECT_FALSE(form->BtnStartPollex->Enabled());
    platform::waitForTasks();
    const auto stored = shell::pollex::LoadSavedAnswers(QStringLiteral("TN3"), QStringLiteral("P3"));
    ASSERT_TRUE(stored.has_value());
    // P3's stored answers come back in question order: Q1's second choice, then Q2's first.
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[0].Answer_Choice_GUID, QStringLiteral("P3Q1C2"));
    EXPECT_EQ((*stored)[1].Answer_Choice_GUID, QStringLiteral("P3Q2C1"));
}

// ---- keyboard and window --------------------------------------------------------------------------------------

TEST_F(PollexForm, TheKeyboardAnswersAPageAndEscapeGoesBack)
{
    // The owner list is shown at a known place and size, so the form can be checked to open
    // centred over it, within 4 pixels.
    toolkit::TForm list;
    list.SetName(QStringLiteral("SurveysList"));
    list.SetLeft(220);
    list.SetTop(140);
    list.SetClientWidth(700);
    list.SetClientHeight(760);
    list.Show();
    shell::TPollexOpening opening;
    opening.OwnerForm = &list;
    TFrmPollexAnswers *form = open(QStringLiteral("P3"), QStringLiteral("TN3"), QString(), opening);
    ASSERT_NE(form, nullptr);
    EXPECT_LE((list.window()->geometry().center() - form->window()->geometry().center()).manhattanLength(), 4)
        << "centred over the list it came from";
    windowinput::WindowUnder(*form->BtnStartSurvey);
    // On the start page the start button holds the focus; on a question page the first choice
    // does.
    EXPECT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("BtnStartSurvey")) << "a page without fields";
    windowinput::Click(*form->BtnStartSurvey);
    ASSERT_EQ(form->ShownLayout(), TFrmPollexAnswers::lkBody);
    EXPECT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("SelectionChoice_0")) << "the first choice";
    // Down the choices, the page's buttons, round by the top bar.
    const QStringList order{QStringLiteral("SelectionChoice_1"), QStringLiteral("BtnPrior"),
                            QStringLiteral("BtnNext"), QStringLiteral("BtnGoBack"),
                            QStringLiteral("SelectionChoice_0")};
    EXPECT_EQ(tabwalk::WalkTab(*form->BtnGoBack, *form, int(order.size())), order);
    // "No" ticked from the keyboard, and the page left.
    tabwalk::WalkTab(*form->BtnGoBack, *form, 1);
    ASSERT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("SelectionChoice_1"));
    // Space on the focused second choice ticks it, and Next stores P3Q1C2.
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Space);
    EXPECT_TRUE(form->ChoiceRows()[1].control->IsChecked());
    windowinput::Click(*form->BtnNext);
    ASSERT_EQ(form->QuestionAnswers.size(), 1u);
    EXPECT_EQ(form->QuestionAnswers[0].Answer_Choice_GUID, QStringLiteral("P3Q1C2"));
    EXPECT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("SelectionChoice_0")) << "the next page's first choice";
    // An answer given and not sent: Escape asks before it goes.
    dialogs.answerYes();
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Escape);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, services::PickLangText(shell::kDiscardEntriesQuestion));
    EXPECT_FALSE(form->Visible());
    list.Hide();
}

TEST_F(PollexForm, AtItsSmallestAPageStillFitsAndMemosWearTheThemesColour)
{
    // Theme styles are forgotten before the test and again at its end, so the theme set here does
    // not carry into other tests.
    shell::ForgetThemeStyles();
    nlohmann::json params = nlohmann::json::array();
    // Survey_Theme's Value_Str gives the colour #123456, which is then expected in the memo's
    // frame.
    params.push_back({{"Module_Name", "USERDEFINEDPARAMS"}, {"Param_Name", "Survey_Theme"},
                      {"Value_Str", "#123456"},
                      {"Value_Text", (httpsBase() + QStringLiteral("/media/project_default_icon.png")).toStdString()},
                      {"Value_Integer", 0}});
    host::MrvApp()->Global_ProjectParamJSON = QString::fromStdString(params.dump());
    TFrmPollexAnswers *form = open(QStringLiteral("P7"), QStringLiteral("TM7"));
    ASSERT_NE(form, nullptr);
    windowinput::Click(*form->BtnStartSurvey);
    const auto placeOf = [form](toolkit::TControl *control) {
        return QRect(control->view()->mapTo(form->window(), QPoint(0, 0)), control->view()->size());
    };
    // The memo beside the choice is framed in the theme's colour.
    const TFrmPollexAnswers::TChoiceRow &memoRow = form->ChoiceRows().back();
    auto *memo = qobject_cast<toolkit::TMemo *>(memoRow.entry.data());
    ASSERT_NE(memo, nullptr);
    QCoreApplication::processEvents();
    const QImage shot = form->window()->grab().toImage();
    const QRect frame = placeOf(memo);
    // A pixel on the memo's left edge and one on its top edge both show the theme colour.
    EXPECT_EQ(shot.pixelColor(frame.left(), frame.center().y()).name(), QStringLiteral("#123456"));
    EXPECT_EQ(shot.pixelColor(frame.center().x(), frame.top()).name(), QStringLiteral("#123456"));

    // Shrinking to 100 by 100 stops at kPollexFormMinimum. At that size Prior, Next and every
    // choice control still lie inside the window, and Prior and Next do not overlap.
    form->window()->resize(100, 100);
    QCoreApplication::processEvents();
    ASSERT_EQ(form->window()->size(), shell::kPollexFormMinimum);
    const QRect window(QPoint(0, 0), shell::kPollexFormMinimum);
    EXPECT_TRUE(window.contains(placeOf(form->BtnPrior)));
    EXPECT_TRUE(window.contains(placeOf(form->BtnNext)));
    EXPECT_FALSE(placeOf(form->BtnPrior).intersects(placeOf(form->BtnNext)));
    for (const auto &row : form->ChoiceRows()) {
        EXPECT_TRUE(window.contains(placeOf(row.control))) << row.control->Name().toStdString();
    }
    shell::ForgetThemeStyles();
}

TEST_F(PollexForm, AStyleBookGivenToTheFormHasTheLastWordOverTheMemosOwnLook)
{
    TFrmPollexAnswers *form = open(QStringLiteral("P7"), QStringLiteral("TM7"));
    ASSERT_NE(form, nullptr);
    // The form's style book paints the memo's background #abcdef over the memo's own white fill.
    toolkit::TStyleBook book(form);
    book.SetStyleSheet(QStringLiteral("QPlainTextEdit { background-color: #abcdef; }"));
    form->SetStyleBook(&book);
    windowinput::Click(*form->BtnStartSurvey);
    auto *memo = qobject_cast<toolkit::TMemo *>(form->ChoiceRows().back().entry.data());
    ASSERT_NE(memo, nullptr);
    QCoreApplication::processEvents();
    const QImage shot = form->window()->grab().toImage();
    const QRect inside(memo->view()->mapTo(form->window(), QPoint(0, 0)), memo->view()->size());
    EXPECT_EQ(shot.pixelColor(inside.center()).name().toStdString(), "#abcdef");
    // The book is detached before this local book goes out of scope.
    form->SetStyleBook(nullptr);
}

// ---- pictures --------------------------------------------------------------------------------------------------

TEST_F(PollexForm, PicturesOfAPlainAndAMatrixPage)
{
    shell::TPollexOpening opening;
    opening.ListOwner = shell::TPollexListOwner{QStringLiteral("Surveys"), {}, {}, QStringLiteral("Home\\Surveys"),
                                                QStringLiteral("Customer survey"), {}};
    TFrmPollexAnswers *form = open(QStringLiteral("P1"), QStringLiteral("TN1"), QString(), opening);
    ASSERT_NE(form, nullptr);
    form->BtnStartSurvey->Click();
    form->ChoiceRows()[2].control->SetIsChecked(true);
    QCoreApplication::processEvents();
    // The pictures are saved to the work directory, where they can be looked at after the run.
    const QImage plain = form->window()->grab().toImage();
    plain.save(QStringLiteral(MORVANE_TEST_WORK "/pollex_plain_page.png"));
    // The next button's text takes the theme colour; the back button is
    // filled with it.
    const toolkit::TPointF prior = form->BtnPrior->LocalToAbsolute({12, 10});
    // Alpha is masked off, so only the RGB of the pixel inside the back button is compared with
    // the default theme colour.
    EXPECT_EQ(plain.pixel(int(prior.X), int(prior.Y)) & 0xFFFFFF, shell::kDefaultThemeColor & 0xFFFFFF);

    form->BtnNext->Click();
    QCoreApplication::processEvents();
    const QImage matrix = form->window()->grab().toImage();
    matrix.save(QStringLiteral(MORVANE_TEST_WORK "/pollex_matrix_page.png"));
    const toolkit::TPointF origin = form->GridPanelSurvey->LocalToAbsolute({0, 0});
    // The 30-by-30 cell's point (15, 15) is its centre.
    const toolkit::TPointF cell = form->MatrixCell(2, 4)->LocalToAbsolute({15, 15});
    // The last cell sits at the centre of the grid's last column and row.
    EXPECT_NEAR(cell.X - origin.X, 200 + 3.5 * 80, 1);
    EXPECT_NEAR(cell.Y - origin.Y, 400 - 50, 1);
}

} // namespace
