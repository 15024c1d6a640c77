/*
 * Tests of TAuthService against a fake cloud: requests go to a scripted HTTP transport that
 * records them, and dialogs go to a script that records messages. They check the token helpers
 * (Base64Url parts, claims, session key, SHA-256 over UTF-16), which sign-in answers count, what
 * each call puts on the wire once unscrambled, how signing out or a missing session stops queries,
 * and that failures never carry the token or key.
 */
#include "services/cloud/auth_service.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/testsupport/fake_cloud.h"
#include "services/session_globals.h"
#include "services/text_cipher.h"

#include <QLocale>

using namespace services;
using namespace cloudtest;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// Builds on CloudUnitTest, whose transport, auth and dialogs members and helpers such as
// useSession the tests use.
class AuthServiceTest : public CloudUnitTest {
protected:
    // Every later request gets this same answer until the handler is replaced.
    void answerLogin(const QString &answer)
    {
        transport.setHandler([answer](const HttpRequest &) { return valueResponse(answer); });
    }
    // Expects exactly one recorded request; with none it returns an empty request so the remaining
    // checks fail instead of reading past the end.
    HttpRequest onlyRequest() const
    {
        const auto requests = transport.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? HttpRequest{} : requests.front();
    }
};

} // namespace

TEST(AuthToken, PartsArePaddedAndUrlAlphabetMapped)
{
    // "hello!?" is aGVsbG8hPw== in standard Base64: 10 characters need "==".
    EXPECT_EQ(TAuthService::Base64UrlDecode(QStringLiteral("aGVsbG8hPw")), QByteArray("hello!?"));
    // Bytes whose encoding uses the two characters the URL alphabet replaces.
    EXPECT_EQ(TAuthService::Base64UrlDecode(QStringLiteral("-_-__g")), QByteArray("\xfb\xff\xbf\xfe"));
    // 12 characters need no padding either.
    EXPECT_EQ(TAuthService::Base64UrlDecode(QStringLiteral("aGVsbG8gd29y")), QByteArray("hello wor"));
    // Characters outside the URL alphabet decode to nothing.
    for (const char *bad : {"aGVs+G8h", "aGVs/G8h", "aGVs bG8h", "aGVs*G8h", "aGVsbG8hP"})
        EXPECT_EQ(TAuthService::Base64UrlDecode(QString::fromLatin1(bad)), QByteArray()) << bad;
    // A character outside ASCII is refused as well.
    EXPECT_EQ(TAuthService::Base64UrlDecode(QStringLiteral("aGVsbG8\u00e9")), QByteArray());
}

TEST(AuthToken, ClaimsSessionGUIDAndKey)
{
    TAuthService auth;
    // A quote inside the User claim exercises the doubling in GetSessionGUID.
    auth.SetToken(makeToken(QStringLiteral("O'Neil-0000-4000"), 1712345678));
    EXPECT_EQ(auth.TokenValue(QStringLiteral("User")), QStringLiteral("O'Neil-0000-4000"));
    EXPECT_EQ(auth.GetSessionGUID(), QStringLiteral("'O''Neil-0000-4000'"));
    // The text form is the claim as it stands in the payload, in Unix seconds.
    EXPECT_EQ(auth.TokenExpirationDateToString(), QStringLiteral("1712345678"));
    // 2024-04-05 19:34:38 UTC
    EXPECT_NEAR(auth.TokenExpirationDate(), 45387.0 + (19 * 3600 + 34 * 60 + 38) / 86400.0, 1e-9);
    // A claim that is absent gives the empty text.
    EXPECT_EQ(auth.TokenValue(QStringLiteral("missing")), QString());

    // "A11CE00000" + ";" + "45678", ";" dropped, repeated to 32 characters.
    EXPECT_EQ(SessionKeyFromClaims(kAlice, QStringLiteral("1712345678")),
              QStringLiteral("A11CE0000045678A11CE0000045678A1"));
    auth.SetToken(makeToken(kAlice, 1712345678));
    auth.SetSecretKey();
    // The payload is kept as the compact JSON text of the claims.
    EXPECT_EQ(auth.TokenPayload(), QStringLiteral(R"({"User":"A11CE000-0000-4000-8000-000000000001","exp":1712345678})"));
}

