/*
 * Sends SOAP calls over HTTP for the interface proxies. Invoke builds the envelope first and then
 * asks endpoint() for the address. It checks that address, warns once per host about plain HTTP,
 * posts through send() and leaves it to ReadSoapResponse to turn the reply into a result or an
 * error. In WSDL mode endpoint() fetches the document once per location, service and port and
 * caches the address it yields; all fields and that cache sit behind one mutex. BindRemoteInvoker
 * fills the fields from a caller's address, or from a server setting plus a default path.
 */
#include "host/soap/http_remote_invoker.h"

#include "host/soap/soap_errors.h"
#include "host/soap/soap_settings.h"
#include "host/soap/wsdl_address.h"
#include "services/cloud/cloud_errors.h"
#include "services/cloud/http_transport.h"
#include "services/cloud/web_helpers.h"

#include <QMutex>
#include <QSet>
#include <QUrl>
#include <QtDebug>

namespace host::soap {

namespace {

// The host only: paths and queries of a service address may carry data.
QString peerOf(const QUrl &url)
{
    return url.host().isEmpty() ? QStringLiteral("(no host)") : url.host();
}

QUrl checkedAddress(const QString &address)
{
    // Trimmed and parsed strictly. The scheme is compared without regard to case, and a host is
    // required, so a bare path such as "/EMarts/EMeals/EMealsTR.asmx" is refused before any
    // request. The message quotes the address untrimmed, as given.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))
        || url.host().isEmpty())
        throw ESoapError(QStringLiteral("The SOAP address \"%1\" is not a full http or https address").arg(address));
    return url;
}

// The wire format stays as the services define it, tokens included; say
// once per host that it leaves the machine unencrypted.
void warnWhenPlain(const QUrl &url)
{
    if (url.scheme().toLower() != QStringLiteral("http") || services::IsLoopbackHost(url.host()))
        return;
    // Function-local statics shared by every invoker in the process, so a host is warned about at
    // most once however many objects call it; the set is keyed by host alone, not by port.
    static QMutex mutex;
    static QSet<QString> warned;
    QMutexLocker lock(&mutex);
    if (!warned.contains(url.host())) {
        warned.insert(url.host());
        qWarning().noquote() << "SOAP calls to" << url.host() << "travel unencrypted (plain HTTP)";
    }
}

services::HttpResponse send(services::HttpRequest request)
{
    // The time-out is read on each call, so a changed setting takes effect on the next call. Only
    // transport connection errors are mapped, and their message is kept.
    request.timeoutMs = platform::settings().integer(kSoapTimeoutMs);
    try {
        return services::httpTransport().send(request);
    } catch (const services::ECloudConnectionError &error) {
        throw ESoapConnectionError(error.message());
    }
}

} // namespace

// Returns a copy taken under the lock, so a reader never sees a field while another thread is
// writing it.
QString HttpRemoteInvoker::read(const QString &field) const
{
    QMutexLocker lock(&mutex_);
    return field;
}

void HttpRemoteInvoker::write(QString &field, const QString &value)
{
    QMutexLocker lock(&mutex_);
    field = value;
}

QString HttpRemoteInvoker::endpoint()
{
    // The lock is held across the WSDL fetch, so other calls on this object wait for the first
    // resolution instead of fetching the document again.
    QMutexLocker lock(&mutex_);
    if (wsdlLocation_.isEmpty())
        return url_;
    // Changing any of location, service or port gives a new key, and the next call reads the
    // document anew.
    const QString key = wsdlLocation_ + u'\n' + service_ + u'\n' + port_;
    if (key == resolvedKey_)
        return resolvedEndpoint_;

    const QUrl wsdlUrl = checkedAddress(wsdlLocation_);
    warnWhenPlain(wsdlUrl);
    services::HttpRequest request;
    request.url = wsdlLocation_.trimmed();
    const services::HttpResponse response = send(request);
    if (!services::isSuccessStatus(response.status))
        throw ESoapReplyError(
            QStringLiteral("%1 answered HTTP %2 for the WSDL").arg(peerOf(wsdlUrl)).arg(response.status));
    resolvedEndpoint_ = SoapAddressFromWsdl(response.body, service_, port_, request.url, peerOf(wsdlUrl));
    // The key is stored only after a successful read, so a failed fetch or parse is retried on the
    // next call.
    resolvedKey_ = key;
    return resolvedEndpoint_;
}

QString HttpRemoteInvoker::Invoke(const SoapInterfaceInfo &interfaceInfo, const SoapOperation &operation,
                                  const QStringList &arguments)
{
    services::HttpRequest request;
    request.method = "POST";
    // Built before the address is resolved, so a wrong argument count or a character XML cannot
    // hold fails with no network traffic, not even the WSDL fetch.
    request.body = BuildSoapRequest(interfaceInfo, operation, arguments);
    const QString address = endpoint();
    const QUrl url = checkedAddress(address);
    warnWhenPlain(url);
    request.url = address.trimmed();
    request.headers = {{"Content-Type", "text/xml; charset=utf-8"},
                       {"SOAPAction", '"' + SoapActionOf(interfaceInfo, operation).toUtf8() + '"'}};
    const services::HttpResponse response = send(request);
    // The status is not checked here, because SOAP faults come with an error status;
    // ReadSoapResponse uses the status only when the body is no envelope.
    return ReadSoapResponse(response.body, response.status, interfaceInfo, operation, peerOf(url));
}

std::shared_ptr<HttpRemoteInvoker> BindRemoteInvoker(bool useWSDL, const QString &address,
                                                     const SoapDefaultAddresses &defaults,
                                                     const SoapInterfaceInfo &interfaceInfo,
                                                     std::shared_ptr<HttpRemoteInvoker> invoker)
{
    QString bound = address;
    if (bound.isEmpty()) {
        QString server = platform::settings().text(defaults.Server).trimmed();
        while (server.endsWith(u'/'))
            server.chop(1);
        bound = server + (useWSDL ? defaults.WSDLPath : defaults.EndpointPath);
    }
    if (!invoker)
        invoker = std::make_shared<HttpRemoteInvoker>();
    if (useWSDL) {
        invoker->SetWSDLLocation(bound);
        invoker->SetService(interfaceInfo.WsdlService);
        invoker->SetPort(interfaceInfo.WsdlPort);
    } else {
        invoker->SetURL(bound);
    }
    return invoker;
}

} // namespace host::soap
