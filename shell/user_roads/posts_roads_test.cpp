// Posts that fail half-way, walked as a user walks them: the thread, the
// quick add, the record and the survey screens against the stand-in cloud,
// input through their windows. Each post meets one fault: the cloud refuses
// it, answers HTTP 500, the connection breaks off before anything is stored,
// the post is stored and its answer comes late past the client's time-out,
// or the post is stored and the connection breaks off. For every pair: what
// the user is shown, that the same entry can be posted again, and what the
// cloud holds once it is: one record; one set of answers and the thread
// completed once.

#include "host/app/delayed_calls.h"
#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/overlays/console_window.h"
#include "host/overlays/overlay_frames.h"
#include "services/cloud/cloud_settings.h"
#include "services/form_template.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/memo.h"
#include "toolkit/testsupport/window_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace detailtest;
using shell::TFrmPollexAnswers;
using namespace shell::templates::detail;

// Each road is one screen's way of posting, and each fault is how the next insert call fails.
// PostMeetsFault crosses them into 4 × 5 = 20 cases.
enum class Road { Thread, QuickAdd, Detail, Survey };
enum class Fault { Refused, Http500, DroppedBeforeStoring, StoredThenLate, StoredThenDropped };

// Gives the first half of every parameterised test name and the road part of the screenshot file
// names. "?" is reached only for a value outside the enum.
const char *roadName(Road road)
{
    switch (road) {
    case Road::Thread: return "Thread";
    case Road::QuickAdd: return "QuickAdd";
    case Road::Detail: return "Detail";
    case Road::Survey: return "Survey";
    }
    return "?";
}

// Gives the second half of a PostMeetsFault test name, so Detail with Http500 becomes
// "Detail_Http500".
const char *faultName(Fault fault)
{
    switch (fault) {
    case Fault::Refused: return "Refused";
    case Fault::Http500: return "Http500";
    case Fault::DroppedBeforeStoring: return "DroppedBeforeStoring";
    case Fault::StoredThenLate: return "StoredThenLate";
    case Fault::StoredThenDropped: return "StoredThenDropped";
    }
    return "?";
}

// True for the two faults where queueFault sets "run", the ones after which the cloud already
// holds the first post; it decides what storedEntries should count after the first post.
// transportFault is every fault but the refusal; for those the test expects an account in the
// script console.
bool storedByTheFault(Fault fault) { return fault == Fault::StoredThenLate || fault == Fault::StoredThenDropped; }
bool transportFault(Fault fault) { return fault != Fault::Refused; }

// Both screen texts hold an English and a Turkish half split by '|' and are compared only after
// services::PickLangText. The last test expects "Kaydetmede hata!" among the boxes once the "tr"
// round has run. kRefusal is the description put into the refusal's result row.
const QString kPostFailed = QStringLiteral("Error while posting the Template Record|Kayıt Yapılırken Hata Oluştu");
const QString kQuickAddFailed = QStringLiteral("Post Failed!|Kaydetmede hata!");
const std::string kRefusal = "Refused by the cloud";
// The client gives up on a held answer after this long (the stand-in has
// stored the post by then).
constexpr int kShortTimeoutMs = 1000;

// kSurveyThread is the key for finding the survey's answer rows and thread rows in the cloud's
// tables.
const QString kSurveyProject = QStringLiteral("5E700000-0000-4000-8000-0000000000E7");
const QString kSurveyThread = QStringLiteral("5E000000-0000-4000-8000-000000000005");

