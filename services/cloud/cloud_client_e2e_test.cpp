// The cloud client's flows end to end against the stand-in cloud (started
// once for the suite, reset before every test): sign-in, lists, an insert
// that a list then shows, project parameters, the saved login, the offline
// configuration file, the web helpers, canned faulty replies, and the peers
// and replies the client must refuse (certificates, stalls, size, nesting,
// writes the cloud does not confirm).
#include "platform/http_client.h"
#include "platform/scripted_dialogs.h"
#include "services/base_files.h"
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/image_cache.h"
#include "services/cloud/local_login_db.h"
#include "services/cloud/offline_config.h"
#include "services/cloud/project_params.h"
#include "services/cloud/push_sender.h"
#include "services/cloud/saved_login.h"
#include "services/cloud/startup_init.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/cloud/testsupport/recording_hosts.h"
#include "services/cloud/web_helpers.h"
#include "services/internet_check.h"
#include "services/json_query.h"
#include "services/lang_texts.h"
#include "services/service_settings.h"
#include "services/session_globals.h"
#include "tests/cloud_client/standin_launcher.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace services;
using cloudtest::ControlJson;
using cloudtest::kAlice;
using cloudtest::kFirm;
using cloudtest::kProject;

namespace {

const std::string kApiPath = "/vadivudazeruzu/api/ApiService/btQuery";
const std::string kLoginPath = "/vadivudazeruzu/auth/LoginService/cLogin";

class CloudClientEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cloud = std::make_unique<cloudtest::StandInCloud>(
            QStringLiteral(MORVANE_SOURCE_DIR "/tests/cloud_client/client_seed.json"));
    }
    static void TearDownTestSuite() { cloud.reset(); }

    CloudClientEndToEnd()
    {
        cloudtest::resetSessionGlobals();
        cloud->reset();
        cloud->configure(settings);
        settings.setValue(QString::fromLatin1(kPushKeyEdition1.name), QStringLiteral("push-key-1"));
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        AppPath = dir.filePath(QStringLiteral("work")) + u'/';
        SetWindowsDeviceInfo();
        AppEdition = 1;
    }
    // The destructor body runs before the members are destroyed, so the local login database is
    // closed while dir still exists.
    ~CloudClientEndToEnd() override
    {
        LocalLoginDB().close();
        cloudtest::resetSessionGlobals();
    }

    // An ASSERT in a helper only returns from the helper, so the calling test goes on after a
    // failed sign-in. The firm and project are set only on success.
    void signInAsAlice()
    {
        ASSERT_TRUE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), cltNormal));
        ActiveFirmGUID = kFirm;
        ActiveProjectGUID = kProject;
    }
    // The procedures the stand-in received, in order.
    QStringList proceduresCalled() const
    {
        QStringList procedures;
        for (const auto &record : cloud->requests(QString::fromStdString(kApiPath)))
            procedures.append(QString::fromStdString(record.value("procedure", std::string("<none>"))));
        return procedures;
    }

    void set(const platform::SettingKey &key, const QVariant &value)
    {
        settings.setValue(QString::fromLatin1(key.name), value);
    }
    // The parked requests are let go whatever the row found.
    struct ReleaseHeldOnExit {
        ~ReleaseHeldOnExit() { cloud->releaseHeld(); }
    };

    static std::unique_ptr<cloudtest::StandInCloud> cloud;
    // Members are built in declaration order, so dir exists before the settings file path is taken
    // from it.
    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    // Each scoped installer follows the object it installs, so hooks are removed before their
    // objects are destroyed.
    platform::ScopedSettings installedSettings{settings};
    TAuthService auth;
    ScopedAuthService installedAuth{auth};
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs{dialogs};
    cloudtest::RecordingProjectHost host;
    ProjectHostHook::Scoped installedHost{host};
};

std::unique_ptr<cloudtest::StandInCloud> CloudClientEndToEnd::cloud;

} // namespace

