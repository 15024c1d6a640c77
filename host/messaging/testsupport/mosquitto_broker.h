#pragma once
// A real mosquitto broker for tests: started on a free loopback port with a
// configuration and a password file of its own in a temporary folder,
// anonymous access off, a plain and a TLS listener; or, as any broker a user
// may name, a plain listener open to anyone that logs what each client
// sent to connect. Stopped with the object. Also a peer client that runs on
// a thread of the library's own and records what it receives.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

struct mosquitto;
struct mosquitto_message;

namespace host::testing {

class MosquittoBroker {
public:
    static inline const QString kUser = QStringLiteral("scripts");
    static inline const QString kPassword = QStringLiteral("broker-test-password");

    enum class Access { Account, Anyone };

    explicit MosquittoBroker(Access access = Access::Account);
    ~MosquittoBroker();
    // Anyone: the broker's log so far ("New client connected from ... as
    // <id> (p2, c1, k60, u'<user name>')." for each connection).
    QString log() const;
    // Empty when it runs, else why it does not.
    QString startError() const { return startError_; }
    int port() const { return port_; }
    // The TLS listener, its certificate signed by caFile() for 127.0.0.1.
    int tlsPort() const { return tlsPort_; }
    QString caFile() const { return dir_.filePath(QStringLiteral("ca.pem")); }
    // An authority that signed nothing here.
    QString strangerCaFile() const { return dir_.filePath(QStringLiteral("stranger-ca.pem")); }
    // Runs mosquitto_pub once with the broker's account; true when it exited 0.
    bool publish(const QString &topic, const QByteArray &payload) const;

private:
    QString logFile() const { return dir_.filePath(QStringLiteral("mosquitto.log")); }

    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    int tlsPort_ = 0;
    QString startError_;
};

// A subscriber on its own library thread: ready() once the broker confirmed
// the subscription.
class PeerSubscriber {
public:
    PeerSubscriber(int port, const QString &filter);
    ~PeerSubscriber();
    bool ready() const;
    std::vector<std::pair<QString, QByteArray>> messages() const;

    static void onConnect(mosquitto *, void *self, int rc);
    static void onSubscribe(mosquitto *, void *self, int, int, const int *);
    static void onMessage(mosquitto *, void *self, const mosquitto_message *message);

private:
    mosquitto *client_ = nullptr;
    QByteArray filter_;
    mutable std::mutex mutex_;
    bool ready_ = false;
    std::vector<std::pair<QString, QByteArray>> messages_;
};

} // namespace host::testing