// A survey of two pages: one choice of two, then both of two boxes.
cloudtest::ControlJson surveySeed()
{
    using J = cloudtest::ControlJson;
    // Every question belongs to pollex "SP1" and is required; the order field sets which page it
    // is on. SQ1 has type 0 and SQ2 type 1, which matches the one-choice page and the two-box
    // page.
    const auto question = [](const char *guid, int order, int type) {
        return J{{"Question_GUID", guid}, {"Pollex_GUID", "SP1"}, {"Question_Order", order},
                 {"Question_Type", type}, {"Question_Description", std::string("Question ") + guid},
                 {"Question_Required", 1}};
    };
    // Choice_ID runs 1 and 2 within each question. The Choice_GUIDs ("SQ1C1" and so on) are what
    // the stored answers carry in Answer_Choice_GUID, so the expected multisets are built from
    // them.
    const auto choice = [](const char *guid, const char *question, const char *name, int id) {
        return J{{"Choice_GUID", guid}, {"Pollex_GUID", "SP1"}, {"Choice_Question_GUID", question},
                 {"Choice_Name", name}, {"Choice_Description", std::string("Choice ") + guid},
                 {"Choice_Type", 0}, {"Choice_ID", id}};
    };
    // The keys name the survey tables the seed fills. kAlice is the project's only member, with
    // profile 1.
    J records{{"POLLEXS", J::array({J{{"Pollex_GUID", "SP1"}, {"Pollex_Code", "SP"}, {"Pollex_Name", "Posts"}}})},
              {"PollexQuestions", J::array({question("SQ1", 1, 0), question("SQ2", 2, 1)})},
              {"PollexChoices", J::array({choice("SQ1C1", "SQ1", "a", 1), choice("SQ1C2", "SQ1", "b", 2),
                                          choice("SQ2C1", "SQ2", "a", 1), choice("SQ2C2", "SQ2", "b", 2)})}};
    J project{{"guid", kSurveyProject.toStdString()},
              {"firm", kFirm.toStdString()},
              {"name", "Survey project"},
              {"code", "SURVY"},
              {"members", J::array({J{{"member", kAlice.toStdString()}, {"profile", 1}}})},
              {"records", records}};
    return J{{"projects", J::array({project})}};
}

