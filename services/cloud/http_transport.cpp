/*
 * Sends HTTP requests through libcurl's easy interface and provides a process-wide transport that
 * tests can replace. httpTransport returns the transport installed by the most recent
 * ScopedHttpTransport, else a static CurlHttpTransport. The scoped object swaps its pointer in
 * atomically and puts the previous one back when it is destroyed. Each send builds a fresh curl
 * handle limited to HTTP and HTTPS, with peer and host verification on, an optional CA file and
 * the configured connect timeout. It collects the body into the response and raises
 * ECloudConnectionError when curl reports a transfer failure; an HTTP error status is still
 * returned as a normal response.
 */
#include "services/cloud/http_transport.h"

#include "services/cloud/cloud_errors.h"
#include "services/cloud/cloud_settings.h"

#include <QUrl>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace services {

namespace {

// Null until a ScopedHttpTransport installs one; the atomic lets any thread calling httpTransport
// read a whole pointer.
std::atomic<HttpTransport *> installedTransport{nullptr};

// curl_global_init must run before other curl calls; call_once runs it exactly once even when the
// first sends start on several threads at the same time.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL *handle) const { curl_easy_cleanup(handle); }
};
struct HeaderListDeleter {
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

// curl hands over size * count bytes per call; returning any other count would make curl stop the
// transfer with a write error.
size_t collectBody(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Messages name the host only: paths and queries may carry session data.
[[noreturn]] void raiseNoAnswer(const QString &url, const QString &reason)
{
    // A relative or malformed address has no host and is reported as "(no host)".
    const QString host = QUrl(url).host();
    throw ECloudConnectionError(QStringLiteral("No answer from %1: %2")
                                    .arg(host.isEmpty() ? QStringLiteral("(no host)") : host, reason));
}

} // namespace

HttpTransport::~HttpTransport() = default;

HttpResponse CurlHttpTransport::send(const HttpRequest &request)
{
    initialiseCurlOnce();
    // A new handle per call means concurrent sends share no curl state; the unique_ptr frees the
    // handle on every exit, including the throws below.
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy)
        raiseNoAnswer(request.url, QStringLiteral("the HTTP client could not be created"));
    CURL *handle = easy.get();

    const QByteArray url = request.url.toUtf8();
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps curl from using signals for its timeouts, which would interfere with other threads of
    // the process.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    // Level 2 requires the certificate's name to match the host being contacted.
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = platform::settings().text(kCAFile).trimmed().toUtf8();
    // A blank setting leaves curl's default CA store in use.
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(platform::settings().integer(kConnectTimeoutMs)));
    // A timeout of 0 or less sets no whole-transfer limit, so only the connect timeout applies.
    if (request.timeoutMs > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));

    if (request.method == "GET") {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    } else {
        // curl does not copy POSTFIELDS; request.body stays alive because the caller's request
        // outlives curl_easy_perform. The explicit size lets bodies that contain zero bytes be
        // sent whole.
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.constData());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    // curl_slist_append returns the list head, or null when it fails, in which case the old list
    // is kept and that header is dropped. The head is released before reset because, for a
    // non-empty list, append returns the same pointer, and resetting to an equal pointer would
    // free the list that is being kept.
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
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &collectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &response.body);

    // Connect, TLS and timeout failures raise here; a reply such as 404 still comes back as
    // CURLE_OK and is returned with its status.
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK)
        raiseNoAnswer(request.url, QString::fromUtf8(curl_easy_strerror(code)));
    long status = 0;
    // The status stays 0 when curl recorded no response code.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    return response;
}

HttpTransport &httpTransport()
{
    if (HttpTransport *installed = installedTransport.load())
        return *installed;
    // Created on the first call that finds no installed transport, and kept for the rest of the
    // process.
    static CurlHttpTransport curl;
    return curl;
}

ScopedHttpTransport::ScopedHttpTransport(HttpTransport &transport)
    : previous_(installedTransport.exchange(&transport))
{
}

// Restores whatever was installed before this scope, so nested scopes must end in the reverse
// order of their creation.
ScopedHttpTransport::~ScopedHttpTransport() { installedTransport.store(previous_); }

} // namespace services
