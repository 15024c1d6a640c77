// TmvRemoteService against the stand-in's remote service: the project
// parameter entry, the login, commands under every encryption and zip
// setting, and failures.
#include "host/services/mv_remote_service.h"
#include "host/services/remote_service_settings.h"
#include "host/soap/soap_errors.h"
#include "host/testsupport/host_fakes.h"
#include "host/testsupport/host_standin.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using host::TmvRemoteService;
using cloudtest::ControlJson;

namespace {

// These texts are sent under every setting: Turkish letters, a character outside the basic plane,
// markup and quotes, CR LF line ends, and a long repeated text that gives compression real work.
const QStringList kTexts{QStringLiteral("plain words"), QStringLiteral("Çağrı: ığüşöç ĞÜŞİÖÇ"),
                         QStringLiteral("😀 emoji & <xml> \"quotes\""), QStringLiteral("line 1\r\nline 2\r\n"),
                         QString(QStringLiteral("uzun satır ")).repeated(200)};

// Installs a fake project host whose parameter JSON the tests write, and a console that records
// reported lines. Each scoped hook is declared after the object it installs.
class RemoteServiceClient : public hosttest::StandInTest {
protected:
    // The address the settings name, under the test server's HTTPS base.
    QString serviceAddress() const { return httpsBase() + QStringLiteral("/MvService/test.dll"); }

    // The project's parameters hold one remote-service entry of that name.
    void defineService(const QString &name, const QString &singleToken, bool crypt, bool zip)
    {
        // Builds the settings object, then strips its outer braces so that Value_Text holds only
        // its members, which readServiceEntry wraps back in [{ }].
        nlohmann::ordered_json settings;
        settings["SingleToken"] = singleToken.toStdString();
        settings["UseCryption"] = crypt ? "1" : "0";
        settings["UseZipCompress"] = zip ? "1" : "0";
        settings["ServiceAddress"] = serviceAddress().toStdString();
        const std::string object = settings.dump();
        nlohmann::ordered_json entry;
        entry["Module_Name"] = "PROJECT.DATA.REMOTESERVICE";
        entry["Param_Name"] = name.toStdString();
        // Value_Str gets a value that must not survive, since readServiceEntry replaces the
        // address with ServiceAddress plus the SOAP path.
        entry["Value_Str"] = "unused";
        entry["Value_Text"] = object.substr(1, object.size() - 2);
        entry["Value_Date"] = "2024-03-09";
        entry["Value_Integer"] = "1";
        // A second entry under another name, listed first, checks that the lookup picks the entry
        // by its name.
        nlohmann::ordered_json other = entry;
        other["Param_Name"] = "Other";
        project.paramJSON = QString::fromStdString(nlohmann::ordered_json::array({other, entry}).dump());
    }

    // The SOAP part of the last request recorded under /MvService/. It holds the arguments sent
    // and, under "plain", the decoded command and data.
    ControlJson lastCall() const { return cloud.requests(QStringLiteral("/MvService/")).back()["soap"]; }

    hosttest::FakeProjectHost project;
    services::ProjectHostHook::Scoped installedProject{project};
    hosttest::RecordingConsole console;
    services::ScriptConsoleHook::Scoped installedConsole{console};
};

} // namespace

