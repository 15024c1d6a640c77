/*
 * Checks the cloud stored-procedure wrappers against a scripted fake transport. It covers what
 * each wrapper answers and shows when offline, and how rows, empty arrays, refusals and non-JSON
 * text become results, dialog messages and client-log lines. It also checks that accepted writes
 * keep the answered key in the recording project host. The fixture gives every test a session and
 * installs the recording host for the test's whole life. answerRows makes every later request
 * return the same rows until it is called again, so one test can script several replies in turn.
 */
#include "services/cloud/client_log.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/cloud/testsupport/recording_hosts.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"

#include <functional>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

class CloudProceduresTest : public CloudUnitTest {
protected:
    // Every test starts with a session in place, so queries can leave without ECloudSessionError
    // and reach the fake transport.
    CloudProceduresTest() { useSession(); }
    void answerRows(const QString &rows)
    {
        // The rows are captured by value because the handler outlives this call. It answers every
        // later request, whatever its URL, with the same reply.
        transport.setHandler([rows](const HttpRequest &) { return valueResponse(rows); });
    }
    RecordingProjectHost host;
    // Declared after host, so it is destroyed first and never refers to a host that is already
    // gone.
    ProjectHostHook::Scoped installedHost{host};
};

// Which connection message a wrapper shows offline: none (silent), the bilingual text, or the
// English-only text.
enum class Shown { Nothing, Bilingual, Plain };

} // namespace

TEST_F(CloudProceduresTest, OfflineEachWrapperAnswersEmptyAndShowsItsMessage)
{
    // With Turkish as the UI language, a bilingual message shows its Turkish half while the plain
    // message stays English, so the two kinds can be told apart.
    ScopedUILanguage turkish(QStringLiteral("tr"));
    setOnline(false);
    const struct {
        const char *wrapper;
        std::function<bool()> answeredEmpty;
        Shown shown;
    } rows[] = {
        {"ListOfMemberProjects", [] { return ListOfMemberProjects().empty(); }, Shown::Plain},
        {"DoMemberActivationRequest", [] { return !DoMemberActivationRequest(QStringLiteral("A-B")); }, Shown::Plain},
        {"DelMember", [] { return DelMember().isEmpty(); }, Shown::Plain},
        {"ListOfMemberInfo", [] { return ListOfMemberInfo().isEmpty(); }, Shown::Nothing},
        {"ListOfFirmProjectSQLSelect", [] { return !ListOfFirmProjectSQLSelect(QStringLiteral("SELECT")); },
         Shown::Nothing},
        {"ListOfFirmProjectItems", [] { return !ListOfFirmProjectItems(QString(), QString()); }, Shown::Nothing},
        {"ListOfFirmProjectMetaFiles",
         [] { return !ListOfFirmProjectMetaFiles(QString(), QString(), QString()); }, Shown::Nothing},
        {"CloudListOfRecords", [] { return !CloudListOfRecords(1, QString(), QString()); }, Shown::Bilingual},
        {"CloudInsertUpdateRecord", [] { return !CloudInsertUpdateRecord(1, QStringLiteral("{}")); }, Shown::Bilingual},
        {"InsertUpdatePThread", [] { return !InsertUpdatePThread(QStringLiteral("{}")); }, Shown::Bilingual},
        {"InsertUpdatePPollexAnswer", [] { return !InsertUpdatePPollexAnswer(QStringLiteral("{}")); },
         Shown::Bilingual},
        {"CloudGetFirmProjectUserData", [] { return !CloudGetFirmProjectUserData(QStringLiteral("k")); },
         Shown::Bilingual},
        {"CloudServiceGameEngineGetData",
         [] { return !CloudServiceGameEngineGetData(QStringLiteral("a"), QStringLiteral("b")); }, Shown::Bilingual},
        {"CloudDoMemberActivationRemovedSelf", [] { return !CloudDoMemberActivationRemovedSelf(); }, Shown::Bilingual},
        {"CloudDoMemberSendMailNoReplay",
         [] { return !CloudDoMemberSendMailNoReplay(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("u")); },
         Shown::Bilingual},
        {"CloudDoMemberIncludeToProjectInApp", [] { return !CloudDoMemberIncludeToProjectInApp(QStringLiteral("m")); },
         Shown::Bilingual},
        {"CloudAddedProjectErrorUpdate",
         [] {
             // This wrapper returns nothing, so the row checks only the message it shows.
             CloudAddedProjectErrorUpdate(QStringLiteral("e"));
             return true;
         },
         Shown::Bilingual},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.wrapper);
        // Fresh scripted dialogs for each row, so each wrapper's messages are compared on their
        // own.
        platform::ScriptedDialogs shown;
        platform::ScopedDialogs useDialogs(shown);
        EXPECT_TRUE(row.answeredEmpty());
        const QStringList expected =
            row.shown == Shown::Nothing ? QStringList()
            : row.shown == Shown::Plain ? QStringList{QStringLiteral("Please check your internet connection")}
                                        : QStringList{QStringLiteral("İnternet Bağlantınızı Kontrol Ediniz")};
        EXPECT_EQ(shown.messages(), expected);
    }
    // While offline, none of the listed wrappers sent a request.
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(CloudProceduresTest, MemberProjectsFromRowsNoRowsAndARefusal)
{
    // The array follows leading text, and a bracket inside a name ("Two [beta]") must not end it.
    // ProjectMetaFile_LINK fills Project_Logo_URL and Project_Name also fills Project_Title.
    // OrderID stays 0 because no row carries it.
    answerRows(QStringLiteral(
        R"(xx[{"Project_GUID":"P1","Firm_GUID":"F1","Project_Name":"One","ProjectMetaFile_LINK":"http://i/1.png"},)"
        R"({"Project_GUID":"P2","Firm_GUID":"F1","Project_Name":"Two [beta]"}])"));
    const TProjectInfoList projects = ListOfMemberProjects();
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].Project_GUID, QStringLiteral("P1"));
    EXPECT_EQ(projects[0].Project_Title, QStringLiteral("One"));
    EXPECT_EQ(projects[0].Project_Logo_URL, QStringLiteral("http://i/1.png"));
    EXPECT_EQ(projects[0].OrderID, 0);
    EXPECT_EQ(projects[1].Project_Name, QStringLiteral("Two [beta]"));

    // An empty array means no projects and no message.
    answerRows(QStringLiteral("[]"));
    EXPECT_TRUE(ListOfMemberProjects().empty());
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // A negative Result_ID is a refusal: the list is empty and the load error is shown.
    answerRows(QStringLiteral(R"([{"Result_ID":-1,"Result_Description":"no"}])"));
    EXPECT_TRUE(ListOfMemberProjects().empty());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error during loading projects")});
}

