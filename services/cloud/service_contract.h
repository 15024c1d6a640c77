#pragma once
// The cloud's two service contracts and the one place that knows how a
// contract call travels:
//
//   POST <base URL><contract name without its leading "I">/<method>
//   body: a JSON object of the method's named parameters
//   answer: {"value": <result>}
//
// The authentication and the query services are reached this way, over
// HTTPS on the cloud host and port of the settings. The contracts are
// declared whole, as the service publishes them; the runtime calls only some
// of their methods.

#include "services/json_text.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace services {

// Named parameters: texts, or numbers for the integer parameters.
using ContractArguments = std::vector<std::pair<QString, Json>>;

// "https://<cloud/host>:<cloud/port>/<servicePath>"; servicePath ends with "/".
QString CloudServiceURL(const QString &servicePath);

inline const QString kAuthServicePath = QStringLiteral("vadivudazeruzu/auth/");
inline const QString kApiServicePath = QStringLiteral("vadivudazeruzu/api/");

class ServiceContractClient {
public:
    // contract: the interface name as declared ("ILoginService").
    ServiceContractClient(QString baseURL, QString contract);

    // Every request of this client carries "Authorization: Bearer <token>".
    void setBearerToken(const QString &token) { bearerToken_ = token; }
    // Whole-call limit; by default the cloud's for the calling thread.
    void setTimeoutMs(int timeoutMs) { timeoutMs_ = timeoutMs; }

    // The envelope's value, parsed once. Raises ECloudConnectionError
    // without an answer, ECloudHTTPError for a status outside 2xx,
    // ECloudReplyError for an answer that is not the envelope (or nests
    // deeper than kMaxJsonDepth, or is larger than the size limit).
    Json callForValue(const QString &method, const ContractArguments &arguments) const;
    // The result as text: a string result as it is, any other JSON value as
    // its JSON text.
    QString call(const QString &method, const ContractArguments &arguments) const;

private:
    QString baseURL_;
    QString contractPath_;
    QString bearerToken_;
    int timeoutMs_ = -1;
};

// The authentication service (every parameter and result is a string).
class ILoginService {
public:
    virtual ~ILoginService();
    virtual QString cLogin(const QString &User, const QString &Password, const QString &ABrowser,
                           const QString &ALong, const QString &ALat) = 0;
    virtual QString cLoginMobile(const QString &User, const QString &Password) = 0;
    virtual QString cDoRegister(const QString &DisplayName, const QString &Email, const QString &Password,
                                const QString &ABirthDate, const QString &AGender,
                                const QString &AInviter_GUID) = 0;
    virtual QString cValMemActCode(const QString &AEmail, const QString &AActivationCode) = 0;
    virtual QString cValMemResendActCode(const QString &AEmail) = 0;
    // Not called by the runtime.
    virtual QString cKontrol(const QString &TK) = 0;
    virtual QString cRecoverPassword(const QString &AEmail) = 0;
    virtual QString cChangePassword(const QString &AEmail, const QString &AConfirmCode,
                                    const QString &ANewPassword, const QString &AReNewPassword) = 0;
};

// The query service. Stream results are the body text as sent (UTF-8).
class IApiService {
public:
    virtual ~IApiService();
    // Carries every command (HTTP POST).
    virtual std::string btQuery(const QString &pmQuery) = 0;
    // The rest is not called by the runtime.
    virtual std::string ovmhzffm(const QString &ovmhfmz) = 0;
    virtual QString ExecSQLApi(const QString &StrSQL) = 0;
    virtual qint32 AddNewMetaFile(const QString &MetaFile_GUID, const QString &MetaFileName,
                                  const QString &MemberGUID, qint32 MetaFileSize, const QString &ThreadGUID) = 0;
    virtual QString GetMetaFile(qint32 MetaFile_ID, qint32 RecordType) = 0;
    virtual QString GetMetaFileType() = 0;
    virtual QString cgpi() = 0;
};

// Proxies over a new client for the endpoint of the settings.
std::unique_ptr<ILoginService> NewLoginService();
// Every request carries the bearer token; a positive `timeoutMs` replaces
// the cloud's whole-call limit.
std::unique_ptr<IApiService> NewApiService(const QString &bearerToken, int timeoutMs = -1);

} // namespace services
