/*
 * Reads the probe target from the platform settings on each call and asks the shared HTTP
 * transport whether an HTTPS URL for it answers within the configured time-out.
 */
#include "services/internet_check.h"

#include "platform/http_client.h"
#include "services/service_settings.h"

namespace services {

bool IsInternetAvailable()
{
    const platform::Settings &settings = platform::settings();
    QString host = settings.text(kProbeHost).trimmed();
    if (host.isEmpty())
        host = settings.text(kCloudHost).trimmed();
    const int port = settings.integer(kProbePort);
    const int timeoutMs = settings.integer(kProbeTimeoutMs);
    // No host or a port outside 1 to 65535 means offline, and no request is sent.
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    return platform::httpTransport().reachable(
        QStringLiteral("https://%1:%2/").arg(platform::hostForUrl(host)).arg(port), timeoutMs);
}

} // namespace services
