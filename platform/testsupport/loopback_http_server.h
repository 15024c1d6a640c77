#pragma once
// A tiny HTTP server on 127.0.0.1 for the HTTP client's tests. It serves one
// behaviour for every connection, on a thread of its own, and lets go of
// every connection after a few seconds at most, so a client without limits
// fails a test instead of hanging it.

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <thread>

namespace platformtest {

class LoopbackHttpServer {
public:
    enum class Behaviour {
        Answer,          // reads the request, answers `answer` and closes
        NeverAnswer,     // reads the request and stays silent
        Silent,          // accepts and reads nothing (a TLS client waits for its handshake)
    };

    explicit LoopbackHttpServer(Behaviour behaviour, QByteArray answer = {});
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer &) = delete;
    LoopbackHttpServer &operator=(const LoopbackHttpServer &) = delete;

    int port() const { return port_; }
    // The bytes of the last request read.
    QByteArray lastRequest() const;

    // An answer with a Content-Length, or without one (the body ends with
    // the connection), of `bodyBytes` times 'x'.
    static QByteArray answerOfSize(qint64 bodyBytes, bool withLength);

private:
    void serve();
    void handle(int connection);

    Behaviour behaviour_;
    QByteArray answer_;
    int listener_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    QByteArray lastRequest_;
    std::thread thread_;
};

} // namespace platformtest
