#pragma once
// Blocking HTTP(S) requests. Every cloud call, web helper and connection
// check goes through the installed transport: by default libcurl with
// certificate checks on (CA file from the settings), the system's proxy
// settings, a fresh connection per request; tests install a fake.
//
// Calls are synchronous on purpose: the cloud calls are synchronous in the
// runtime, and a nested event loop would let timers and events re-enter the
// script engine in the middle of a call. So that a silent peer cannot freeze
// the window, every transfer has limits (TransferLimits): the connection
// (TLS handshake included), the time without any byte moving, the whole
// transfer and the size of the reply; calls made on the main thread get
// shorter defaults. A transfer on the main thread also reports its progress
// to the installed TransferObserver (a loading screen), which may cancel it.

#include "platform/installed_hook.h"
#include "platform/settings.h"
#include "rtl/exception.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace platform {

// CA bundle that HTTPS peers are checked against; empty: the system's.
inline constexpr SettingKey kCAFile{"network/ca_file", ""};
// Connection and TLS handshake, from a pool task / from the main thread.
inline constexpr SettingKey kConnectTimeoutMs{"network/connect_timeout_ms", "10000"};
inline constexpr SettingKey kMainConnectTimeoutMs{"network/main_connect_timeout_ms", "5000"};
// A transfer that moves no byte for this long is given up.
inline constexpr SettingKey kStallTimeoutMs{"network/stall_timeout_ms", "30000"};
inline constexpr SettingKey kMainStallTimeoutMs{"network/main_stall_timeout_ms", "10000"};
// The largest reply body accepted (32 MiB).
inline constexpr SettingKey kMaxReplyBytes{"network/max_reply_bytes", "33554432"};

// A request that got no usable answer. The message names the host only:
// paths and queries may carry session data.
class ENetworkError : public rtl::Exception {
public:
    enum class Reason {
        NoAnswer,   // refused, unreachable, certificate not trusted, broken off
        TimedOut,   // the connection or the whole transfer took too long
        Stalled,    // nothing moved for the stall time
        TooLarge,   // the reply is larger than the limit
        Cancelled,  // the transfer observer cancelled it
    };
    ENetworkError(QString message, Reason reason) : rtl::Exception(std::move(message)), reason_(reason) {}
    QString className() const override { return QStringLiteral("ENetworkError"); }
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// 0 switches a limit off.
struct TransferLimits {
    int connectTimeoutMs = 0;
    int stallTimeoutMs = 0;
    int totalTimeoutMs = 0;
    qint64 maxReplyBytes = 0;

    // The settings' limits for a transfer made on the calling thread, with
    // the given whole-transfer limit.
    static TransferLimits forCurrentThread(int totalTimeoutMs);
};

struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    TransferLimits limits = TransferLimits::forCurrentThread(0);
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

class HttpTransport {
public:
    virtual ~HttpTransport();
    // Any status is an answer; raises ENetworkError when there is none.
    virtual HttpResponse send(const HttpRequest &request) = 0;
    // Whether a connection to the URL's host and port can be made within the
    // time-out, the TLS handshake included for "https", through the same
    // proxy and with the same CA as send().
    virtual bool reachable(const QString &url, int timeoutMs) = 0;
};

class CurlHttpTransport final : public HttpTransport {
public:
    HttpResponse send(const HttpRequest &request) override;
    bool reachable(const QString &url, int timeoutMs) override;
};

using HttpTransportHook = InstalledHook<HttpTransport>;
using ScopedHttpTransport = HttpTransportHook::Scoped;

// The installed transport; a CurlHttpTransport until something else is
// installed.
HttpTransport &httpTransport();

// What a loading screen installs to follow (and stop) transfers made on the
// main thread. Called on the main thread during such a transfer, about once
// a second while nothing arrives and more often while data moves; `expected`
// is 0 when the size is not known. Returning false cancels the transfer.
class TransferObserver {
public:
    virtual ~TransferObserver();
    virtual bool transferProgress(qint64 received, qint64 expected) = 0;
};
using TransferObserverHook = InstalledHook<TransferObserver>;

inline bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

// A host name or address as it stands in a URL: IPv6 addresses in brackets.
QString hostForUrl(const QString &host);

} // namespace platform
