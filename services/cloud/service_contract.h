#pragma once
// The one place that knows how a service-contract call travels:
//
//   POST <base URL><contract name without its leading "I">/<method>
//   body: a JSON object of the method's named string parameters
//   answer: {"value": <result>}
//
// The authentication and the query services are reached this way, over
// HTTPS on the cloud host and port of the settings.

#include <QString>

#include <utility>
#include <vector>

namespace services {

using ContractArguments = std::vector<std::pair<QString, QString>>;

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

    // The result as text: a string result as it is, any other JSON value as
    // its JSON text. Raises ECloudConnectionError without an answer,
    // ECloudHTTPError for a status outside 2xx, ECloudReplyError for an
    // answer that is not the envelope.
    QString call(const QString &method, const ContractArguments &arguments) const;

private:
    QString baseURL_;
    QString contractPath_;
    QString bearerToken_;
};

} // namespace services