TEST_F(CloudClientEndToEnd, SignInAndMemberCalls)
{
    EXPECT_FALSE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("wrong"), cltNormal));
    EXPECT_FALSE(auth.isLoginSuccess());

    // The sign-in name is sent trimmed and lower-cased, as the decoded login below and UserName
    // show.
    ASSERT_TRUE(auth.UserLogin(QStringLiteral(" Alice@Example.com "), QStringLiteral("Secret1"), cltNormal));
    EXPECT_EQ(auth.GetUserGUID(), kAlice);
    EXPECT_EQ(auth.UserName(), QStringLiteral("alice@example.com"));
    EXPECT_EQ(ListOfMemberInfo(), QStringLiteral("Alice"));
    const TProjectInfoList projects = ListOfMemberProjects();
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].Firm_GUID, kFirm);
    QStringList names{projects[0].Project_Name, projects[1].Project_Name};
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Main project"), QStringLiteral("Other project")}));

    // The cloud read the scrambled values as sent.
    const ControlJson logins = cloud->requests(QString::fromStdString(kLoginPath));
    // Two sign-in requests reached the cloud: the wrong password and the successful one.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1]["decoded"]["User"], "alice@example.com");
    EXPECT_EQ(logins[1]["decoded"]["ABrowser"], "App:MorvaneLearn;Windows Machine|WinVersion|WinID;");

    // The mobile sign-in by member GUID sets a session without the flag.
    TAuthService mobile;
    // The second service replaces the fixture's one for the rest of the test, so ListOfMemberInfo
    // below runs on the mobile session.
    ScopedAuthService useMobile(mobile);
    EXPECT_TRUE(mobile.UserLogin(kAlice, QStringLiteral("Secret1"), cltMobile));
    EXPECT_FALSE(mobile.isLoginSuccess());
    EXPECT_EQ(ListOfMemberInfo(), QStringLiteral("Alice"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(CloudClientEndToEnd, AnInsertedRecordIsListed)
{
    signInAsAlice();
    // The doubled quote escapes the apostrophe inside the filter text.
    auto before = ListOfFirmProjectItems(QString(), QStringLiteral("Item_Name = 'Bob''s pear'"));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->recordCount(), 1);

    ASSERT_TRUE(CloudInsertUpdateRecord(
        2, QStringLiteral(R"({"Product_Code":"P9","Product_Name":"Zebra [striped]","Product_Price":10.0,)"
                          R"("Product_Description":"v1.0, beta"})")));
    // The insert hands the new record's key to the project host, and the listing below looks the
    // record up by that key.
    const QString key = host.lastResultGUID;
    EXPECT_FALSE(key.isEmpty());

    auto listed = CloudListOfRecords(2, key, QString());
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->recordCount(), 1);
    EXPECT_EQ(listed->fieldByName(QStringLiteral("Product_Name")).asString(), QStringLiteral("Zebra [striped]"));
    EXPECT_EQ(listed->fieldByName(QStringLiteral("Product_Description")).asString(), QStringLiteral("v1.0, beta"));
    // Brackets and the comma survive the round trip, and the price comes back as a number.
    EXPECT_EQ(listed->fieldByName(QStringLiteral("Product_Price")).asFloat(), 10.0);

    // The structure-only filter answers one empty row with every column.
    auto structure = ListOfFirmProjectProducts(QStringLiteral("C20070707Y"), QString());
    ASSERT_TRUE(structure);
    EXPECT_EQ(structure->recordCount(), 1);
    EXPECT_TRUE(structure->IfFieldExists(QStringLiteral("Product_Description")));
}

TEST_F(CloudClientEndToEnd, RecordTextsComeBackAsTyped)
{
    signInAsAlice();
    // Each text holds a character that JSON or the command text escapes.
    const QString name = QStringLiteral("Say \"hi\" to Zo\u00eb");
    // At run time this is C:\temp\new, it's \"done\": backslashes, a comma, an apostrophe and
    // escaped quotes.
    const QString description = QStringLiteral("C:\\temp\\new, it's \\\"done\\\"");
    const QString json = jsonText(Json{{"Product_Code", "Q1"},
                                       {"Product_Name", toUtf8(name)},
                                       {"Product_Description", toUtf8(description)}});
    ASSERT_TRUE(CloudInsertUpdateRecord(2, json));
    const QString key = host.lastResultGUID;

    auto listed = CloudListOfRecords(2, key, QString());
    ASSERT_TRUE(listed);
    ASSERT_EQ(listed->recordCount(), 1);
    EXPECT_EQ(listed->fieldByName(QStringLiteral("Product_Name")).asString(), name);
    EXPECT_EQ(listed->fieldByName(QStringLiteral("Product_Description")).asString(), description);
    // The expected view text is the product name.
    EXPECT_EQ(listed->fieldByName(QStringLiteral("MAINVIEW_TEXT")).asString(), name);
}

