// The session token: decoding, claims and the session key derived from them.
#include "services/cloud/auth_service.h"

#include "services/base_text.h"
#include "services/json_text.h"
#include "services/text_cipher.h"

#include <QStringList>

#include <optional>

namespace services {

namespace {

// Holds the raw bytes of the first three dot-separated segments, each base64url-decoded. A segment
// that fails to decode is left empty; it does not make the split fail.
struct TokenParts {
    QByteArray header;
    QByteArray payload;
    QByteArray signature;
};

std::optional<TokenParts> splitToken(const QString &token)
{
    const QStringList parts = token.split(u'.');
    // The only rejection is fewer than three segments. Any segments after the third are ignored.
    if (parts.size() < 3)
        return std::nullopt;
    return TokenParts{TAuthService::Base64UrlDecode(parts[0]), TAuthService::Base64UrlDecode(parts[1]),
                      TAuthService::Base64UrlDecode(parts[2])};
}

std::optional<Json> claimsOf(const QString &token)
{
    const auto parts = splitToken(token);
    if (!parts)
        return std::nullopt;
    // Only the payload segment is parsed; the header and signature are not looked at here. A
    // payload that parses but is not a JSON object (an array, a number) yields no claims.
    ParsedJson claims = ParseJsonText(std::string_view(parts->payload.constData(), parts->payload.size()));
    if (!claims.ok() || !claims.value.is_object())
        return std::nullopt;
    return std::move(claims.value);
}

QString claimText(const QString &token, const QString &name)
{
    const auto claims = claimsOf(token);
    if (!claims)
        return QString();
    const Json *member = JsonMember(*claims, name);
    // An unsplittable token, a non-object payload and a missing claim all give the same empty
    // string, so callers cannot tell them apart from an empty claim.
    return member ? jsonValueText(*member) : QString();
}

// One step of a GetValueFromJSON path: a member name, then any "[n]".
const Json *followPath(const Json &root, const QString &path)
{
    const Json *current = &root;
    // For "a.b[1][2]", the step "b[1][2]" peels "[2]" and then "[1]", prepending each, so indexes
    // is [1, 2] and name is "b". The walk then takes member b, its element 1, and element 1's
    // element 2. A step like "[0]" has no name and indexes the current value directly.
    for (const QString &step : path.split(u'.')) {
        QString name = step;
        QList<int> indexes;
        while (name.endsWith(u']')) {
            const qsizetype open = name.lastIndexOf(u'[');
            if (open < 0)
                return nullptr;
            bool ok = false;
            // Uses the text strictly between the brackets. "b[x]", "b[-1]" and a "]" with no "["
            // before it all end the walk with no result.
            const int index = name.mid(open + 1, name.size() - open - 2).toInt(&ok);
            if (!ok || index < 0)
                return nullptr;
            indexes.prepend(index);
            name.truncate(open);
        }
        if (!name.isEmpty()) {
            current = JsonMember(*current, name);
            if (!current)
                return nullptr;
        }
        for (const int index : indexes) {
            // Indexing a value that is not an array, or an index at or past its size, ends the
            // walk with null rather than reading out of range.
            if (!current->is_array() || index >= static_cast<int>(current->size()))
                return nullptr;
            current = &(*current)[static_cast<std::size_t>(index)];
        }
    }
    return current;
}

} // namespace

QByteArray TAuthService::Base64UrlDecode(const QString &AEncodedString)
{
    QString text = AEncodedString;
    // Pads to a multiple of four: a 22-character segment gets "==" and a 3-character one gets "=".
    // An empty segment stays empty and decodes to an empty array.
    while (text.size() % 4 != 0)
        text += u'=';
    // Strict: a character outside the URL-safe alphabet decodes to nothing.
    const auto decoded = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? decoded.decoded : QByteArray();
}

bool TAuthService::Decode(const QString &AJsonWebToken)
{
    const auto parts = splitToken(AJsonWebToken);
    if (!parts)
        return false;
    // The split and decode run before the lock, so only the three stores are guarded.
    QMutexLocker lock(&mutex_);
    FHeader = parts->header;
    FPayload = parts->payload;
    FSignature = parts->signature;
    return true;
}

QString TAuthService::GetToken() const
{
    QMutexLocker lock(&mutex_);
    return myToken;
}

void TAuthService::SetToken(const QString &tkn)
{
    QMutexLocker lock(&mutex_);
    myToken = tkn;
}

TAuthService::Session TAuthService::session() const
{
    QMutexLocker lock(&mutex_);
    // Token and key are read under one lock, so the returned pair always comes from the same
    // moment.
    return Session{myToken, mySecretKey};
}

QString TAuthService::TokenPayload() const
{
    const auto parts = splitToken(GetToken());
    return parts ? QString::fromUtf8(parts->payload) : QString();
}

QString TAuthService::TokenValue(const QString &Value) const { return claimText(GetToken(), Value); }

QString TAuthService::TokenExpirationDateToString() const { return TokenValue(QStringLiteral("exp")); }

rtl::DateTime TAuthService::TokenExpirationDate() const
{
    bool ok = false;
    // The "exp" claim is read as text, trimmed and parsed as whole seconds. A missing claim or
    // text such as "1.5" gives 0.
    const qint64 seconds = TokenExpirationDateToString().trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    constexpr double kUnixEpochSerial = 25569.0;
    // Seconds since 1970 become a day count added to the epoch serial: exp 86400 gives 25570.0,
    // and exp 43200 gives 25569.5.
    return kUnixEpochSerial + static_cast<double>(seconds) / 86400.0;
}

QString SessionKeyFromClaims(const QString &userClaim, const QString &expClaim)
{
    // For User "0a1b2c3d-4e5f-…" and exp "1712345678", the text becomes "0a1b2c3d4e;45678". A
    // shorter claim is taken whole by left and right.
    const QString userPart = QString(userClaim).remove(u'-').left(10);
    const QString expPart = expClaim.right(5);
    return AESKeyFromText(userPart + u';' + expPart);
}

void TAuthService::SetSecretKey()
{
    // GetToken takes mutex_ itself, so the claims are read and the key is derived without the
    // lock. The lock here covers only the final store.
    const QString token = GetToken();
    const QString key =
        SessionKeyFromClaims(claimText(token, QStringLiteral("User")), claimText(token, QStringLiteral("exp")));
    QMutexLocker lock(&mutex_);
    mySecretKey = key;
}

QString TAuthService::GetSessionGUID() const { return WideQuotedStr(TokenValue(QStringLiteral("User"))); }

bool IsSessionToken(const QString &token)
{
    const auto claims = claimsOf(token.trimmed());
    if (!claims)
        return false;
    const Json *user = JsonMember(*claims, "User");
    const Json *exp = JsonMember(*claims, "exp");
    if (!user || !exp)
        return false;
    if (!user->is_string() || user->get<std::string>().empty())
        return false;
    // exp passes either as a JSON integer or as a string that parses to a 64-bit integer. So
    // "1712345678" passes, while a floating-point number or "soon" does not.
    bool numeric = exp->is_number_integer() || exp->is_number_unsigned();
    if (exp->is_string())
        fromUtf8(exp->get<std::string>()).toLongLong(&numeric);
    return numeric;
}

QString TAuthService::GetValueFromJSON(const QString &payload, const QString &_key)
{
    const ParsedJson document = ParseJsonText(payload);
    if (!document.ok())
        return QString();
    // _key uses the followPath syntax, so "rows[0].name" reads member name of the first element of
    // rows. A parse failure or a missing step gives an empty string.
    const Json *value = followPath(document.value, _key);
    return value ? jsonValueText(*value) : QString();
}

} // namespace services
