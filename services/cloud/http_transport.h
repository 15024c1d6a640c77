#pragma once
// The HTTP client as the cloud client offered it before it moved to
// platform/http_client.h, for code outside services/ that still includes
// this header: a request with a whole-transfer limit in timeoutMs, sent with
// the calling thread's other limits, errors raised as the cloud client's
// (SendCloudRequest). New code uses platform/http_client.h and
// services/cloud/cloud_http.h.

#include "services/cloud/cloud_http.h"

#include <utility>
#include <vector>

namespace services {

using platform::HttpResponse;
using platform::isSuccessStatus;

struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Limit of the whole transfer; 0: none.
    int timeoutMs = 0;
};

class CloudHttpSender {
public:
    HttpResponse send(const HttpRequest &request) const;
};

CloudHttpSender httpTransport();

} // namespace services
