#pragma once
// TAuthService: the client of the cloud's authentication service. It signs
// the user in, keeps the session token and the session key derived from it,
// reads the token's claims, forwards the account calls of the shell and sends
// the encrypted queries (SendQuery2Server, query_transport.cpp).
//
// One instance serves the whole run (GetAuthService). The token and the key
// change only at sign-in but are read from pool tasks that send queries, so
// they are kept under a lock and read as a snapshot.
//
// Neither the token nor the key nor a wire message is ever logged or put into
// an error message.

#include "platform/installed_hook.h"
#include "rtl/date_time.h"
#include "services/cloud/query_reply.h"

#include <QByteArray>
#include <QMutex>
#include <QString>

namespace services {

enum TdvkLoginType { cltNormal = 0, cltMobile = 1 };

// The tag the sign-in carries for the edition (0 to 3); empty for others.
QString AppEditionTag(int edition);

class TAuthService {
public:
    TAuthService() = default;
    TAuthService(const TAuthService &) = delete;
    TAuthService &operator=(const TAuthService &) = delete;

    // ---- sign-in (main thread)
    // False without internet (silently); the sign-in entry of the forms and of
    // the automatic sign-in.
    bool UserLogin(const QString &userName, const QString &Password, TdvkLoginType loginType);
    // Only an answer that is a session token (three parts, claims "User" and
    // "exp") signs in; a short answer fails ("-22" shows the IP-group
    // message); a long answer that is no token raises ECloudReplyError.
    bool DoLogin(const QString &userName, const QString &password);
    // Sets token and key but not isLoginSuccess.
    bool DoMobileLogin(const QString &userGUID, const QString &password);
    // Forgets the session: token, key, decoded parts, the password's hash,
    // the member read from the profile and the success flag. Nothing can be
    // sent afterwards until the next sign-in.
    void SignOut();

    // ---- account calls: the service's answer text, unchanged
    QString DoRegister(const QString &Username, const QString &Mail, const QString &Password,
                       const QString &BirthDate, const QString &Gender, const QString &Inviter_GUID);
    QString ValMemActCode(const QString &Mail, const QString &ActivationCode);
    QString ValMemResendActCode(const QString &Mail);
    QString DoRecoverPassword(const QString &Mail);
    QString DoChangePassword(const QString &Mail, const QString &ConfirmCode, const QString &NewPassword,
                             const QString &ReNewPassword);

    // ---- token and session
    QString GetToken() const;
    void SetToken(const QString &tkn);
    // Derives the session key from the token's "User" and "exp" claims.
    void SetSecretKey();
    // The "User" claim in single quotes (inner quotes doubled), ready for a
    // command text.
    QString GetSessionGUID() const;
    // The member GUID from the member profile; the empty text (and nothing
    // sent) before a successful DoLogin.
    QString GetUserGUID();
    QString GetHashedPassword() const;
    bool isLoginSuccess() const;
    QString UserName() const;

    // The claims as JSON text; empty when the token does not decode.
    QString TokenPayload() const;
    // A claim as text (a string's value, other values as JSON text); empty
    // when there is no token, the payload is not JSON or the claim is absent.
    QString TokenValue(const QString &Value) const;
    QString TokenExpirationDateToString() const;
    // The "exp" claim (Unix seconds) as a date-time in UTC; 0 when unreadable.
    rtl::DateTime TokenExpirationDate() const;

    // ---- encrypted query transport (query_transport.cpp)
    // Sends one command and returns its rows as text (see QueryReply).
    // Raises ECloudSessionError when there is no token or key, and the
    // errors of the service call.
    QString SendQuery2Server(const QString &myQuery);
    // The same, with the reply's rows parsed once; a positive `timeoutMs`
    // replaces the cloud's whole-call limit.
    QueryReply SendQuery(const QString &myQuery, int timeoutMs = -1);

    // ---- helpers
    static QString HashWithSHA256(const QString &textValue);
    // The value at a dotted path ("a.b", "list[0]") of a JSON text, as text;
    // empty when the text is not JSON or the path leads nowhere.
    static QString GetValueFromJSON(const QString &payload, const QString &_key);
    static QByteArray Base64UrlDecode(const QString &AEncodedString);
    // Splits the token and keeps its three decoded parts; false (parts left
    // as they were) with fewer than three.
    bool Decode(const QString &AJsonWebToken);

private:
    struct Session {
        QString token;
        QString key;
    };
    Session session() const;

    mutable QMutex mutex_;
    QByteArray FHeader;
    QByteArray FPayload;
    QByteArray FSignature;
    QString myHashedPassword;
    QString myUserGUID;
    QString userName_;
    QString mySecretKey;
    QString myToken;
    bool isLoginSuccess_ = false;
};

// The run's instance, created on first use (or the one a test installed).
TAuthService &GetAuthService();

using AuthServiceHook = platform::InstalledHook<TAuthService>;
using ScopedAuthService = AuthServiceHook::Scoped;

// The session key for a "User" and an "exp" claim text: the GUID without "-"
// cut to 10 characters, ";", the last 5 characters of exp, through
// AESKeyFromText.
QString SessionKeyFromClaims(const QString &userClaim, const QString &expClaim);
// A three-part token whose payload is a JSON object with a non-empty "User"
// and a numeric "exp".
bool IsSessionToken(const QString &token);

} // namespace services
