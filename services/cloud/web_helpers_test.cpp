/*
 * Tests the web helpers against the fake transport: the lookup modes and the switch-off by an
 * empty host, the address checks against QHostAddress, the book search's query encoding and row
 * shape, and the empty result on each kind of failure.
 */
#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/cloud/web_helpers.h"
#include "services/dataset_serialize/serialize_utils.h"

#include <QHostAddress>
#include <QUrl>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {
class WebHelpersTest : public CloudUnitTest {
protected:
    // The trailing slash on the IP host checks that baseURL drops it before "/json" is appended.
    WebHelpersTest()
    {
        setSetting(kIPInfoURL, QStringLiteral("http://ip.invalid/"));
        setSetting(kBooksURL, QStringLiteral("https://books.invalid"));
    }
    // Every request gets this status and body until the handler is replaced.
    void answerBody(int status, const QByteArray &body)
    {
        transport.setHandler([status, body](const HttpRequest &) { return HttpResponse{status, body}; });
    }
};
} // namespace

TEST_F(WebHelpersTest, AddressLookupModes)
{
    const QByteArray info = R"({"ip":"2001:db8::1","city":"İzmir","org":"AS1 Net"})";
    const QByteArray portal = "<html>sign in to the hotel network</html>";
    const QByteArray notAnAddress = R"({"ip":"login.hotel","city":"c","org":"o"})";
    const struct {
        const char *mode;
        int status;
        QByteArray body;
        QString expected;
    } rows[] = {
        {"I", 200, info, QStringLiteral("2001:db8::1")},
        {"S", 200, info, QStringLiteral("İzmir;2001:db8::1;AS1 Net")},
        {"X", 200, info, QString::fromUtf8(info)},
        {"I", 200, portal, QString()},
        {"S", 200, portal, QString::fromUtf8(portal)},
        {"I", 200, notAnAddress, QString()},
        {"S", 200, R"({"ip":"1.2.3.4"})", QStringLiteral(R"({"ip":"1.2.3.4"})")},
        {"I", 500, info, QString()},
    };
    // Traced rows: "I" on the portal page is not JSON and gives empty; "S" on it gives the page;
    // "S" with only "ip" lacks city and org and gives the raw body; "I" with status 500 gets no
    // body and gives empty.
    for (const auto &row : rows) {
        answerBody(row.status, row.body);
        EXPECT_EQ(GetNetInfo(QString::fromLatin1(row.mode)), row.expected) << row.mode << ' ' << row.body.constData();
    }
    // All rows hit the same URL, so the first recorded request stands for them all.
    EXPECT_EQ(transport.requests().front().url, QStringLiteral("http://ip.invalid/json"));

    // With the host cleared the helper must answer empty without sending any request.
    setSetting(kIPInfoURL, QString());
    transport.clearRequests();
    EXPECT_EQ(GetNetInfo(QStringLiteral("I")), QString());
    EXPECT_TRUE(transport.requests().empty());
}

// The program checks addresses without the network library (it is not
// loaded at start); the verdicts are the network library's all the same.
TEST(AddressTexts, AgreeWithTheNetworkLibrary)
{
    // Classic IPv4 forms (short, octal, hexadecimal), malformed texts, host names, and IPv6 with
    // zones, brackets and mapped addresses.
    const char *texts[] = {"1.2.3.4", " 1.2.3.4 ", "127.1", "1", "0x7f.0.0.1", "0177.0.0.1", "01.2.3.4",
                           "127.0.0.2", "256.1.1.1", "1.2.3.4.5", "1.2.3.", "09.1.1.1", "1.2.3.4 junk", "",
                           "abc", "login.hotel", "localhost", "::1", "0:0:0:0:0:0:0:1", "::", "2001:db8::1",
                           "::ffff:127.0.0.1", "::ffff:1.2.3.4", "::127.0.0.1", "fe80::1%eth0", "fe80::1%",
                           "[::1]", "1::2::3", "::1 ::2", "1.2.3.4%eth0"};
    for (const char *text : texts) {
        const QString address = QString::fromLatin1(text);
        const QHostAddress reference(address);
        // A null QHostAddress means the reference could not parse the text.
        EXPECT_EQ(IsIPAddressText(address), !reference.isNull()) << '"' << text << '"';
        if (!address.contains(u' ')) {
            // The reference cannot parse host names, so "localhost" is added to its verdict by
            // hand.
            EXPECT_EQ(IsLoopbackHost(address), (!reference.isNull() && reference.isLoopback())
                                                   || address == QStringLiteral("localhost"))
                << '"' << text << '"';
        }
    }
    // Mixed case exercises the case-insensitive comparison.
    EXPECT_TRUE(IsLoopbackHost(QStringLiteral("LocalHost")));
}

