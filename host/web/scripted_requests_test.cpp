// The messaging and web classes as scripts reach them: created by name,
// their methods, properties and the request-method constants, and the error
// of a refused header caught by the script.

#include "host/app/testsupport/script_host_fixture.h"
#include "languages/app_scripter.h"
#include "platform/testsupport/loopback_http_server.h"

namespace {

using platformtest::LoopbackHttpServer;

class ScriptedRequests : public hosttest::ScriptHostTest {
protected:
    ScriptedRequests()
    {
        // Every test in this fixture runs in the base language, with the scripter set up by the
        // application as for any script it runs.
        scripter = std::make_unique<KSTScripter>(slPascal);
        app().PrepareScripter(*scripter, nullptr, QString());
    }
    ~ScriptedRequests() override { scripter.reset(); }

    QString run(const QString &vars, const QString &body)
    {
        // This wraps the parts into a main block. For example, run("x: Integer;", "Result := 1")
        // compiles "var x: Integer;\r\nbegin\r\nResult := 1\r\nend;".
        return scriptResult(*scripter, QStringLiteral("var ") + vars + QStringLiteral("\r\nbegin\r\n") + body
                                           + QStringLiteral("\r\nend;"));
    }

    std::unique_ptr<KSTScripter> scripter;
};

TEST_F(ScriptedRequests, RestAndHttpFromAScript)
{
    // Content-Length 8 matches the body {"n": 1} exactly, space included.
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer,
                              "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 8\r\n"
                              "Connection: close\r\n\r\n{\"n\": 1}");
    const QString url = QStringLiteral("http://127.0.0.1:%1/x").arg(server.port());
    // The refused header's message reaches the script through LastExceptionMessage. The request
    // still runs. Response is the JSON written out again without the space, and LastError is
    // empty, which shows as "[]".
    EXPECT_EQ(run(QStringLiteral("r: TMVRest;"), QStringLiteral("r := TMVRest.Create(nil);\r\nr.BaseURL := '%1';\r\n"
                                 "r.Method := rmPOST;\r\nr.AddBody('a=1', 'text/plain');\r\n"
                                 "try r.AddHeader('X-A', 'v'#13#10'X-B: 1') except Result := LastExceptionMessage + ' / ' end;\r\n"
                                 "r.Execute;\r\nResult := Result + r.Response + ' ' + IntToStr(r.StatusCode) + ' [' + r.LastError + ']';\r\n"
                                 "r.Free;")
                      .arg(url)),
              QStringLiteral("The header \"X-A\" contains a line break / {\"n\":1} 200 []"));
    EXPECT_TRUE(server.lastRequest().startsWith("POST /x "));
    EXPECT_FALSE(server.lastRequest().contains("X-B"));

    // TMvHttp returns the body as received, so the space in {"n": 1} is kept here.
    EXPECT_EQ(run(QStringLiteral("h: TMvHttp; p: TStringList;"), QStringLiteral("h := TMvHttp.Create(nil);\r\n"
                                 "p := TStringList.Create;\r\np.Add('k=v w');\r\n"
                                 "Result := h.PostRequest('%1', p);\r\np.Free;\r\nh.Free;")
                      .arg(url)),
              QStringLiteral("{\"n\": 1}"));
    EXPECT_TRUE(server.lastRequest().endsWith("k=v%20w"));
}

TEST_F(ScriptedRequests, MqttFromAScriptTellsItIsNotConnected)
{
    EXPECT_EQ(run(QStringLiteral("m: TmvMQTT;"), QStringLiteral("m := TmvMQTT.Create(nil, 'P1', 'U1');\r\n"
                                 "m.Channel := 'chat';\r\nm.Send('hello');\r\n"
                                 "Result := m.GetVersionNumber(1, 2, 3, 4) + ' ' + IntToStr(m.Publish('t', 'x'));\r\n"
                                 "m.Free;")),
              QStringLiteral("1.2.3.4 0"));
    // With no connection, the script's calls bring up "Not Connected" twice, and Publish returns
    // 0.
    EXPECT_EQ(dialogs.messages(), QStringList(2, QStringLiteral("Not Connected")));
}

} // namespace