// Each project row is read on its own: a key that is no text leaves that
// row out (logged with its number), names of any kind read as text, and the
// other projects are listed.
TEST_F(CloudProceduresTest, AProjectRowWithANumericKeyIsLeftOutAndTheOthersListed)
{
    // Cleared so the assertion below sees only this call's log lines.
    ClearClientLog();
    answerRows(QStringLiteral(
        R"(xx[{"Project_GUID":12345,"Firm_GUID":"F1","Project_Name":"Bad"},)"
        R"({"Project_GUID":"P2","Firm_GUID":"F1","Project_Name":2024},)"
        R"({"Project_GUID":"P3","Firm_GUID":"F1","Project_Name":"Three"}])"));
    // The first row's Project_GUID is the number 12345, so it is logged as "row 1" (counted from
    // 1) and left out. The second row's Project_Name 2024 reads as the text "2024", so two
    // projects remain.
    const TProjectInfoList projects = ListOfMemberProjects();
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].Project_GUID, QStringLiteral("P2"));
    EXPECT_EQ(projects[0].Project_Name, QStringLiteral("2024"));
    EXPECT_EQ(projects[1].Project_GUID, QStringLiteral("P3"));
    EXPECT_TRUE(ClientLogLines().join(u'\n').contains(
        QStringLiteral("ListOfMemberProjects reply: row 1, member Project_GUID is not a text, left out")))
        << ClientLogLines().join(u'\n').toStdString();
}