TEST_F(WebHelpersTest, BookSearchEncodesTheTextAndKeepsTheSevenFields)
{
    // The body is over 50 characters and reports two hits, so the search parses it and builds
    // rows.
    answerBody(200, R"({"kind":"books#volumes","totalItems":2,"items":[)"
                    R"({"id":"bk1","volumeInfo":{"title":"Kestrel in practice","subtitle":"Scripts","authors":["A"]}},)"
                    R"({"id":"bk2","volumeInfo":{"title":"Other"}}]})");
    const QString found = SearchBooksJSON(QStringLiteral("kestrel & co/ç"));
    // Space, "&", "/" and the UTF-8 bytes of "ç" must all be percent-encoded in the query.
    EXPECT_EQ(QUrl(transport.requests().front().url).query(QUrl::FullyEncoded),
              QStringLiteral("q=kestrel%20%26%20co%2F%C3%A7"));
    const Json books = Json::parse(toUtf8(found));
    ASSERT_EQ(books.size(), 2u);
    // Fields nobody set are null in the new rows and exported as such.
    EXPECT_EQ(books[0].dump(), R"({"id":"bk1","title":"Kestrel in practice","authors":null,"subtitle":"Scripts",)"
                               R"("pageCount":null,"categories":null,"language":null})");
    // bk2 has volumeInfo without a subtitle, so the missing member is stored as the empty text,
    // not null.
    EXPECT_EQ(books[1]["subtitle"], "");
}

TEST_F(WebHelpersTest, BookSearchWithoutHits)
{
    // Padding lifts this answer over 50 characters so parsing reaches totalItems 0; the next one
    // is short and returns before parsing.
    answerBody(200, R"({"kind":"books#volumes","totalItems":0,"padding":"...................."})");
    EXPECT_EQ(SearchBooksJSON(QStringLiteral("nothing")), QString());
    answerBody(200, R"({"totalItems":0})");
    EXPECT_EQ(SearchBooksJSON(QStringLiteral("short")), QString());
    // A 503 gives HttpGetText's empty text, which falls under the length limit.
    answerBody(503, QByteArray(80, 'x'));
    EXPECT_EQ(SearchBooksJSON(QStringLiteral("down")), QString());
}

TEST_F(WebHelpersTest, GetTextIsEmptyOnAnyFailure)
{
    answerBody(200, "Merhaba dünya");
    EXPECT_EQ(HttpGetText(QStringLiteral("https://x.invalid/a")), QStringLiteral("Merhaba dünya"));
    answerBody(404, "missing");
    EXPECT_EQ(HttpGetText(QStringLiteral("https://x.invalid/a")), QString());
    transport.setHandler([](const HttpRequest &) -> HttpResponse {
        throw platform::ENetworkError(QStringLiteral("time-out"), platform::ENetworkError::Reason::TimedOut);
    });
    EXPECT_EQ(HttpGetText(QStringLiteral("https://x.invalid/a")), QString());
    // The request's total timeout comes from web/timeout_ms, expected here to be 10000.
    EXPECT_EQ(transport.requests().back().limits.totalTimeoutMs, 10000);
}