TEST(AuthToken, ATokenWithTwoPartsIsNotDecoded)
{
    TAuthService auth;
    const QString token = makeToken(kAlice, 1712345678);
    // Cutting at the last dot leaves two parts.
    auth.SetToken(token.left(token.lastIndexOf(u'.')));
    EXPECT_FALSE(auth.Decode(auth.GetToken()));
    EXPECT_EQ(auth.TokenPayload(), QString());
    EXPECT_EQ(auth.TokenValue(QStringLiteral("User")), QString());
    // Without claims the session GUID is the empty text in quotes.
    EXPECT_EQ(auth.GetSessionGUID(), QStringLiteral("''"));
    EXPECT_FALSE(IsSessionToken(auth.GetToken()));
    EXPECT_TRUE(IsSessionToken(token));
    EXPECT_FALSE(IsSessionToken(QStringLiteral("<html>proxy</html>")));
    // A token whose User claim is empty is no session token either.
    EXPECT_FALSE(IsSessionToken(makeToken(QString(), 1712345678)));
}

TEST(AuthToken, PasswordHashIsLowerHexOverUTF16)
{
    // Python: hashlib.sha256(text.encode("utf-16-le")).hexdigest()
    EXPECT_EQ(TAuthService::HashWithSHA256(QStringLiteral("Secret1")),
              QStringLiteral("6aa2af2c210dcaa206a927f1d6cb8ed512c30c69417547994de3b23e9ceaff8a"));
    // The Ş is one UTF-16 code unit, hashed as two little-endian bytes.
    EXPECT_EQ(TAuthService::HashWithSHA256(QStringLiteral("Şifre")),
              QStringLiteral("ba47e9e1b12fa7b05c62c42648330715a9800b6d98253e54992d12ad8fc76a4b"));
}

TEST_F(AuthServiceTest, OnlyASessionTokenSignsIn)
{
    const QString token = makeToken(kAlice, kTokenExp);
    const struct {
        const char *name;
        QString answer;
        bool signedIn;
        bool raises;
        QStringList messages;
    } rows[] = {
        {"five characters", QStringLiteral("12345"), false, false, {}},
        {"refused address", QStringLiteral("-22"), false, false,
         {QStringLiteral("Uygulama Izin Verilen IP Grubunda Calismiyor!")}},
        {"six characters that are no token", QStringLiteral("123456"), false, true, {}},
        {"a proxy's page", QStringLiteral("<html><body>Login</body></html>"), false, true, {}},
        {"a session token", token, true, false, {}},
    };
    // Each row runs on a fresh instance installed as the run's one, with its own scripted dialogs,
    // so rows share no token or messages.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TAuthService fresh;
        ScopedAuthService use(fresh);
        platform::ScriptedDialogs shown;
        platform::ScopedDialogs useDialogs(shown);
        answerLogin(row.answer);
        // Six characters or more that are no token raise ECloudReplyError; shorter answers return
        // false.
        if (row.raises)
            EXPECT_THROW(fresh.DoLogin(QStringLiteral("a@b.com"), QStringLiteral("pw")), ECloudReplyError);
        else
            EXPECT_EQ(fresh.DoLogin(QStringLiteral("a@b.com"), QStringLiteral("pw")), row.signedIn);
        EXPECT_EQ(fresh.isLoginSuccess(), row.signedIn);
        // A refused or raising sign-in stores no token.
        EXPECT_EQ(fresh.GetToken(), row.signedIn ? token : QString());
        EXPECT_EQ(shown.messages(), row.messages);
        // The hash is only visible after success; otherwise "none".
        EXPECT_EQ(fresh.GetHashedPassword(),
                  row.signedIn ? TAuthService::HashWithSHA256(QStringLiteral("pw")) : QStringLiteral("none"));
    }
}

