// Every stored-procedure wrapper's command text, exactly as it leaves the
// client (decrypted from the wire message).
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/command_text.h"
#include "services/cloud/project_params.h"
#include "services/cloud/testsupport/fake_cloud.h"

#include <functional>

using namespace services;
using namespace cloudtest;

namespace {

// One golden case: a label for the trace, the wrapper call to make, and the exact command text
// that must reach the fake transport.
struct GoldenRow {
    const char *wrapper;
    std::function<void()> call;
    QString command;
};

// S is the quoted session GUID expected after sign-in. C and M spell out the common and member
// blocks built from S and from the firm and project GUIDs the test expects to be open.
const QString S = QStringLiteral("'A11CE000-0000-4000-8000-000000000001'");
const QString C = QStringLiteral("'',") + S + QStringLiteral(",'F1000000-0000-4000-8000-00000000000F',"
                                                            "'D1000000-0000-4000-8000-0000000000D1'");
const QString M = QStringLiteral("'',") + S;

// Writes out the expected CloudCommand text independently of the production builder, so a change
// to the prefix or layout shows up as a mismatch.
QString db(const char *database, const char *procedure, const QString &arguments)
{
    return QStringLiteral("EXEC %1..[PrgProc_QD_Cloud_%2] ").arg(QLatin1String(database), QLatin1String(procedure))
           + arguments;
}

std::vector<GoldenRow> goldenRows()
{
    // The pair arguments g and f as they must appear quoted; the apostrophe in f is expected
    // doubled, which checks quote escaping.
    const QString pair = C + QStringLiteral(",'G','Bob''s'");
    const QString g = QStringLiteral("G");
    const QString f = QStringLiteral("Bob's");
    std::vector<GoldenRow> rows = {
        {"ListOfMemberProjects", [] { ListOfMemberProjects(); }, db("ZEVODUVA", "ListOfMemberProjects", M)},
        {"DoMemberActivationRequest", [] { DoMemberActivationRequest(QStringLiteral(" FIRMA-PROJA ")); },
         db("ZEVODUVA", "DoMemberActivationRequest", M + QStringLiteral(",'FIRMA-PROJA','Windows Machine|WinVersion|WinID'"))},
        {"DelMember", [] { DelMember(); }, QStringLiteral("EXEC PrgProc_QD_DelMember ") + M},
        {"GetUserGUID", [] { GetAuthService().GetUserGUID(); },
         QStringLiteral("EXEC PrgProc_QD_GetMemberProfile ") + S + QStringLiteral(",''")},
        {"DoMemberNotifyInfo (session)", [] { DoMemberNotifyInfo(QStringLiteral("a"), QStringLiteral("b"), QString()); },
         db("ZEVODUVA", "DoMember_NotifyInfo", M + QStringLiteral(",'a','b'"))},
        {"DoMemberNotifyInfo (member)",
         [] { DoMemberNotifyInfo(QStringLiteral("a"), QStringLiteral("b'c"), QStringLiteral("B0B")); },
         db("ZEVODUVA", "DoMember_NotifyInfo", QStringLiteral("'','B0B','a','b''c'"))},
        {"ListOfFirmProjectReports", [] { ListOfFirmProjectReports(); }, db("ZEVODUVA", "ListOfFirmProjectReports", C)},
        {"ListOfMemberInfo", [] { ListOfMemberInfo(); }, db("ZEVODUVA", "ListOfMemberInfo", M)},
        {"LoadProjectParams", [] { LoadProjectParams(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")); },
         db("ZEVODUVA", "ListOfFirmProjectParams", C + QStringLiteral(",'PROJECT.SCRIPT','MAIN'"))},
        {"ListOfFirmProjectSQLSelect",
         [] { ListOfFirmProjectSQLSelect(QStringLiteral("SELECT * FROM Items WHERE Item_Name='x'")); },
         db("dvkcloud", "ListOfFirmProjectSQLSelect", C + QStringLiteral(",'SELECT * FROM Items WHERE Item_Name=''x'''"))},
        {"ListOfFirmProjectMetaFiles",
         [] { ListOfFirmProjectMetaFiles(QStringLiteral("THREADS"), QStringLiteral("T1"), QStringLiteral("1=1")); },
         db("dvkcloud", "ListOfFirmProjectMetaFiles", C + QStringLiteral(",'THREADS','T1','1=1'"))},
        {"CloudListOfRecords (1)", [g, f] { CloudListOfRecords(1, g, f); }, db("dvkcloud", "ListOfFirmProjectItems", pair)},
        {"CloudListOfRecords (14)", [g, f] { CloudListOfRecords(14, g, f); },
         db("dvkcloud", "ListOfFirmProjectThreads", pair)},
        {"CloudInsertUpdateRecord",
         [] {
             // The record has ".0" in several places. Only "Qty":10.0 is directly followed by a
             // comma outside a string, so only it becomes 10. "Last":3.0 is followed by "}", and
             // the ".0" in the note is inside a string.
             CloudInsertUpdateRecord(
                 1, QStringLiteral(R"({"Item_Code":"A1","Qty":10.0,"Price":10.05,"Note":"v1.0, beta","Last":3.0})"));
         },
         db("dvkcloud", "InsertUpdatePItem",
            C + QStringLiteral(R"(,N'{"Item_Code":"A1","Qty":10,"Price":10.05,"Note":"v1.0, beta","Last":3.0}')"))},
        {"InsertUpdatePThread", [] { InsertUpdatePThread(QStringLiteral(R"({"Thread_Note":"it's 1.0,"})")); },
         db("dvkcloud", "InsertUpdatePThread", C + QStringLiteral(R"(,N'{"Thread_Note":"it''s 1.0,"}')"))},
        {"InsertUpdatePPollexAnswer", [] { InsertUpdatePPollexAnswer(QStringLiteral(R"([{"Answer_GUID":"X"}])")); },
         db("dvkcloud", "InsertUpdatePPollexAnswer", C + QStringLiteral(R"(,N'[{"Answer_GUID":"X"}]')"))},
        {"CloudGetFirmProjectUserData", [] { CloudGetFirmProjectUserData(QStringLiteral("UserGUID")); },
         db("dvkcloud", "GetFirmProjectUserData", C + QStringLiteral(",'UserGUID'"))},
        {"CloudServiceGameEngineGetData",
         [] { CloudServiceGameEngineGetData(QStringLiteral("WORD"), QStringLiteral("cat")); },
         db("dvkcloud", "ServiceGameEngineGetData", C + QStringLiteral(",'WORD','cat'"))},
        {"CloudDoMemberActivationRemovedSelf", [] { CloudDoMemberActivationRemovedSelf(); },
         db("dvkcloud", "DoMemberActivationRemovedSelf", C)},
        {"CloudDoMemberSendMailNoReplay",
         [] { CloudDoMemberSendMailNoReplay(QStringLiteral("T"), QStringLiteral("B"), QStringLiteral("U")); },
         db("dvkcloud", "DoMemberSendMailNoReplay", C + QStringLiteral(",'T','B','U'"))},
        {"CloudDoMemberIncludeToProjectInApp", [] { CloudDoMemberIncludeToProjectInApp(QStringLiteral("M1")); },
         db("dvkcloud", "DoMemberIncludeToProjectInApp", C + QStringLiteral(",'M1'"))},
        {"CloudAddedProjectErrorUpdate", [] { CloudAddedProjectErrorUpdate(QStringLiteral("boom")); },
         db("dvkcloud", "AddedProjectErrorUpdate", C + QStringLiteral(",'boom'"))},
    };
    using ListWrapper = std::unique_ptr<TMvJSONQuery> (*)(const QString &, const QString &);
    // These list wrappers all take the pair arguments, and each must call the record-database
    // procedure of its own name, so their rows are generated from this table.
    const std::pair<const char *, ListWrapper> family[] = {
        {"ListOfFirmProjectProducts", &ListOfFirmProjectProducts},
        {"ListOfFirmProjectMembers", &ListOfFirmProjectMembers},
        {"ListOfFirmProjectPollexs", &ListOfFirmProjectPollexs},
        {"ListOfFirmProjectTTypes", &ListOfFirmProjectTTypes},
        {"ListOfFirmProjectGroups", &ListOfFirmProjectGroups},
        {"ListOfFirmProjectMasters", &ListOfFirmProjectMasters},
        {"ListOfFirmProjectActivities", &ListOfFirmProjectActivities},
        {"ListOfFirmProjectItems", &ListOfFirmProjectItems},
        {"ListOfFirmProjectCustomers", &ListOfFirmProjectCustomers},
        {"ListOfFirmProjectEmployees", &ListOfFirmProjectEmployees},
        {"ListOfFirmProjectTasks", &ListOfFirmProjectTasks},
        {"ListOfFirmProjectThreads", &ListOfFirmProjectThreads},
        {"ListOfFirmProjectPollexAnswers", &ListOfFirmProjectPollexAnswers},
        {"ListOfFirmProjectPollexQuestions", &ListOfFirmProjectPollexQuestions},
        {"ListOfFirmProjectPollexChoices", &ListOfFirmProjectPollexChoices},
        {"ListOfFirmProjectThreadsView", &ListOfFirmProjectThreadsView},
    };
    // The lambda captures wrapper, g and f by value because the rows are returned and called after
    // this function ends.
    for (const auto &[name, wrapper] : family)
        rows.push_back({name, [wrapper, g, f] { wrapper(g, f); }, db("dvkcloud", name, pair)});
    return rows;
}

// Fixture over the fake cloud: transport records sent requests, and dialogs collects the messages
// shown to the user.
class CommandTextTest : public CloudUnitTest {};

} // namespace

TEST_F(CommandTextTest, EveryWrapperSendsItsExactCommand)
{
    // Writes must be confirmed by a result row; the lists read it as one row.
    answerSignInAndRows(kAlice, QStringLiteral(R"([{"Result_ID":1}])"));
    // The sign-in supplies the session GUID quoted in S; every wrapper call afterwards gets the
    // same canned one-row reply.
    ASSERT_TRUE(auth.DoLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1")));
    for (const GoldenRow &row : goldenRows()) {
        SCOPED_TRACE(row.wrapper);
        // Cleared for each row, so sentQueries holds only this call's commands, and the size check
        // proves that each wrapper sends exactly one.
        transport.clearRequests();
        row.call();
        const auto queries = sentQueries();
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].command, row.command);
    }
    // A collected message would mean some wrapper failed or rejected the canned reply, even if its
    // command text matched.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
}

TEST_F(CommandTextTest, KindsWithoutProcedureAreRefusedBeforeSending)
{
    useSession();
    // Kinds 0 and 13 have no table entry, and 16 and -1 lie outside the table; both the list and
    // the insert must throw ECloudError for each of them.
    for (const int kind : {0, 13, 16, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_THROW(CloudListOfRecords(kind, QString(), QString()), ECloudError);
        EXPECT_THROW(CloudInsertUpdateRecord(kind, QStringLiteral("{}")), ECloudError);
    }
    // Checked once after all kinds: every refusal happens before anything reaches the transport.
    EXPECT_TRUE(transport.requests().empty());
}

TEST(DropWholeNumberFractions, TouchesNumberTokensBeforeACommaOnly)
{
    // Each row shows one rule. A fraction is dropped only when the token is exactly "-?digits.0"
    // and is directly followed by a comma outside a string. A longer fraction, an exponent, a
    // blank before the comma, or a closing "}" or "]" keeps it.
    const struct {
        const char *json;
        const char *expected;
    } rows[] = {
        {R"({"a":10.0,"b":1})", R"({"a":10,"b":1})"},
        {R"({"a":10.05,"b":1})", R"({"a":10.05,"b":1})"},
        {R"({"a":3.0})", R"({"a":3.0})"},
        {R"({"a":10.00,"b":1})", R"({"a":10.00,"b":1})"},
        {R"({"a":-2.0,"b":0.0,"c":1})", R"({"a":-2,"b":0,"c":1})"},
        {R"({"s":"v1.0, beta","t":"x\"2.0,"})", R"({"s":"v1.0, beta","t":"x\"2.0,"})"},
        {R"([1.0,2.0])", R"([1,2.0])"},
        {R"({"a": 4.0 ,"b":1})", R"({"a": 4.0 ,"b":1})"},
        {R"({"a":1e5,"b":1.0e1,"c":1})", R"({"a":1e5,"b":1.0e1,"c":1})"},
    };
    // Streaming the input json names the failing row in the failure output.
    for (const auto &row : rows)
        EXPECT_EQ(DropWholeNumberFractions(QString::fromUtf8(row.json)), QString::fromUtf8(row.expected)) << row.json;
}