TEST_F(CloudProceduresTest, AnInsertKeepsTheAnsweredKeyOrShowsTheRefusal)
{
    answerRows(QStringLiteral(R"([{"Result_ID":1,"Result_GUID":"NEW-KEY","Result_Description":"ok"}])"));
    EXPECT_TRUE(CloudInsertUpdateRecord(1, QStringLiteral(R"({"Item_Code":"A"})")));
    // The host saw the key cleared before the post and then set to NEW-KEY, so a refused post
    // leaves it empty.
    EXPECT_EQ(host.resultGUIDWrites, (QStringList{QString(), QStringLiteral("NEW-KEY")}));

    const QString refusal = QStringLiteral(R"({"Result_ID":-3,"Result_Description":"not a member"})");
    // The dialog shows the whole refusal row, not only its description.
    answerRows(u'[' + refusal + u']');
    EXPECT_FALSE(CloudInsertUpdateRecord(1, QStringLiteral(R"({"Item_Code":"A"})")));
    EXPECT_EQ(host.lastResultGUID, QString());
    EXPECT_EQ(dialogs.messages(), QStringList{refusal});

    // The thread post neither shows nor keeps anything.
    EXPECT_FALSE(InsertUpdatePThread(QStringLiteral("{}")));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(InsertUpdatePPollexAnswer(QStringLiteral("{}")));
    // The pollex-answer post, refused by the same row, does show it as a second message.
    EXPECT_EQ(dialogs.messages().size(), 2);
    // None of these refused posts stored a key; the three writes come only from the inserts above.
    EXPECT_EQ(host.resultGUIDWrites.size(), 3);
}

TEST_F(CloudProceduresTest, CallsThatUsedToIgnoreTheirReplyNowCheckIt)
{
    // Result_ID 0 is a refusal too, not only negative values, while Result_ID 1 is accepted.
    answerRows(QStringLiteral(R"([{"Result_ID":0,"Result_Description":"no"}])"));
    EXPECT_FALSE(CloudDoMemberActivationRemovedSelf());
    EXPECT_FALSE(CloudDoMemberSendMailNoReplay(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("u")));
    answerRows(QStringLiteral(R"([{"Result_ID":1}])"));
    EXPECT_TRUE(CloudDoMemberActivationRemovedSelf());
    EXPECT_TRUE(CloudDoMemberSendMailNoReplay(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("u")));
}

TEST_F(CloudProceduresTest, AWriteAnsweredWithoutAResultRowFailed)
{
    // English UI, so kWriteNotConfirmedMessage shows its English half.
    ScopedUILanguage english(QStringLiteral("en"));
    const struct {
        const char *wrapper;
        std::function<bool()> post;
        bool shows;
    } writes[] = {
        {"CloudInsertUpdateRecord", [] { return CloudInsertUpdateRecord(1, QStringLiteral(R"({"Item_Code":"A"})")); },
         true},
        {"InsertUpdatePThread", [] { return InsertUpdatePThread(QStringLiteral("{}")); }, false},
        {"InsertUpdatePPollexAnswer", [] { return InsertUpdatePPollexAnswer(QStringLiteral("{}")); }, true},
        {"CloudDoMemberActivationRemovedSelf", [] { return CloudDoMemberActivationRemovedSelf(); }, false},
        {"CloudDoMemberSendMailNoReplay",
         [] { return CloudDoMemberSendMailNoReplay(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("u")); },
         false},
    };
    // Four replies without a result row: an empty array, an empty body, an HTML page and bare
    // text.
    for (const char *reply : {"[]", "", "<html><body>Bad gateway</body></html>", "OK"}) {
        answerRows(QString::fromLatin1(reply));
        for (const auto &write : writes) {
            SCOPED_TRACE(std::string(write.wrapper) + " answered " + reply);
            const qsizetype shownBefore = dialogs.messages().size();
            // Cleared for each write, so exactly one "ERROR -> " line with the raw reply is
            // expected per call, whether or not a dialog is shown.
            ClearClientLog();
            EXPECT_FALSE(write.post());
            EXPECT_EQ(dialogs.messages().mid(shownBefore),
                      write.shows ? QStringList{QStringLiteral("The cloud did not confirm the record")} : QStringList());
            EXPECT_EQ(ClientLogLines().filter(QStringLiteral("ERROR -> ")),
                      QStringList{QStringLiteral("ERROR -> ") + QString::fromLatin1(reply)});
        }
    }
    // No unconfirmed write left a key in the host.
    EXPECT_EQ(host.lastResultGUID, QString());

    // A result row without Result_ID still counts as accepted.
    answerRows(QStringLiteral(R"([{"Result_Description":"stored"}])"));
    for (const auto &write : writes)
        EXPECT_TRUE(write.post()) << write.wrapper;
}

