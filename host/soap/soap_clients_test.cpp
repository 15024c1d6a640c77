// The two service clients against the SOAP services of the stand-in cloud:
// round trips, the factories' binding rules, WSDL mode, and every kind of
// failure a call can meet.
#include "host/services/remote_text_codec.h"
#include "host/soap/eplate_web_service.h"
#include "host/soap/mv_remote_service_intf.h"
#include "host/soap/soap_errors.h"
#include "host/soap/soap_settings.h"
#include "host/testsupport/host_standin.h"
#include "services/cloud/cloud_settings.h"

#include <QHostInfo>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace host::soap;
using cloudtest::ControlJson;

namespace {

// Path of the meal service on the fixture's cloud; the failure cases also use it for canned
// replies and for the dead address.
const QString kMealsPath = QStringLiteral("/EMarts/EMeals/EMealsTR.asmx");
// Exercises value escaping with CR LF pairs and a lone trailing CR, which must travel as a
// character reference or line-end normalisation would lose it. It also carries <, &, >, quotes,
// non-ASCII letters and a character outside the Basic Multilingual Plane, sent as a surrogate
// pair.
const QString kAwkward = QStringLiteral("satır 1\r\nsatır 2 <&> \"ğüşıöç\" 😀\r");

class SoapClients : public hosttest::StandInTest {
protected:
    QString remoteAddress(const QString &folder = QStringLiteral("test.dll")) const
    {
        // With the default folder this is the httpsBase() address followed by
        // "/MvService/test.dll/soap/IMvRemoteService".
        return httpsBase() + QStringLiteral("/MvService/") + folder + QStringLiteral("/soap/IMvRemoteService");
    }
    QString mealsAddress() const { return httpsBase() + kMealsPath; }

    // A session of the seeded service that neither encrypts nor compresses.
    QString logIn(IMvRemoteService &service)
    {
        // The same text serves as the login token and as the third argument of every codec call.
        const QString single = QStringLiteral("PLAIN;PLAIN:0");
        const QString answer = service.MvRemoteLogin(single, host::RemoteEncode(QStringLiteral("fbVgktl"), single, false),
                                                     host::RemoteEncode(QStringLiteral("qrHollowFin"), single, false));
        return host::RemoteDecode(answer, single, false);
    }

    std::vector<std::string> recordedPaths(const QString &prefix = QString()) const
    {
        std::vector<std::string> paths;
        // Each recorded request under prefix as "METHOD path", with "?query" added only when there
        // is one, e.g. "GET /EMarts/EMeals/EMealsTR.asmx?WSDL".
        for (const ControlJson &record : cloud.requests(prefix))
            paths.push_back(record["method"].get<std::string>() + " " + record["path"].get<std::string>()
                            + (record["query"].get<std::string>().empty() ? "" : "?" + record["query"].get<std::string>()));
        return paths;
    }
};

} // namespace

TEST_F(SoapClients, RemoteServiceCallsRoundTrip)
{
    const auto service = GetIMvRemoteService(false, remoteAddress());
    // Bound to an explicit endpoint, so URL holds it unchanged and no default is applied.
    EXPECT_EQ(service->Invoker()->URL(), remoteAddress());
    const QString session = logIn(*service);
    ASSERT_FALSE(session.isEmpty());

    // ECHO must return kAwkward unchanged, which shows that the CRs, markup characters and
    // surrogate pair survive both directions; EMPTY checks that an empty result reads as an empty
    // string.
    EXPECT_EQ(service->MvRemoteExec(session, QStringLiteral("ECHO"), kAwkward), kAwkward);
    EXPECT_EQ(service->MvRemoteExec(session, QStringLiteral("EMPTY"), kAwkward), QString());
    EXPECT_EQ(service->MvRemoteRegister(session, QString(), kAwkward), QStringLiteral("REGISTERED:") + kAwkward);
    try {
        // The fault text carries & and <, so the test also checks that faultstring is unescaped on
        // reading.
        service->MvRemoteExec(session, QStringLiteral("FAULT"), QStringLiteral("Kayıt yok & <x>"));
        ADD_FAILURE() << "no fault";
    } catch (const ESoapFault &fault) {
        EXPECT_EQ(fault.message(), QStringLiteral("Kayıt yok & <x>"));
        EXPECT_EQ(fault.faultCode(), QStringLiteral("SOAP-ENV:Server"));
    }
    // The stand-in read every part as sent (it refuses wrong actions and parts).
    const ControlJson last = cloud.requests(QStringLiteral("/MvService/"))[3];
    EXPECT_EQ(last["soap"]["operation"], "MvRemoteRegister");
    EXPECT_EQ(last["soap"]["arguments"]["mvData"], kAwkward.toStdString());
    EXPECT_EQ(last["headers"]["SOAPAction"], "\"urn:umvRmServiceIntf-IMvRemoteService#MvRemoteRegister\"");
}

