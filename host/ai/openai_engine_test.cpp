// The AI chat client against the stand-in's chat endpoint: what a request
// carries, how answers and failures come back, and the busy rule.
#include "host/ai/chat_settings.h"
#include "host/ai/mv_openai_engine.h"
#include "host/ai/script_event_dispatch.h"
#include "host/testsupport/host_standin.h"
#include "platform/http_client.h"
#include "toolkit/forms/form.h"

#include <QTcpServer>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

namespace host {
namespace {

using Json = nlohmann::ordered_json;

const QString kChatPath = QStringLiteral("/v1/chat/completions");

// Stands in for the base form's dispatch: records which text ran, on which
// form, and the message the script would have read.
class RecordingDispatch : public ScriptEventDispatch {
public:
    // One run of an event text: the form it was given, the text, and the engine's
    // NewMessageContent at that moment, which is what a script would have read.
    struct Run {
        QObject *form;
        QString text;
        QString newMessage;
    };
    // onRun lets a test act as a script would inside the event, for example by sending again.
    void runFormScript(QObject &form, const QString &text) override
    {
        runs.push_back({&form, text, engine ? engine->NewMessageContent() : QString()});
        if (onRun)
            onRun(text);
    }
    QStringList texts() const
    {
        QStringList list;
        for (const Run &run : runs)
            list << run.text;
        return list;
    }
    QStringList newMessages() const
    {
        QStringList list;
        for (const Run &run : runs)
            list << run.newMessage;
        return list;
    }

    // Swapped by the failure cases to the engine under test; when null, each run records an empty
    // message.
    TmvOpenAIEngine *engine = nullptr;
    std::function<void(const QString &)> onRun;
    std::vector<Run> runs;
};

class OpenAIEngineTest : public hosttest::StandInTest {
protected:
    OpenAIEngineTest()
    {
        setSetting(kChatBaseURL, httpsBase() + QStringLiteral("/v1"));
        setSetting(kChatApiKey, QStringLiteral("standin-chat-key"));
        dispatch.engine = &engine;
        engine.SetParentForm(&form);
        engine.setProperty("OnNewMessageEvent", QStringLiteral("OnNew"));
        engine.setProperty("OnOpenAIExceptionEvent", QStringLiteral("OnServiceError"));
        engine.setProperty("OnExceptionEvent", QStringLiteral("OnOtherError"));
    }

    // Busy is cleared only after every event of the answer has run, so once idle the history and
    // the runs are complete.
    void waitUntilIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !engine.isBusy(); }, 20000)) << "the request never ended";
    }
    Json chatRequests() const { return cloud.requests(kChatPath); }
    // Renders each entry as its role number and content: System 0, User 1, Assistant 2, in the
    // enum's order.
    QStringList historyTexts() const
    {
        QStringList list;
        for (const ChatEntry &entry : engine.history())
            list << QStringLiteral("%1:%2").arg(int(entry.role)).arg(entry.content);
        return list;
    }

    toolkit::TForm form;
    TmvOpenAIEngine engine;
    RecordingDispatch dispatch;
    ScriptEventDispatchHook::Scoped installedDispatch{dispatch};
};

QString assistant(const QString &text) { return QStringLiteral("2:") + text; }

