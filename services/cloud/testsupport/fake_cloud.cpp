/*
 * Test doubles for the cloud. A transport logs every request and probe under one mutex and answers
 * through a replaceable handler. Helpers build envelope answers and tokens and take requests
 * apart, and the CloudUnitTest fixture ties them together. The fixture resets the session globals,
 * points settings at a file in its temporary folder, installs its fakes, and sets a host, the
 * device text, AppPath and the active firm and project. Its destructor resets the globals again,
 * so no test sees another's state.
 */
#include "services/cloud/testsupport/fake_cloud.h"

#include "services/cloud/client_log.h"
#include "services/cloud/cloud_settings.h"
#include "services/dataset_serialize/serialize_utils.h"
#include "services/json_query.h"
#include "services/service_settings.h"
#include "services/session_globals.h"
#include "services/text_cipher.h"

#include <QUrl>

namespace cloudtest {

using platform::HttpRequest;
using platform::HttpResponse;
using services::Json;

void FakeHttpTransport::setHandler(Handler handler)
{
    QMutexLocker lock(&mutex_);
    handler_ = std::move(handler);
}

std::vector<HttpRequest> FakeHttpTransport::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

void FakeHttpTransport::clearRequests()
{
    QMutexLocker lock(&mutex_);
    requests_.clear();
}

void FakeHttpTransport::setReachable(bool reachable)
{
    QMutexLocker lock(&mutex_);
    reachable_ = reachable;
}

QStringList FakeHttpTransport::probes() const
{
    QMutexLocker lock(&mutex_);
    return probes_;
}

bool FakeHttpTransport::reachable(const QString &url, int)
{
    QMutexLocker lock(&mutex_);
    // Every probe URL is recorded, whatever the answer.
    probes_.append(url);
    return reachable_;
}

HttpResponse FakeHttpTransport::send(const HttpRequest &request)
{
    // The handler is copied under the lock and called outside it, so a handler may call requests()
    // or setHandler without deadlocking.
    Handler handler;
    {
        QMutexLocker lock(&mutex_);
        requests_.push_back(request);
        handler = handler_;
    }
    // With no handler set, each request gets 404.
    if (!handler)
        return statusResponse(404);
    return handler(request);
}

HttpResponse valueResponse(const QString &value)
{
    // Wraps the value in the {"value": ...} envelope that a contract call expects, with status
    // 200.
    Json envelope = Json::object();
    envelope["value"] = services::toUtf8(value);
    return HttpResponse{200, QByteArray::fromStdString(envelope.dump())};
}

HttpResponse statusResponse(int status, const QByteArray &body) { return HttpResponse{status, body}; }

QString methodOf(const HttpRequest &request)
{
    const QString path = QUrl(request.url).path();
    // Takes the last path segment: "/vadivudazeruzu/api/ApiService/btQuery" gives "btQuery", and
    // "/json" gives "json".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString parameterOf(const HttpRequest &request, const QString &name)
{
    // The body is parsed without exceptions, so an unparsable body or an absent parameter gives
    // "<missing>" instead of failing the test.
    const Json body = Json::parse(request.body.toStdString(), nullptr, false);
    if (body.is_discarded() || !body.contains(services::toUtf8(name)))
        return QStringLiteral("<missing>");
    return services::jsonValueText(body[services::toUtf8(name)]);
}

SentQuery decodeQuery(const HttpRequest &request)
{
    SentQuery sent;
    const QString message = parameterOf(request, QStringLiteral("pmQuery"));
    // The message has the form "<cipher> | <key>;token:<token>". For "C | K;token:T", bar is 1 and
    // tokenMark is 5, giving cipher "C", key "K" and token "T"; the command is the cipher
    // decrypted with that key.
    const qsizetype bar = message.indexOf(QStringLiteral(" | "));
    const qsizetype tokenMark = message.indexOf(QStringLiteral(";token:"), bar);
    sent.cipher = message.left(bar);
    sent.key = message.mid(bar + 3, tokenMark - bar - 3);
    sent.token = message.mid(tokenMark + 7);
    sent.command = services::AESDecryptText(sent.cipher, sent.key);
    // When several Authorization headers are present, the last one wins.
    for (const auto &[name, value] : request.headers)
        if (name == "Authorization")
            sent.bearer = QString::fromUtf8(value);
    return sent;
}

QString makeToken(const QString &user, qint64 exp)
{
    // Produces three unpadded base64url parts: a fixed header, claims with User and exp, and the
    // plain text "signature", which is not computed from the other two parts.
    auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    Json claims = Json::object();
    claims["User"] = services::toUtf8(user);
    claims["exp"] = exp;
    return part(R"({"alg":"HS256","typ":"JWT"})") + u'.' + part(QByteArray::fromStdString(claims.dump())) + u'.'
           + part("signature");
}

QString unscramble(const QString &text)
{
    // 7 * 28087 = 196609 = 3 * 65536 + 1
    QString plain(text.size(), Qt::Uninitialized);
    // Subtracting 13 and multiplying by 28087 modulo 65536 undoes x*7+13, and adding 65536 first
    // keeps the difference from going below zero. For example, 'A' (65) scrambled is 468, and
    // (468-13)*28087 = 12779585, whose low 16 bits are 65.
    for (qsizetype i = 0; i < text.size(); ++i)
        plain[i] = QChar(static_cast<char16_t>(((text[i].unicode() + 65536u - 13u) * 28087u) & 0xFFFF));
    return plain;
}

void resetSessionGlobals()
{
    using namespace services;
    AppInfo = TAppInfo{};
    UserInfo = TUserInfo{};
    AppEdition = 0;
    DeviceInfoText.clear();
    ClientInfoText.clear();
    NetInfoText.clear();
    AppPath.clear();
    MediaPath.clear();
    ActiveFirmGUID.clear();
    ActiveProjectGUID.clear();
    NotifyDeviceToken.clear();
    ProjectParamsQuery.reset();
    ClearClientLog();
}

CloudUnitTest::CloudUnitTest()
    : settings(dir.filePath(QStringLiteral("morvane.ini"))),
      installedSettings(settings),
      installedTransport(transport),
      installedAuth(auth),
      installedDialogs(dialogs)
{
    resetSessionGlobals();
    // The host ends in ".invalid", which never resolves, so only the fake transport can answer.
    setSetting(services::kCloudHost, QStringLiteral("cloud.invalid"));
    services::SetWindowsDeviceInfo();
    services::AppPath = dir.path() + u'/';
    services::ActiveFirmGUID = kFirm;
    services::ActiveProjectGUID = kProject;
}

CloudUnitTest::~CloudUnitTest() { resetSessionGlobals(); }

void CloudUnitTest::setOnline(bool online) { transport.setReachable(online); }

void CloudUnitTest::setSetting(const platform::SettingKey &key, const QVariant &value)
{
    settings.setValue(QString::fromLatin1(key.name), value);
}

void CloudUnitTest::answerSignInAndRows(const QString &member, const QString &rows)
{
    const QString token = makeToken(member, kTokenExp);
    // Both sign-in methods get a token for the member, and every other method, btQuery included,
    // gets `rows` as its value.
    transport.setHandler([token, rows](const HttpRequest &request) {
        if (methodOf(request) == QStringLiteral("cLogin") || methodOf(request) == QStringLiteral("cLoginMobile"))
            return valueResponse(token);
        return valueResponse(rows);
    });
}

void CloudUnitTest::useSession(const QString &member)
{
    auth.SetToken(makeToken(member, kTokenExp));
    auth.SetSecretKey();
}

std::vector<SentQuery> CloudUnitTest::sentQueries() const
{
    std::vector<SentQuery> queries;
    // Keeps only btQuery requests, decoded in the order they were sent.
    for (const HttpRequest &request : transport.requests())
        if (methodOf(request) == QStringLiteral("btQuery"))
            queries.push_back(decodeQuery(request));
    return queries;
}

} // namespace cloudtest