TEST_F(RemoteServiceClient, EveryEncryptionAndZipSettingCarriesTextsUnchanged)
{
    struct Setting {
        QString token;
        bool crypt;
        bool zip;
    };
    // The four combinations of encryption and zip, each with its own fixed token so the trace
    // names the case.
    for (const Setting &s : {Setting{QStringLiteral("PLAIN;PLAIN:0"), false, false},
                             Setting{QStringLiteral("PLAIN;ZIP:1"), false, true},
                             Setting{QStringLiteral("CRYPT;PLAIN:2"), true, false},
                             Setting{QStringLiteral("CRYPT;ZIP:3"), true, true}}) {
        SCOPED_TRACE(s.token.toStdString());
        defineService(QStringLiteral("Sales"), s.token, s.crypt, s.zip);
        TmvRemoteService service;
        // The test expects the lowercase name to find the entry defined as Sales.
        service.RemoteServiceName = QStringLiteral("sales");
        ASSERT_TRUE(service.Connect()) << console.lines.join(u'\n').toStdString();
        EXPECT_TRUE(service.RemoteConnected);
        EXPECT_EQ(service.RemoteServiceSingleToken, s.token);
        EXPECT_EQ(service.RemoteServiceUseCryption, s.crypt);
        EXPECT_EQ(service.RemoteServiceUseZipCompress, s.zip);
        EXPECT_TRUE(service.RemoteServiceIsRegistered);
        EXPECT_EQ(service.RemoteServiceRegisterDate, QStringLiteral("2024-03-09"));
        EXPECT_EQ(service.RemoteServiceAddr, serviceAddress() + QStringLiteral("/soap/IMvRemoteService"));
        // The stored text comes back wrapped as [{ ... }] and starts with the first settings
        // member.
        EXPECT_TRUE(service.RemoteServiceParams.startsWith(QStringLiteral("[{\"SingleToken\":")));

        // The login encodes whatever the encryption setting says.
        const ControlJson login = lastCall();
        EXPECT_EQ(login["arguments"]["mvToken"], s.token.toStdString());
        // The login command on the wire differs from its plain form even when encryption is off,
        // because logIn always encodes.
        EXPECT_NE(login["arguments"]["mvCommand"], "fbVgktl");
        EXPECT_EQ(login["plain"]["command"], "fbVgktl");
        EXPECT_EQ(login["plain"]["data"], "qrHollowFin");

        // Each text must come back unchanged and land in RemoteResult. The recorded plain data
        // matches the text, and it travels unchanged exactly when encryption is off.
        for (const QString &text : kTexts) {
            EXPECT_EQ(service.RemoteExec(QStringLiteral("ECHO"), text), text);
            EXPECT_EQ(service.RemoteResult, text);
            const ControlJson call = lastCall();
            // Commands carry the session token from the login, not the fixed token.
            EXPECT_EQ(call["arguments"]["mvToken"], service.RemoteServiceActiveToken.toStdString());
            EXPECT_EQ(call["plain"]["data"], text.toStdString());
            // Without encryption the texts travel as they are, zip or not.
            EXPECT_EQ(call["arguments"]["mvCommand"] == "ECHO", !s.crypt);
            EXPECT_EQ(call["arguments"]["mvData"] == text.toStdString(), !s.crypt);
        }
        // UPPER shows that the answer comes from the service and is not an echo; EMPTY and an
        // empty text both give the empty answer.
        EXPECT_EQ(service.RemoteExec(QStringLiteral("UPPER"), QStringLiteral("abc")), QStringLiteral("ABC"));
        EXPECT_EQ(service.RemoteExec(QStringLiteral("EMPTY"), QStringLiteral("abc")), QString());
        EXPECT_EQ(service.RemoteExec(QStringLiteral("ECHO"), QString()), QString());
    }
}

