#pragma once
// TMVRest: one REST request for scripts: a base URL, a method, headers and a
// body; Execute runs it to the end on the calling thread and never raises.
// Response holds the reply's JSON as text. Every Execute starts afresh:
// Response empty, StatusCode 0, LastError empty; then a reply sets
// StatusCode, a JSON body sets Response, and what went wrong (no answer, a
// status outside 2xx, a body that is no JSON) is said in LastError.

#include "rtl/exception.h"
#include "toolkit/component.h"

#include <QByteArray>
#include <utility>
#include <vector>

namespace toolkit {
class TStream;
}

namespace host {

// A header that would break the request apart (a line break in its name or
// value).
RTL_DECLARE_EXCEPTION(ERestRequestError, rtl::Exception)

class TMVRest : public toolkit::TComponent {
    Q_OBJECT
    Q_PROPERTY(QString BaseURL MEMBER BaseURL)
    Q_PROPERTY(QString Accept MEMBER Accept)
    Q_PROPERTY(TRESTRequestMethod Method MEMBER Method)
    Q_PROPERTY(QString Response MEMBER Response)
    Q_PROPERTY(int StatusCode READ StatusCode)
    Q_PROPERTY(QString LastError READ LastError)

public:
    enum TRESTRequestMethod { rmPOST, rmPUT, rmGET, rmDELETE, rmPATCH };
    Q_ENUM(TRESTRequestMethod)

    Q_INVOKABLE explicit TMVRest(toolkit::TComponent *AOwner = nullptr);

    // Sent as given; raises ERestRequestError for a CR, LF or NUL.
    Q_INVOKABLE void AddHeader(const QString &AKey, const QString &AValue);
    // The request's body (UTF-8) with its content type; a later body takes
    // the place of an earlier one.
    Q_INVOKABLE void AddBody(const QString &ABody, const QString &AContentType);
    // The stream's bytes from its position, copied now.
    Q_INVOKABLE void AddStreamBody(toolkit::TStream *ABody, const QString &AContentType);
    Q_INVOKABLE void Execute();

    int StatusCode() const { return statusCode_; }
    QString LastError() const { return lastError_; }

    QString BaseURL;
    QString Accept = QStringLiteral("application/json, text/plain; q=0.9, text/html;q=0.8,");
    TRESTRequestMethod Method = rmGET;
    QString Response;

private:
    void setBody(QByteArray body, const QString &contentType);

    std::vector<std::pair<QByteArray, QByteArray>> headers_;
    QByteArray body_;
    QByteArray contentType_;
    int statusCode_ = 0;
    QString lastError_;
};

} // namespace host
