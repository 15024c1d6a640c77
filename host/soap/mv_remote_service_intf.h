#pragma once
// The product's remote service: three text calls in remote-procedure style,
// bound to an HTTP remote-invocation object by GetIMvRemoteService.

#include "host/soap/http_remote_invoker.h"

#include <QString>

#include <memory>

namespace host::soap {

class IMvRemoteService {
public:
    virtual ~IMvRemoteService();
    virtual QString MvRemoteLogin(const QString &mvToken, const QString &mvCommand, const QString &mvData) = 0;
    virtual QString MvRemoteExec(const QString &mvToken, const QString &mvCommand, const QString &mvData) = 0;
    virtual QString MvRemoteRegister(const QString &mvToken, const QString &mvCommand, const QString &mvData) = 0;
    // The object the interface is bound to.
    virtual std::shared_ptr<HttpRemoteInvoker> Invoker() const = 0;
};

const SoapInterfaceInfo &MvRemoteServiceInfo();

// Binds the interface. An empty Addr takes the default: the WSDL location
// with UseWSDL, else the endpoint, both on the server of the setting
// soap/remote_service_server. With UseWSDL the address is the WSDL location
// and the service and port names are set; otherwise it is the endpoint.
// Without an HTTPRIO a new one is made; a given one is used (and shared) as
// it is.
std::shared_ptr<IMvRemoteService> GetIMvRemoteService(bool UseWSDL = false, const QString &Addr = QString(),
                                                      std::shared_ptr<HttpRemoteInvoker> HTTPRIO = nullptr);

} // namespace host::soap