// With no entry of that name, every setting reads as empty and the address is only the SOAP path.
// The login fails before any request reaches the server.
TEST_F(RemoteServiceClient, ConnectWithoutAnEntryReportsTheFailedLogin)
{
    defineService(QStringLiteral("Sales"), QStringLiteral("CRYPT;ZIP:3"), true, true);
    TmvRemoteService service;
    service.RemoteServiceName = QStringLiteral("Missing");
    EXPECT_FALSE(service.Connect());
    EXPECT_EQ(service.RemoteServiceParams, QStringLiteral("[{}]"));
    EXPECT_EQ(service.RemoteServiceAddr, QStringLiteral("/soap/IMvRemoteService"));
    EXPECT_EQ(service.RemoteServiceSingleToken, QString());
    EXPECT_FALSE(service.RemoteServiceUseCryption);
    EXPECT_FALSE(service.RemoteServiceIsRegistered);
    EXPECT_FALSE(service.RemoteConnected);
    EXPECT_FALSE(service.RemoteResult.isEmpty());
    ASSERT_FALSE(console.lines.isEmpty());
    // The first console line of the report is the header, and the error message appears among the
    // lines too.
    EXPECT_EQ(console.lines.first(), QStringLiteral("RemoteService.Connect"));
    EXPECT_TRUE(console.lines.contains(service.RemoteResult));
    EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(RemoteServiceClient, ARefusedLoginKeepsTheConnectionAndTellsWhy)
{
    defineService(QStringLiteral("Sales"), QStringLiteral("CRYPT;PLAIN:2"), true, false);
    TmvRemoteService service;
    service.RemoteServiceName = QStringLiteral("Sales");
    ASSERT_TRUE(service.Connect());
    const QString session = service.RemoteServiceActiveToken;

    // Changing the login command setting makes the service refuse the next login.
    setSetting(host::kRemoteLoginCommand, QStringLiteral("wrong"));
    EXPECT_FALSE(service.Connect());
    EXPECT_EQ(service.RemoteResult, QStringLiteral("login refused"));
    // Connect returns false, but RemoteConnected and the session token stay from the first login,
    // so commands still work.
    EXPECT_TRUE(service.RemoteConnected);
    EXPECT_EQ(service.RemoteServiceActiveToken, session);
    EXPECT_EQ(console.lines.first(), QStringLiteral("RemoteService.Connect"));
    EXPECT_TRUE(console.lines.contains(QStringLiteral("login refused")));
    EXPECT_EQ(service.RemoteExec(QStringLiteral("ECHO"), QStringLiteral("still")), QStringLiteral("still"));
}

TEST_F(RemoteServiceClient, RemoteExecNeedsAConnectionAndLetsServiceErrorsThrough)
{
    defineService(QStringLiteral("Sales"), QStringLiteral("CRYPT;ZIP:3"), true, true);
    TmvRemoteService service;
    service.RemoteServiceName = QStringLiteral("Sales");
    // Before Connect, RemoteExec answers empty and sends nothing.
    EXPECT_EQ(service.RemoteExec(QStringLiteral("ECHO"), QStringLiteral("x")), QString());
    EXPECT_TRUE(cloud.requests().empty());

    ASSERT_TRUE(service.Connect());
    EXPECT_EQ(service.RemoteExec(QStringLiteral("ECHO"), QStringLiteral("kept")), QStringLiteral("kept"));
    try {
        // A SOAP fault reaches the caller as ESoapFault with the service's message. RemoteResult
        // keeps the previous answer because its assignment is never reached.
        service.RemoteExec(QStringLiteral("FAULT"), QStringLiteral("Stok yetersiz: ş"));
        ADD_FAILURE() << "no error";
    } catch (const host::soap::ESoapFault &fault) {
        EXPECT_EQ(fault.message(), QStringLiteral("Stok yetersiz: ş"));
    }
    EXPECT_EQ(service.RemoteResult, QStringLiteral("kept"));
}

namespace {

// Collects every Qt log message while this handler is installed.
QStringList capturedLog;
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message) { capturedLog.append(message); }

} // namespace

TEST_F(RemoteServiceClient, LoginWordsAndTokensAreNeverLogged)
{
    capturedLog.clear();
    // The previous handler is restored before the asserts, so a failing ASSERT cannot leave the
    // capture installed.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    defineService(QStringLiteral("Sales"), QStringLiteral("CRYPT;ZIP:3"), true, true);
    TmvRemoteService service;
    service.RemoteServiceName = QStringLiteral("Sales");
    const bool connected = service.Connect();
    const QString session = service.RemoteServiceActiveToken;
    EXPECT_THROW(service.RemoteExec(QStringLiteral("NOPE"), QString()), host::soap::ESoapFault);
    // Changed login data makes the second Connect fail, so the reports of the failure path are
    // checked as well.
    setSetting(host::kRemoteLoginData, QStringLiteral("qrHollowFin!"));
    EXPECT_FALSE(service.Connect());
    qInstallMessageHandler(previous);

    ASSERT_TRUE(connected);
    const QString everything = capturedLog.join(u'\n') + console.lines.join(u'\n');
    // Neither login word, the fixed token nor the session token may appear in Qt's log or on the
    // script console.
    for (const QString &secret : {QStringLiteral("fbVgktl"), QStringLiteral("qrHollowFin"), QStringLiteral("CRYPT;ZIP:3"), session})
        EXPECT_FALSE(everything.contains(secret)) << secret.toStdString();
}
