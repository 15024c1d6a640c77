/*
 * Tests the push sender against a fake transport. The fixture points the gateway at a URL with a
 * trailing slash and stores one key per edition. Each test sets AppEdition and a response handler,
 * then inspects the requests the transport recorded. The cases cover the exact request built, how
 * statuses and thrown network errors map to the result, and the empty-key and no-gateway paths.
 */
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/push_sender.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/session_globals.h"

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {
class PushSenderTest : public CloudUnitTest {
protected:
    PushSenderTest()
    {
        // The trailing slash checks that the sender's chopping leaves a single slash before
        // fcm/send.
        setSetting(kPushURL, QStringLiteral("https://push.invalid/"));
        setSetting(kPushKeyEdition0, QStringLiteral("key-zero"));
        setSetting(kPushKeyEdition1, QStringLiteral("key-one"));
    }
    // Returns the first header whose name matches exactly; the "<missing>" marker makes an absent
    // header fail the comparisons with a readable value instead of matching an empty one.
    QByteArray header(const HttpRequest &request, const QByteArray &name) const
    {
        for (const auto &[key, value] : request.headers)
            if (key == name)
                return value;
        return "<missing>";
    }
};
} // namespace

TEST_F(PushSenderTest, OneMessageWithTheEditionsKey)
{
    AppEdition = 1;
    transport.setHandler([](const HttpRequest &) { return HttpResponse{200, R"({"success":1})"}; });
    // The quotes in the title and the non-ASCII body exercise JSON escaping and UTF-8 encoding of
    // the body checked below.
    EXPECT_TRUE(SendPushNotification(QStringLiteral("T \"1\""), QStringLiteral("Büyük"), QStringLiteral("device-1")));
    const auto requests = transport.requests();
    ASSERT_EQ(requests.size(), 1u);
    const HttpRequest &request = requests.front();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.url, QStringLiteral("https://push.invalid/fcm/send"));
    EXPECT_EQ(header(request, "Authorization"), QByteArray("key=key-one"));
    EXPECT_EQ(header(request, "Content-Type"), QByteArray("application/json"));
    EXPECT_EQ(header(request, "Accept"), QByteArray("application/json, text/plain; q=0.9, text/html;q=0.8,"));
    EXPECT_EQ(header(request, "Accept-Charset"), QByteArray("UTF-8, *;q=0.8"));
    // Members appear in insertion order with four-space indents, and the title's quotes appear
    // escaped in the JSON text.
    EXPECT_EQ(request.body, QStringLiteral("{\n"
                                           "    \"registration_ids\": [\n"
                                           "        \"device-1\"\n"
                                           "    ],\n"
                                           "    \"notification\": {\n"
                                           "        \"title\": \"T \\\"1\\\"\",\n"
                                           "        \"body\": \"Büyük\",\n"
                                           "        \"sound\": \"default\"\n"
                                           "    }\n"
                                           "}")
                                .toUtf8());
}

TEST_F(PushSenderTest, OnlyA2xxAnswerIsASuccess)
{
    const struct {
        const char *name;
        FakeHttpTransport::Handler handler;
        bool sent;
    } rows[] = {
        {"accepted", [](const HttpRequest &) { return statusResponse(200); }, true},
        {"refused key", [](const HttpRequest &) { return statusResponse(401); }, false},
        {"gateway error", [](const HttpRequest &) { return statusResponse(503); }, false},
        {"no network",
         [](const HttpRequest &) -> HttpResponse { throw platform::ENetworkError(QStringLiteral("down"), platform::ENetworkError::Reason::NoAnswer); }, false},
    };
    for (const auto &row : rows) {
        transport.setHandler(row.handler);
        EXPECT_EQ(SendPushNotification(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("k")), row.sent)
            << row.name;
    }
    // No case may show a dialog: failures are reported only through the return value.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PushSenderTest, EditionsWithoutKeyAndNoGateway)
{
    // The 401 handler makes this send fail even though a request still goes out.
    transport.setHandler([](const HttpRequest &) { return statusResponse(401); });
    AppEdition = 2;
    EXPECT_EQ(BuildPushServerKey(), QString());
    EXPECT_FALSE(SendPushNotification(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("k")));
    const auto requests = transport.requests();
    ASSERT_EQ(requests.size(), 1u);
    bool sawKey = false;
    for (const auto &[name, value] : requests.front().headers)
        if (name == "Authorization") {
            sawKey = true;
            EXPECT_EQ(value, QByteArray("key="));
        }
    EXPECT_TRUE(sawKey);

    AppEdition = 0;
    EXPECT_EQ(BuildPushServerKey(), QStringLiteral("key-zero"));
    // Clearing the URL exercises the early return, so no request may reach the transport.
    setSetting(kPushURL, QString());
    transport.clearRequests();
    EXPECT_FALSE(SendPushNotification(QStringLiteral("t"), QStringLiteral("b"), QStringLiteral("k")));
    EXPECT_TRUE(transport.requests().empty());
}
