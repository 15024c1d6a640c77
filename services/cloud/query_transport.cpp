// The encrypted query transport: one stored-procedure command per call,
// encrypted with the session key and sent to the query service.
#include "services/cloud/auth_service.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/service_contract.h"
#include "services/text_cipher.h"

namespace services {

QueryReply TAuthService::SendQuery(const QString &myQuery, int timeoutMs)
{
    const Session current = session();
    if (current.token.isEmpty() || current.key.isEmpty())
        throw ECloudSessionError(QStringLiteral("Not signed in to the cloud: the query was not sent"));

    const QString cipherText = AESEncryptText(myQuery, current.key);
    const QString message = cipherText + QStringLiteral(" | ") + current.key + QStringLiteral(";token:") + current.token;
    return QueryReply(NewApiService(current.token, timeoutMs)->btQuery(message), myQuery);
}

QString TAuthService::SendQuery2Server(const QString &myQuery) { return SendQuery(myQuery).text(); }

} // namespace services
