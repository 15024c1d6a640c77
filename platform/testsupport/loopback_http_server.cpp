/*
 * Runs a blocking HTTP test server on a loopback port picked by the system. One thread accepts
 * connections one at a time and serves each according to the fixed behaviour. Every wait polls
 * together with a wake pipe, so the destructor stops the thread by setting stopping_ and writing
 * one byte. The pipe is never read, so once woken, every later wait returns at once. lastRequest_
 * is shared with the test's thread under mutex_.
 */
#include "platform/testsupport/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace platformtest {

namespace {

// No connection is held longer than this.
constexpr int kHoldLimitMs = 5000;

// Returns true only when the socket has data or a hang-up and the wake pipe is quiet; a time-out,
// a poll failure or a wake gives false.
bool waitReadable(int socket, int wakePipe, int timeoutMs)
{
    pollfd watched[2] = {{socket, POLLIN, 0}, {wakePipe, POLLIN, 0}};
    if (poll(watched, 2, timeoutMs) <= 0)
        return false;
    return (watched[0].revents & (POLLIN | POLLHUP)) != 0 && (watched[1].revents & POLLIN) == 0;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Behaviour behaviour, QByteArray answer)
    : behaviour_(behaviour), answer_(std::move(answer))
{
    if (pipe(wakePipe_) != 0)
        throw std::runtime_error("no pipe for the test server");
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays zero, so bind picks a free port, which getsockname then reads back into
    // port_.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
        || listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        throw std::runtime_error("the test server cannot listen");
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stopping_ = true;
    const char wake = 1;
    (void)!write(wakePipe_[1], &wake, 1);
    thread_.join();
    close(listener_);
    close(wakePipe_[0]);
    close(wakePipe_[1]);
}

QByteArray LoopbackHttpServer::lastRequest() const
{
    std::lock_guard lock(mutex_);
    return lastRequest_;
}

QByteArray LoopbackHttpServer::answerOfSize(qint64 bodyBytes, bool withLength)
{
    // answerOfSize(3, true) gives this head, then "Content-Length: 3", a blank line and "xxx".
    QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (withLength)
        head += "Content-Length: " + QByteArray::number(bodyBytes) + "\r\n";
    return head + "\r\n" + QByteArray(bodyBytes, 'x');
}

void LoopbackHttpServer::serve()
{
    while (!stopping_) {
        // With no time-out, this waits until a connection arrives or the wake byte is written;
        // after a wake, the loop sees stopping_ and ends.
        if (!waitReadable(listener_, wakePipe_[0], -1))
            continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0)
            continue;
        handle(connection);
        close(connection);
    }
}

void LoopbackHttpServer::handle(int connection)
{
    if (behaviour_ == Behaviour::Silent) {
        // Passing the wake pipe for both slots waits only for a wake or the hold limit, never for
        // the client's bytes.
        waitReadable(wakePipe_[0], wakePipe_[0], kHoldLimitMs);
        return;
    }
    QByteArray request;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHoldLimitMs);
    // Reads until the blank line that ends the headers, without waiting for any body after it; the
    // bytes read so far are kept even when the deadline ends the loop.
    while (!request.contains("\r\n\r\n") && std::chrono::steady_clock::now() < deadline) {
        if (!waitReadable(connection, wakePipe_[0], kHoldLimitMs))
            return;
        char buffer[4096];
        const ssize_t got = read(connection, buffer, sizeof buffer);
        // Ends the connection without recording anything when the client closes or a read fails.
        if (got <= 0)
            return;
        request.append(buffer, got);
    }
    {
        std::lock_guard lock(mutex_);
        lastRequest_ = request;
    }
    if (behaviour_ == Behaviour::NeverAnswer) {
        waitReadable(wakePipe_[0], wakePipe_[0], kHoldLimitMs);
        return;
    }
    qsizetype sent = 0;
    while (sent < answer_.size()) {
        // MSG_NOSIGNAL makes a write to a closed client return an error instead of raising
        // SIGPIPE.
        const ssize_t wrote = send(connection, answer_.constData() + sent, size_t(answer_.size() - sent), MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += wrote;
    }
}

} // namespace platformtest