TEST_F(AuthServiceTest, MobileSignInSendsThePlainValuesAndKeepsTheFlag)
{
    // " -1 " trims to two characters, a refusal.
    answerLogin(QStringLiteral(" -1 "));
    // The GUID is sent trimmed but neither lowered nor scrambled.
    EXPECT_FALSE(auth.UserLogin(QStringLiteral(" ") + kAlice + u' ', QStringLiteral("Secret1"), cltMobile));
    const HttpRequest request = onlyRequest();
    EXPECT_TRUE(request.url.endsWith(QStringLiteral("/vadivudazeruzu/auth/LoginService/cLoginMobile")));
    EXPECT_EQ(parameterOf(request, QStringLiteral("User")), kAlice);
    EXPECT_EQ(parameterOf(request, QStringLiteral("Password")), QStringLiteral("Secret1"));

    answerLogin(makeToken(kAlice, kTokenExp));
    // A mobile sign-in stores a token but leaves the success flag false.
    EXPECT_TRUE(auth.DoMobileLogin(kAlice, QStringLiteral("Secret1")));
    EXPECT_FALSE(auth.isLoginSuccess());
    EXPECT_FALSE(auth.GetToken().isEmpty());

    answerLogin(QStringLiteral("abcd"));
    // Four characters that are no token are above the mobile limit of three, so they raise.
    EXPECT_THROW(auth.DoMobileLogin(kAlice, QStringLiteral("Secret1")), ECloudReplyError);
}

TEST_F(AuthServiceTest, SignInScramblesNameHashAndBrowserText)
{
    // ClientInfoText is the last part of the browser text.
    ClientInfoText = QStringLiteral("WNRE:[10.0.0.1] XX4096 SS");
    const QString tags[] = {QStringLiteral("App:Morvane;"), QStringLiteral("App:MorvaneLearn;"),
                            QStringLiteral("App:MorvaneGame;"), QStringLiteral("App:MorvaneOffice;"), QString()};
    // Edition 4 has no tag, so the browser text starts with the device text.
    for (const int edition : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(edition);
        AppEdition = static_cast<quint8>(edition);
        transport.clearRequests();
        answerLogin(QStringLiteral("-1"));
        // The address is trimmed and ASCII-lowered before scrambling; "-1" refuses, so only the
        // request is examined.
        EXPECT_FALSE(auth.UserLogin(QStringLiteral(" Alice@Example.COM "), QStringLiteral("Secret1"), cltNormal));
        const HttpRequest request = onlyRequest();
        EXPECT_TRUE(request.url.startsWith(QStringLiteral("https://cloud.invalid:443/vadivudazeruzu/auth/")));
        EXPECT_EQ(methodOf(request), QStringLiteral("cLogin"));
        EXPECT_EQ(unscramble(parameterOf(request, QStringLiteral("User"))), QStringLiteral("alice@example.com"));
        EXPECT_EQ(unscramble(parameterOf(request, QStringLiteral("Password"))),
                  QStringLiteral("6aa2af2c210dcaa206a927f1d6cb8ed512c30c69417547994de3b23e9ceaff8a"));
        const QString tag = tags[edition];
        EXPECT_EQ(unscramble(parameterOf(request, QStringLiteral("ABrowser"))),
                  tag + QStringLiteral("Windows Machine|WinVersion|WinID;WNRE:[10.0.0.1] XX4096 SS"));
        // The last two cLogin parameters, ALong and ALat, go out empty.
        EXPECT_EQ(parameterOf(request, QStringLiteral("ALong")), QString());
        EXPECT_EQ(parameterOf(request, QStringLiteral("ALat")), QString());
    }
}

