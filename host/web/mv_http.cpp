/*
 * Builds a GET request or a form-encoded POST request and sends both through send. send applies
 * the script timeout from settings and turns every failure into "Error: " text, so neither request
 * method throws on HTTP or network errors.
 */
#include "host/web/mv_http.h"

#include "host/web/web_settings.h"
#include "platform/http_client.h"
#include "toolkit/data/strings.h"

#include <QUrl>

namespace host {
namespace {

const QString kErrorPrefix = QStringLiteral("Error: ");

QString send(platform::HttpRequest request)
{
    // The timeout is read from settings on each request, so a changed setting applies to the next
    // call.
    request.limits = platform::TransferLimits::forCurrentThread(platform::settings().integer(kScriptHttpTimeoutMs));
    try {
        const platform::HttpResponse reply = platform::httpTransport().send(request);
        // A non-success status returns only the status and drops the body; for example, 404 gives
        // "Error: HTTP status 404".
        if (!platform::isSuccessStatus(reply.status))
            return kErrorPrefix + QStringLiteral("HTTP status %1").arg(reply.status);
        return QString::fromUtf8(reply.body);
    } catch (const platform::ENetworkError &error) {
        return kErrorPrefix + error.message();
    }
}

} // namespace

TMvHttp::TMvHttp(toolkit::TComponent *AOwner) : toolkit::TComponent(AOwner) {}

QByteArray formFields(const toolkit::TStrings *params)
{
    QByteArray fields;
    // A null params gives an empty body. Each line becomes one field, and fields are joined with
    // '&'.
    for (int i = 0; params && i < params->Count(); ++i) {
        const QString line = params->Strings(i);
        const qsizetype equals = line.indexOf(u'=');
        if (!fields.isEmpty())
            fields += '&';
        // A line without '=' is sent as an encoded name with no value. Only the first '=' splits a
        // line, so "a=b=c" gives a=b%3Dc.
        if (equals < 0) {
            fields += QUrl::toPercentEncoding(line);
            continue;
        }
        fields += QUrl::toPercentEncoding(line.left(equals)) + '=' + QUrl::toPercentEncoding(line.mid(equals + 1));
    }
    return fields;
}

QString TMvHttp::GetRequest(const QString &AURL)
{
    platform::HttpRequest request;
    request.url = AURL;
    return send(std::move(request));
}

QString TMvHttp::PostRequest(const QString &AURL, toolkit::TStrings *AParams)
{
    platform::HttpRequest request;
    request.method = "POST";
    request.url = AURL;
    request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    request.body = formFields(AParams);
    return send(std::move(request));
}

} // namespace host