// A /system message adds two entries sharing a tag, the instruction as system and the full text as
// user, and sends nothing; the next send carries all three messages.
TEST_F(OpenAIEngineTest, RequestCarriesTheWholeHistoryAndTheSettings)
{
    engine.SetChatId(QStringLiteral("member-7"));
    engine.SendAIMessage(QStringLiteral("/system Answer briefly"));
    EXPECT_FALSE(engine.isBusy()) << "an instruction alone sends nothing";
    ASSERT_EQ(engine.history().size(), 2u);
    EXPECT_EQ(engine.history()[0].tag, engine.history()[1].tag);
    EXPECT_EQ(historyTexts(), QStringList({QStringLiteral("0:Answer briefly"),
                                           QStringLiteral("1:/system Answer briefly")}));

    engine.SendAIMessage(QStringLiteral("Merhaba, nasılsın?"));
    // Busy right after the send: the POST returns at once and the answer arrives later on the main
    // thread.
    EXPECT_TRUE(engine.isBusy());
    waitUntilIdle();

    const Json requests = chatRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["headers"]["Authorization"], "Bearer standin-chat-key");
    const Json body = Json::parse(requests[0]["body"]["text"].get<std::string>());
    EXPECT_EQ(body["messages"], Json::parse(R"([{"role":"system","content":"Answer briefly"},
                                                {"role":"user","content":"/system Answer briefly"},
                                                {"role":"user","content":"Merhaba, nasılsın?"}])"));
    EXPECT_EQ(body["max_tokens"], 1024);
    // Matches exactly only when the float 0.2f is written into the body as 0.2.
    EXPECT_EQ(body["temperature"].get<double>(), 0.2);
    EXPECT_EQ(body["user"], "member-7");
    EXPECT_FALSE(body.contains("model")) << "no model configured: the service chooses";

    EXPECT_EQ(historyTexts().last(), assistant(QStringLiteral("Echo: Merhaba, nasılsın?")));
    // Three events, one per user message with the instruction included and one for the answer;
    // each saw its own text as NewMessageContent.
    EXPECT_EQ(dispatch.texts(), QStringList(3, QStringLiteral("OnNew")));
    EXPECT_EQ(dispatch.newMessages(), QStringList({QStringLiteral("/system Answer briefly"),
                                                   QStringLiteral("Merhaba, nasılsın?"),
                                                   QStringLiteral("Echo: Merhaba, nasılsın?")}));
    EXPECT_EQ(dispatch.runs[0].form, &form);
    // A success leaves nothing to repeat.
    EXPECT_FALSE(engine.hasLastRequest());
}

