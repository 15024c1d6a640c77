#pragma once
// The topic and payload scheme of the project channel: every topic lies under
// the project's GUID, every text payload starts with its sender's identifier
// and "!", and a stream travels on the channel's "Stream!" topic named for
// its sender.

#include <QByteArray>
#include <QString>

namespace host::mqtt {

inline const QString kStreamMarker = QStringLiteral("Stream!");
inline const QString kStreamReceivedText = QStringLiteral("Stream Received");

QString projectTopic(const QString &projectGUID, const QString &topic);
QString streamTopic(const QString &projectGUID, const QString &channel, const QString &senderId);
// The filter under which the channel's streams arrive.
QString streamFilter(const QString &projectGUID, const QString &channel);
QByteArray textPayload(const QString &senderId, const QString &text);

struct ReceivedMessage {
    QString sender;
    QString text;
    bool isStream = false;
};

// Splits what arrived on `topic`: a stream names its sender in the topic; a
// text payload before its first "!" (no "!": no sender, the whole text).
ReceivedMessage readMessage(const QString &topic, const QByteArray &payload);

} // namespace host::mqtt
