#pragma once
// The cloud client's door to the HTTP client (platform/http_client.h): the
// same request, with the platform's network errors turned into the cloud
// client's own (cloud_errors.h), so that callers catch one family.

#include "platform/http_client.h"

namespace services {

// Raises ECloudConnectionError when there is no answer (refused, time-out,
// stalled, cancelled, certificate not trusted) and ECloudReplyError when the
// reply is larger than the limit; any status is an answer.
platform::HttpResponse SendCloudRequest(const platform::HttpRequest &request);

// A request with the limits of the calling thread and this whole-transfer
// limit (a setting's value).
platform::HttpRequest CloudRequest(const QByteArray &method, const QString &url, int totalTimeoutMs);

} // namespace services
