/*
 * Runs a real mosquitto process for each MosquittoBroker object, plus a libmosquitto subscriber,
 * for tests. The constructor picks loopback ports and writes a configuration into the object's
 * temporary folder; for Access::Account it also writes a password file and certificates. It then
 * starts the broker and polls until each listener accepts a TCP connection, and any failure is
 * left in startError_ rather than thrown. PeerSubscriber connects when built and subscribes from
 * its connect callback. Its callbacks run on the library's network thread, so every field they
 * write is read back under mutex_.
 */
#include "host/messaging/testsupport/mosquitto_broker.h"

#include <mosquitto.h>

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>

namespace host::testing {
namespace {

// Asks the system for port 0 to get a port nobody holds, then closes the server at scope end so
// mosquitto can bind that port. Returns 0 when even that listen fails.
int freeLoopbackPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    return server.serverPort();
}

// A TCP connect that succeeds within 200 ms counts as a listening broker; the socket closes again
// when it leaves scope.
bool accepts(int port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

} // namespace

MosquittoBroker::MosquittoBroker(Access access)
{
    if (access == Access::Anyone) {
        // The anonymous broker has one plain listener, and no password file or certificates are
        // made for it.
        port_ = freeLoopbackPort();
        const QString config = dir_.filePath(QStringLiteral("mosquitto.conf"));
        QFile file(config);
        file.open(QIODevice::WriteOnly);
        // log_dest file, log_type notice and connection_messages together write the per-connection
        // lines that log() later reads back from logFile().
        file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\nuser root\n"
                                  "log_dest file %2\nlog_type notice\nconnection_messages true\n")
                       .arg(port_)
                       .arg(logFile())
                       .toUtf8());
        file.close();
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), config});
        QElapsedTimer waited;
        waited.start();
        // waitForStarted returns at once after the first success, so later rounds only repeat the
        // connect probe. If mosquitto cannot be launched at all, the state is not Running and the
        // loop gives up on its first pass.
        while (!process_.waitForStarted(5000) || !accepts(port_)) {
            if (process_.state() != QProcess::Running || waited.elapsed() > 10000) {
                startError_ = QStringLiteral("mosquitto does not listen on port %1").arg(port_);
                return;
            }
            // Serves as a 50 ms pause between probes that also ends early if the broker exits, for
            // example on a configuration it rejects.
            process_.waitForFinished(50);
        }
        return;
    }
    const QString passwords = dir_.filePath(QStringLiteral("passwd"));
    // -c creates the file afresh and -b takes the user and password from the arguments, so the
    // account always matches kUser and kPassword. Any non-zero exit, including a missing program,
    // stops construction here.
    if (QProcess::execute(QStringLiteral("mosquitto_passwd"),
                          {QStringLiteral("-b"), QStringLiteral("-c"), passwords, kUser, kPassword})
        != 0) {
        startError_ = QStringLiteral("mosquitto_passwd failed");
        return;
    }
    // The stand-in cloud's throw-away authority signs the TLS listener.
    const QString makeCertificates = QStringLiteral("import sys; sys.path.insert(0, sys.argv[1]); import certs; "
                                                    "certs.make_certificates(sys.argv[2])");
    // The snippet puts the tests/cloud folder on Python's import path and has certs write into
    // dir_. The configuration below then reads server.pem and server.key from that folder.
    if (QProcess::execute(QStringLiteral("python3"), {QStringLiteral("-c"), makeCertificates,
                                                      QStringLiteral(MORVANE_SOURCE_DIR "/tests/cloud"), dir_.path()})
        != 0) {
        startError_ = QStringLiteral("the test certificates could not be made");
        return;
    }
    port_ = freeLoopbackPort();
    // Two calls can return the same port, because the first server is already closed; retry until
    // the plain and TLS listeners differ.
    do
        tlsPort_ = freeLoopbackPort();
    while (tlsPort_ == port_);
    const QString config = dir_.filePath(QStringLiteral("mosquitto.conf"));
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous false\npassword_file %2\n"
                              "persistence false\nuser root\nlog_type none\n"
                              "listener %3 127.0.0.1\ncertfile %4\nkeyfile %5\n")
                   .arg(port_)
                   .arg(passwords)
                   .arg(tlsPort_)
                   .arg(dir_.filePath(QStringLiteral("server.pem")), dir_.filePath(QStringLiteral("server.key")))
                   .toUtf8());
    file.close();
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), config});
    // Here the launch is checked once, up front, so its error string can be reported; the loop
    // below then only probes the ports.
    if (!process_.waitForStarted(5000)) {
        startError_ = QStringLiteral("mosquitto did not start: ") + process_.errorString();
        return;
    }
    QElapsedTimer waited;
    waited.start();
    // Both listeners must accept before the broker counts as up. The same 10 s limit and early
    // exit on a dead process apply as in the anonymous case.
    while (!accepts(port_) || !accepts(tlsPort_)) {
        if (process_.state() != QProcess::Running || waited.elapsed() > 10000) {
            startError_ = QStringLiteral("mosquitto does not listen on port %1").arg(port_);
            return;
        }
        process_.waitForFinished(50);
    }
}