TEST_F(SoapClients, MealServiceDocumentCallRoundTrips)
{
    const auto service = GetEPlateWebServiceSoap(false, mealsAddress());
    // Document style with one Param carrying non-ASCII JSON; the expected Items count matches the
    // two array elements, as the WSDL test's [1] and [1,2] also show.
    EXPECT_EQ(service->DoOperation(QStringLiteral("[{\"Ürün\":\"çay\"},{}]")), QStringLiteral("{\"Result\":\"OK\",\"Items\":2}"));
    EXPECT_EQ(cloud.requests(kMealsPath)[0]["soap"]["arguments"]["Param"], "[{\"Ürün\":\"çay\"},{}]");
    try {
        // An entry named Fault makes the meal service answer with a fault whose faultstring is
        // that entry's text.
        service->DoOperation(QStringLiteral("[{\"Fault\":\"Sipariş yok\"}]"));
        ADD_FAILURE() << "no fault";
    } catch (const ESoapFault &fault) {
        EXPECT_EQ(fault.message(), QStringLiteral("Sipariş yok"));
    }
}

TEST_F(SoapClients, FactoriesTakeTheDefaultAddressOfTheirMode)
{
    // One binding per case, with the server setting to write (if any) and the four invoker fields
    // expected afterwards; the fields of the other mode must stay empty.
    struct Case {
        const char *name;
        bool meals;
        bool useWSDL;
        QString server;  // empty: no setting
        QString url;
        QString wsdl;
        QString service;
        QString port;
    };
    const std::vector<Case> cases = {
        {"remote endpoint", false, false, QString(),
         QStringLiteral("http://localhost/MvService/mvRmSrvc.dll/soap/IMvRemoteService"), QString(), QString(), QString()},
        {"remote WSDL", false, true, QString(), QString(),
         QStringLiteral("http://localhost/MvService/mvRmSrvc.dll/wsdl/IMvRemoteService"),
         QStringLiteral("IMvRemoteServiceservice"), QStringLiteral("IMvRemoteServicePort")},
        {"remote on a configured server", false, false, QStringLiteral("https://rs.example:8443/"),
         QStringLiteral("https://rs.example:8443/MvService/mvRmSrvc.dll/soap/IMvRemoteService"), QString(), QString(),
         QString()},
        {"meals endpoint", true, false, QStringLiteral("https://meals.example"),
         QStringLiteral("https://meals.example/EMarts/EMeals/EMealsTR.asmx"), QString(), QString(), QString()},
        {"meals WSDL", true, true, QStringLiteral("https://meals.example"), QString(),
         QStringLiteral("https://meals.example/EMarts/EMeals/EMealsTR.asmx?WSDL"), QStringLiteral("EPlateWebService"),
         QStringLiteral("EPlateWebServiceSoap")},
        {"meals without a server", true, false, QString(), QStringLiteral("/EMarts/EMeals/EMealsTR.asmx"), QString(),
         QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Only non-empty servers are written; the reset at the end of each iteration gives the
        // cases without one the same starting state.
        if (!c.server.isEmpty())
            setSetting(c.meals ? kEPlateServer : kRemoteServiceServer, c.server);
        const auto invoker = c.meals ? GetEPlateWebServiceSoap(c.useWSDL)->Invoker() : GetIMvRemoteService(c.useWSDL)->Invoker();
        EXPECT_EQ(invoker->URL(), c.url);
        EXPECT_EQ(invoker->WSDLLocation(), c.wsdl);
        EXPECT_EQ(invoker->Service(), c.service);
        EXPECT_EQ(invoker->Port(), c.port);
        settings.setValue(QString::fromLatin1(kEPlateServer.name), QString());
        settings.setValue(QString::fromLatin1(kRemoteServiceServer.name), QStringLiteral("http://localhost"));
    }
    // A bare path is refused before anything is sent.
    try {
        // After the loop's reset the meal server is empty, so the default endpoint is the bare
        // path of the "meals without a server" case.
        GetEPlateWebServiceSoap()->DoOperation(QStringLiteral("[]"));
        ADD_FAILURE() << "no error";
    } catch (const ESoapError &error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The SOAP address \"/EMarts/EMeals/EMealsTR.asmx\" is not a full http or https address"));
    }
    EXPECT_TRUE(cloud.requests().empty());
}

