/*
 * Sends cloud requests through the platform HTTP transport and turns its network errors into the
 * cloud client's own exceptions. An oversized reply becomes ECloudReplyError and every other
 * network failure ECloudConnectionError. CloudHttpSender rebuilds each request with the calling
 * thread's limits before sending it this way.
 */
#include "services/cloud/cloud_http.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/http_transport.h"

namespace services {

platform::HttpResponse SendCloudRequest(const platform::HttpRequest &request)
{
    try {
        return platform::httpTransport().send(request);
    } catch (const platform::ENetworkError &error) {
        // A reply over the size limit did arrive, so it counts as a malformed answer rather than
        // no answer.
        if (error.reason() == platform::ENetworkError::Reason::TooLarge)
            throw ECloudReplyError(error.message());
        throw ECloudConnectionError(error.message());
    }
}

platform::HttpRequest CloudRequest(const QByteArray &method, const QString &url, int totalTimeoutMs)
{
    platform::HttpRequest request;
    request.method = method;
    request.url = url;
    request.limits = platform::TransferLimits::forCurrentThread(totalTimeoutMs);
    return request;
}

HttpResponse CloudHttpSender::send(const HttpRequest &request) const
{
    platform::HttpRequest sent = CloudRequest(request.method, request.url, request.timeoutMs);
    sent.headers = request.headers;
    sent.body = request.body;
    return SendCloudRequest(sent);
}

CloudHttpSender httpTransport() { return CloudHttpSender(); }

} // namespace services
