#pragma once
// A stand-in media server on loopback for the upload tests: plain HTTP/1.1
// on a free port, served by a thread of its own so that the blocking client
// on the test's thread can talk to it. It records each request and answers
// with the queued replies (200 "ok" when none is queued).

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <thread>

namespace exporttest {

struct RecordedRequest {
    QByteArray method;
    QByteArray path;
    QByteArray contentType;
    QByteArray body;
};

class MediaServerStandIn {
public:
    MediaServerStandIn();
    ~MediaServerStandIn();
    MediaServerStandIn(const MediaServerStandIn &) = delete;
    MediaServerStandIn &operator=(const MediaServerStandIn &) = delete;

    // "http://127.0.0.1:<port>"
    QString baseURL() const;
    void queueReply(int status, const QByteArray &body);
    QList<RecordedRequest> requests() const;

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable QMutex mutex_;
    QList<RecordedRequest> requests_;
    QList<std::pair<int, QByteArray>> replies_;
    std::thread thread_;
};

} // namespace exporttest
