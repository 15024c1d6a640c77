/*
 * Builds and parses the channel's topics and payloads. For example, project G, channel chat and
 * sender S give the text topic "G/chat", the stream topic "G/chat/Stream!S", the filter "G/chat/+"
 * and a payload starting "S!".
 */
#include "host/messaging/mqtt_payload.h"

namespace host::mqtt {

QString projectTopic(const QString &projectGUID, const QString &topic) { return projectGUID + u'/' + topic; }

QString streamTopic(const QString &projectGUID, const QString &channel, const QString &senderId)
{
    return projectTopic(projectGUID, channel) + u'/' + kStreamMarker + senderId;
}

QString streamFilter(const QString &projectGUID, const QString &channel)
{
    return projectTopic(projectGUID, channel) + QStringLiteral("/+");
}

QByteArray textPayload(const QString &senderId, const QString &text) { return (senderId + u'!' + text).toUtf8(); }

ReceivedMessage readMessage(const QString &topic, const QByteArray &payload)
{
    // The sender is whatever follows the first "!" in the topic, so "G/chat/Stream!S" yields S;
    // the payload is left untouched and the text is always kStreamReceivedText.
    if (topic.contains(kStreamMarker))
        return {topic.mid(topic.indexOf(u'!') + 1), kStreamReceivedText, true};
    const QString text = QString::fromUtf8(payload);
    const qsizetype bang = text.indexOf(u'!');
    if (bang < 0)
        return {QString(), text, false};
    return {text.left(bang), text.mid(bang + 1), false};
}

} // namespace host::mqtt
