#pragma once
// The HTTP remote-invocation object that a SOAP interface is bound to: it
// knows where the service is (an endpoint URL, or a WSDL document with the
// service and port whose address to use) and sends each call as a SOAP
// envelope over the runtime's blocking HTTP client (certificate checks on,
// time-out from the settings). Several interfaces may share one object; it
// may be used from a pool task.

#include "host/soap/soap_envelope.h"
#include "platform/settings.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <memory>

namespace host::soap {

class HttpRemoteInvoker {
public:
    QString URL() const { return read(url_); }
    void SetURL(const QString &url) { write(url_, url); }
    // With a WSDL location the endpoint is the address that the document
    // gives for Port of Service (read once per location, service and port);
    // the URL is not used then.
    QString WSDLLocation() const { return read(wsdlLocation_); }
    void SetWSDLLocation(const QString &location) { write(wsdlLocation_, location); }
    QString Service() const { return read(service_); }
    void SetService(const QString &service) { write(service_, service); }
    QString Port() const { return read(port_); }
    void SetPort(const QString &port) { write(port_, port); }

    // Sends one call and returns its result. Raises ESoapError for an
    // address that is not a full http(s) address and for arguments XML
    // cannot carry, ESoapConnectionError when no answer comes (within the
    // time-out), ESoapFault for a fault, ESoapReplyError for anything else
    // that is not the operation's response.
    QString Invoke(const SoapInterfaceInfo &interfaceInfo, const SoapOperation &operation,
                   const QStringList &arguments);

private:
    QString read(const QString &field) const;
    void write(QString &field, const QString &value);
    QString endpoint();

    mutable QMutex mutex_;
    QString url_;
    QString wsdlLocation_;
    QString service_;
    QString port_;
    // The WSDL last read, and the endpoint it gave.
    QString resolvedKey_;
    QString resolvedEndpoint_;
};

// Where an interface is when its caller gives no address: two paths on the
// server ("scheme://host[:port]") of a setting.
struct SoapDefaultAddresses {
    platform::SettingKey Server;
    QString WSDLPath;
    QString EndpointPath;
};

// The binding rule of the interface factories: an empty address takes the
// default (the WSDL location with useWSDL, else the endpoint); a given object
// is used as it is, else a new one is made; with useWSDL the address becomes
// its WSDL location and the interface's service and port are set, otherwise
// its URL.
std::shared_ptr<HttpRemoteInvoker> BindRemoteInvoker(bool useWSDL, const QString &address,
                                                     const SoapDefaultAddresses &defaults,
                                                     const SoapInterfaceInfo &interfaceInfo,
                                                     std::shared_ptr<HttpRemoteInvoker> invoker);

} // namespace host::soap
