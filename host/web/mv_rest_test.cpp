// Script HTTP and REST requests against a loopback server: what goes on the
// wire (method, headers, body, form fields), what comes back, and the
// failures (no server, a silent one, HTML, an error status, a header with a
// line break).
#include "host/web/mv_http.h"
#include "host/web/mv_rest.h"
#include "host/web/web_settings.h"
#include "platform/http_client.h"
#include "platform/settings.h"
#include "platform/testsupport/loopback_http_server.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/data/string_list.h"

#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace host {
namespace {

using platformtest::LoopbackHttpServer;

// Builds a whole HTTP/1.1 reply. Content-Length comes from body.size(), and the reply carries
// Connection: close, so the client knows where the body ends. For example, body "[]" gives
// "Content-Length: 2".
QByteArray answer(const QByteArray &status, const QByteArray &contentType, const QByteArray &body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// A loopback port on which nothing listens.
int closedPort()
{
    // Port 0 lets the system choose a free loopback port. The server is destroyed on return, so
    // the port it had is left with no listener.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

class ScriptWebTest : public ::testing::Test {
protected:
    ScriptWebTest()
    {
        // This sets 1500 ms in place of the 30000 ms default, so the cases with a silent server
        // fail within 1.5 s.
        settings.setValue(QString::fromLatin1(kScriptHttpTimeoutMs.name), 1500);
    }
    static QString urlOf(const LoopbackHttpServer &server, const char *path = "/api/items")
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.port()).arg(QLatin1String(path));
    }

    QTemporaryDir dir;
    platform::Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    // Members are built in the order declared: settings needs dir's path and installedSettings
    // needs settings. Destruction runs the other way round.
    platform::ScopedSettings installedSettings{settings};
};

TEST_F(ScriptWebTest, RestSendsMethodHeadersAndBodyAndKeepsTheJsonReply)
{
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer,
                              answer("200 OK", "application/json", R"({ "id" : 7, "name" : "çay" })"));
    TMVRest rest;
    rest.BaseURL = urlOf(server);
    rest.Method = TMVRest::rmPOST;
    rest.AddHeader(QStringLiteral("X-Api-Key"), QStringLiteral("k 1"));
    rest.AddBody(QStringLiteral(R"({"q":"ş"})"), QStringLiteral("application/json"));
    rest.Execute();

    // Response holds the JSON written out again, not the bytes received: the spaces in "{ "id" : 7
    // ..." are gone. Non-ASCII text like "çay" survives the round trip.
    EXPECT_EQ(rest.Response, QStringLiteral(R"({"id":7,"name":"çay"})"));
    EXPECT_EQ(rest.StatusCode(), 200);
    EXPECT_EQ(rest.LastError(), QString());
    const QByteArray request = server.lastRequest();
    EXPECT_TRUE(request.startsWith("POST /api/items HTTP/1.1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nX-Api-Key: k 1\r\n")) << request.toStdString();
    EXPECT_TRUE(request.contains("\r\nContent-Type: application/json\r\n")) << request.toStdString();
    // The Accept header is the default value of the Accept property, because the test never sets
    // it.
    EXPECT_TRUE(request.contains("\r\nAccept: application/json, text/plain")) << request.toStdString();
    // The body ends the request as UTF-8, so "ş" goes on the wire as two bytes.
    EXPECT_TRUE(request.endsWith(QStringLiteral(R"({"q":"ş"})").toUtf8())) << request.toStdString();
}

TEST_F(ScriptWebTest, RestStreamBodyIsSentByteForByte)
{
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer, answer("201 Created", "application/json", "[]"));
    // "head" followed by every byte value 0 to 255, including NUL and bytes of 0x80 and above.
    // Position 4 skips "head", so only the 256 bytes that follow should be sent, with no text
    // conversion.
    QByteArray bytes("head");
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    toolkit::TBytesStream stream(bytes);
    stream.SetPosition(4);
    TMVRest rest;
    rest.BaseURL = urlOf(server);
    rest.Method = TMVRest::rmPUT;
    rest.AddStreamBody(&stream, QStringLiteral("application/octet-stream"));
    rest.Execute();
    EXPECT_EQ(rest.StatusCode(), 201);
    EXPECT_EQ(rest.Response, QStringLiteral("[]"));
    EXPECT_TRUE(server.lastRequest().startsWith("PUT "));
    EXPECT_TRUE(server.lastRequest().endsWith(bytes.mid(4)));
}

