// The script API against the stand-in cloud: list queries by template kind,
// posting, the dataset helpers, project data and messages to members.

#include "host/app/api/testsupport/api_cloud_fixture.h"

#include "platform/field.h"
#include "services/form_template.h"
#include "services/json_query.h"
#include "rtl/format_settings.h"
#include "toolkit/graphics/bitmap.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace {

using apitest::ApiCloudTest;
using namespace services;

// The list procedures the cloud records all start with this prefix, so each expectation joins it
// to the function name, e.g. PrgProc_QD_Cloud_ListOfFirmProjectItems for ftItems.
const QString kListPrefix = QStringLiteral("PrgProc_QD_Cloud_");

// Walks every kind from ftNone to ftPollexs through both branches of DBCloudQueryWith: a kind
// without a list query gets an inactive dataset parented to the application and sends nothing, and
// every other kind sends exactly one procedure and hands its dataset to the caller.
TEST_F(ApiCloudTest, EachTemplateKindAsksItsListQuery)
{
    struct Case {
        int kind;
        const char *procedure;  // nullptr: an empty dataset of the object's own
    };
    const Case cases[] = {
        {ftNone, nullptr},
        {ftItems, "ListOfFirmProjectItems"},
        {ftProducts, "ListOfFirmProjectProducts"},
        {ftCustomers, "ListOfFirmProjectCustomers"},
        {ftTasks, "ListOfFirmProjectTasks"},
        {ftEmployees, "ListOfFirmProjectEmployees"},
        {ftThreads, "ListOfFirmProjectThreads"},
        {ftTypes, "ListOfFirmProjectTTypes"},
        {ftMembers, "ListOfFirmProjectMembers"},
        {ftGroups, "ListOfFirmProjectGroups"},
        {ftMasters, "ListOfFirmProjectMasters"},
        {ftActivities, "ListOfFirmProjectActivities"},
        {ftThreadDetails, nullptr},
        {ftBaseCustoms, nullptr},
        {ftThreadsView, "ListOfFirmProjectThreadsView"},
        {ftPollexs, "ListOfFirmProjectPollexs"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The recorded procedures are cleared for each kind, so the single-name expectation covers
        // only this call.
        clearRequests();
        // Ownership is taken only on the answered branch; the empty answer has the application as
        // parent and is left to it.
        std::unique_ptr<TMvJSONQuery> owned;
        TMvJSONQuery *answer = app().DBCloudQueryWith(c.kind, QString(), QString());
        ASSERT_NE(answer, nullptr);
        if (!c.procedure) {
            EXPECT_EQ(answer->parent(), &app());
            EXPECT_FALSE(answer->active());
            EXPECT_TRUE(procedures().isEmpty());
            continue;
        }
        owned.reset(answer);
        // No parent means the caller owns the answer, matching the rule that scripts free their
        // cloud datasets themselves.
        EXPECT_EQ(answer->parent(), nullptr);
        EXPECT_EQ(procedures(), QStringList{kListPrefix + QString::fromLatin1(c.procedure)});
        // Every answered kind must come back with rows from the cloud the fixture serves.
        EXPECT_TRUE(answer->GetFound());
    }
}

// A Pascal round trip: post one new item as JSON, query it back by its code, expect exactly that
// record, then free the dataset through a TObject cast.
TEST_F(ApiCloudTest, ScriptsListPostAndFreeCloudRecords)
{
    // If the post answers False the script exits with an empty Result, so a refused post fails the
    // comparison instead of querying.
    EXPECT_EQ(script(QStringLiteral(
                  "var Q: TMvJSONQuery;\r\nbegin\r\n"
                  "  if not Morvane.DBCloudPostJSON(1, '{\"Item_GUID\":\"1E000000-0000-4000-8000-000000000004\",'\r\n"
                  "    + '\"Item_Code\":\"C4\",\"Item_Name\":\"Cherry\"}') then Exit;\r\n"
                  "  Q := Morvane.DBCloudQueryWith(1, '', 'Item_Code = ''C4''');\r\n"
                  "  Result := IntToStr(Q.RecordCount) + ' ' + Q.FieldByName('Item_Name').AsString;\r\n"
                  "  TObject(Q).Free;\r\n"
                  "end;")),
              QStringLiteral("1 Cherry"));

    // The item posted above joins the three the cloud already holds, so the unfiltered list has
    // four rows.
    std::unique_ptr<TMvJSONQuery> items(app().DBCloudQueryWith(ftItems, QString(), QString()));
    ASSERT_EQ(items->recordCount(), 4);
    items->first();
    // An edited row is posted back through DBCloudPostQuery, which sends the dataset's JSON text
    // under the same kind.
    items->edit();
    items->fieldByName(QStringLiteral("Item_Name")).setAsString(QStringLiteral("Green apple"));
    items->post();
    EXPECT_TRUE(app().DBCloudPostQuery(ftItems, items.get()));
}

// A failed post must come back to the script as False with no exception, and the failure must
// reach the scripter log.
TEST_F(ApiCloudTest, AFailedPostAnswersFalseAndRaisesNothing)
{
    // A 500 status for the item insert procedure makes the post fail, so postRecords takes its
    // catch branch.
    cloud.queueCanned({{"path", "/vadivudazeruzu/api/ApiService/btQuery"},
                       {"procedure", "PrgProc_QD_Cloud_InsertUpdatePItem"},
                       {"status", 500}});
    EXPECT_EQ(run(QStringLiteral("if Morvane.DBCloudPostJSON(1, '{\"Item_Code\":\"X\"}') then Result := 'posted' "
                                 "else Result := 'failed';")),
              QStringLiteral("failed"));
    // postRecords appends the error message and a carriage return to LocalScripterLog; the status
    // code is expected somewhere in that text.
    EXPECT_TRUE(app().LocalScripterLog.contains(QStringLiteral("500"))) << app().LocalScripterLog.toStdString();
}

// The shared datasets are new objects built from JSON text, so assigning them never changes the
// source's rows or filter state.
TEST_F(ApiCloudTest, SharedDatasetsAreCopiesAndTheSelectedOnesHoldOnlyTheFilteredRows)
{
    std::unique_ptr<TMvJSONQuery> items(app().DBCloudQueryWith(ftItems, QString(), QString()));
    app().BtAssignToBeforeDataSet(items.get());
    // With a filter, selectedItems filters a copy and parses that copy's JSON again: Item_Code =
    // 'B2' leaves one row, and the result is not itself filtered.
    app().BtAssignToSelectedItemDataSet(items.get(), QStringLiteral("Item_Code = 'B2'"));
    // An empty filter returns the plain copy, so all three rows stay.
    app().BtAssignToSelectedItemDataSetGuide(items.get(), QString());
    ASSERT_NE(app().DBPostQueryBefore(), nullptr);
    // copyThroughJSON builds a new dataset, so the before dataset is never the source pointer.
    EXPECT_NE(app().DBPostQueryBefore(), items.get());
    EXPECT_EQ(app().DBPostQueryBefore()->recordCount(), 3);
    ASSERT_NE(app().DBSelectedQItemForThread(), nullptr);
    EXPECT_EQ(app().DBSelectedQItemForThread()->recordCount(), 1);
    EXPECT_FALSE(app().DBSelectedQItemForThread()->filtered());
    EXPECT_EQ(app().DBSelectedQItemForThread()->fieldByName(QStringLiteral("Item_Name")).asString(),
              QStringLiteral("Pear"));
    EXPECT_EQ(app().DBSelectedQItemForGuide()->recordCount(), 3);
    // Only the copies get setFilter; the source still has three rows and no filter.
    EXPECT_EQ(items->recordCount(), 3);
    EXPECT_FALSE(items->filtered());

    // The payload is objects separated by commas without enclosing brackets; two objects give two
    // records.
    std::unique_ptr<TMvJSONQuery> parsed(app().MvDataSetFromJSON(QStringLiteral("{\"a\":1},{\"a\":2}")));
    EXPECT_EQ(parsed->recordCount(), 2);
    // The item rows are written with their values, so a name appears quoted; a null dataset gives
    // an empty string.
    EXPECT_TRUE(app().DBDatasetGetAsJSON(items.get()).contains(QStringLiteral("\"Apricot\"")));
    EXPECT_EQ(app().DBDatasetGetAsJSON(nullptr), QString());
}

// Reads a user-defined parameter under a comma-decimal and a dot-decimal default format, with
// quotes, a backslash and a JSON-like fragment inside the stored texts.
TEST_F(ApiCloudTest, UserDefinedParametersAreWrittenByAJsonWriterInEveryLocale)
{
    struct Case {
        const rtl::FormatSettings *format;
        const char *storedFloat;  // as the parameter list of that locale reads it
    };
    // Each locale's parameter list holds the float as that locale writes it, 1,5 or 1.5, and both
    // must read back as 1.5.
    for (const Case &c : {Case{&rtl::turkishFormatSettings(), "1,5"}, Case{&rtl::englishFormatSettings(), "1.5"}}) {
        SCOPED_TRACE(c.storedFloat);
        // The default format is process-wide state, so it is put back after the loop.
        rtl::setDefaultFormatSettings(*c.format);
        app().Global_ProjectParamJSON =
            QStringLiteral("[{\"Module_Name\":\"USERDEFINEDPARAMS\",\"Param_Name\":\"Quoted\","
                           "\"Value_Str\":\"say \\\"hi\\\", \\\"x\\\":\\\"1\",\"Value_Text\":\"a\\\\b\","
                           "\"Value_Date\":\"2024-03-09\",\"Value_Float\":\"%1\",\"Value_Integer\":\"7\"}]")
                .arg(QLatin1String(c.storedFloat));
        // The lower-case name finds the parameter stored as Quoted.
        std::unique_ptr<TMvJSONQuery> param(app().GetProjectUserDefParam(QStringLiteral("quoted")));
        ASSERT_NE(param, nullptr);
        ASSERT_EQ(param->recordCount(), 1);
        // Quotes in a text add no member: the row keeps its five fields, and
        // the texts come back as they were typed.
        EXPECT_EQ(param->fieldCount(), 5);
        EXPECT_DOUBLE_EQ(param->fieldByName(QStringLiteral("Value_Float")).value().toDouble(), 1.5);
        EXPECT_EQ(param->fieldByName(QStringLiteral("Value_Str")).asString(),
                  QStringLiteral("say \"hi\", \"x\":\"1"));
        EXPECT_EQ(param->fieldByName(QStringLiteral("Value_Text")).asString(), QStringLiteral("a\\b"));
        EXPECT_EQ(param->fieldByName(QStringLiteral("Value_Integer")).asString(), QStringLiteral("7"));
        // An unknown name still answers one row, with an empty text and a zero float, not nullptr.
        std::unique_ptr<TMvJSONQuery> missing(app().GetProjectUserDefParam(QStringLiteral("Nothing")));
        ASSERT_EQ(missing->recordCount(), 1);
        EXPECT_EQ(missing->fieldByName(QStringLiteral("Value_Str")).asString(), QString());
        EXPECT_DOUBLE_EQ(missing->fieldByName(QStringLiteral("Value_Float")).value().toDouble(), 0);
    }
    // Restores the English default so later tests read numbers with a dot decimal.
    rtl::setDefaultFormatSettings(rtl::englishFormatSettings());
}

// A key of 51 characters is refused before any request: the call answers nullptr and no procedure
// is recorded.
TEST_F(ApiCloudTest, UserDataKeysLongerThanFiftyCharactersNeverReachTheCloud)
{
    EXPECT_EQ(app().GetProjectUserData(QString(51, u'k')), nullptr);
    EXPECT_TRUE(procedures().isEmpty());
    std::unique_ptr<TMvJSONQuery> data(app().GetProjectUserData(QStringLiteral("AllUsersGUID")));
    ASSERT_NE(data, nullptr);
    // The AllUsersGUID key answers a RESULT_DATA text that includes a member GUID known to the
    // fixture.
    EXPECT_TRUE(data->fieldByName(QStringLiteral("RESULT_DATA")).asString().contains(apitest::kCarol));
}

// fAppUserProfile 0 refuses with a message and sends nothing; fAppUserProfile 1 sends the include
// procedure.
TEST_F(ApiCloudTest, OnlyAProjectManagerIncludesMembers)
{
    app().fAppUserProfile = 0;
    TMvJSONQuery *refused = app().MemberIncludeToProject(apitest::kBob);
    ASSERT_NE(refused, nullptr);
    // The refusal's dataset is parented to the application, so the test does not free it, unlike
    // the answered call below.
    EXPECT_EQ(refused->parent(), &app());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("You Must be Project Manager!")});
    EXPECT_TRUE(procedures().isEmpty());

    app().fAppUserProfile = 1;
    std::unique_ptr<TMvJSONQuery> answer(app().MemberIncludeToProject(apitest::kBob));
    EXPECT_EQ(procedures(), QStringList{kListPrefix + QStringLiteral("DoMemberIncludeToProjectInApp")});
}

