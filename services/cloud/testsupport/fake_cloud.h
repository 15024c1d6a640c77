#pragma once
// Test doubles for the cloud client without a network: an HTTP transport that
// records requests, answers from a handler and tells the internet check
// whether the cloud is reachable, session tokens, and a fixture that puts
// settings, dialogs, the transport and a fresh authentication client in place.

#include "platform/http_client.h"
#include "platform/scripted_dialogs.h"
#include "platform/settings.h"
#include "services/cloud/auth_service.h"

#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace cloudtest {

class FakeHttpTransport final : public platform::HttpTransport {
public:
    using Handler = std::function<platform::HttpResponse(const platform::HttpRequest &)>;

    void setHandler(Handler handler);
    std::vector<platform::HttpRequest> requests() const;
    void clearRequests();
    // What reachable() answers (true at first); the addresses it was asked.
    void setReachable(bool reachable);
    QStringList probes() const;

    platform::HttpResponse send(const platform::HttpRequest &request) override;
    bool reachable(const QString &url, int timeoutMs) override;

private:
    mutable QMutex mutex_;
    Handler handler_;
    std::vector<platform::HttpRequest> requests_;
    bool reachable_ = true;
    QStringList probes_;
};

// {"value": <text>} with status 200.
platform::HttpResponse valueResponse(const QString &value);
platform::HttpResponse statusResponse(int status, const QByteArray &body = {});

// The contract method a request calls ("cLogin", "btQuery"...).
QString methodOf(const platform::HttpRequest &request);
// The named parameters of a contract call (texts; other values as JSON).
QString parameterOf(const platform::HttpRequest &request, const QString &name);

// What a btQuery request carried, decrypted with the key it carried.
struct SentQuery {
    QString command;
    QString key;
    QString token;
    QString bearer;
    QString cipher;
};
SentQuery decodeQuery(const platform::HttpRequest &request);

// An unsigned three-part token with the claims "User" and "exp".
QString makeToken(const QString &user, qint64 exp);
// Undoes the account-value scramble (multiplier 7, addend 13).
QString unscramble(const QString &text);

// Resets the session globals the cloud client reads and writes.
void resetSessionGlobals();

inline const QString kAlice = QStringLiteral("A11CE000-0000-4000-8000-000000000001");
inline const QString kFirm = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
inline const QString kProject = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
inline constexpr qint64 kTokenExp = 1712345678;

// Settings in a temporary folder, the fake transport (the cloud reachable), a
// fresh TAuthService and scripted dialogs, all installed for one test.
class CloudUnitTest : public ::testing::Test {
protected:
    CloudUnitTest();
    ~CloudUnitTest() override;

    void setOnline(bool online);
    void setSetting(const platform::SettingKey &key, const QVariant &value);
    // Answers cLogin with a token for `member` and btQuery with `rows`.
    void answerSignInAndRows(const QString &member, const QString &rows);
    // Token and key in place (not a full sign-in: isLoginSuccess stays false).
    void useSession(const QString &member = kAlice);
    std::vector<SentQuery> sentQueries() const;

    QTemporaryDir dir;
    platform::Settings settings;
    platform::ScopedSettings installedSettings;
    FakeHttpTransport transport;
    platform::ScopedHttpTransport installedTransport;
    services::TAuthService auth;
    services::ScopedAuthService installedAuth;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installedDialogs;
};

} // namespace cloudtest
