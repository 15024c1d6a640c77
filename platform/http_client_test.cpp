/*
 * Tests CurlHttpTransport against a local server whose behaviour each test picks. The cases are
 * normal answers, replies over the size limit, peers that never answer or never finish the TLS
 * handshake, cancellation by the observer, the per-thread limits, and reachable. Each test
 * installs a fresh settings file in a temporary directory for its lifetime, so the settings the
 * transport reads do not carry over between tests.
 */
#include "platform/http_client.h"

#include "platform/testsupport/loopback_http_server.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;
using platformtest::LoopbackHttpServer;

namespace {

class HttpClientTest : public ::testing::Test {
protected:
    // Fixed limits keep a hung case short: 2 s to connect, 2 s stall, 4 s in all, and no size
    // limit.
    HttpRequest get(int port, const char *scheme = "http")
    {
        HttpRequest request;
        request.url = QStringLiteral("%1://127.0.0.1:%2/rows").arg(QLatin1String(scheme)).arg(port);
        request.limits = TransferLimits{2000, 2000, 4000, 0};
        return request;
    }

    // The reason of the error send() raises, or nothing when it answers.
    static std::optional<ENetworkError::Reason> failureOf(const HttpRequest &request)
    {
        try {
            CurlHttpTransport().send(request);
        } catch (const ENetworkError &error) {
            return error.reason();
        }
        return std::nullopt;
    }

    // Declaration order matters: the directory exists before the settings file in it, and the
    // installation is undone before either is destroyed.
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("morvane.ini"))};
    ScopedSettings installed{settings};
};

// Refuses on its first call, so the count shows how many progress calls reached it.
class CancellingObserver final : public TransferObserver {
public:
    bool transferProgress(qint64, qint64) override
    {
        ++calls;
        return false;
    }
    int calls = 0;
};

} // namespace

TEST_F(HttpClientTest, AnswersWithinTheLimits)
{
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer, LoopbackHttpServer::answerOfSize(100, true));
    HttpRequest request = get(server.port());
    // A limit equal to the body size is accepted, because collectBody refuses only bytes beyond
    // the limit.
    request.limits.maxReplyBytes = 100;
    const HttpResponse response = CurlHttpTransport().send(request);
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, QByteArray(100, 'x'));
}

TEST_F(HttpClientTest, RepliesAboveTheSizeLimitAreRefused)
{
    // Announced by Content-Length, and found out while reading.
    for (const bool withLength : {true, false}) {
        SCOPED_TRACE(withLength ? "with length" : "without length");
        // With a length, curl refuses from the header; without one, collectBody stops once the
        // body would pass 200000. Both paths must give the same reason and message.
        LoopbackHttpServer server(LoopbackHttpServer::Behaviour::Answer,
                                  LoopbackHttpServer::answerOfSize(300000, withLength));
        HttpRequest request = get(server.port());
        request.limits.maxReplyBytes = 200000;
        try {
            CurlHttpTransport().send(request);
            ADD_FAILURE() << "no error";
        } catch (const ENetworkError &error) {
            EXPECT_EQ(error.reason(), ENetworkError::Reason::TooLarge);
            // The message names only the host, not the port or the path.
            EXPECT_EQ(error.message(),
                      QStringLiteral("The reply from 127.0.0.1 is larger than the limit of 200000 bytes"));
        }
    }
}

TEST_F(HttpClientTest, SilentPeersAreGivenUp)
{
    // Apart from the connection limit, each row switches on only the limit under test. The stall
    // limit gives Stalled, while the whole-transfer limit and the connection limit, which covers
    // the handshake, give TimedOut.
    const struct {
        const char *name;
        LoopbackHttpServer::Behaviour behaviour;
        const char *scheme;
        TransferLimits limits;
        ENetworkError::Reason reason;
    } rows[] = {
        // Connected, request sent, nothing comes back.
        {"stalled answer", LoopbackHttpServer::Behaviour::NeverAnswer, "http", {2000, 300, 0, 0},
         ENetworkError::Reason::Stalled},
        {"whole-transfer limit", LoopbackHttpServer::Behaviour::NeverAnswer, "http", {2000, 0, 300, 0},
         ENetworkError::Reason::TimedOut},
        // The TLS handshake never completes: the connection limit covers it.
        {"stalled handshake", LoopbackHttpServer::Behaviour::Silent, "https", {300, 0, 0, 0},
         ENetworkError::Reason::TimedOut},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh server for each row, destroyed when the row ends.
        LoopbackHttpServer server(row.behaviour);
        HttpRequest request = get(server.port(), row.scheme);
        request.limits = row.limits;
        EXPECT_EQ(failureOf(request), row.reason);
    }
}

