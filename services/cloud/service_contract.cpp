#include "services/cloud/service_contract.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"
#include "services/cloud/http_transport.h"
#include "services/dataset_serialize/serialize_utils.h"
#include "services/service_settings.h"

namespace services {

QString CloudServiceURL(const QString &servicePath)
{
    const platform::Settings &settings = platform::settings();
    QString host = settings.text(kCloudHost).trimmed();
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return QStringLiteral("https://%1:%2/%3").arg(host).arg(settings.integer(kCloudPort)).arg(servicePath);
}

ServiceContractClient::ServiceContractClient(QString baseURL, QString contract)
    : baseURL_(std::move(baseURL)),
      contractPath_(contract.startsWith(u'I') ? contract.mid(1) : std::move(contract))
{
}

QString ServiceContractClient::call(const QString &method, const ContractArguments &arguments) const
{
    Json parameters = Json::object();
    for (const auto &[name, value] : arguments)
        parameters[toUtf8(name)] = toUtf8(value);

    HttpRequest request;
    request.method = "POST";
    request.url = baseURL_ + contractPath_ + u'/' + method;
    request.headers = {{"Content-Type", "application/json; charset=utf-8"},
                       {"Accept", "application/json"}};
    if (!bearerToken_.isEmpty())
        request.headers.emplace_back("Authorization", "Bearer " + bearerToken_.toUtf8());
    request.body = QByteArray::fromStdString(
        parameters.dump(-1, ' ', false, Json::error_handler_t::replace));
    request.timeoutMs = platform::settings().integer(kCloudTimeoutMs);

    const HttpResponse response = httpTransport().send(request);
    if (!isSuccessStatus(response.status))
        throw ECloudHTTPError(QStringLiteral("The cloud service answered %1 with HTTP status %2")
                                  .arg(method)
                                  .arg(response.status),
                              response.status);
    const Json envelope = Json::parse(response.body.toStdString(), nullptr, false);
    if (envelope.is_discarded() || !envelope.is_object() || !envelope.contains("value"))
        throw ECloudReplyError(
            QStringLiteral("The cloud service's answer to %1 is not in the service format").arg(method));
    const Json &value = envelope["value"];
    if (value.is_string())
        return fromUtf8(value.get<std::string>());
    return jsonText(value);
}

} // namespace services
