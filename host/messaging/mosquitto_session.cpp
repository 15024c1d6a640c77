/*
 * Runs one libmosquitto client on the owner's event loop. The constructor sets credentials and TLS
 * and starts a non-blocking connect; after that, socket notifiers call the library's read and
 * write loops and a timer calls its misc loop. Each library result goes through check(), whose
 * first failure moves the state to Closed, switches the notifiers off and queues Failed. The
 * library callbacks and close() only append to events_, and deliver() drains that queue from a
 * queued call, so no signal is emitted while the library is on the stack.
 */
#include "host/messaging/mosquitto_session.h"

#include <mosquitto.h>

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace host::mqtt {
namespace {

// Certificates of the system when no CA file is configured.
constexpr const char *kSystemCAPath = "/etc/ssl/certs";

// Must run straight after the failing call, because for MOSQ_ERR_ERRNO the reason is whatever
// errno holds at that moment.
QString reasonOf(int rc)
{
    if (rc == MOSQ_ERR_ERRNO)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

// Results that mean the connection itself is gone or unusable; any other
// failure concerns one request only.
bool endsConnection(int rc)
{
    // publish() and subscribe() close the session only on these codes; a refused request such as
    // an invalid topic (MOSQ_ERR_INVAL) just reports an error.
    return rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_ERRNO || rc == MOSQ_ERR_CONN_REFUSED
           || rc == MOSQ_ERR_PROTOCOL || rc == MOSQ_ERR_TLS || rc == MOSQ_ERR_KEEPALIVE;
}

} // namespace

// client_ is destroyed after the destructor body has run, so the disconnect there still has a live
// handle.
void MosquittoSession::MosquittoDeleter::operator()(mosquitto *m) const { mosquitto_destroy(m); }

MosquittoSession::MosquittoSession(const QString &clientId, const BrokerAccount &account, QObject *parent)
    : QObject(parent), maxMessageBytes_(account.maxMessageBytes)
{
    static std::once_flag libraryReady;
    std::call_once(libraryReady, [] { mosquitto_lib_init(); });

    // Passing this as the library's user data is what lets the static callbacks cast it back to
    // the session.
    client_.reset(mosquitto_new(clientId.toUtf8().constData(), true, this));
    if (!client_) {
        // Failed is only queued here, so the owner still receives it after it has connected its
        // slots, even though the constructor has already returned.
        close(QStringLiteral("the MQTT client could not be created"));
        return;
    }
    mosquitto_connect_callback_set(client_.get(), &MosquittoSession::onConnect);
    mosquitto_disconnect_callback_set(client_.get(), &MosquittoSession::onDisconnect);
    mosquitto_message_callback_set(client_.get(), &MosquittoSession::onMessage);
    if (!account.user.isEmpty())
        mosquitto_username_pw_set(client_.get(), account.user.toUtf8().constData(),
                                  account.password.toUtf8().constData());
    if (account.tls) {
        const QByteArray caFile = account.caFile.toLocal8Bit();
        // With an empty CA file, only the system certificate directory is given; otherwise only
        // the file, never both.
        const int rc = mosquitto_tls_set(client_.get(), caFile.isEmpty() ? nullptr : caFile.constData(),
                                         caFile.isEmpty() ? kSystemCAPath : nullptr, nullptr, nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            close(reasonOf(rc));
            return;
        }
    }
    const int rc = mosquitto_connect_async(client_.get(), account.host.toUtf8().constData(), account.port,
                                           account.keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        close(reasonOf(rc));
        return;
    }
    // Notifiers are created only after a successful connect start, because the socket exists only
    // from then on.
    startNotifiers();
}

MosquittoSession::~MosquittoSession()
{
    // The notifiers go first so that nothing calls back into the half-destroyed session.
    readNotifier_.reset();
    writeNotifier_.reset();
    const bool wasConnected = state_ == State::Connected;
    // Closed is set before the disconnect, so any close() reached from inside that call returns at
    // once and queues no event on a dying object.
    state_ = State::Closed;
    if (client_ && wasConnected)
        mosquitto_disconnect(client_.get());
}

void MosquittoSession::startNotifiers()
{
    const int fd = mosquitto_socket(client_.get());
    if (fd < 0) {
        close(QStringLiteral("no connection to the broker"));
        return;
    }
    readNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(readNotifier_.get(), &QSocketNotifier::activated, this, &MosquittoSession::socketReadable);
    writeNotifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    connect(writeNotifier_.get(), &QSocketNotifier::activated, this, &MosquittoSession::socketWritable);
    // Fires every 1000 ms so that mosquitto_loop_misc can send keep-alive pings and notice
    // timeouts.
    timer_ = std::make_unique<QTimer>();
    timer_->setInterval(1000);
    connect(timer_.get(), &QTimer::timeout, this, &MosquittoSession::housekeeping);
    timer_->start();
}

void MosquittoSession::socketReadable()
{
    // One call reads one packet. Over TLS the rest of a record waits in the
    // TLS buffer, where the socket notifier cannot see it: read on until the
    // library meets an empty socket, a batch at a time.
    constexpr int kPacketsPerBatch = 64;
    for (int i = 0; i < kPacketsPerBatch && state_ != State::Closed; ++i) {
        // Cleared so that the EAGAIN test below reflects this read only, not some earlier call.
        errno = 0;
        const int rc = mosquitto_loop_read(client_.get(), 1);
        const bool drained = errno == EAGAIN || errno == EWOULDBLOCK;
        // Runs before the early return so that any error closes the session; a callback inside the
        // read may also have closed it, which stops the loop.
        check(rc);
        if (rc != MOSQ_ERR_SUCCESS || drained) {
            updateWriteInterest();
            return;
        }
    }
    // After 64 packets without emptying the socket, the event loop gets a turn and reading resumes
    // from a queued call, so a flood cannot starve other events.
    updateWriteInterest();
    if (state_ != State::Closed)
        QMetaObject::invokeMethod(this, &MosquittoSession::socketReadable, Qt::QueuedConnection);
}

void MosquittoSession::socketWritable()
{
    // The first writability marks the end of the TCP connect; after that, updateWriteInterest
    // enables this notifier only while the library has data waiting.
    socketOpen_ = true;
    check(mosquitto_loop_write(client_.get(), 1));
    updateWriteInterest();
}

void MosquittoSession::housekeeping()
{
    check(mosquitto_loop_misc(client_.get()));
    updateWriteInterest();
}

void MosquittoSession::check(int rc)
{
    // Once closed, later errors are ignored, so failed() carries only the first reason.
    if (rc != MOSQ_ERR_SUCCESS && state_ != State::Closed)
        close(reasonOf(rc));
}

void MosquittoSession::updateWriteInterest()
{
    // Until the connection is made, writability is how its completion shows.
    if (writeNotifier_ && state_ != State::Closed)
        writeNotifier_->setEnabled(!socketOpen_ || mosquitto_want_write(client_.get()));
}

int MosquittoSession::publish(const QString &topic, const QByteArray &payload, QString *error)
{
    if (state_ != State::Connected) {
        if (error)
            *error = reasonOf(MOSQ_ERR_NO_CONN);
        // A packet id of 0 is the "not sent" signal, with the reason in *error when one was given.
        return 0;
    }
    int packetId = 0;
    const int rc = mosquitto_publish(client_.get(), &packetId, topic.toUtf8().constData(), int(payload.size()),
                                     payload.constData(), 0, false);
    if (rc != MOSQ_ERR_SUCCESS) {
        if (error)
            *error = reasonOf(rc);
        // The caller always gets the reason, but the whole session is closed only for the
        // connection-ending codes.
        if (endsConnection(rc))
            check(rc);
        return 0;
    }
    // The publish only queues the packet, so the write notifier must be enabled for it to be sent.
    updateWriteInterest();
    return packetId;
}

void MosquittoSession::subscribe(const QString &filter)
{
    if (state_ != State::Connected)
        return;
    // Failures that leave the connection usable are dropped silently, since subscribe reports
    // nothing to its caller.
    const int rc = mosquitto_subscribe(client_.get(), nullptr, filter.toUtf8().constData(), 0);
    if (endsConnection(rc))
        check(rc);
    updateWriteInterest();
}

bool MosquittoSession::topicMatches(const QString &filter, const QString &topic)
{
    bool result = false;
    // An invalid filter or topic makes the library call fail, so it counts as no match.
    return mosquitto_topic_matches_sub(filter.toUtf8().constData(), topic.toUtf8().constData(), &result)
                   == MOSQ_ERR_SUCCESS
           && result;
}

void MosquittoSession::onConnect(mosquitto *, void *self, int rc)
{
    auto *session = static_cast<MosquittoSession *>(self);
    // A non-zero connack code means the broker refused the connection, and its text becomes the
    // failure reason.
    if (rc != 0) {
        session->close(QString::fromUtf8(mosquitto_connack_string(rc)));
        return;
    }
    // Set before queueing, so isConnected() already returns true when connected() is emitted.
    session->state_ = State::Connected;
    session->queue({Event::Connected, QString(), QByteArray()});
}

void MosquittoSession::onDisconnect(mosquitto *, void *self, int rc)
{
    auto *session = static_cast<MosquittoSession *>(self);
    // Code 0 is a disconnect that was asked for; close() ignores this call when the session is
    // already closed.
    session->close(rc == 0 ? QStringLiteral("disconnected") : reasonOf(rc));
}

void MosquittoSession::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *session = static_cast<MosquittoSession *>(self);
    // Not copied: a broker may send up to 256 MB in one message.
    if (message->payloadlen > session->maxMessageBytes_) {
        session->queue({Event::Dropped, QString::fromUtf8(message->topic), QByteArray(), message->payloadlen});
        return;
    }
    // The payload is copied because the event is delivered only after this callback has returned.
    session->queue({Event::Message, QString::fromUtf8(message->topic),
                    QByteArray(static_cast<const char *>(message->payload), message->payloadlen)});
}

void MosquittoSession::close(const QString &reason)
{
    // Repeated calls do nothing, which keeps a single Failed per session.
    if (state_ == State::Closed)
        return;
    state_ = State::Closed;
    // Called from inside the library too: the notifiers are only switched
    // off here and go with the session.
    if (readNotifier_)
        readNotifier_->setEnabled(false);
    if (writeNotifier_)
        writeNotifier_->setEnabled(false);
    if (timer_)
        timer_->stop();
    queue({Event::Failed, reason, QByteArray()});
}

void MosquittoSession::queue(Event event)
{
    events_.push_back(std::move(event));
    // Only one deliver() call is pending at a time; events added before it runs join the same
    // batch.
    if (deliveryQueued_)
        return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(this, &MosquittoSession::deliver, Qt::QueuedConnection);
}

void MosquittoSession::deliver()
{
    // Cleared before any emission, so events queued by a slot schedule a fresh delivery.
    deliveryQueued_ = false;
    // A slot may delete the session, as TmvMQTT::Connect does when it resets session_; the loop
    // then stops before touching freed members.
    const QPointer<MosquittoSession> alive = this;
    while (alive && !events_.empty()) {
        const Event event = std::move(events_.front());
        events_.pop_front();
        switch (event.kind) {
        case Event::Connected: emit connected(); break;
        case Event::Failed: emit failed(event.text); break;
        case Event::Message: emit messageReceived(event.text, event.payload); break;
        case Event::Dropped: emit messageDropped(event.text, event.size); break;
        }
    }
}

} // namespace host::mqtt
