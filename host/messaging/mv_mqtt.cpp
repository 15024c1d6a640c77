/*
 * Puts the script MQTT channel onto a MosquittoSession. Connect() reads the broker account from
 * the settings and replaces any previous session with a new one, whose signals drive this
 * component. Sending needs both the session's connected signal and a live connection; texts go to
 * the channel topic and streams to the sender's stream topic. Incoming data fills the Received
 * fields, or receivedStream_, before the client's OnPublishReceived event fires, and every connect
 * or failure fires OnStatusChanged.
 */
#include "host/messaging/mv_mqtt.h"

#include "host/messaging/mqtt_payload.h"
#include "host/messaging/mqtt_settings.h"
#include "platform/dialogs.h"
#include "platform/http_client.h"
#include "services/cloud/script_console.h"
#include "services/lang_texts.h"
#include "toolkit/data/memory_stream.h"

#include <QRandomGenerator>

namespace host {
namespace {

void showMessage(const QString &text) { platform::dialogs().showMessage(services::PickLangText(text)); }

mqtt::BrokerAccount configuredBroker()
{
    const platform::Settings &settings = platform::settings();
    mqtt::BrokerAccount account;
    account.host = settings.text(kMqttHost).trimmed();
    account.port = settings.integer(kMqttPort);
    account.user = settings.text(kMqttUser);
    account.password = settings.text(kMqttPassword);
    // TLS is switched on only by the exact value "1" after trimming; any other value leaves it
    // off.
    account.tls = settings.text(kMqttTls).trimmed() == QLatin1String("1");
    account.caFile = settings.text(kMqttCAFile);
    if (account.caFile.isEmpty())
        account.caFile = settings.text(platform::kCAFile);
    account.keepAliveSeconds = settings.integer(kMqttKeepAliveSeconds);
    bool valid = false;
    const qint64 maxMessageBytes = settings.text(kMqttMaxMessageBytes).trimmed().toLongLong(&valid);
    // A value that does not parse or is negative falls back to the default: "-1" gives 16777216,
    // while "0" is kept and drops every message that is not empty.
    account.maxMessageBytes = valid && maxMessageBytes >= 0 ? maxMessageBytes
                                                            : QByteArray(kMqttMaxMessageBytes.defaultValue).toLongLong();
    return account;
}

// One suffix per connection: the broker drops an older session that has
// the same client id.
QString connectionSuffix()
{
    // A random 32-bit number as eight hex digits, for example "-00a1b2c3", appended to the client
    // GUID.
    return QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

} // namespace

TmvMQTT::TmvMQTT(toolkit::TComponent *AOwner, const QString &AOwnerProjectGUID, const QString &AOwnerClientGUID)
    : toolkit::TComponent(AOwner), ownerProjectGUID_(AOwnerProjectGUID), ownerClientGUID_(AOwnerClientGUID),
      client_(new TUxMQTTClient(this))
{
}

TmvMQTT::~TmvMQTT() = default;

void TmvMQTT::Connect()
{
    if (ownerProjectGUID_.trimmed().isEmpty()) {
        showMessage(QStringLiteral("Owner Project Must Be!"));
        return;
    }
    // Dropping the old session first disconnects it, and Qt discards any events it still has
    // queued, so nothing stale reaches the slots below.
    session_.reset();
    connected_ = false;
    streamFilters_.clear();
    const mqtt::BrokerAccount broker = configuredBroker();
    if (broker.host.isEmpty())
        return sessionFailed(QStringLiteral("no broker is configured|sunucu ayarlanmamış"));
    connectionClientId_ = ownerClientGUID_ + connectionSuffix();
    // The signals are connected after construction, which still catches a failure raised in the
    // constructor because the session only queues it.
    session_ = std::make_unique<mqtt::MosquittoSession>(connectionClientId_, broker);
    connect(session_.get(), &mqtt::MosquittoSession::connected, this, &TmvMQTT::sessionConnected);
    connect(session_.get(), &mqtt::MosquittoSession::failed, this, &TmvMQTT::sessionFailed);
    connect(session_.get(), &mqtt::MosquittoSession::messageReceived, this, &TmvMQTT::messageArrived);
    connect(session_.get(), &mqtt::MosquittoSession::messageDropped, this, &TmvMQTT::messageDropped);
}

bool TmvMQTT::checkConnected()
{
    // connected_ covers the time before connected() has been handled, and isConnected() covers a
    // connection already lost.
    if (connected_ && session_ && session_->isConnected())
        return true;
    showMessage(QStringLiteral("Not Connected"));
    return false;
}

int TmvMQTT::publishBytes(const QString &topic, const QByteArray &payload)
{
    QString error;
    // Callers pass through checkConnected() first, so session_ is never null here.
    const int packetId = session_->publish(topic, payload, &error);
    if (packetId == 0)
        showMessage(QStringLiteral("MQTT message not sent: %1|MQTT mesajı gönderilemedi: %1").arg(error));
    return packetId;
}

int TmvMQTT::Publish(const QString &aTopic, const QString &aPayload)
{
    if (!checkConnected())
        return 0;
    return publishBytes(mqtt::projectTopic(ownerProjectGUID_, aTopic), mqtt::textPayload(ownerClientGUID_, aPayload));
}

void TmvMQTT::Send(const QString &aPayload)
{
    if (!checkConnected())
        return;
    // The topic uses Channel as it is at this moment; the subscriptions keep the Channel read when
    // the connection was made.
    publishBytes(mqtt::projectTopic(ownerProjectGUID_, Channel), mqtt::textPayload(ownerClientGUID_, aPayload));
}

void TmvMQTT::SendStream(toolkit::TStream *AStream)
{
    if (!checkConnected() || !AStream)
        return;
    // Stream bytes carry no sender prefix, since streamTopic puts the sender into the topic.
    publishBytes(mqtt::streamTopic(ownerProjectGUID_, Channel, ownerClientGUID_), AStream->readToEnd());
}

QString TmvMQTT::GetVersionNumber(int AMaj, int AMin, int ARel, int ABld) const
{
    return QStringLiteral("%1.%2.%3.%4").arg(AMaj).arg(AMin).arg(ARel).arg(ABld);
}

void TmvMQTT::sessionConnected()
{
    connected_ = true;
    // Changing Channel later does not subscribe again; only the next Connect() does.
    session_->subscribe(mqtt::projectTopic(ownerProjectGUID_, Channel));
    // Streams arrive one level below the channel, named for their sender.
    const QString streams = mqtt::streamFilter(ownerProjectGUID_, Channel);
    streamFilters_.append(streams);
    session_->subscribe(streams);
    raiseStatusChanged();
}

void TmvMQTT::sessionFailed(const QString &reason)
{
    connected_ = false;
    showMessage(QStringLiteral("MQTT connection failed: %1|MQTT bağlantısı kurulamadı: %1").arg(reason));
    raiseStatusChanged();
}

void TmvMQTT::messageArrived(const QString &topic, const QByteArray &payload)
{
    const mqtt::ReceivedMessage message = mqtt::readMessage(topic, payload);
    if (!message.isStream) {
        // The stream subscription reaches further than the channel: other
        // texts below it were never asked for.
        for (const QString &filter : std::as_const(streamFilters_))
            if (mqtt::MosquittoSession::topicMatches(filter, topic))
                return;
    } else {
        // Only the latest stream is kept; the previous one is freed before being replaced.
        delete receivedStream_.data();
        receivedStream_ = new toolkit::TBytesStream(payload);
        receivedStream_->setParent(this);
    }
    // The broker also sends back this client's own publishes, so an echo or a payload without a
    // sender is marked as not received.
    ReceivedAlright = !message.sender.isEmpty() && message.sender != ownerClientGUID_;
    ReceivedFrom = message.sender;
    ReceivedTopic = topic;
    ReceivedMessage = message.text;
    raisePublishReceived();
}

void TmvMQTT::messageDropped(const QString &topic, qint64 size)
{
    services::IScriptConsole *console = services::ScriptConsoleHook::get();
    if (!console)
        return;
    // Shows 0 as the limit if the session has already gone.
    const qint64 limit = session_ ? session_->maxMessageBytes() : 0;
    console->AppendText(services::PickLangText(
        QStringLiteral("MQTT message on %1 dropped: %2 bytes, more than the %3 bytes that %4 allows"
                       "|%1 konusundaki MQTT mesajı atıldı: %2 bayt, %4 ayarının izin verdiği %3 bayttan fazla")
            .arg(topic)
            .arg(size)
            .arg(limit)
            .arg(QLatin1String(kMqttMaxMessageBytes.name))));
}

void TmvMQTT::raiseStatusChanged()
{
    // client_ may already have been freed, and the event fires only while it still exists.
    if (client_)
        (void)client_->OnStatusChanged.fire(client_.data());
}

void TmvMQTT::raisePublishReceived()
{
    if (client_)
        (void)client_->OnPublishReceived.fire(client_.data());
}

} // namespace host
