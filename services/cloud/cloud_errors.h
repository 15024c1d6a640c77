#pragma once
// Errors of the cloud client. Their messages never carry the token, the
// session key or a wire message: they may reach the console and the logs.

#include "rtl/exception.h"

namespace services {

// Base of the cloud client's own errors; also raised for calls the client
// refuses to make (a record kind without a procedure).
RTL_DECLARE_EXCEPTION(ECloudError, rtl::Exception)
// The request did not get an answer: no connection, refused, time-out,
// certificate not trusted.
RTL_DECLARE_EXCEPTION(ECloudConnectionError, ECloudError)
// The service answered with a status outside 2xx.
class ECloudHTTPError : public ECloudError {
public:
    ECloudHTTPError(QString message, int status) : ECloudError(std::move(message)), status_(status) {}
    QString className() const override { return QStringLiteral("ECloudHTTPError"); }
    int status() const { return status_; }

private:
    int status_;
};
// The answer is not in the agreed form (not the service envelope, rows that
// are not JSON, a sign-in answer that is not a session token).
RTL_DECLARE_EXCEPTION(ECloudReplyError, ECloudError)
// A query was about to leave without a session (no token or no key).
RTL_DECLARE_EXCEPTION(ECloudSessionError, ECloudError)
// The local login database could not be opened or read.
RTL_DECLARE_EXCEPTION(ELocalLoginDatabaseError, ECloudError)

} // namespace services