TEST_F(OpenAIEngineTest, TwoChoicesBecomeTwoEntriesAndTwoEventsInOrder)
{
    // A queued canned answer takes the place of the echo for the next request; each choice becomes
    // its own assistant entry and event, in the service's order.
    cloud.queueCanned({{"path", kChatPath.toStdString()},
                       {"json", Json::parse(R"({"choices":[{"index":0,"message":{"role":"assistant","content":"First"}},
                                                         {"index":1,"message":{"role":"assistant","content":"Second"}}]})")}});
    engine.SendAIMessage(QStringLiteral("Two answers please"));
    waitUntilIdle();
    // mid(1) skips the user's message.
    EXPECT_EQ(historyTexts().mid(1), QStringList({assistant(QStringLiteral("First")), assistant(QStringLiteral("Second"))}));
    EXPECT_EQ(dispatch.newMessages().mid(1), QStringList({QStringLiteral("First"), QStringLiteral("Second")}));
}

// Each case arranges one failure on a fresh engine; every failure runs the user's new-message
// event, then its failure event, then a new-message event for the error text, which is added as an
// assistant entry, and leaves a request to repeat.
TEST_F(OpenAIEngineTest, FailuresBecomeAnEventAMessageAndARepeat)
{
    // Listening and then closing leaves a local port where nothing listens, for the not-reached
    // case.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString closedPort = QStringLiteral("https://127.0.0.1:%1/v1").arg(probe.serverPort());
    probe.close();

    struct Case {
        const char *name;
        std::function<void(TmvOpenAIEngine &)> arrange;
        const char *event;
        QString messageStart;
    };
    const Case cases[] = {
        {"wrong key", [](TmvOpenAIEngine &failing) { failing.SetToken(QStringLiteral("wrong")); }, "OnServiceError",
         QStringLiteral("Incorrect API key provided.")},
        {"closed port", [&](TmvOpenAIEngine &) { setSetting(kChatBaseURL, closedPort); }, "OnOtherError",
         QStringLiteral("The chat service could not be reached: ")},
        {"HTML error page",
         [this](TmvOpenAIEngine &) {
             // A 502 with an HTML body has no error object, so the message names the status and
             // the other-error event runs.
             cloud.queueCanned({{"path", kChatPath.toStdString()}, {"status", 502},
                                {"body", "<html><body>Bad gateway</body></html>"}, {"content_type", "text/html"}});
         },
         "OnOtherError", QStringLiteral("The chat service answered with HTTP status 502")},
        {"HTML instead of JSON",
         [this](TmvOpenAIEngine &) {
             // Status 200 with a body that is not JSON reads as unreadable, not as a service
             // error.
             cloud.queueCanned({{"path", kChatPath.toStdString()}, {"body", "<html>portal</html>"},
                                {"content_type", "text/html"}});
         },
         "OnOtherError", QStringLiteral("The chat service sent an answer that could not be read")},
        {"silent service",
         [this](TmvOpenAIEngine &) {
             // A held request stays silent, so 300 ms without movement trips the transfer
             // time-out.
             setSetting(kChatTimeoutMs, 300);
             cloud.queueCanned({{"path", kChatPath.toStdString()}, {"hold", true}, {"json", Json::object()}});
         },
         "OnOtherError", QStringLiteral("The chat service did not answer in time")},
        {"no address", [this](TmvOpenAIEngine &) { setSetting(kChatBaseURL, QString()); }, "OnOtherError",
         QStringLiteral("The chat service address is not set (setting ai/base_url)")},
        {"untrusted certificate", [this](TmvOpenAIEngine &) { setSetting(platform::kCAFile, cloud.strangerCAFile()); }, "OnOtherError",
         QStringLiteral("The chat service could not be reached: ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TmvOpenAIEngine failing;
        failing.SetParentForm(&form);
        failing.setProperty("OnNewMessageEvent", QStringLiteral("OnNew"));
        failing.setProperty("OnOpenAIExceptionEvent", QStringLiteral("OnServiceError"));
        failing.setProperty("OnExceptionEvent", QStringLiteral("OnOtherError"));
        // The recorder must read NewMessageContent from the engine that runs the events.
        dispatch.engine = &failing;
        dispatch.runs.clear();
        // Restored for each case, since some cases change the address or the CA file; with the
        // stranger's CA the certificate check fails, which counts as not reached.
        setSetting(kChatBaseURL, httpsBase() + QStringLiteral("/v1"));
        setSetting(platform::kCAFile, cloud.caFile());
        c.arrange(failing);
        failing.SendAIMessage(QStringLiteral("Hello"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !failing.isBusy(); }, 20000));
        // Lets go of the silent-service case's held request so it does not stay held into the next
        // case.
        cloud.releaseHeld();

        EXPECT_EQ(dispatch.texts(), QStringList({QStringLiteral("OnNew"), QString::fromUtf8(c.event),
                                                 QStringLiteral("OnNew")}));
        // Only the user's message and the error text: a failure adds nothing else to the history.
        ASSERT_EQ(failing.history().size(), 2u);
        EXPECT_EQ(failing.history()[1].role, ChatRole::Assistant);
        EXPECT_TRUE(failing.history()[1].content.startsWith(c.messageStart)) << failing.history()[1].content.toStdString();
        EXPECT_TRUE(failing.hasLastRequest());
    }
    // The fixture's engine takes back the recorder for whatever runs later.
    dispatch.engine = &engine;
}

// A wrong key fails with a service error; with the right key set, LastRequest resends the history
// as it now stands, error text included, and the echo follows.
TEST_F(OpenAIEngineTest, LastRequestRepeatsWithTheHistoryAsItStands)
{
    engine.SetToken(QStringLiteral("wrong"));
    engine.SendAIMessage(QStringLiteral("Hello"));
    waitUntilIdle();
    ASSERT_TRUE(engine.hasLastRequest());
    engine.SetToken(QStringLiteral("standin-chat-key"));
    engine.LastRequest();
    EXPECT_FALSE(engine.hasLastRequest()) << "cleared when the request starts";
    waitUntilIdle();
    const Json requests = chatRequests();
    ASSERT_EQ(requests.size(), 2u);
    const Json body = Json::parse(requests[1]["body"]["text"].get<std::string>());
    ASSERT_EQ(body["messages"].size(), 2u) << "the error message went along as an assistant turn";
    EXPECT_EQ(body["messages"][1]["role"], "assistant");
    EXPECT_EQ(historyTexts().last(), assistant(QStringLiteral("Echo: Hello")));
    // After a success there is nothing to repeat, so LastRequest starts nothing.
    engine.LastRequest();
    EXPECT_FALSE(engine.isBusy()) << "nothing to repeat after a success";
}

TEST_F(OpenAIEngineTest, NothingStartsASecondRequestWhileOneRuns)
{
    // The held answer keeps the request running while the sends below are tried.
    cloud.queueCanned({{"path", kChatPath.toStdString()}, {"hold", true},
                       {"json", Json::parse(R"({"choices":[{"message":{"content":"Late"}}]})")}});
    // A script that answers its own new-message event with another send.
    int sendsFromEvent = 0;
    // The first run happens inside addMessage before busy is set, so the event's send adds its
    // message and starts the one request; the outer send's start then finds busy and does nothing.
    dispatch.onRun = [&](const QString &) {
        if (sendsFromEvent++ == 0)
            engine.SendAIMessage(QStringLiteral("From the event"));
    };
    engine.SendAIMessage(QStringLiteral("First"));
    ASSERT_TRUE(engine.isBusy());
    dispatch.onRun = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([this] { return cloud.heldRequests() == 1; }, 20000));

    const auto historyBefore = historyTexts();
    const auto eventsBefore = dispatch.runs.size();
    // SendAIMessage returns before addMessage while busy, and LastRequest has nothing to repeat,
    // so neither the history nor the runs change.
    engine.SendAIMessage(QStringLiteral("While busy"));
    engine.LastRequest();
    EXPECT_EQ(historyTexts(), historyBefore);
    EXPECT_EQ(dispatch.runs.size(), eventsBefore);

    cloud.releaseHeld();
    waitUntilIdle();
    EXPECT_EQ(chatRequests().size(), 1u);
    EXPECT_EQ(historyTexts().last(), assistant(QStringLiteral("Late")));
}

// Without a parent form none of the three events reaches the dispatch; each ends in the same
// message to the user, which dialogs records.
TEST_F(OpenAIEngineTest, WithoutAParentFormEveryEventTellsTheUser)
{
    engine.SetParentForm(nullptr);
    engine.SetToken(QStringLiteral("wrong"));
    engine.SendAIMessage(QStringLiteral("Hello"));
    waitUntilIdle();
    EXPECT_TRUE(dispatch.runs.empty());
    EXPECT_EQ(dialogs.messages(), QStringList(3, QStringLiteral("ParentForm property must be defined")));

    engine.SetParentForm(&form);
    // A text of only spaces counts as blank, so the /system message's event runs nothing even with
    // a form.
    engine.setProperty("OnNewMessageEvent", QStringLiteral("   "));
    engine.SendAIMessage(QStringLiteral("/system x"));
    EXPECT_TRUE(dispatch.runs.empty()) << "a blank event text runs nothing";
}

// Freeing the engine while its request is held frees the exchange, so the released answer is never
// delivered.
TEST_F(OpenAIEngineTest, AComponentFreedDuringARequestHearsNothing)
{
    cloud.queueCanned({{"path", kChatPath.toStdString()}, {"hold", true}, {"json", Json::object()}});
    auto doomed = std::make_unique<TmvOpenAIEngine>();
    doomed->SetParentForm(&form);
    // Only the error event is set and the new-message text stays empty, so any recorded run would
    // come from a delivered answer.
    doomed->setProperty("OnExceptionEvent", QStringLiteral("OnOtherError"));
    doomed->SendAIMessage(QStringLiteral("Hello"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return cloud.heldRequests() == 1; }, 20000));
    doomed.reset();
    cloud.releaseHeld();
    // Lets pending events run, giving a late answer its chance to arrive.
    QTest::qWait(0);
    EXPECT_TRUE(dispatch.runs.empty());
}

} // namespace
} // namespace host
