#pragma once
// The meal-ordering service: one generic document/literal operation, bound
// to an HTTP remote-invocation object by GetEPlateWebServiceSoap.

#include "host/soap/http_remote_invoker.h"

#include <QString>

#include <memory>

namespace host::soap {

class EPlateWebServiceSoap {
public:
    virtual ~EPlateWebServiceSoap();
    // The text of the response's "DoOperationResult".
    virtual QString DoOperation(const QString &Param) = 0;
    virtual std::shared_ptr<HttpRemoteInvoker> Invoker() const = 0;
};

const SoapInterfaceInfo &EPlateWebServiceInfo();

// Binds the interface as GetIMvRemoteService does; the defaults are on the
// server of the setting soap/eplate_server.
std::shared_ptr<EPlateWebServiceSoap> GetEPlateWebServiceSoap(bool UseWSDL = false, const QString &Addr = QString(),
                                                              std::shared_ptr<HttpRemoteInvoker> HTTPRIO = nullptr);

} // namespace host::soap
