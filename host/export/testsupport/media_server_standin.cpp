#include "host/export/testsupport/media_server_standin.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace exporttest {

namespace {

// Appends one recv of up to 16 KiB to buffer. It returns false on end of stream or on error, and
// the caller then gives up on the request.
bool readMore(int connection, QByteArray &buffer)
{
    char chunk[16384];
    const ssize_t got = ::recv(connection, chunk, sizeof chunk, 0);
    if (got <= 0)
        return false;
    buffer.append(chunk, got);
    return true;
}

// Looks up a header in the raw lines without regard to case. The name before the first colon is
// trimmed and lowered, so the name passed in must be lowercase. Trimming the value also drops the
// carriage return left by splitting on newlines. A header that is absent gives an empty value.
QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// Loops because send may take only part of the data. MSG_NOSIGNAL keeps a peer that closed early
// from raising SIGPIPE, and any failure abandons the rest.
void sendAll(int connection, const QByteArray &data)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t done = ::send(connection, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (done <= 0)
            return;
        sent += done;
    }
}

} // namespace

MediaServerStandIn::MediaServerStandIn()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Because bind asked for port 0, getsockname fills address with the port the system chose.
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || ::listen(listener_, 8) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("the media server stand-in cannot listen");
    port_ = ntohs(address.sin_port);
    // The thread starts last, once listener_ and port_ are set, because serve reads listener_.
    thread_ = std::thread([this] { serve(); });
}

MediaServerStandIn::~MediaServerStandIn()
{
    // When idle, serve checks stopping_ at least every 50 ms, so join returns soon. The listener
    // is closed only after the thread has stopped polling it.
    stopping_ = true;
    thread_.join();
    ::close(listener_);
}

QString MediaServerStandIn::baseURL() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

void MediaServerStandIn::queueReply(int status, const QByteArray &body)
{
    const QMutexLocker lock(&mutex_);
    replies_.append({status, body});
}

QList<RecordedRequest> MediaServerStandIn::requests() const
{
    const QMutexLocker lock(&mutex_);
    return requests_;
}

void MediaServerStandIn::serve()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // A 50 ms poll timeout, instead of blocking in accept, lets the loop notice stopping_.
        // Timeouts and errors just loop again.
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void MediaServerStandIn::answer(int connection)
{
    QByteArray buffer;
    qsizetype headerEnd = -1;
    // Reads until the blank line that ends the headers. A peer that closes first leaves the
    // request unrecorded.
    while ((headerEnd = buffer.indexOf("\r\n\r\n")) < 0)
        if (!readMore(connection, buffer))
            return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // A missing or unreadable Content-Length gives 0, so only the bytes already read past the
    // headers make up the body.
    const qsizetype length = headerValue(lines, "content-length").toLongLong();
    // Bytes read past the header end are the start of the body. Reading goes on until at least
    // Content-Length bytes are there.
    QByteArray body = buffer.mid(headerEnd + 4);
    while (body.size() < length)
        if (!readMore(connection, body))
            return;

    std::pair<int, QByteArray> reply{200, "ok"};
    {
        const QMutexLocker lock(&mutex_);
        // The request is recorded and its reply taken under one lock, so queued replies go to
        // requests in arrival order.
        requests_.append({requestLine.value(0), requestLine.value(1), headerValue(lines, "content-type"), body});
        if (!replies_.isEmpty())
            reply = replies_.takeFirst();
    }
    // The reason phrase is "Reply" whatever the status. Connection: close matches the socket being
    // closed after each answer.
    sendAll(connection, "HTTP/1.1 " + QByteArray::number(reply.first) + " Reply\r\nContent-Type: text/plain\r\n"
                            + "Content-Length: " + QByteArray::number(reply.second.size())
                            + "\r\nConnection: close\r\n\r\n" + reply.second);
}

} // namespace exporttest