// Each test opens one road with begin, posts with post or postMeeting, reads the screen through
// toldFailure and canPostAgain, and reads the cloud through rowsWhere. Only the screen pointer of
// the road that begin opened is set, and the helpers must be given that same road.
class PostRoads : public DetailCloudTest {
protected:
    // The list form is the caller form for every road. The THREADS INPUTFIELDS parameter lists the
    // fields the thread screen shows, among them Thread_Value_Str, which the thread road types
    // into.
    PostRoads()
    {
        list.SetName(QStringLiteral("ItemsList"));
        list.SetCaption(QStringLiteral("Items"));
        setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"),
                    QStringLiteral("Thread_Item_GUID,Thread_Quantity,Thread_Value_Str")}});
    }
    // A held answer is released and the tasks are settled, so nothing is still pending. The
    // destructor body, including the survey form's deletion and the deferred deletes, runs before
    // the members below, the list form and the delayed-call hook, are destroyed.
    ~PostRoads() override
    {
        cloud.releaseHeld();
        settle();
        delete shell::FrmPollexAnswers();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the roads

    // Opens the road's screen and enters something new.
    void begin(Road road)
    {
        // Each road types its own value ("Crate", "Kiwi", "Fig"). canPostAgain and storedEntries
        // look for exactly these values later.
        switch (road) {
        case Road::Thread: {
            TThreadCaller caller;
            caller.form = &list;
            caller.caption = QStringLiteral("Items");
            caller.FormGUIDFieldValue = kApple;
            caller.FormNameFieldValue = QStringLiteral("Apple");
            thread = OpenThreadForm(&caller);
            windowinput::Type(*thread->Edit(QStringLiteral("Thread_Value_Str")), QStringLiteral("Crate"));
            break;
        }
        case Road::QuickAdd:
            // The quick add opens over a shown 480 × 640 list. The clock is moved 100 ms and its
            // float container's animation ticked once before Record_Name is typed into.
            list.SetClientWidth(480);
            list.SetClientHeight(640);
            list.Show();
            quickAdd = AddNewRecord(&list, ItemRecordOptions(), {});
            clock.advance(100);
            quickAdd->FloatContainerAnimation->tick();
            windowinput::Type(*quickAdd->Record_Name, QStringLiteral("Kiwi"));
            break;
        case Road::Detail: {
            TDetailCaller caller;
            caller.form = &list;
            caller.caption = QStringLiteral("Items");
            // With the items template and the "Item" prefix, the detail screen's inputs are found
            // by names such as "Item_Name".
            caller.callTemplate = services::ftItems;
            caller.prefix = QStringLiteral("Item");
            detail = ShowTemplateDetail(caller);
            windowinput::Type(*detailInput(QStringLiteral("Item_Name")), QStringLiteral("Fig"));
            break;
        }
        case Road::Survey:
            beginSurvey();
            break;
        }
    }

    // ASSERTs here only leave this helper, so callers check HasFatalFailure afterwards. The seed,
    // the active project globals, a files directory under the fixture's temporary directory (with
    // its trailing '/') and the selected pollex and thread must all be in place before the survey
    // form opens.
    void beginSurvey()
    {
        cloud.control("POST", QStringLiteral("seed"), surveySeed());
        services::ActiveProjectGUID = kSurveyProject;
        app().Project_GUID = kSurveyProject;
        QDir(dir.path()).mkpath(QStringLiteral("files"));
        app().fAppFilesPath = dir.filePath(QStringLiteral("files")) + u'/';
        services::TPSelectedInfo &selected = *services::SelectedInfo;
        selected.Rec_Pollex_GUID = QStringLiteral("SP1");
        selected.Rec_Thread_GUID = kSurveyThread;
        selected.Rec_Thread_Code = QStringLiteral("R1");
        selected.Rec_Thread_Name = QStringLiteral("Run");
        survey = shell::OpenPollexAnswersForm({});
        ASSERT_TRUE(survey);
        // The error script sets the global string to 'error'. After a failed send, the table test
        // reads fGlobalVariableString to show the script ran.
        survey->OnCompleteErrorScript = QStringLiteral("begin Morvane.GlobalVariableString := 'error'; end.");
        // Page one picks its first choice (SQ1C1) and page two both boxes (SQ2C1, SQ2C2). That
        // makes three answers, which is why the survey expects 3 stored rows where other roads
        // expect 1.
        windowinput::Click(*survey->BtnStartSurvey);
        tabwalk::ClickItsBox(*survey->ChoiceRows()[0].control);
        windowinput::Click(*survey->BtnNext);
        tabwalk::ClickItsBox(*survey->ChoiceRows()[0].control);
        tabwalk::ClickItsBox(*survey->ChoiceRows()[1].control);
        windowinput::Click(*survey->BtnNext);
        ASSERT_EQ(survey->ShownLayout(), TFrmPollexAnswers::lkFinish);
    }

    // Looks the input up by component name; the result is null when no such component exists or it
    // is not a TControl.
    toolkit::TControl *detailInput(const QString &name) const
    {
        return qobject_cast<toolkit::TControl *>(detail->FindComponent(name));
    }

    // The Survey case breaks out of the switch, so the return after it serves the survey. The same
    // pattern holds in the road switches below.
    toolkit::TControl &postButton(Road road) const
    {
        switch (road) {
        case Road::Thread: return *thread->BtnPostThread;
        case Road::QuickAdd: return *quickAdd->BtnPostNewRecord;
        case Road::Detail: return *detail->BtnPostDetail;
        case Road::Survey: break;
        }
        return *survey->BtnSendSurvey;
    }

    // The quick add and the detail screen both insert through the item procedure. queueFault
    // prefixes the name, so Thread's fault waits for "PrgProc_QD_Cloud_InsertUpdatePThread".
    QString insertProcedure(Road road) const
    {
        switch (road) {
        case Road::Thread: return QStringLiteral("InsertUpdatePThread");
        case Road::QuickAdd:
        case Road::Detail: return QStringLiteral("InsertUpdatePItem");
        case Road::Survey: break;
        }
        return QStringLiteral("InsertUpdatePPollexAnswer");
    }

    // The post button pressed through the window, and the post's task run
    // to its end.
    void post(Road road)
    {
        windowinput::Click(postButton(road));
        // Settling after the click lets the post's task end before anything is checked.
        settle();
    }

    // The next post of the road meets the fault.
    void queueFault(Road road, Fault fault)
    {
        using J = cloudtest::ControlJson;
        // One canned spec is queued per call. The tests expect the second post to go through, so
        // only the first matching post meets the fault.
        J spec{{"path", kApiPath}, {"procedure", "PrgProc_QD_Cloud_" + insertProcedure(road).toStdString()}};
        switch (fault) {
        case Fault::Refused:
            // The refusal is a normal answer: a one-row JSON array with Result_ID -1 and kRefusal,
            // dumped to a string as the procedure's value.
            spec["value"] = J::array({J{{"Result_ID", -1}, {"Result_Description", kRefusal}}}).dump();
            break;
        case Fault::Http500:
            spec["status"] = 500;
            spec["body"] = "Internal Server Error";
            break;
        case Fault::DroppedBeforeStoring:
            spec["drop"] = true;
            break;
        case Fault::StoredThenLate:
            // "run" lets the procedure execute so the row is stored. "hold" then keeps the answer
            // back, while "drop" below breaks the connection instead.
            spec["run"] = true;
            spec["hold"] = true;
            break;
        case Fault::StoredThenDropped:
            spec["run"] = true;
            spec["drop"] = true;
            break;
        }
        cloud.queueCanned(spec);
    }

    // The post pressed once while the fault is queued. A late answer is
    // given up by the client at a short time-out and released afterwards.
    void postMeeting(Road road, Fault fault)
    {
        queueFault(road, fault);
        // For the late answer, both cloud time-outs drop to 1000 ms so the client gives up while
        // the answer is held. They are restored to their defaults before releaseHeld, so the retry
        // waits normally and the released answer arrives only after the client has given up.
        const bool late = fault == Fault::StoredThenLate;
        if (late) {
            setSetting(services::kCloudTimeoutMs, kShortTimeoutMs);
            setSetting(services::kMainCloudTimeoutMs, kShortTimeoutMs);
        }
        post(road);
        if (late) {
            setSetting(services::kCloudTimeoutMs, QString::fromLatin1(services::kCloudTimeoutMs.defaultValue));
            setSetting(services::kMainCloudTimeoutMs, QString::fromLatin1(services::kMainCloudTimeoutMs.defaultValue));
            cloud.releaseHeld();
        }
    }

    // ---- what the user sees

    QPointer<host::TFrameMorvaneFailed> failedOverlay(Road road) const
    {
        // The quick add has no failure overlay and returns null; letOverlayGo then returns at once
        // for it.
        switch (road) {
        case Road::Thread: return thread->ThreadFailedScreen;
        case Road::Detail: return detail->DetailFailedScreen;
        case Road::Survey: return survey->PollexAnswerFailedScreen;
        case Road::QuickAdd: break;
        }
        return nullptr;
    }

    // The words the screen told the failure in: its failure overlay's, or
    // (quick add) its message box's; empty when it told none.
    QString toldFailure(Road road, const QStringList &boxes) const
    {
        // The quick add tells its failure in a message box, taken to be the last box shown. Other
        // screens count their overlay's message only while the overlay is visible.
        if (road == Road::QuickAdd)
            return boxes.isEmpty() ? QString() : boxes.last();
        const QPointer<host::TFrameMorvaneFailed> overlay = failedOverlay(road);
        return overlay && overlay->Visible() ? overlay->Message() : QString();
    }

    // The boxes shown besides the screen's own words.
    QStringList otherBoxes(Road road, QStringList boxes) const
    {
        // Drops the box toldFailure took for the quick add. On overlay screens every box is extra,
        // since the overlay is not a box.
        if (road == Road::QuickAdd && !boxes.isEmpty())
            boxes.removeLast();
        return boxes;
    }

    // Still on screen, its post button on and the entry as typed.
    bool canPostAgain(Road road) const
    {
        // The quick add must also not be closing. Its isOnClose flag is what doneAfterSuccess
        // reads as success.
        switch (road) {
        case Road::Thread:
            return thread->Visible() && thread->BtnPostThread->Enabled() &&
                   thread->Edit(QStringLiteral("Thread_Value_Str"))->Text() == QLatin1String("Crate");
        case Road::QuickAdd:
            return quickAdd->Visible() && !quickAdd->isOnClose && quickAdd->BtnPostNewRecord->Enabled() &&
                   quickAdd->Record_Name->Text() == QLatin1String("Kiwi");
        case Road::Detail:
            return detail->Visible() && detail->BtnPostDetail->Enabled() &&
                   qobject_cast<host::controls::TMvSkinFMXEdit *>(detailInput(QStringLiteral("Item_Name")))->Text() ==
                       QLatin1String("Fig");
        case Road::Survey: break;
        }
        // The survey must still show its finish layout, so a second press of send posts the same
        // answers.
        return survey->Visible() && survey->BtnSendSurvey->Enabled() &&
               survey->ShownLayout() == TFrmPollexAnswers::lkFinish;
    }

    // The screen after a post that went through.
    bool doneAfterSuccess(Road road) const
    {
        switch (road) {
        case Road::Thread: return !thread->Visible();
        case Road::QuickAdd: return quickAdd->isOnClose;
        case Road::Detail: return !detail->Visible();
        case Road::Survey: break;
        }
        return !survey->Visible();
    }

    // A failure overlay runs its course (its animation, then its wait) and
    // leaves the screen to the user again.
    void letOverlayGo(Road road)
    {
        // Moving the clock 2000 ms and ticking once ends the overlay's animation; FireAll then
        // runs the queued delayed calls. The QPointer is tested again, so an overlay deleted on
        // the way also counts as gone.
        const QPointer<host::TFrameMorvaneFailed> overlay = failedOverlay(road);
        if (!overlay)
            return;
        clock.advance(2000);
        overlay->Animation()->tick();
        delayed.FireAll();
        EXPECT_FALSE(overlay && overlay->Visible()) << "the failure overlay stays";
    }

    QString consoleText() const
    {
        // Empty when there is no console or console form. The test keeps only the text past the
        // length it had before the post.
        host::TmvConsole *console = host::ScriptConsole();
        return console && console->ConsoleForm() ? console->ConsoleForm()->MemConsoleBack->Lines()->Text()
                                                  : QString();
    }

    // ---- what the cloud holds

    std::vector<nlohmann::json> rowsWhere(const QString &table, const char *column, const std::string &value) const
    {
        // Rows with a non-zero Rec_Deleted are skipped, and a missing Rec_Deleted counts as 0. A
        // row without the column gives a null json, which never equals the string value.
        std::vector<nlohmann::json> found;
        for (const auto &row : this->table(table))
            if (row.value(column, nlohmann::json()) == value && row.value("Rec_Deleted", 0) == 0)
                found.push_back(row);
        return found;
    }

    std::vector<nlohmann::json> surveyAnswers() const
    {
        return rowsWhere(QStringLiteral("rec_pollexanswers"), "Answer_Thread_GUID", kSurveyThread.toStdString());
    }

    // How many rows the cloud holds of the entry (answers, for the survey).
    int storedEntries(Road road) const
    {
        // Counts rows by the value begin typed, so rows of other tests or seeds are left out.
        switch (road) {
        case Road::Thread: return int(rowsWhere(QStringLiteral("rec_threads"), "Thread_Value_Str", "Crate").size());
        case Road::QuickAdd: return int(rowsWhere(QStringLiteral("rec_items"), "Item_Name", "Kiwi").size());
        case Road::Detail: return int(rowsWhere(QStringLiteral("rec_items"), "Item_Name", "Fig").size());
        case Road::Survey: break;
        }
        return int(surveyAnswers().size());
    }

    // The survey's thread rows and the posts that marked it completed.
    int surveyThreads() const
    {
        return int(rowsWhere(QStringLiteral("rec_threads"), "Thread_GUID", kSurveyThread.toStdString()).size());
    }
    // True only for exactly one thread row whose Thread_Value_Integer is 1; a row without that
    // field counts as 0.
    bool surveyThreadCompleted() const
    {
        const auto rows = rowsWhere(QStringLiteral("rec_threads"), "Thread_GUID", kSurveyThread.toStdString());
        return rows.size() == 1 && rows[0].value("Thread_Value_Integer", 0) == 1;
    }
    // Counts the posted records, not the stored rows, that carry the literal
    // "Thread_Value_Integer":1, so sending the completion twice counts 2. The match needs that
    // exact spelling with no space after the colon.
    int completionPosts() const
    {
        int count = 0;
        for (const QString &record : postedRecords())
            count += record.contains(QStringLiteral("\"Thread_Value_Integer\":1")) ? 1 : 0;
        return count;
    }

    // One pointer per road; QPointer turns null if its screen is deleted.
    toolkit::TForm list;
    QPointer<TFrmThread> thread;
    QPointer<TFrmAddNewRecord> quickAdd;
    QPointer<T_FrmBaseTemplateXDetail> detail;
    QPointer<TFrmPollexAnswers> survey;
    host::ManualDelayedCalls delayed;
    // Declared after delayed, so it is built after it and destroyed before it; letOverlayGo fires
    // its calls through delayed.FireAll.
    host::DelayedCallsHook::Scoped delayedInPlace{delayed};
};

