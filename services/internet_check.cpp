#include "services/internet_check.h"

#include "services/service_settings.h"

#include <QTcpSocket>

namespace services {

bool IsInternetAvailable()
{
    const platform::Settings &settings = platform::settings();
    QString host = settings.text(kProbeHost).trimmed();
    if (host.isEmpty())
        host = settings.text(kCloudHost).trimmed();
    const int port = settings.integer(kProbePort);
    const int timeoutMs = settings.integer(kProbeTimeoutMs);
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;

    QTcpSocket socket;
    socket.connectToHost(host, static_cast<quint16>(port));
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

} // namespace services