TEST_F(CloudClientEndToEnd, ParametersAndLibraryUnits)
{
    signInAsAlice();
    // Empty module and name load the whole parameter set. The call returns an empty string and
    // hands the raw rows to the host.
    EXPECT_EQ(LoadProjectParams(QString(), QString()), QString());
    EXPECT_TRUE(host.paramJSON.startsWith(QStringLiteral("[[{")));
    ASSERT_TRUE(ProjectParamsQuery);
    EXPECT_GE(ProjectParamsQuery->recordCount(), 3);

    const TParamValue main = GetProjectParam(QStringLiteral("project.script"), QStringLiteral("MAIN"));
    EXPECT_EQ(main.Value_Text, QStringLiteral("var a = [1, 2]; // [main]"));
    EXPECT_EQ(main.Value_Integer, 3);
    // The module name matches in either letter case.
    EXPECT_EQ(GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("ONTIMER")).Value_Str,
              QStringLiteral("[every minute]"));

    GetProjectParam(QStringLiteral("PROJECT.SCRIPT.UNIT"), QStringLiteral("KSLIBRARY"));
    // Asking for the library unit registers each unit with the host. The text arrives already
    // converted to its commented header form.
    ASSERT_EQ(host.units.size(), 1u);
    EXPECT_EQ(host.units[0].first, QStringLiteral("UnitOne"));
    EXPECT_EQ(host.units[0].second, QStringLiteral("{$CLASS TONE}//type\r\n//  TOne = class\r\n  end;\r\n"));

    EXPECT_EQ(LoadProjectParams(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")),
              QStringLiteral("var a = [1, 2]; // [main]"));
    EXPECT_EQ(CloudGetFirmProjectUserData(QStringLiteral("UserGUID"))->recordCount(), 1);
    EXPECT_EQ(ListOfFirmProjectReports(), QStringLiteral("<p>report</p>"));
}

TEST_F(CloudClientEndToEnd, StartUpRestoresTheSavedLogin)
{
    // The login is saved before start-up so InitCloudMobileLib can restore it.
    SaveLoginInfo(QStringLiteral("alice@example.com"), kAlice, QStringLiteral("Secret1"), 1);
    TStartupEnvironment environment;
    environment.workingDirectory = AppPath;
    environment.programFilePath = QStringLiteral(MORVANE_SOURCE_DIR "/tests/cloud/standin.py");
    InitCloudMobileLib(environment);
    EXPECT_TRUE(UserInfo.isLoggedIn);
    EXPECT_EQ(NetInfoText, QStringLiteral("198.51.100.23"));
    EXPECT_TRUE(ClientInfoText.startsWith(QStringLiteral("WNRE:[198.51.100.23] XX")));
    EXPECT_EQ(auth.GetUserGUID(), kAlice);
    // Start-up left no voz.s3db file in the work folder.
    EXPECT_FALSE(QFile::exists(AppPath + QStringLiteral("voz.s3db")));

    const ControlJson logins = cloud->requests(QString::fromStdString(kLoginPath));
    ASSERT_EQ(logins.size(), 1u);
    // The client info gathered at start-up is appended to the device text sent with the sign-in.
    EXPECT_EQ(QString::fromStdString(logins[0]["decoded"]["ABrowser"].get<std::string>()),
              QStringLiteral("App:MorvaneLearn;Windows Machine|WinVersion|WinID;") + ClientInfoText);
}

TEST_F(CloudClientEndToEnd, AnOfflineConfigurationNeverCallsTheCloud)
{
    const QString projectFile = dir.filePath(QStringLiteral("offline.prj"));
    SaveTextToFile(projectFile, QStringLiteral(
        R"([[{"Module_Name":"PROJECT.SCRIPT","Param_Name":"MAIN","Value_Str":"","Value_Text":"begin end.",)"
        R"("Value_Date":"","Value_Float":"","Value_Integer":""}]])"));
    const QString program = dir.filePath(QStringLiteral("morvane"));
    SaveTextToFile(program, QStringLiteral("binary"));
    // The offline configuration next to the program file names the firm and project and points at
    // the project file. It is written before start-up reads it.
    SaveTextToFile(OfflineConfigPath(program), QStringLiteral("PROJECT=") + kFirm + u'\\' + kProject
                                                   + QStringLiteral(";FILE=") + projectFile + u';');
    SaveLoginInfo(QStringLiteral("alice@example.com"), kAlice, QStringLiteral("Secret1"), 1);

    InitCloudMobileLib(TStartupEnvironment{AppPath, program, QString()});
    EXPECT_TRUE(AppInfo.AutoRunOffline);
    EXPECT_EQ(AppInfo.AutoFirmGUID, kFirm);
    EXPECT_EQ(AppInfo.AutoAppGUID, kProject);
    // A saved login exists, yet the offline start leaves the user signed out.
    EXPECT_FALSE(UserInfo.isLoggedIn);
    LoadProjectParams(QString(), QString());
    EXPECT_EQ(GetProjectParam(QStringLiteral("PROJECT.SCRIPT"), QStringLiteral("MAIN")).Value_Text,
              QStringLiteral("begin end."));
    // A failing offline script is reported locally only.
    cloudtest::RecordingReportHost reportHost;
    ExceptionReportHostHook::Scoped installedReportHost(reportHost);
    ReportScriptException(std::runtime_error("boom"), nullptr, QStringLiteral("Base Language Main Script:x"));
    EXPECT_TRUE(cloud->requests().empty());
}