// ---- the table: every post meets every fault ------------------------------------------------------------------

class PostMeetsFault : public PostRoads, public ::testing::WithParamInterface<std::tuple<Road, Fault>> {
protected:
    // A member of the derived class, so it is built after the PostRoads constructor; the expected
    // texts are picked under English.
    services::ScopedUILanguage english{QStringLiteral("en")};
};

TEST_P(PostMeetsFault, TheUserIsToldTheEntryCanBePostedAgainAndTheCloudHoldsItOnce)
{
    // beginSurvey's ASSERTs only leave the helper, so a fatal failure is checked here before going
    // on.
    const auto [road, fault] = GetParam();
    begin(road);
    if (HasFatalFailure())
        return;
    // Boxes and console text from opening the screen are left out of the checks. clearRequests
    // makes completionPosts count only this test's posts.
    const int boxesBefore = int(dialogs.messages().size());
    const QString consoleBefore = consoleText();
    clearRequests();

    postMeeting(road, fault);
    const QStringList boxes = dialogs.messages().mid(boxesBefore);
    const QString told = toldFailure(road, boxes);
    EXPECT_EQ(told.toStdString(),
              services::PickLangText(road == Road::QuickAdd ? kQuickAddFailed : kPostFailed).toStdString())
        << "the screen's own words; boxes: " << boxes.join(u'|').toStdString();
    const QStringList others = otherBoxes(road, boxes);
    // A refused post on the quick add, detail or survey road shows one more box holding the
    // cloud's reason. The thread road and every transport fault must show no box besides the
    // screen's own words.
    if (fault == Fault::Refused && road != Road::Thread) {
        // The cloud's own reason for refusing is shown as it stands.
        ASSERT_EQ(others.size(), 1) << others.join(u'|').toStdString();
        EXPECT_TRUE(others[0].contains(QString::fromStdString(kRefusal))) << others[0].toStdString();
    } else {
        EXPECT_TRUE(others.isEmpty()) << "no box of the transport's: " << others.join(u'|').toStdString();
    }
    const QString console = consoleText().mid(consoleBefore.size());
    if (transportFault(fault)) {
        EXPECT_FALSE(console.trimmed().isEmpty()) << "the transport's account goes to the script console";
    }
    if (fault == Fault::Http500) {
        EXPECT_TRUE(console.contains(QStringLiteral("500"))) << console.toStdString();
    }
    if (road == Road::Survey) {
        EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("error")) << "the survey's error script";
    }
    EXPECT_TRUE(canPostAgain(road));
    // The first post leaves rows only when the fault stored it: 1 row, or 3 answers for the
    // survey. So Survey with StoredThenLate expects 3, and Thread with Http500 expects 0.
    EXPECT_EQ(storedEntries(road), storedByTheFault(fault) ? (road == Road::Survey ? 3 : 1) : 0)
        << "what the first post left in the cloud";

    // The overlay must be gone before the second press, or the press would land on it rather than
    // the screen.
    letOverlayGo(road);
    post(road);
    EXPECT_TRUE(doneAfterSuccess(road)) << "the second post went through";
    // Posting again after a stored first post must not add rows. There must be still exactly the
    // three chosen answers, one thread row, and a single completion post.
    if (road == Road::Survey) {
        std::multiset<std::string> choices;
        for (const auto &answer : surveyAnswers())
            choices.insert(answer.value("Answer_Choice_GUID", ""));
        EXPECT_EQ(choices, (std::multiset<std::string>{"SQ1C1", "SQ2C1", "SQ2C2"})) << "one set of answers";
        EXPECT_EQ(surveyThreads(), 1);
        EXPECT_TRUE(surveyThreadCompleted());
        EXPECT_EQ(completionPosts(), 1) << "the thread completed once";
    } else {
        EXPECT_EQ(storedEntries(road), 1) << "one record";
    }
}

