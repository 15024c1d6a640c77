#pragma once
// Errors of the SOAP clients. Scripts see them by class name and message;
// messages name the service's host at most, never the arguments of a call
// (they carry tokens and login words).

#include "rtl/exception.h"

namespace host::soap {

RTL_DECLARE_EXCEPTION(ESoapError, rtl::Exception)
// The call got no answer: refused, unreachable, time-out, certificate not
// trusted.
RTL_DECLARE_EXCEPTION(ESoapConnectionError, ESoapError)
// The answer is not the SOAP envelope the operation expects (an HTML error
// page, a truncated or malformed document, a missing result).
RTL_DECLARE_EXCEPTION(ESoapReplyError, ESoapError)

// The service answered with a SOAP fault; the message is its fault string.
class ESoapFault : public ESoapError {
public:
    ESoapFault(QString faultString, QString faultCode) : ESoapError(std::move(faultString)), faultCode_(std::move(faultCode)) {}
    QString className() const override { return QStringLiteral("ESoapFault"); }
    const QString &faultCode() const { return faultCode_; }

private:
    QString faultCode_;
};

} // namespace host::soap
