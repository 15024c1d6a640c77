#pragma once
// One connection to an MQTT broker through libmosquitto, driven from the
// thread that owns it (the main thread) by socket notifiers and a one-second
// housekeeping timer: no thread of the library's own, so nothing reaches
// scripts from elsewhere. The connection is made without blocking on the
// broker; what the library reports (connected, refused, lost, a message) is
// queued and handed to the owner from the event loop, never from inside the
// library, so the owner may publish, reconnect or be freed while it handles
// an event.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QSocketNotifier;
class QTimer;
struct mosquitto;
struct mosquitto_message;

namespace host::mqtt {

struct BrokerAccount {
    QString host;
    int port = 0;
    QString user;
    QString password;
    bool tls = false;
    QString caFile;  // empty: the system's certificates
    int keepAliveSeconds = 60;
    // Larger incoming messages are dropped, not delivered.
    qint64 maxMessageBytes = 16 * 1024 * 1024;
};

class MosquittoSession : public QObject {
    Q_OBJECT

public:
    // Starts connecting at once with a clean session; the outcome arrives
    // through connected() or failed().
    MosquittoSession(const QString &clientId, const BrokerAccount &account, QObject *parent = nullptr);
    ~MosquittoSession() override;

    bool isConnected() const { return state_ == State::Connected; }
    qint64 maxMessageBytes() const { return maxMessageBytes_; }
    // QoS 0, not retained; the packet id, 0 when nothing was sent (`error`
    // then says why).
    int publish(const QString &topic, const QByteArray &payload, QString *error);
    // QoS 0; retained messages are sent on subscription.
    void subscribe(const QString &filter);
    // Whether `topic` matches the subscription filter `filter`.
    static bool topicMatches(const QString &filter, const QString &topic);

signals:
    void connected();
    // Refused, unreachable or lost; `reason` says which in words.
    void failed(const QString &reason);
    void messageReceived(const QString &topic, const QByteArray &payload);
    // A message larger than the account's maxMessageBytes arrived and was
    // dropped unread.
    void messageDropped(const QString &topic, qint64 size);

private:
    enum class State { Connecting, Connected, Closed };
    struct Event {
        enum Kind { Connected, Failed, Message, Dropped } kind;
        QString text;  // the reason, or the topic
        QByteArray payload;
        qint64 size = 0;  // of a dropped message
    };

    static void onConnect(mosquitto *, void *self, int rc);
    static void onDisconnect(mosquitto *, void *self, int rc);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

    void startNotifiers();
    void socketReadable();
    void socketWritable();
    void housekeeping();
    // A library call's result: anything but success ends the connection.
    void check(int rc);
    void updateWriteInterest();
    void queue(Event event);
    void deliver();
    void close(const QString &reason);

    struct MosquittoDeleter {
        void operator()(mosquitto *m) const;
    };
    std::unique_ptr<mosquitto, MosquittoDeleter> client_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    std::unique_ptr<QTimer> timer_;
    State state_ = State::Connecting;
    bool socketOpen_ = false;  // the TCP connection has been made
    std::deque<Event> events_;
    bool deliveryQueued_ = false;
    qint64 maxMessageBytes_ = 0;
};

} // namespace host::mqtt