// Crosses the four roads with the five faults, naming each case like "QuickAdd_Http500".
INSTANTIATE_TEST_SUITE_P(
    EveryPost, PostMeetsFault,
    ::testing::Combine(::testing::Values(Road::Thread, Road::QuickAdd, Road::Detail, Road::Survey),
                       ::testing::Values(Fault::Refused, Fault::Http500, Fault::DroppedBeforeStoring,
                                         Fault::StoredThenLate, Fault::StoredThenDropped)),
    [](const ::testing::TestParamInfo<std::tuple<Road, Fault>> &info) {
        return std::string(roadName(std::get<0>(info.param))) + "_" + faultName(std::get<1>(info.param));
    });

// ---- a survey changed after a lost answer ----------------------------------------------------------------------

class SurveyPostRoads : public PostRoads {
protected:
    services::ScopedUILanguage english{QStringLiteral("en")};
};

// The first send stores three answers whose answer is lost. The user then changes page one's
// choice, and the second send must leave SQ1C2 in place of SQ1C1 rather than add to it.
TEST_F(SurveyPostRoads, AnswersChangedAfterALostAnswerReplaceWhatTheFirstSendStored)
{
    begin(Road::Survey);
    ASSERT_FALSE(HasFatalFailure());
    postMeeting(Road::Survey, Fault::StoredThenLate);
    ASSERT_EQ(storedEntries(Road::Survey), 3);
    letOverlayGo(Road::Survey);
    // Back to the first page, the other choice, and on to the end.
    windowinput::Click(*survey->BtnPrevious);
    windowinput::Click(*survey->BtnPrior);
    ASSERT_TRUE(survey->ChoiceRows()[0].control->IsChecked());
    tabwalk::ClickItsBox(*survey->ChoiceRows()[1].control);
    windowinput::Click(*survey->BtnNext);
    windowinput::Click(*survey->BtnNext);
    ASSERT_EQ(survey->ShownLayout(), TFrmPollexAnswers::lkFinish);
    post(Road::Survey);
    EXPECT_FALSE(survey->Visible());
    std::multiset<std::string> choices;
    for (const auto &answer : surveyAnswers())
        choices.insert(answer.value("Answer_Choice_GUID", ""));
    // Still three answers, but with SQ1C2 instead of SQ1C1, so the second send replaced the stored
    // set.
    EXPECT_EQ(choices, (std::multiset<std::string>{"SQ1C2", "SQ2C1", "SQ2C2"}));
    EXPECT_TRUE(surveyThreadCompleted());
}