// Nothing to stop when the broker never started or has already exited.
MosquittoBroker::~MosquittoBroker()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asks politely first; kill follows only if the broker has not exited within 5 s, and the
    // final wait reaps it before the QProcess is destroyed.
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(5000);
}

// Empty when the file cannot be opened. The Account configuration sets log_type none and names no
// log file, so there it stays empty.
QString MosquittoBroker::log() const
{
    QFile file(logFile());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Always targets the plain listener and always sends kUser and kPassword.
bool MosquittoBroker::publish(const QString &topic, const QByteArray &payload) const
{
    QProcess pub;
    pub.start(QStringLiteral("mosquitto_pub"),
              {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_),
               QStringLiteral("-u"), kUser, QStringLiteral("-P"), kPassword, QStringLiteral("-t"), topic,
               QStringLiteral("-s")});
    if (!pub.waitForStarted(5000))
        return false;
    // -s makes mosquitto_pub read the message from standard input; closing the write channel gives
    // it end of input, so it sends and exits.
    pub.write(payload);
    pub.closeWriteChannel();
    // False also when the tool hangs past 10 s, crashes, or returns a non-zero code, for example
    // when the broker refuses the credentials.
    return pub.waitForFinished(10000) && pub.exitStatus() == QProcess::NormalExit && pub.exitCode() == 0;
}

PeerSubscriber::PeerSubscriber(int port, const QString &filter) : filter_(filter.toUtf8())
{
    mosquitto_lib_init();
    // A null id with a clean session lets the library make up a client id. this comes back as the
    // self argument of every callback.
    client_ = mosquitto_new(nullptr, true, this);
    mosquitto_username_pw_set(client_, MosquittoBroker::kUser.toUtf8().constData(),
                              MosquittoBroker::kPassword.toUtf8().constData());
    mosquitto_connect_callback_set(client_, &PeerSubscriber::onConnect);
    mosquitto_subscribe_callback_set(client_, &PeerSubscriber::onSubscribe);
    mosquitto_message_callback_set(client_, &PeerSubscriber::onMessage);
    // Only starts the connection; the subscription is made later by onConnect, once the broker has
    // acknowledged the connection.
    mosquitto_connect(client_, "127.0.0.1", port, 60);
    // From here on the callbacks fire on the library's own thread, not the caller's.
    mosquitto_loop_start(client_);
}

// Stops the network thread without forcing it after the disconnect, so no callback can still be
// running on this object when the client is destroyed.
PeerSubscriber::~PeerSubscriber()
{
    mosquitto_disconnect(client_);
    mosquitto_loop_stop(client_, false);
    mosquitto_destroy(client_);
}

bool PeerSubscriber::ready() const
{
    std::lock_guard lock(mutex_);
    return ready_;
}

// Returns a copy taken under the lock, so the caller can read it while onMessage keeps appending.
std::vector<std::pair<QString, QByteArray>> PeerSubscriber::messages() const
{
    std::lock_guard lock(mutex_);
    return messages_;
}

void PeerSubscriber::onConnect(mosquitto *client, void *self, int rc)
{
    // Subscribes with QoS 0, and only on a successful connection. Because it runs on each connect,
    // a reconnect subscribes again.
    if (rc == 0)
        mosquitto_subscribe(client, nullptr, static_cast<PeerSubscriber *>(self)->filter_.constData(), 0);
}

// The broker's subscription acknowledgement is the point after which published messages are sure
// to arrive, which is what ready() reports.
void PeerSubscriber::onSubscribe(mosquitto *, void *self, int, int, const int *)
{
    auto *peer = static_cast<PeerSubscriber *>(self);
    std::lock_guard lock(peer->mutex_);
    peer->ready_ = true;
}

void PeerSubscriber::onMessage(mosquitto *, void *self, const mosquitto_message *message)
{
    auto *peer = static_cast<PeerSubscriber *>(self);
    std::lock_guard lock(peer->mutex_);
    // Payloads are copied by length, so binary data and embedded zero bytes survive; the library's
    // message does not outlive the callback.
    peer->messages_.emplace_back(QString::fromUtf8(message->topic),
                                 QByteArray(static_cast<const char *>(message->payload), message->payloadlen));
}

} // namespace host::testing
