#pragma once
// TmvMQTT: a publish/subscribe channel for scripts, scoped to the open
// project. Texts travel as "<sender>!<text>" on "<project>/<topic>"; the
// component subscribes its channel on every connection and tells the script
// of connection changes and arrivals through the events of its client
// (mvMQTTClient), which the owner form hooks to run its event texts
// "<name>.OnMQTTStatusChanged" and "<name>.OnMQTTPublishReceived".
//
// The broker and its account come from the settings (host/messaging/
// mqtt_settings.h). Each connection's client id is the user's GUID with a
// suffix of its own, so two components or devices of one user do not take
// over each other's session; payloads still name the user's GUID as sender.

#include "host/messaging/mosquitto_session.h"
#include "host/messaging/mqtt_client.h"
#include "toolkit/component.h"
#include "toolkit/data/memory_stream.h"

#include <QPointer>

#include <memory>

namespace host {

class TmvMQTT : public toolkit::TComponent {
    Q_OBJECT
    Q_PROPERTY(host::TUxMQTTClient *mvMQTTClient READ mvMQTTClient)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(QString Channel MEMBER Channel)
    Q_PROPERTY(QString ReceivedFrom MEMBER ReceivedFrom)
    Q_PROPERTY(QString ReceivedTopic MEMBER ReceivedTopic)
    Q_PROPERTY(QString ReceivedMessage MEMBER ReceivedMessage)
    Q_PROPERTY(bool ReceivedAlright MEMBER ReceivedAlright)
    Q_PROPERTY(toolkit::TBytesStream *ReceivedStream READ ReceivedStream)
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TmvMQTT(toolkit::TComponent *AOwner = nullptr, const QString &AOwnerProjectGUID = QString(),
                                 const QString &AOwnerClientGUID = QString());
    ~TmvMQTT() override;

    // Connects (again) to the configured broker with a clean session.
    Q_INVOKABLE void Connect();
    // Publishes on "<project>/<aTopic>"; the packet id, 0 when nothing was
    // published.
    Q_INVOKABLE int Publish(const QString &aTopic, const QString &aPayload);
    Q_INVOKABLE void Send(const QString &aPayload);
    // The stream's bytes from its position to its end, unchanged.
    Q_INVOKABLE void SendStream(toolkit::TStream *AStream);
    Q_INVOKABLE QString GetVersionNumber(int AMaj, int AMin, int ARel, int ABld) const;

    bool Connected() const { return connected_; }
    void SetConnected(bool value) { connected_ = value; }
    toolkit::TBytesStream *ReceivedStream() const { return receivedStream_; }

    // Nil once a script freed it; the events then reach nobody.
    TUxMQTTClient *mvMQTTClient() const { return client_.data(); }

    // The client id of the current (or last) connection.
    QString connectionClientId() const { return connectionClientId_; }

    QString Channel;
    QString ReceivedFrom;
    QString ReceivedTopic;
    QString ReceivedMessage;
    bool ReceivedAlright = false;
    int MvTagInt = 0;
    QString MvTagStr;

private:
    bool checkConnected();
    int publishBytes(const QString &topic, const QByteArray &payload);
    void sessionConnected();
    void sessionFailed(const QString &reason);
    void messageArrived(const QString &topic, const QByteArray &payload);
    // A line in the script console for a message over the size setting.
    void messageDropped(const QString &topic, qint64 size);
    // Last in every handler: the hooked event may free this component.
    void raiseStatusChanged();
    void raisePublishReceived();

    QString ownerProjectGUID_;
    QString ownerClientGUID_;
    QString connectionClientId_;
    bool connected_ = false;
    QPointer<toolkit::TBytesStream> receivedStream_;
    // Filters under which only streams are taken.
    QStringList streamFilters_;
    std::unique_ptr<mqtt::MosquittoSession> session_;
    QPointer<TUxMQTTClient> client_;
};

} // namespace host