// ---- the failure in the screen's own words, in both languages ---------------------------------------------------

class FailureToldInLanguage : public PostRoads, public ::testing::WithParamInterface<std::tuple<Road, const char *>> {
protected:
    // GetParam is available in a parameterised fixture's constructor. The language member is built
    // after the PostRoads base.
    FailureToldInLanguage() : language(QString::fromLatin1(std::get<1>(GetParam()))) {}
    services::ScopedUILanguage language;
};

// The control's view rectangle mapped into its window's coordinates, so it can index the window
// grabs.
QRect areaInWindow(toolkit::TControl &control)
{
    QWidget *view = control.view();
    return QRect(view->mapTo(view->window(), QPoint(0, 0)), view->size());
}

TEST_P(FailureToldInLanguage, TheFailureOverlayCoversTheScreenWithItsMessage)
{
    const auto [road, language] = GetParam();
    begin(road);
    ASSERT_FALSE(HasFatalFailure());
    toolkit::TControl &button = postButton(road);
    QWidget *window = button.view()->window();
    // The window grabbed before the post, compared pixel by pixel with the grab taken while the
    // overlay shows.
    const QImage before = window->grab().toImage();
    postMeeting(road, Fault::Http500);
    const QPointer<host::TFrameMorvaneFailed> overlay = failedOverlay(road);
    ASSERT_TRUE(overlay && overlay->Visible());
    EXPECT_EQ(overlay->Message().toStdString(), services::PickLangText(kPostFailed).toStdString());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
    // Half-way through its animation, as the user sees it.
    clock.advance(300);
    overlay->Animation()->tick();
    QCoreApplication::processEvents();
    const QImage shown = window->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    // Saves the grab, for example as post_failed_thread_tr.png.
    shown.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/post_failed_%1_%2.png")
                   .arg(QString::fromLatin1(roadName(road)).toLower(), QString::fromLatin1(language)));
    // The pixel comparisons below index both images with the same coordinates, so their sizes must
    // match.
    ASSERT_EQ(shown.size(), before.size());

    // The curtain darkens the post button like the rest of the screen.
    const QRect pressed = areaInWindow(button);
    // A pixel counts as lighter when its gray exceeds 60% of its earlier gray plus 4, in integer
    // steps. For an earlier gray of 200, 200 * 6 / 10 + 4 = 124, so the darkened pixel must be at
    // most 124.
    int lighter = 0;
    for (int y = pressed.top(); y <= pressed.bottom(); ++y)
        for (int x = pressed.left(); x <= pressed.right(); ++x)
            lighter += qGray(shown.pixel(x, y)) > qGray(before.pixel(x, y)) * 6 / 10 + 4 ? 1 : 0;
    EXPECT_EQ(lighter, 0) << "the post button shows through undarkened";
    // The message: light pixels below the disc, across the middle.
    const QRect disc = areaInWindow(*overlay->RecFailingAnimation());
    // Unites a 1 × 1 rectangle for each pixel brighter than 200 below the disc, giving the
    // bounding box of the light pixels. Its centre must lie within 16 pixels of the middle, and
    // its top within 80 pixels of the disc.
    QRect light;
    for (int y = disc.bottom() + 1; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) > 200)
                light |= QRect(x, y, 1, 1);
    ASSERT_FALSE(light.isEmpty()) << "no message under the disc";
    EXPECT_NEAR(light.center().x(), shown.width() / 2, 16);
    EXPECT_LT(light.top() - disc.bottom(), 80);
}