TEST_F(CloudClientEndToEnd, AccountCallsRegisterAndActivate)
{
    EXPECT_EQ(auth.DoRegister(QStringLiteral("Carol"), QStringLiteral("carol@example.com"), QStringLiteral("Secret3"),
                              QStringLiteral("2001-02-03"), QStringLiteral("F"), QStringLiteral("App:Morvane")),
              QStringLiteral("2"));
    const ControlJson members = cloud->control("GET", QStringLiteral("members?email=carol%40example.com"));
    ASSERT_EQ(members.size(), 1u);
    const QString code = QString::fromStdString(members[0]["activation_code"].get<std::string>());
    EXPECT_EQ(auth.ValMemActCode(QStringLiteral("carol@example.com"), code), QStringLiteral("1"));
    EXPECT_TRUE(auth.UserLogin(QStringLiteral("carol@example.com"), QStringLiteral("Secret3"), cltNormal));
    // A wrong confirmation code gives "-2".
    EXPECT_EQ(auth.DoChangePassword(QStringLiteral("carol@example.com"), QStringLiteral("000"),
                                    QStringLiteral("New1"), QStringLiteral("New2")),
              QStringLiteral("-2"));

    EXPECT_EQ(auth.DoRecoverPassword(QStringLiteral("carol@example.com")), QStringLiteral("2"));
    const QString confirm = QString::fromStdString(
        cloud->control("GET", QStringLiteral("members?email=carol%40example.com"))[0]["confirm_code"].get<std::string>());
    // The recovery code from the member record allows the change, and the new non-ASCII password
    // then signs in.
    EXPECT_EQ(auth.DoChangePassword(QStringLiteral("carol@example.com"), confirm, QStringLiteral("Yeni Şifre"),
                                    QStringLiteral("Yeni Şifre")),
              QStringLiteral("1"));
    EXPECT_TRUE(auth.UserLogin(QStringLiteral("carol@example.com"), QStringLiteral("Yeni Şifre"), cltNormal));
}