TEST_F(ScriptWebTest, RestFailuresClearTheResponseAndSayWhy)
{
    struct Case {
        const char *what;
        LoopbackHttpServer::Behaviour behaviour;
        QByteArray reply;
        int status;
        const char *response;
        const char *error;
    };
    const Case cases[] = {
        {"html", LoopbackHttpServer::Behaviour::Answer, answer("200 OK", "text/html", "<html>hi</html>"), 200, "",
         "The reply is not JSON"},
        {"error status with a JSON body", LoopbackHttpServer::Behaviour::Answer,
         answer("500 Internal Server Error", "application/json", R"({"error":"x"})"), 500, R"({"error":"x"})",
         "The server answered with status 500"},
        {"silent server", LoopbackHttpServer::Behaviour::NeverAnswer, {}, 0, "", "No answer from 127.0.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh good server and a fresh server of the case are made for each case. The first
        // Execute fills Response, so the checks below show that a failing Execute clears it.
        LoopbackHttpServer good(LoopbackHttpServer::Behaviour::Answer, answer("200 OK", "application/json", "{\"a\":1}"));
        LoopbackHttpServer server(c.behaviour, c.reply);
        TMVRest rest;
        rest.BaseURL = urlOf(good);
        rest.Execute();
        ASSERT_EQ(rest.Response, QStringLiteral("{\"a\":1}"));
        rest.BaseURL = urlOf(server);
        rest.Execute();
        // HTML with status 200 keeps 200 but leaves Response empty. A 500 with a JSON body still
        // fills Response and reports the status in LastError. A silent server ends at the timeout
        // with status 0.
        EXPECT_EQ(rest.StatusCode(), c.status);
        EXPECT_EQ(rest.Response, QString::fromUtf8(c.response));
        // The test checks only the start of LastError, since the message may carry more after its
        // opening words.
        EXPECT_TRUE(rest.LastError().startsWith(QString::fromUtf8(c.error))) << rest.LastError().toStdString();
    }
    TMVRest dead;
    dead.BaseURL = QStringLiteral("http://127.0.0.1:%1/").arg(closedPort());
    dead.Execute();
    EXPECT_EQ(dead.StatusCode(), 0);
    EXPECT_TRUE(dead.LastError().startsWith(QStringLiteral("No answer from 127.0.0.1"))) << dead.LastError().toStdString();
}

TEST_F(ScriptWebTest, RestRefusesHeadersWithLineBreaks)
{
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer, answer("200 OK", "application/json", "{}"));
    TMVRest rest;
    rest.BaseURL = urlOf(server);
    // The three headers are a CR LF in the value, an LF in the name, and a lone CR at the end of
    // the value. Each one is refused.
    for (const auto &[key, value] :
         {std::pair{QStringLiteral("X-A"), QStringLiteral("v\r\nX-Injected: 1")},
          std::pair{QStringLiteral("X-A\nX-Injected"), QStringLiteral("v")}, std::pair{QStringLiteral("X-A"), QStringLiteral("v\r")}})
        EXPECT_THROW(rest.AddHeader(key, value), ERestRequestError);
    EXPECT_THROW(rest.AddBody(QStringLiteral("{}"), QStringLiteral("text/plain\r\nX-Injected: 1")), ERestRequestError);
    // After the refusals the request still runs, and no refused header or content type reaches the
    // wire.
    rest.Execute();
    EXPECT_FALSE(server.lastRequest().contains("X-Injected"));
    EXPECT_EQ(rest.Response, QStringLiteral("{}"));
}

TEST_F(ScriptWebTest, HttpGetAndFormPostReturnTheBodyOrTheError)
{
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer, answer("200 OK", "text/html", "<p>ok ç</p>"));
    TMvHttp http;
    // Unlike TMVRest, GetRequest returns the body whatever its content type, HTML here included.
    EXPECT_EQ(http.GetRequest(urlOf(server, "/page?x=1")), QStringLiteral("<p>ok ç</p>"));
    EXPECT_TRUE(server.lastRequest().startsWith("GET /page?x=1 HTTP/1.1\r\n"));

    toolkit::TStringList params;
    params.Add(QStringLiteral("name=Ali Veli"));
    params.Add(QStringLiteral("note=a&b=c"));
    params.Add(QStringLiteral("city=İzmir"));
    EXPECT_EQ(http.PostRequest(urlOf(server, "/form"), &params), QStringLiteral("<p>ok ç</p>"));
    const QByteArray request = server.lastRequest();
    EXPECT_TRUE(request.startsWith("POST /form HTTP/1.1\r\n"));
    EXPECT_TRUE(request.contains("\r\nContent-Type: application/x-www-form-urlencoded\r\n"));
    // Each "name=value" line becomes one field. Inside a value, a space becomes %20, "&" and "="
    // become %26 and %3D, and "İ" becomes its UTF-8 bytes %C4%B0. The "=" and "&" that join fields
    // stay as they are.
    EXPECT_TRUE(request.endsWith("name=Ali%20Veli&note=a%26b%3Dc&city=%C4%B0zmir")) << request.toStdString();

    EXPECT_TRUE(http.GetRequest(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort())).startsWith(QStringLiteral("Error: ")));
    LoopbackHttpServer missing(LoopbackHttpServer::Behaviour::Answer, answer("404 Not Found", "text/html", "gone"));
    // Errors come back as the returned text starting with "Error: ". A 404 gives exactly "Error:
    // HTTP status 404", with no body.
    EXPECT_EQ(http.GetRequest(urlOf(missing)), QStringLiteral("Error: HTTP status 404"));
    LoopbackHttpServer silent(LoopbackHttpServer::Behaviour::NeverAnswer);
    EXPECT_TRUE(http.GetRequest(urlOf(silent)).startsWith(QStringLiteral("Error: ")));
}

} // namespace
} // namespace host
