/*
 * Builds one push message as indented JSON and posts it to the configured gateway, using a key
 * that AppEdition selects. SendPushNotification reads the gateway URL, builds the request through
 * CloudRequest, and turns the HTTP status, or a thrown ECloudError, into a single boolean.
 */
#include "services/cloud/push_sender.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_http.h"
#include "services/cloud/cloud_settings.h"
#include "services/json_text.h"
#include "services/session_globals.h"

namespace services {

QString BuildPushServerKey()
{
    // The key is read from settings on each call, so a changed setting applies to the next send.
    switch (AppEdition) {
    case 0: return platform::settings().text(kPushKeyEdition0);
    case 1: return platform::settings().text(kPushKeyEdition1);
    default: return QString();
    }
}

QString PushMessageBody(const QString &title, const QString &body, const QString &deviceToken)
{
    Json message = Json::object();
    message["registration_ids"] = Json::array({toUtf8(deviceToken)});
    Json notification = Json::object();
    notification["title"] = toUtf8(title);
    notification["body"] = toUtf8(body);
    notification["sound"] = "default";
    message["notification"] = std::move(notification);
    return jsonText(message, 4);
}

bool SendPushNotification(const QString &title, const QString &body, const QString &deviceToken)
{
    QString gateway = platform::settings().text(kPushURL).trimmed();
    while (gateway.endsWith(u'/'))
        gateway.chop(1);
    if (gateway.isEmpty())
        return false;

    platform::HttpRequest request = CloudRequest("POST", gateway + QStringLiteral("/fcm/send"),
                                                 platform::settings().integer(kWebTimeoutMs));
    // An edition without a key still sends the Authorization header, as "key=" with nothing after
    // it.
    request.headers = {{"Accept", "application/json, text/plain; q=0.9, text/html;q=0.8,"},
                       {"Accept-Charset", "UTF-8, *;q=0.8"},
                       {"Content-Type", "application/json"},
                       {"Authorization", "key=" + BuildPushServerKey().toUtf8()}};
    request.body = PushMessageBody(title, body, deviceToken).toUtf8();
    try {
        return platform::isSuccessStatus(SendCloudRequest(request).status);
    } catch (const ECloudError &) {
        return false;
    }
}

void ClosePushSender() {}

} // namespace services