TEST_F(CloudClientEndToEnd, ErrorReportsPushAndWebHelpers)
{
    signInAsAlice();
    cloudtest::RecordingReportHost reportHost;
    ExceptionReportHostHook::Scoped installedReportHost(reportHost);
    ReportScriptException(std::runtime_error("it's broken"), nullptr, QStringLiteral("Kestrel Language Script:F"));
    const ControlJson errors = cloud->control("GET", QStringLiteral("tables/project_errors"));
    ASSERT_EQ(errors.size(), 1u);
    // The stored row is expected to hold the message with the apostrophe as a double quote, which
    // the dump shows escaped.
    EXPECT_NE(errors.dump().find(R"(it\"s broken)"), std::string::npos) << errors.dump();

    EXPECT_EQ(DoMemberNotifyInfo(QString(), QString(), kAlice), QStringLiteral("device-alice"));
    EXPECT_TRUE(SendPushNotification(QStringLiteral("Hi"), QStringLiteral("Body"), NotifyDeviceToken));
    AppEdition = 2;
    // Only an edition 1 push key was set, so edition 2 sends nothing.
    EXPECT_FALSE(SendPushNotification(QStringLiteral("Hi"), QStringLiteral("Body"), NotifyDeviceToken));

    EXPECT_EQ(GetNetInfo(QStringLiteral("S")), QStringLiteral("Ankara;198.51.100.23;AS64500 Example"));
    EXPECT_NE(SearchBooksJSON(QStringLiteral("kestrel")).indexOf(QStringLiteral("Kestrel in practice")), -1);

    const QString folder = dir.filePath(QStringLiteral("files"));
    QDir().mkpath(folder);
    DownloadImageFile(folder, QStringLiteral("https://127.0.0.1:%1/media/logo.png").arg(cloud->httpsPort()));
    DownloadImageFile(folder,
                      QStringLiteral("https://127.0.0.1:%1/com/download?id=file123&export=download").arg(cloud->httpsPort()));
    EXPECT_TRUE(QFile(folder + QStringLiteral("/logo.png")).size() > 0);
    EXPECT_TRUE(QFile(folder + QStringLiteral("/file123")).size() > 0);
    DownloadImageFile(folder, QStringLiteral("https://127.0.0.1:%1/media/none.png").arg(cloud->httpsPort()));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/none.png")));
    // The missing image leaves no file behind and shows exactly one message.
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(CloudClientEndToEnd, CannedFaultyReplies)
{
    signInAsAlice();
    const std::string itemsProcedure = "PrgProc_QD_Cloud_ListOfFirmProjectItems";
    // Leading text before the rows, and the leading text inside a value.
    cloud->queueCanned({{"path", kApiPath}, {"procedure", itemsProcedure},
                        {"value", R"(ok[{"Item_Name":"ok","Item_Tags":"[1,2]"}])"}});
    auto items = ListOfFirmProjectItems(QString(), QString());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->fieldByName(QStringLiteral("Item_Name")).asString(), QStringLiteral("ok"));
    EXPECT_EQ(items->fieldByName(QStringLiteral("Item_Tags")).asString(), QStringLiteral("[1,2]"));

    const struct {
        const char *name;
        ControlJson canned;
        bool http;
    } failures[] = {
        {"server error", {{"path", kApiPath}, {"status", 500}, {"body", "boom"}}, true},
        {"rows cut short", {{"path", kApiPath}, {"value", R"([{"Item_Name":"x)"}}, false},
        {"no envelope", {{"path", kApiPath}, {"body", "<html>gateway</html>"}}, false},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.name);
        cloud->queueCanned(failure.canned);
        try {
            ListOfFirmProjectItems(QString(), QString());
            ADD_FAILURE() << "no error";
        } catch (const ECloudError &error) {
            // Only the 500 status arrives as an HTTP error; the cut-off rows and the HTML page are
            // other cloud errors.
            EXPECT_EQ(dynamic_cast<const ECloudHTTPError *>(&error) != nullptr, failure.http);
        }
    }

    // No rows at all loads as an empty dataset.
    cloud->queueCanned({{"path", kApiPath}, {"value", "Procedure finished"}});
    auto none = ListOfFirmProjectItems(QString(), QString());
    ASSERT_TRUE(none);
    // A reply with no rows loads a dataset that is not active rather than throwing.
    EXPECT_FALSE(none->active());

    // Short sign-in answers, the refused address group and a page that is no token.
    cloud->queueCanned({{"path", kLoginPath}, {"value", "-22"}});
    EXPECT_FALSE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), cltNormal));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Uygulama Izin Verilen IP Grubunda Calismiyor!")});
    // A page that is not a token throws a reply error instead of returning false, and leaves no
    // successful login.
    cloud->queueCanned({{"path", kLoginPath}, {"value", "<html>please log in to the proxy</html>"}});
    EXPECT_THROW(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), cltNormal),
                 ECloudReplyError);
    EXPECT_FALSE(auth.isLoginSuccess());
}

TEST_F(CloudClientEndToEnd, AnExpiredSessionIsRefusedByTheCloud)
{
    const ControlJson minted =
        cloud->control("POST", QStringLiteral("token"), {{"member", kAlice.toStdString()}, {"exp", 1000}});
    auth.SetToken(QString::fromStdString(minted["token"].get<std::string>()));
    // The key is derived from the minted token's claims, as after a real sign-in.
    auth.SetSecretKey();
    ActiveFirmGUID = kFirm;
    ActiveProjectGUID = kProject;
    try {
        ListOfFirmProjectItems(QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const ECloudHTTPError &error) {
        EXPECT_EQ(error.status(), 401);
    }
}

TEST_F(CloudClientEndToEnd, PeersTheCertificateChecksRefuse)
{
    const struct {
        const char *name;
        std::function<void()> misconfigure;
    } rows[] = {
        {"a CA that did not sign the server", [this] { set(platform::kCAFile, cloud->strangerCAFile()); }},
        {"a certificate for another host name",
         [this] {
             set(kCloudPort, cloud->mismatchHttpsPort());
             set(kProbePort, cloud->mismatchHttpsPort());
         }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Settings are restored before each row, so only that row's single fault applies.
        cloud->configure(settings);
        row.misconfigure();
        EXPECT_FALSE(IsInternetAvailable());
        EXPECT_FALSE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), cltNormal));
        EXPECT_THROW(auth.DoLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1")), ECloudConnectionError);
        EXPECT_FALSE(auth.isLoginSuccess());
    }
    // No request got through to be answered.
    EXPECT_TRUE(cloud->requests(QString::fromStdString(kLoginPath)).empty());
}

