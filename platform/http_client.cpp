/*
 * Implements the libcurl transport. send makes a fresh easy handle for each request, applies the
 * shared connection options and the request's limits, then runs the transfer. collectBody takes
 * the reply and followProgress watches movement, and both share one Transfer record. When
 * curl_easy_perform fails, raiseFailure reads the flags those callbacks left to choose the
 * ENetworkError reason. reachable uses the same setup but only connects. forCurrentThread turns
 * the settings into limits, taking the main-thread keys when called on the main thread.
 */
#include "platform/http_client.h"

#include "platform/tasks.h"

#include <QUrl>

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// call_once runs the global initialisation once per process, even when the first handles are made
// on several threads at the same time.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Lets EasyHandle free the easy handle on every path out of send and reachable, including the
// exceptions thrown by raiseFailure.
struct EasyDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct HeaderListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// Error messages carry only the host, never the path or query. A URL with no host gives the
// placeholder text instead.
QString hostOf(const QString &url)
{
    const QString host = QUrl(url).host();
    return host.isEmpty() ? QStringLiteral("(no host)") : host;
}

// What the callbacks of one transfer share.
struct Transfer {
    using Moment = std::chrono::steady_clock::time_point;

    // Points at the body of the HttpResponse that send returns, so bytes land there directly.
    QByteArray *body = nullptr;
    // 0 means no size limit, as in TransferLimits.
    qint64 maxReplyBytes = 0;
    int stallTimeoutMs = 0;
    TransferObserver *observer = nullptr;

    // Starts at -1 so that the first progress call, which reports 0 bytes, still counts as
    // movement.
    curl_off_t lastReceived = -1;
    curl_off_t lastSent = -1;
    Moment lastMove = std::chrono::steady_clock::now();
    // Each flag is set by a callback just before it returns the value that aborts the transfer.
    // raiseFailure reads them, because curl's own code does not say why a callback stopped.
    bool tooLarge = false;
    bool stalled = false;
    bool cancelled = false;
};

// Appends each chunk unless the body would pass the limit, which also catches replies without
// Content-Length. For example, with a limit of 200000, a body of 196608 bytes and a chunk of
// 16384, the total is 212992, so nothing is appended. Returning fewer bytes than given makes curl
// abort with a write error.
size_t collectBody(char *data, size_t size, size_t count, void *target)
{
    auto *transfer = static_cast<Transfer *>(target);
    const size_t bytes = size * count;
    if (transfer->maxReplyBytes > 0
        && transfer->body->size() + static_cast<qint64>(bytes) > transfer->maxReplyBytes) {
        transfer->tooLarge = true;
        return 0;  // stops the transfer with a write error
    }
    transfer->body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

// Any change in the bytes received or sent resets the stall clock. An unchanged count for
// stallTimeoutMs or longer aborts the transfer. For example, with a stall limit of 300, movement
// at 0 ms and a call at 310 ms with the same counts, stalled is set. The observer is asked on
// every call that is not a stall, in silence as well as while data moves, and a non-zero return
// aborts.
int followProgress(void *target, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t sent)
{
    auto *transfer = static_cast<Transfer *>(target);
    const auto now = std::chrono::steady_clock::now();
    if (received != transfer->lastReceived || sent != transfer->lastSent) {
        transfer->lastReceived = received;
        transfer->lastSent = sent;
        transfer->lastMove = now;
    } else if (transfer->stallTimeoutMs > 0
               && now - transfer->lastMove >= std::chrono::milliseconds(transfer->stallTimeoutMs)) {
        transfer->stalled = true;
        return 1;
    }
    if (transfer->observer && !transfer->observer->transferProgress(received, expected)) {
        transfer->cancelled = true;
        return 1;
    }
    return 0;
}

// Settings every connection shares: protocols, certificate checks, CA file,
// connection time-out. The proxy comes from the environment, as curl reads
// it by default.
void setCommonOptions(CURL *handle, const QByteArray &url, const QByteArray &caFile, int connectTimeoutMs)
{
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    // Only http and https URLs are accepted; any other scheme fails the transfer.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals, which matters because transfers run on pool threads as well
    // as the main thread.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // Both the peer certificate and the host name are checked; 2 is the value that makes curl
    // compare the name.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // An empty setting leaves curl's default CA bundle in place.
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    if (connectTimeoutMs > 0)
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
}

// Read again for every request, so a changed setting applies to the next transfer.
QByteArray configuredCAFile() { return settings().text(kCAFile).trimmed().toUtf8(); }

// curl_easy_init can return null; that case is reported as NoAnswer, naming the host of the
// intended URL.
EasyHandle newHandle(const QString &url)
{
    initialiseCurlOnce();
    EasyHandle easy(curl_easy_init());
    if (!easy)
        throw ENetworkError(QStringLiteral("No answer from %1: the HTTP client could not be created").arg(hostOf(url)),
                            ENetworkError::Reason::NoAnswer);
    return easy;
}

// The order of checks matters. The callbacks' flags come before curl's code, because their aborts
// show up only as generic write or callback errors. CURLE_FILESIZE_EXCEEDED covers a
// Content-Length already above the limit, before any byte is written. Only a curl time-out, from
// the connection or the whole-transfer limit, becomes TimedOut; everything else is NoAnswer with
// curl's text.
[[noreturn]] void raiseFailure(const HttpRequest &request, const Transfer &transfer, CURLcode code)
{
    using Reason = ENetworkError::Reason;
    const QString host = hostOf(request.url);
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        throw ENetworkError(QStringLiteral("The reply from %1 is larger than the limit of %2 bytes")
                                .arg(host)
                                .arg(request.limits.maxReplyBytes),
                            Reason::TooLarge);
    if (transfer.stalled)
        throw ENetworkError(QStringLiteral("The transfer from %1 stalled: nothing arrived for %2 ms")
                                .arg(host)
                                .arg(request.limits.stallTimeoutMs),
                            Reason::Stalled);
    if (transfer.cancelled)
        throw ENetworkError(QStringLiteral("The transfer from %1 was cancelled").arg(host), Reason::Cancelled);
    const QString reason = QString::fromUtf8(curl_easy_strerror(code));
    throw ENetworkError(QStringLiteral("No answer from %1: %2").arg(host, reason),
                        code == CURLE_OPERATION_TIMEDOUT ? Reason::TimedOut : Reason::NoAnswer);
}

// A negative setting becomes 0, which switches that limit off.
int limitFromSettings(const SettingKey &key)
{
    return std::max(0, settings().integer(key));
}

} // namespace