// Only the three roads with a failure overlay, each in "en" and "tr": six cases named like
// "Detail_tr".
INSTANTIATE_TEST_SUITE_P(
    OverlayScreens, FailureToldInLanguage,
    ::testing::Combine(::testing::Values(Road::Thread, Road::Detail, Road::Survey), ::testing::Values("en", "tr")),
    [](const ::testing::TestParamInfo<std::tuple<Road, const char *>> &info) {
        return std::string(roadName(std::get<0>(info.param))) + "_" + std::get<1>(info.param);
    });

TEST_F(PostRoads, TheQuickAddTellsItsFailureInItsOwnWordsInBothLanguages)
{
    // Both languages run in one fixture: begin opens a new quick add each round, and the boxes are
    // counted from that round's start. The whole of that round's boxes must be the one text.
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        services::ScopedUILanguage picked{QString::fromLatin1(language)};
        begin(Road::QuickAdd);
        const int before = int(dialogs.messages().size());
        postMeeting(Road::QuickAdd, Fault::DroppedBeforeStoring);
        EXPECT_EQ(dialogs.messages().mid(before).join(u'|').toStdString(),
                  services::PickLangText(kQuickAddFailed).toStdString());
        EXPECT_TRUE(canPostAgain(Road::QuickAdd));
    }
    // After the "tr" round, the Turkish half of the quick add's text must be among the boxes
    // shown.
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral("Kaydetmede hata!")));
}

} // namespace