TEST_F(SoapClients, WsdlModeCallsTheAddressOfTheNamedPortAndReadsTheDocumentOnce)
{
    // WSDL mode with the default location, which is the setting followed by
    // "/EMarts/EMeals/EMealsTR.asmx?WSDL".
    setSetting(kEPlateServer, httpsBase());
    const auto meals = GetEPlateWebServiceSoap(true);
    EXPECT_EQ(meals->DoOperation(QStringLiteral("[1]")), QStringLiteral("{\"Result\":\"OK\",\"Items\":1}"));
    EXPECT_EQ(meals->DoOperation(QStringLiteral("[1,2]")), QStringLiteral("{\"Result\":\"OK\",\"Items\":2}"));
    // One GET for the document, then both calls go to the endpoint it named, because the address
    // is cached per location, service and port.
    EXPECT_EQ(recordedPaths(), (std::vector<std::string>{"GET /EMarts/EMeals/EMealsTR.asmx?WSDL",
                                                         "POST /EMarts/EMeals/EMealsTR.asmx",
                                                         "POST /EMarts/EMeals/EMealsTR.asmx"}));

    // Clears the recorded requests, so recordedPaths shows only the second interface's traffic.
    cloud.reset();
    const auto remote = GetIMvRemoteService(true, httpsBase() + QStringLiteral("/MvService/w.dll/wsdl/IMvRemoteService"));
    // The fault shows that the call reached the service at the soap path the document gave for the
    // w.dll folder.
    EXPECT_THROW(remote->MvRemoteLogin(QStringLiteral("nobody"), QString(), QString()), ESoapFault);
    EXPECT_EQ(recordedPaths(), (std::vector<std::string>{"GET /MvService/w.dll/wsdl/IMvRemoteService",
                                                         "POST /MvService/w.dll/soap/IMvRemoteService"}));
}

TEST_F(SoapClients, ACallerInvokerIsUsedAsGivenAndKeptAliveByTheInterface)
{
    std::shared_ptr<EPlateWebServiceSoap> meals;
    std::shared_ptr<IMvRemoteService> remote;
    {
        // The only owner outside the interfaces ends with this scope; every call after it relies
        // on the interfaces holding the invoker.
        auto invoker = std::make_shared<HttpRemoteInvoker>();
        meals = GetEPlateWebServiceSoap(false, mealsAddress(), invoker);
        EXPECT_EQ(meals->Invoker(), invoker);
        EXPECT_EQ(invoker->URL(), mealsAddress());
        // Rebinding the same object overwrites its URL with the remote service's endpoint.
        remote = GetIMvRemoteService(false, remoteAddress(), invoker);
        EXPECT_EQ(remote->Invoker(), invoker);
    }
    // Both interfaces share the object, so the last binding holds for both.
    EXPECT_EQ(meals->Invoker()->URL(), remoteAddress());
    EXPECT_FALSE(logIn(*remote).isEmpty());
}

