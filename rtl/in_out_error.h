#pragma once
// EInOutError: what a failed file operation of the run time raises, with the
// platform's error code and its text ("File not found" for 2, "File not open"
// for 103...).

#include "rtl/exception.h"

namespace rtl {

// The codes the run time's file routines raise.
enum InOutErrorCode : int {
    kFileNotFound = 2,
    kInvalidFileName = 3,
    kAccessDenied = 5,
    kReadPastEndOfFile = 100,
    kDiskFull = 101,
    kFileNotOpen = 103,
    kFileNotOpenForInput = 104,
    kFileNotOpenForOutput = 105,
};

class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);
    QString className() const override { return QStringLiteral("EInOutError"); }
    int ErrorCode() const { return errorCode_; }

private:
    int errorCode_;
};

// The text of a code; "Unknown Run-Time error : 012" for codes without one.
QString InOutErrorMessage(int errorCode);

} // namespace rtl
