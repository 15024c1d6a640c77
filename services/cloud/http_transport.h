#pragma once
// Blocking HTTP(S) requests. Every cloud call and web helper goes through the
// installed transport: by default libcurl with certificate checks on (CA file
// from the settings), a fresh connection per request; tests install a fake.
//
// Calls are synchronous on purpose: the cloud calls are synchronous in the
// runtime, and a nested event loop would let timers and events re-enter the
// script engine in the middle of a call.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace services {

struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Limit of the whole transfer; 0: none.
    int timeoutMs = 0;
};

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

class HttpTransport {
public:
    virtual ~HttpTransport();
    // Any status is an answer; raises ECloudConnectionError when there is
    // none (refused, unreachable, time-out, certificate not trusted).
    virtual HttpResponse send(const HttpRequest &request) = 0;
};

class CurlHttpTransport final : public HttpTransport {
public:
    HttpResponse send(const HttpRequest &request) override;
};

// The installed transport; a CurlHttpTransport until something else is
// installed.
HttpTransport &httpTransport();

class ScopedHttpTransport {
public:
    explicit ScopedHttpTransport(HttpTransport &transport);
    ~ScopedHttpTransport();
    ScopedHttpTransport(const ScopedHttpTransport &) = delete;
    ScopedHttpTransport &operator=(const ScopedHttpTransport &) = delete;

private:
    HttpTransport *previous_;
};

inline bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

} // namespace services