TEST_F(SoapClients, FailedCallsRaiseClearErrorsAndTheNextCallWorks)
{
    // Listens on a free loopback port, notes its number and closes, leaving an address where
    // nothing answers.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString deadAddress = QStringLiteral("https://127.0.0.1:%1%2").arg(probe.serverPort()).arg(kMealsPath);
    probe.close();

    enum class Raised { Reply, Connection };
    struct Case {
        const char *name;
        ControlJson canned;  // null: none
        QString address;     // empty: the meal service
        bool trustStandIn;
        Raised raised;
        QString message;     // a part of it
    };
    const std::string path = kMealsPath.toStdString();
    const std::vector<Case> cases = {
        {"HTML error page",
         {{"path", path}, {"status", 500}, {"body", "<!DOCTYPE html><html><body>Server Error</body></html>"},
          {"content_type", "text/html"}},
         QString(), true, Raised::Reply, QStringLiteral("localhost answered HTTP 500 without a SOAP envelope")},
        {"truncated envelope",
         {{"path", path}, {"body", "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                                   "<s:Body><DoOperationResponse xmlns=\"http://tempuri.org/\"><DoOperationRes"},
          {"content_type", "text/xml"}},
         QString(), true, Raised::Reply, QStringLiteral("The SOAP answer of localhost is not well-formed")},
        {"empty success", {{"path", path}, {"body", ""}}, QString(), true, Raised::Reply,
         QStringLiteral("The answer of localhost is not a SOAP envelope")},
        {"no such path", nullptr, httpsBase() + QStringLiteral("/nowhere.asmx"), true, Raised::Reply,
         QStringLiteral("answered HTTP 404 without a SOAP envelope")},
        {"slow service", {{"path", path}, {"hold", true}, {"body", ""}}, QString(), true, Raised::Connection,
         QStringLiteral("No answer from localhost: Timeout was reached")},
        {"dead service", nullptr, deadAddress, true, Raised::Connection, QStringLiteral("No answer from 127.0.0.1")},
        {"untrusted certificate", nullptr, QString(), false, Raised::Connection, QStringLiteral("No answer from localhost")},
    };
    // A short time-out keeps the held reply of the slow case from stalling the test.
    setSetting(kSoapTimeoutMs, 400);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A canned reply is queued for the next request to its path; cases without one meet
        // whatever their address really does.
        if (!c.canned.is_null())
            cloud.queueCanned(c.canned);
        // Without a CA file, the certificate of the fixture's HTTPS server is not trusted, and the
        // failed handshake surfaces as a connection error.
        setSetting(services::kCAFile, c.trustStandIn ? cloud.caFile() : QString());
        const auto meals = GetEPlateWebServiceSoap(false, c.address.isEmpty() ? mealsAddress() : c.address);
        try {
            meals->DoOperation(QStringLiteral("[]"));
            ADD_FAILURE() << "no error";
        } catch (const ESoapReplyError &error) {
            EXPECT_EQ(c.raised, Raised::Reply);
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        } catch (const ESoapConnectionError &error) {
            EXPECT_EQ(c.raised, Raised::Connection);
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        // Releases any reply the slow case left held. The next call, with trust restored, must
        // succeed, which shows that a failure leaves no state behind.
        cloud.control("POST", QStringLiteral("release"), {{"count", 1}});
        setSetting(services::kCAFile, cloud.caFile());
        EXPECT_EQ(GetEPlateWebServiceSoap(false, mealsAddress())->DoOperation(QStringLiteral("[]")),
                  QStringLiteral("{\"Result\":\"OK\",\"Items\":0}"));
    }

    // Nothing exists at this WSDL path, so the 404 comes from the document fetch in endpoint(),
    // before any POST is sent.
    const auto missingWsdl = GetIMvRemoteService(true, httpsBase() + QStringLiteral("/MvService/x.dll/wsdl/Nothing"));
    try {
        missingWsdl->MvRemoteLogin(QString(), QString(), QString());
        ADD_FAILURE() << "no error";
    } catch (const ESoapReplyError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("localhost answered HTTP 404 for the WSDL"));
    }
}

namespace {

// Kept at namespace scope because a Qt message handler is a plain function pointer and cannot
// capture a list.
QStringList warnings;
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Only warnings are kept, so other log output from the calls cannot disturb the comparison.
    if (type == QtWarningMsg)
        warnings.append(message);
}

} // namespace

TEST_F(SoapClients, PlainHttpToAnotherHostIsWarnedOnceWithTheHostOnly)
{
    // A loopback name is never warned about, so the test needs a host name other than localhost.
    const QString host = QHostInfo::localHostName();
    if (host.isEmpty() || host == QStringLiteral("localhost"))
        GTEST_SKIP() << "the machine has no name of its own";
    setSetting(kSoapTimeoutMs, 400);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    // Two calls to the same host must yield one warning between them.
    for (int call = 0; call < 2; ++call) {
        // The path must not show up in the log; the expected text names the host alone.
        const auto meals = GetEPlateWebServiceSoap(
            false, QStringLiteral("http://%1:%2/secret-path/EMealsTR.asmx").arg(host).arg(cloud.httpPort()));
        try {
            meals->DoOperation(QStringLiteral("[]"));
        } catch (const ESoapError &) {
            // The stand-in may not listen on that name's address; only the warning matters.
        }
    }
    // Loopback addresses are not warned about.
    GetEPlateWebServiceSoap(false, QStringLiteral("http://127.0.0.1:%1%2").arg(cloud.httpPort()).arg(kMealsPath))
        ->DoOperation(QStringLiteral("[]"));
    // Restored only after the loopback call above. That call is outside any try, so it must
    // succeed against the fixture's plain HTTP port without producing a warning.
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList{QStringLiteral("SOAP calls to %1 travel unencrypted (plain HTTP)").arg(host)});
}
