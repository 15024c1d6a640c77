/*
 * AddHeader, AddBody and AddStreamBody collect the request parts, and each header is checked for
 * line breaks as it is added. Execute then sends them with Method, BaseURL and Accept and stores
 * the outcome in Response, statusCode_ and lastError_.
 */
#include "host/web/mv_rest.h"

#include "host/web/web_settings.h"
#include "platform/http_client.h"
#include "services/json_text.h"
#include "toolkit/data/stream.h"

namespace host {
namespace {

QByteArray methodName(TMVRest::TRESTRequestMethod method)
{
    switch (method) {
    case TMVRest::rmPOST: return "POST";
    case TMVRest::rmPUT: return "PUT";
    case TMVRest::rmGET: return "GET";
    case TMVRest::rmDELETE: return "DELETE";
    case TMVRest::rmPATCH: return "PATCH";
    }
    return "GET";
}

bool breaksHeaderLine(const QString &text)
{
    // A CR, LF or NUL could end a header line early, so any text containing one is rejected.
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(0));
}

} // namespace

TMVRest::TMVRest(toolkit::TComponent *AOwner) : toolkit::TComponent(AOwner) {}

void TMVRest::AddHeader(const QString &AKey, const QString &AValue)
{
    if (breaksHeaderLine(AKey) || breaksHeaderLine(AValue))
        throw ERestRequestError(QStringLiteral("The header \"%1\" contains a line break").arg(AKey.simplified()));
    headers_.emplace_back(AKey.toUtf8(), AValue.toUtf8());
}

void TMVRest::AddBody(const QString &ABody, const QString &AContentType) { setBody(ABody.toUtf8(), AContentType); }

void TMVRest::AddStreamBody(toolkit::TStream *ABody, const QString &AContentType)
{
    // A null stream gives an empty body, but the content type is still set.
    setBody(ABody ? ABody->readToEnd() : QByteArray(), AContentType);
}

void TMVRest::setBody(QByteArray body, const QString &contentType)
{
    // Checked before assigning, so a rejected content type leaves the earlier body and type in
    // place.
    if (breaksHeaderLine(contentType))
        throw ERestRequestError(QStringLiteral("The header \"Content-Type\" contains a line break"));
    body_ = std::move(body);
    contentType_ = contentType.toUtf8();
}

void TMVRest::Execute()
{
    // Cleared first, so after a network failure only lastError_ describes the call.
    Response.clear();
    statusCode_ = 0;
    lastError_.clear();

    platform::HttpRequest request;
    request.method = methodName(Method);
    request.url = BaseURL;
    if (!Accept.isEmpty())
        request.headers.emplace_back("Accept", Accept.toUtf8());
    if (!contentType_.isEmpty())
        request.headers.emplace_back("Content-Type", contentType_);
    // Headers from AddHeader follow Accept and Content-Type, in the order they were added.
    request.headers.insert(request.headers.end(), headers_.begin(), headers_.end());
    request.body = body_;
    request.limits = platform::TransferLimits::forCurrentThread(platform::settings().integer(kScriptHttpTimeoutMs));

    platform::HttpResponse reply;
    try {
        reply = platform::httpTransport().send(request);
    } catch (const platform::ENetworkError &error) {
        lastError_ = error.message();
        return;
    }
    statusCode_ = reply.status;
    // Response holds the JSON as rewritten by jsonText, never the raw body. It is filled even for
    // an error status whose body is JSON.
    const services::ParsedJson json = services::ParseJsonText(std::string_view(reply.body.constData(), reply.body.size()));
    if (json.ok())
        Response = services::jsonText(json.value);
    // A failing status takes precedence over a non-JSON body; for example, 500 with HTML gives
    // "The server answered with status 500".
    if (!platform::isSuccessStatus(reply.status))
        lastError_ = QStringLiteral("The server answered with status %1").arg(reply.status);
    else if (!json.ok())
        lastError_ = QStringLiteral("The reply is not JSON");
}

} // namespace host