TEST_F(CloudClientEndToEnd, AStalledServerIsGivenUp)
{
    ReleaseHeldOnExit release;
    // The sign-in runs on the main thread: its stall limit applies.
    set(platform::kMainStallTimeoutMs, 300);
    cloud->queueCanned({{"path", kLoginPath}, {"hold", true}});
    EXPECT_THROW(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), cltNormal),
                 ECloudConnectionError);
    // The client gave up while the cloud still held the request.
    EXPECT_EQ(cloud->heldRequests(), 1);
    cloud->releaseHeld();

    // The error upload has a short limit of its own and is swallowed.
    signInAsAlice();
    set(platform::kMainStallTimeoutMs, 30000);
    set(kErrorUploadTimeoutMs, 300);
    cloud->queueCanned({{"path", kApiPath}, {"procedure", "PrgProc_QD_Cloud_AddedProjectErrorUpdate"}, {"hold", true}});
    cloudtest::RecordingReportHost reportHost;
    ExceptionReportHostHook::Scoped installedReportHost(reportHost);
    ReportScriptException(std::runtime_error("boom"), nullptr, QStringLiteral("Base Language Main Script:x"));
    // The upload stalls and is dropped, and the error reaches only the local log.
    EXPECT_EQ(reportHost.localLog, QStringLiteral("boom\r"));
    EXPECT_EQ(cloud->heldRequests(), 1);
}

TEST_F(CloudClientEndToEnd, OversizedAndDeeplyNestedRepliesAreRefused)
{
    signInAsAlice();
    const std::string itemsProcedure = "PrgProc_QD_Cloud_ListOfFirmProjectItems";
    set(platform::kMaxReplyBytes, 65536);
    cloud->queueCanned({{"path", kApiPath}, {"procedure", itemsProcedure},
                        {"value", R"([{"Item_Name":")" + std::string(100000, 'x') + R"("}])"}});
    try {
        ListOfFirmProjectItems(QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const ECloudReplyError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The reply from 127.0.0.1 is larger than the limit of 65536 bytes"));
    }
    set(platform::kMaxReplyBytes, 33554432);

    // 100,000 levels inside a list row, and as the sign-in answer itself.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The deep nesting comes after a valid row, so the first row alone does not end the parse.
    cloud->queueCanned({{"path", kApiPath}, {"procedure", itemsProcedure}, {"value", R"([{"Item_Name":"a"},)" + deep + "]"}});
    EXPECT_THROW(ListOfFirmProjectItems(QString(), QString()), ECloudReplyError);
    // The same depth is sent as the whole JSON sign-in body, checked on the sign-in path too.
    cloud->queueCanned({{"path", kLoginPath}, {"body", R"({"value":)" + deep + "}"}, {"content_type", "application/json"}});
    EXPECT_THROW(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), cltNormal),
                 ECloudReplyError);
}

TEST_F(CloudClientEndToEnd, AnUnconfirmedPostKeepsTheRecordUnsaved)
{
    // English makes the message text below predictable.
    ScopedUILanguage english(QStringLiteral("en"));
    signInAsAlice();
    // An empty result set from the insert procedure confirms nothing: the call returns false,
    // shows one message and leaves no key with the host.
    cloud->queueCanned({{"path", kApiPath}, {"procedure", "PrgProc_QD_Cloud_InsertUpdatePItem"}, {"value", "[]"}});
    EXPECT_FALSE(CloudInsertUpdateRecord(1, QStringLiteral(R"({"Item_Code":"Z9","Item_Name":"Zebra"})")));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The cloud did not confirm the record")});
    EXPECT_EQ(host.lastResultGUID, QString());
}