TEST_F(CloudProceduresTest, NotifyInfoReportsAndMemberInfo)
{
    answerRows(QStringLiteral(R"([{"Member_GUID":"B0B","Notify_Device_Token":"device-bob"}])"));
    // The token is returned and also kept in the global NotifyDeviceToken.
    EXPECT_EQ(DoMemberNotifyInfo(QString(), QString(), QStringLiteral("B0B")), QStringLiteral("device-bob"));
    EXPECT_EQ(NotifyDeviceToken, QStringLiteral("device-bob"));
    // A Result_ID 0 row yields an empty token, and its description "No device" is shown.
    answerRows(QStringLiteral(R"([{"Result_ID":0,"Result_Description":"No device"}])"));
    EXPECT_EQ(DoMemberNotifyInfo(QString(), QString(), QStringLiteral("B0B")), QString());

    answerRows(QStringLiteral(R"([{"HTML":"<p>report</p>"}])"));
    EXPECT_EQ(ListOfFirmProjectReports(), QStringLiteral("<p>report</p>"));
    // A report row without HTML yields empty text and shows its Description.
    answerRows(QStringLiteral(R"([{"Description":"No report"}])"));
    EXPECT_EQ(ListOfFirmProjectReports(), QString());

    answerRows(QStringLiteral(R"([{"DisplayName":"Alice","Member_GUID":"A"}])"));
    EXPECT_EQ(ListOfMemberInfo(), QStringLiteral("Alice"));
    answerRows(QStringLiteral(R"([{"Result_ID":-1}])"));
    // A failed member-info check falls back to "User" silently: only two messages have been shown
    // so far.
    EXPECT_EQ(ListOfMemberInfo(), QStringLiteral("User"));
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("No device"), QStringLiteral("No report")}));

    // Without an open project, the reports call stops before sending and shows "Project Not
    // Selected".
    ActiveProjectGUID.clear();
    transport.clearRequests();
    EXPECT_EQ(ListOfFirmProjectReports(), QString());
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Project Not Selected"));
}

TEST_F(CloudProceduresTest, ListsKeepValuesWhole)
{
    // Text before the array and a value shaped like an array must come through unchanged:
    // Item_Name stays "ab" and Item_Tags stays "[a,b]".
    answerRows(QStringLiteral(R"(ab[{"Item_Name":"ab","Item_Tags":"[a,b]"},{"Item_Name":"c","Item_Tags":""}])"));
    auto items = ListOfFirmProjectItems(QString(), QString());
    ASSERT_TRUE(items);
    ASSERT_EQ(items->recordCount(), 2);
    items->first();
    EXPECT_EQ(items->fieldByName(QStringLiteral("Item_Name")).asString(), QStringLiteral("ab"));
    EXPECT_EQ(items->fieldByName(QStringLiteral("Item_Tags")).asString(), QStringLiteral("[a,b]"));
}

TEST_F(CloudProceduresTest, ASentErrorReportNeverRaises)
{
    // Every request is answered with status 500, which other wrappers raise as ECloudHTTPError.
    transport.setHandler([](const HttpRequest &) { return statusResponse(500); });
    // This value is expected as the upload request's whole-transfer limit below.
    setSetting(kErrorUploadTimeoutMs, 1234);
    EXPECT_NO_THROW(CloudAddedProjectErrorUpdate(QStringLiteral("boom")));
    ASSERT_EQ(transport.requests().size(), 1u);
    // The user waits for the report: the upload has a short limit of its own.
    EXPECT_EQ(transport.requests().front().limits.totalTimeoutMs, 1234);
    // Other wrappers let the failure reach their caller.
    EXPECT_THROW(ListOfFirmProjectItems(QString(), QString()), ECloudHTTPError);
}