TEST_F(HttpClientTest, AnObserverOnTheMainThreadCanCancel)
{
    // The test body runs on the main thread, so the observer is asked and its first refusal
    // cancels before the 2 s stall limit.
    LoopbackHttpServer server(LoopbackHttpServer::Behaviour::NeverAnswer);
    CancellingObserver observer;
    TransferObserverHook::Scoped installedObserver(observer);
    HttpRequest request = get(server.port());
    EXPECT_EQ(failureOf(request), ENetworkError::Reason::Cancelled);
    // Exactly one call, because returning false aborts at once.
    EXPECT_EQ(observer.calls, 1);

    // Transfers of pool tasks are not reported to it.
    std::optional<ENetworkError::Reason> fromPool;
    // With no observer, this transfer needs a short stall limit to end. It must stall, not be
    // cancelled, and leave the observer's count unchanged.
    request.limits.stallTimeoutMs = 300;
    // Runs the same request on a thread other than the main one, as a pool task would.
    std::unique_ptr<QThread> pool(QThread::create([&] { fromPool = failureOf(request); }));
    pool->start();
    pool->wait();
    EXPECT_EQ(fromPool, ENetworkError::Reason::Stalled);
    EXPECT_EQ(observer.calls, 1);
}

TEST_F(HttpClientTest, MainThreadCallsGetTheShorterLimits)
{
    // Each key gets a distinct value, so the results show which key each thread read.
    settings.setValue(QString::fromLatin1(kConnectTimeoutMs.name), 7000);
    settings.setValue(QString::fromLatin1(kMainConnectTimeoutMs.name), 700);
    settings.setValue(QString::fromLatin1(kStallTimeoutMs.name), 9000);
    settings.setValue(QString::fromLatin1(kMainStallTimeoutMs.name), 900);
    settings.setValue(QString::fromLatin1(kMaxReplyBytes.name), 1234);
    const TransferLimits main = TransferLimits::forCurrentThread(50);
    TransferLimits pool;
    // Computed on another thread, so the pool keys apply; the whole-transfer limit comes from the
    // argument on both threads.
    std::unique_ptr<QThread> thread(QThread::create([&] { pool = TransferLimits::forCurrentThread(60); }));
    thread->start();
    thread->wait();
    EXPECT_EQ(main.connectTimeoutMs, 700);
    EXPECT_EQ(main.stallTimeoutMs, 900);
    EXPECT_EQ(main.totalTimeoutMs, 50);
    EXPECT_EQ(pool.connectTimeoutMs, 7000);
    EXPECT_EQ(pool.stallTimeoutMs, 9000);
    EXPECT_EQ(pool.totalTimeoutMs, 60);
    // One size key serves all threads.
    EXPECT_EQ(main.maxReplyBytes, 1234);
    EXPECT_EQ(pool.maxReplyBytes, 1234);
}

TEST_F(HttpClientTest, ReachableConnectsAndShakesHands)
{
    LoopbackHttpServer answering(LoopbackHttpServer::Behaviour::Answer);
    // Plain http needs only the TCP connection to succeed.
    EXPECT_TRUE(CurlHttpTransport().reachable(QStringLiteral("http://127.0.0.1:%1/").arg(answering.port()), 1000));
    // A peer that does not speak TLS is not the cloud.
    LoopbackHttpServer silent(LoopbackHttpServer::Behaviour::Silent);
    // A peer that accepts the connection but never answers the handshake must fail within 300 ms.
    EXPECT_FALSE(CurlHttpTransport().reachable(QStringLiteral("https://127.0.0.1:%1/").arg(silent.port()), 300));
    // The port of a server that has already been destroyed is expected to refuse the connection.
    int closedPort = 0;
    {
        LoopbackHttpServer gone(LoopbackHttpServer::Behaviour::Answer);
        closedPort = gone.port();
    }
    EXPECT_FALSE(CurlHttpTransport().reachable(QStringLiteral("http://127.0.0.1:%1/").arg(closedPort), 1000));
}
