#pragma once
// Push notifications: one message to one device, posted to the push gateway
// (push/url + "/fcm/send") with the server key of the edition.

#include <QString>

namespace services {

// True only when the gateway accepted the message (a 2xx answer); false for
// no answer, a refusal, or no gateway configured. Nothing is shown.
bool SendPushNotification(const QString &title, const QString &body, const QString &deviceToken);
// The server key of the edition (push/server_key_edition0 and ...1); the
// empty key for other editions.
QString BuildPushServerKey();
// The body: {"registration_ids":[token],"notification":{"title","body",
// "sound":"default"}}, indented by 4.
QString PushMessageBody(const QString &title, const QString &body, const QString &deviceToken);
// Called when the main form closes; the sender keeps nothing open.
void ClosePushSender();

} // namespace services
