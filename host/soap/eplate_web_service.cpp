/*
 * Exposes the meal service's single document-style operation. GetEPlateWebServiceSoap binds an
 * HttpRemoteInvoker through BindRemoteInvoker and wraps it in a proxy. Each DoOperation call hands
 * its one Param to that invoker, together with the interface description and the operation record.
 * The description and the default addresses are function-local statics, built once on first use.
 */
#include "host/soap/eplate_web_service.h"

#include "host/soap/soap_settings.h"

namespace host::soap {

EPlateWebServiceSoap::~EPlateWebServiceSoap() = default;

namespace {

// The placeholder namespace of web services that never set their own; the
// service's WSDL declares this one.
const QString kEPlateNamespace = QStringLiteral("http://tempuri.org/");

// Document style: the argument travels as the element Param, and the result is the child of
// DoOperationResponse named DoOperationResult.
const SoapOperation kDoOperation{QStringLiteral("DoOperation"), {QStringLiteral("Param")},
                                 QStringLiteral("DoOperationResult")};

class EPlateWebServiceProxy final : public EPlateWebServiceSoap {
public:
    explicit EPlateWebServiceProxy(std::shared_ptr<HttpRemoteInvoker> invoker) : invoker_(std::move(invoker)) {}

    QString DoOperation(const QString &Param) override
    {
        return invoker_->Invoke(EPlateWebServiceInfo(), kDoOperation, {Param});
    }
    std::shared_ptr<HttpRemoteInvoker> Invoker() const override { return invoker_; }

private:
    // Shared, so the invoker outlives the factory call and can also back other interfaces bound to
    // it.
    std::shared_ptr<HttpRemoteInvoker> invoker_;
};

} // namespace

const SoapInterfaceInfo &EPlateWebServiceInfo()
{
    // The action pattern is the namespace with the operation name appended, so DoOperation's
    // SOAPAction is that namespace followed by DoOperation.
    static const SoapInterfaceInfo info{
        kEPlateNamespace,
        kEPlateNamespace + QStringLiteral("%operationName%"),
        SoapStyle::Document,
        QStringLiteral("EPlateWebService"),
        QStringLiteral("EPlateWebServiceSoap"),
    };
    return info;
}

std::shared_ptr<EPlateWebServiceSoap> GetEPlateWebServiceSoap(bool UseWSDL, const QString &Addr,
                                                              std::shared_ptr<HttpRemoteInvoker> HTTPRIO)
{
    static const SoapDefaultAddresses defaults{kEPlateServer, QStringLiteral("/EMarts/EMeals/EMealsTR.asmx?WSDL"),
                                               QStringLiteral("/EMarts/EMeals/EMealsTR.asmx")};
    return std::make_shared<EPlateWebServiceProxy>(
        BindRemoteInvoker(UseWSDL, Addr, defaults, EPlateWebServiceInfo(), std::move(HTTPRIO)));
}

} // namespace host::soap