TEST_F(AuthServiceTest, WithoutInternetNothingIsSent)
{
    // Offline, UserLogin returns false before any request or message.
    setOnline(false);
    EXPECT_FALSE(auth.UserLogin(QStringLiteral("a@b.com"), QStringLiteral("pw"), cltNormal));
    EXPECT_FALSE(auth.UserLogin(kAlice, QStringLiteral("pw"), cltMobile));
    EXPECT_TRUE(transport.requests().empty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(AuthServiceTest, AccountCallsScrambleEveryValueAndHashPasswords)
{
    // Each account call returns the service's answer unchanged, here "-4".
    answerLogin(QStringLiteral("-4"));
    EXPECT_EQ(auth.DoRegister(QStringLiteral("Ann"), QStringLiteral("ann@x.com"), QStringLiteral("Secret1"),
                              QStringLiteral("2000-01-02"), QStringLiteral("F"), QStringLiteral("App:Morvane")),
              QStringLiteral("-4"));
    EXPECT_EQ(auth.DoChangePassword(QStringLiteral("ann@x.com"), QStringLiteral("123"), QStringLiteral("Secret1"),
                                    QStringLiteral("Şifre")),
              QStringLiteral("-4"));
    EXPECT_EQ(auth.ValMemActCode(QStringLiteral("ann@x.com"), QStringLiteral("654321")), QStringLiteral("-4"));
    EXPECT_EQ(auth.ValMemResendActCode(QStringLiteral("ann@x.com")), QStringLiteral("-4"));
    EXPECT_EQ(auth.DoRecoverPassword(QStringLiteral("ann@x.com")), QStringLiteral("-4"));

    const auto requests = transport.requests();
    ASSERT_EQ(requests.size(), 5u);
    auto plain = [](const HttpRequest &request, const char *name) {
        return unscramble(parameterOf(request, QString::fromLatin1(name)));
    };
    EXPECT_EQ(methodOf(requests[0]), QStringLiteral("cDoRegister"));
    EXPECT_EQ(plain(requests[0], "DisplayName"), QStringLiteral("Ann"));
    EXPECT_EQ(plain(requests[0], "Email"), QStringLiteral("ann@x.com"));
    // Passwords arrive as their hashes, not as typed.
    EXPECT_EQ(plain(requests[0], "Password"), TAuthService::HashWithSHA256(QStringLiteral("Secret1")));
    EXPECT_EQ(plain(requests[0], "ABirthDate"), QStringLiteral("2000-01-02"));
    EXPECT_EQ(plain(requests[0], "AGender"), QStringLiteral("F"));
    EXPECT_EQ(plain(requests[0], "AInviter_GUID"), QStringLiteral("App:Morvane"));
    EXPECT_EQ(methodOf(requests[1]), QStringLiteral("cChangePassword"));
    EXPECT_EQ(plain(requests[1], "AConfirmCode"), QStringLiteral("123"));
    EXPECT_EQ(plain(requests[1], "ANewPassword"), TAuthService::HashWithSHA256(QStringLiteral("Secret1")));
    // The repeat password is hashed on its own, so a mismatch reaches the service.
    EXPECT_EQ(plain(requests[1], "AReNewPassword"), TAuthService::HashWithSHA256(QStringLiteral("Şifre")));
    EXPECT_EQ(plain(requests[2], "AActivationCode"), QStringLiteral("654321"));
    EXPECT_EQ(methodOf(requests[3]), QStringLiteral("cValMemResendActCode"));
    EXPECT_EQ(methodOf(requests[4]), QStringLiteral("cRecoverPassword"));
}

TEST_F(AuthServiceTest, TheMemberGUIDNeedsASignIn)
{
    // Before sign-in nothing is sent.
    EXPECT_EQ(auth.GetUserGUID(), QString());
    EXPECT_TRUE(transport.requests().empty());

    answerSignInAndRows(kAlice, QStringLiteral(R"([{"Member_GUID":"A11CE","UserName":"alice@example.com"}])"));
    ASSERT_TRUE(auth.DoLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1")));
    // GUID and name come from the first row's Member_GUID and UserName.
    EXPECT_EQ(auth.GetUserGUID(), QStringLiteral("A11CE"));
    EXPECT_EQ(auth.UserName(), QStringLiteral("alice@example.com"));
}

TEST_F(AuthServiceTest, SigningOutForgetsTheSession)
{
    answerSignInAndRows(kAlice, QStringLiteral(R"([{"Member_GUID":"A11CE","UserName":"alice@example.com"}])"));
    ASSERT_TRUE(auth.DoLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1")));
    ASSERT_EQ(auth.GetUserGUID(), QStringLiteral("A11CE"));
    auth.SignOut();
    EXPECT_EQ(auth.GetToken(), QString());
    EXPECT_FALSE(auth.isLoginSuccess());
    EXPECT_EQ(auth.GetHashedPassword(), QStringLiteral("none"));
    EXPECT_EQ(auth.TokenValue(QStringLiteral("User")), QString());
    EXPECT_EQ(auth.UserName(), QString());
    transport.clearRequests();
    // With no token a query raises ECloudSessionError, and the member lookup sends nothing.
    EXPECT_THROW(auth.SendQuery2Server(QStringLiteral("EXEC x")), ECloudSessionError);
    EXPECT_EQ(auth.GetUserGUID(), QString());
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(AuthServiceTest, TheAddressIsLoweredTheSameWayUnderATurkishLocale)
{
    // The default locale is saved, set to Turkish for the call and restored before the checks.
    const QLocale previous;
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    answerLogin(QStringLiteral("-1"));
    EXPECT_FALSE(auth.UserLogin(QStringLiteral("IRMAK@EXAMPLE.COM"), QStringLiteral("Secret1"), cltNormal));
    QLocale::setDefault(previous);
    EXPECT_EQ(unscramble(parameterOf(onlyRequest(), QStringLiteral("User"))), QStringLiteral("irmak@example.com"));
}

TEST_F(AuthServiceTest, AQueryWithoutSessionIsNotSent)
{
    EXPECT_THROW(auth.SendQuery2Server(QStringLiteral("EXEC x")), ECloudSessionError);
    EXPECT_TRUE(transport.requests().empty());
}

TEST_F(AuthServiceTest, WireMessageIsCipherKeyAndToken)
{
    useSession();
    transport.setHandler([](const HttpRequest &) { return valueResponse(QStringLiteral("[]")); });
    const QString command = QStringLiteral("EXEC dvkcloud..[PrgProc_QD_Cloud_X] 'İç'");
    // An empty row list gives the empty text.
    EXPECT_EQ(auth.SendQuery2Server(command), QString());

    const HttpRequest request = onlyRequest();
    EXPECT_EQ(request.url, QStringLiteral("https://cloud.invalid:443/vadivudazeruzu/api/ApiService/btQuery"));
    const QString token = auth.GetToken();
    // The same key the claims test derives for kAlice and an exp ending in 45678.
    const QString key = QStringLiteral("A11CE0000045678A11CE0000045678A1");
    // pmQuery carries the AES cipher text, " | ", the key, ";token:" and the token, in that order.
    EXPECT_EQ(parameterOf(request, QStringLiteral("pmQuery")),
              AESEncryptText(command, key) + QStringLiteral(" | ") + key + QStringLiteral(";token:") + token);
    // The decoded request gives back the command and a bearer header with the token.
    const SentQuery sent = decodeQuery(request);
    EXPECT_EQ(sent.command, command);
    EXPECT_EQ(sent.bearer, QStringLiteral("Bearer ") + token);
}

TEST_F(AuthServiceTest, ServiceFailuresPropagateWithoutSecrets)
{
    useSession();
    const QString token = auth.GetToken();
    const struct {
        const char *name;
        FakeHttpTransport::Handler handler;
        bool http;
    } rows[] = {
        {"HTTP 500", [](const HttpRequest &) { return statusResponse(500, "oops"); }, true},
        {"HTTP 403", [](const HttpRequest &) { return statusResponse(403, R"({"error":"no"})"); }, true},
        {"not the envelope", [](const HttpRequest &) { return statusResponse(200, "<html/>"); }, false},
        {"no answer", [](const HttpRequest &) -> HttpResponse { throw platform::ENetworkError(QStringLiteral("down"), platform::ENetworkError::Reason::NoAnswer); },
         false},
    };
    // Each failure must surface as an ECloudError; only the HTTP status failures are
    // ECloudHTTPError.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        transport.setHandler(row.handler);
        try {
            auth.SendQuery2Server(QStringLiteral("EXEC x"));
            ADD_FAILURE() << "no error";
        } catch (const ECloudError &error) {
            EXPECT_EQ(dynamic_cast<const ECloudHTTPError *>(&error) != nullptr, row.http);
            // Neither the token nor the first part of the key may appear in the message.
            EXPECT_FALSE(error.message().contains(token));
            EXPECT_FALSE(error.message().contains(QStringLiteral("A11CE0000045678")));
        }
    }
}

TEST_F(AuthServiceTest, DeeplyNestedAnswersAreRefused)
{
    // 100,000 levels in 200 KB: writing, copying or importing such a value
    // recurses once per level.
    const QByteArray opening(100000, '[');
    const QByteArray closing(100000, ']');
    transport.setHandler([&](const HttpRequest &) { return HttpResponse{200, "{\"value\":" + opening + closing + "}"}; });
    // A sign-in answer with this nesting raises instead of signing in.
    EXPECT_THROW(auth.DoLogin(QStringLiteral("a@b.com"), QStringLiteral("pw")), ECloudReplyError);

    // The same nesting inside a list row.
    useSession();
    transport.setHandler([&](const HttpRequest &) {
        // The nested value stands as the second row of the list.
        return valueResponse(QStringLiteral(R"(rows[{"a":1},)") + QString::fromLatin1(opening + closing) + u']');
    });
    EXPECT_THROW(auth.SendQuery2Server(QStringLiteral("EXEC x")), ECloudReplyError);
}
