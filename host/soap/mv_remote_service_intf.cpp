/*
 * Exposes the product's remote service as three RPC-style calls that share the same three text
 * parameters. GetIMvRemoteService binds an HttpRemoteInvoker through BindRemoteInvoker. The proxy
 * passes each call's arguments, in parameter order, to that invoker along with the shared
 * interface description and the call's operation record.
 */
#include "host/soap/mv_remote_service_intf.h"

#include "host/soap/soap_settings.h"

namespace host::soap {

IMvRemoteService::~IMvRemoteService() = default;

namespace {

QStringList threeTexts() { return {QStringLiteral("mvToken"), QStringLiteral("mvCommand"), QStringLiteral("mvData")}; }

// The result name is empty because, in Rpc style, the response reader takes the first child of the
// response element whatever its name.
const SoapOperation kLogin{QStringLiteral("MvRemoteLogin"), threeTexts(), QString()};
const SoapOperation kExec{QStringLiteral("MvRemoteExec"), threeTexts(), QString()};
const SoapOperation kRegister{QStringLiteral("MvRemoteRegister"), threeTexts(), QString()};

class MvRemoteServiceProxy final : public IMvRemoteService {
public:
    explicit MvRemoteServiceProxy(std::shared_ptr<HttpRemoteInvoker> invoker) : invoker_(std::move(invoker)) {}

    QString MvRemoteLogin(const QString &mvToken, const QString &mvCommand, const QString &mvData) override
    {
        return invoker_->Invoke(MvRemoteServiceInfo(), kLogin, {mvToken, mvCommand, mvData});
    }
    QString MvRemoteExec(const QString &mvToken, const QString &mvCommand, const QString &mvData) override
    {
        return invoker_->Invoke(MvRemoteServiceInfo(), kExec, {mvToken, mvCommand, mvData});
    }
    QString MvRemoteRegister(const QString &mvToken, const QString &mvCommand, const QString &mvData) override
    {
        return invoker_->Invoke(MvRemoteServiceInfo(), kRegister, {mvToken, mvCommand, mvData});
    }
    std::shared_ptr<HttpRemoteInvoker> Invoker() const override { return invoker_; }

private:
    std::shared_ptr<HttpRemoteInvoker> invoker_;
};

} // namespace

const SoapInterfaceInfo &MvRemoteServiceInfo()
{
    // The action is the URN, a hash and the operation name, so MvRemoteExec is sent as
    // urn:umvRmServiceIntf-IMvRemoteService#MvRemoteExec. The service and port names are what WSDL
    // mode looks up in the document.
    static const SoapInterfaceInfo info{
        QStringLiteral("urn:umvRmServiceIntf-IMvRemoteService"),
        QStringLiteral("urn:umvRmServiceIntf-IMvRemoteService#%operationName%"),
        SoapStyle::Rpc,
        QStringLiteral("IMvRemoteServiceservice"),
        QStringLiteral("IMvRemoteServicePort"),
    };
    return info;
}

std::shared_ptr<IMvRemoteService> GetIMvRemoteService(bool UseWSDL, const QString &Addr,
                                                      std::shared_ptr<HttpRemoteInvoker> HTTPRIO)
{
    static const SoapDefaultAddresses defaults{kRemoteServiceServer,
                                               QStringLiteral("/MvService/mvRmSrvc.dll/wsdl/IMvRemoteService"),
                                               QStringLiteral("/MvService/mvRmSrvc.dll/soap/IMvRemoteService")};
    // The proxy keeps the invoker alive. A caller-given HTTPRIO is rebound in place, so every
    // interface sharing it sees the new address.
    return std::make_shared<MvRemoteServiceProxy>(
        BindRemoteInvoker(UseWSDL, Addr, defaults, MvRemoteServiceInfo(), std::move(HTTPRIO)));
}

} // namespace host::soap