// Cases cover an exact GUID, its lower-case form, a member without a device token, a GUID fragment
// and an empty GUID.
TEST_F(ApiCloudTest, NotificationsGoOnlyToWholeMemberGUIDs)
{
    struct Case {
        QString guid;
        bool sent;
        QStringList messages;
    };
    const Case cases[] = {
        {apitest::kAlice, true, {}},
        {apitest::kAlice.toLower(), true, {}},
        {apitest::kBob, false,
         {QStringLiteral("No device token for this member"), QStringLiteral("Invalid User Token Or Empty")}},
        {QStringLiteral("A11CE000"), false, {QStringLiteral("This User [A11CE000] is Not a Member of this Project")}},
        {QString(), false, {QStringLiteral("This User [] is Not a Member of this Project")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.guid.toStdString());
        // Only the messages shown after this count are compared, so each case sees just its own.
        const qsizetype shown = dialogs.messages().size();
        EXPECT_EQ(app().SendNotification(QStringLiteral("Hello"), QStringLiteral("Body"), c.guid), c.sent);
        EXPECT_EQ(dialogs.messages().mid(shown), c.messages);
    }
}

// The third argument lists the members to skip, separated by semicolons: skipping all three sends
// no notify procedure, skipping one sends two, and skipping none sends three.
TEST_F(ApiCloudTest, NotifyingAllMembersSkipsTheExcludedOnes)
{
    const QString notifyInfo = kListPrefix + QStringLiteral("DoMember_NotifyInfo");
    const QString everyone = apitest::kAlice + u';' + apitest::kBob + u';' + apitest::kCarol;
    EXPECT_TRUE(app().SendNotifyAllUsers(QStringLiteral("T"), QStringLiteral("B"), everyone));
    // With nobody left to notify the call still answers True.
    EXPECT_FALSE(procedures().contains(notifyInfo));

    // Each count below covers one call, because the recorded procedures are cleared before it.
    clearRequests();
    EXPECT_TRUE(app().SendNotifyAllUsers(QStringLiteral("T"), QStringLiteral("B"), apitest::kBob));
    EXPECT_EQ(procedures().count(notifyInfo), 2);

    // Bob has no device: the answer is False, the others still get theirs.
    clearRequests();
    EXPECT_FALSE(app().SendNotifyAllUsers(QStringLiteral("T"), QStringLiteral("B"), QString()));
    EXPECT_EQ(procedures().count(notifyInfo), 3);
}

// Mail to a member goes out as a cloud request and answers True when the cloud accepts it.
TEST_F(ApiCloudTest, MailGoesThroughTheCloud)
{
    EXPECT_TRUE(app().SendMailNoReplay(QStringLiteral("Title"), QStringLiteral("Body"), apitest::kBob));
}

} // namespace

namespace {

// UrlImageDownLoad fetches the picture, saves it in the folder under the URL's file name, loads it
// into the bitmap, and only then runs the given script text.
TEST_F(ApiCloudTest, ADownloadedPictureIsLoadedAndItsRoutineRunsAfterIt)
{
    toolkit::TBitmap picture;
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The port comes from the fixture's HTTPS server at run time.
    const QString url = QStringLiteral("https://127.0.0.1:%1/media/logo.png").arg(cloud.httpsPort());
    app().UrlImageDownLoad(folder, url, &picture, QStringLiteral("begin Morvane.GlobalVariableString := 'shown'; end."));
    EXPECT_GT(picture.Width(), 0);
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/logo.png")));
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("shown"));

    // No picture at the address: the routine does not run.
    app().fGlobalVariableString.clear();
    toolkit::TBitmap none;
    app().UrlImageDownLoad(folder, url + QStringLiteral(".missing"), &none,
                           QStringLiteral("begin Morvane.GlobalVariableString := 'shown'; end."));
    // The variable was cleared before this call, so an empty value shows that the routine did not
    // run for the missing picture.
    EXPECT_TRUE(app().fGlobalVariableString.isEmpty());
}

} // namespace