// The main-thread keys give shorter connection and stall limits. The size limit uses one key for
// every thread, and a negative whole-transfer limit becomes 0.
TransferLimits TransferLimits::forCurrentThread(int totalTimeoutMs)
{
    const bool main = isMainThread();
    TransferLimits limits;
    limits.connectTimeoutMs = limitFromSettings(main ? kMainConnectTimeoutMs : kConnectTimeoutMs);
    limits.stallTimeoutMs = limitFromSettings(main ? kMainStallTimeoutMs : kStallTimeoutMs);
    limits.totalTimeoutMs = std::max(0, totalTimeoutMs);
    limits.maxReplyBytes = limitFromSettings(kMaxReplyBytes);
    return limits;
}

HttpTransport::~HttpTransport() = default;
TransferObserver::~TransferObserver() = default;

HttpResponse CurlHttpTransport::send(const HttpRequest &request)
{
    EasyHandle easy = newHandle(request.url);
    CURL *handle = easy.get();
    const QByteArray url = request.url.toUtf8();
    const QByteArray caFile = configuredCAFile();
    setCommonOptions(handle, url, caFile, request.limits.connectTimeoutMs);
    if (request.limits.totalTimeoutMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limits.totalTimeoutMs));
    if (request.limits.maxReplyBytes > 0)
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxReplyBytes));

    // Any method other than GET is sent as a custom request carrying the body, even an empty one.
    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.constData());
        // CURLOPT_POSTFIELDS does not copy the data, so the body is read from the request, which
        // outlives curl_easy_perform. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    // curl_slist_append returns the new head, or null while leaving the old list intact. Releasing
    // and then resetting moves ownership to the new head without freeing anything, and a failed
    // append only drops that header.
    auto addHeader = [&headers](const QByteArray &line) {
        curl_slist *grown = curl_slist_append(headers.get(), line.constData());
        if (grown) {
            (void)headers.release();
            headers.reset(grown);
        }
    };
    for (const auto &[name, value] : request.headers)
        addHeader(name + ": " + value);
    // The whole body goes at once; no waiting for a "100 Continue".
    addHeader("Expect:");
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    HttpResponse response;
    Transfer transfer;
    transfer.body = &response.body;
    transfer.maxReplyBytes = request.limits.maxReplyBytes;
    transfer.stallTimeoutMs = request.limits.stallTimeoutMs;
    // Only main-thread transfers reach the observer, so a loading screen is never called from a
    // pool thread.
    transfer.observer = isMainThread() ? TransferObserverHook::get() : nullptr;
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &followProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
    // Curl's progress callback is off by default; without this, neither the stall check nor the
    // observer would run.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK)
        raiseFailure(request, transfer, code);
    // Every HTTP status, 4xx and 5xx included, is returned as an answer; callers judge it with
    // isSuccessStatus.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

// Uses the same options as send, with the time-out as both the connection and the whole-transfer
// limit; 0 switches both off. CONNECT_ONLY stops once connected, and for https once the handshake
// is done, so nothing is requested.
bool CurlHttpTransport::reachable(const QString &url, int timeoutMs)
{
    EasyHandle easy = newHandle(url);
    CURL *handle = easy.get();
    const QByteArray address = url.toUtf8();
    const QByteArray caFile = configuredCAFile();
    setCommonOptions(handle, address, caFile, timeoutMs);
    if (timeoutMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    // Connect (through the proxy, with the TLS handshake) and stop there.
    curl_easy_setopt(handle, CURLOPT_CONNECT_ONLY, 1L);
    return curl_easy_perform(handle) == CURLE_OK;
}

// A colon marks an IPv6 literal. For example, "::1" becomes "[::1]", while "example.org" and
// "[::1]" stay as they are.
QString hostForUrl(const QString &host)
{
    return host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
}

// When nothing is installed, one CurlHttpTransport is made on first use and kept.
HttpTransport &httpTransport() { return HttpTransportHook::getOr<CurlHttpTransport>(); }

} // namespace platform
