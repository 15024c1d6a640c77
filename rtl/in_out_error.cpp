/*
 * Maps run-time file error codes to their message text, and builds EInOutError from that text and
 * the code.
 */
#include "rtl/in_out_error.h"

namespace rtl {

// The base Exception receives the code's text, and the code is kept alongside it for ErrorCode.
EInOutError::EInOutError(int errorCode) : Exception(InOutErrorMessage(errorCode)), errorCode_(errorCode) {}

QString InOutErrorMessage(int errorCode)
{
    switch (errorCode) {
    case 2: return QStringLiteral("File not found");
    case 3: return QStringLiteral("Invalid filename");
    case 4: return QStringLiteral("Too many open files");
    case 5: return QStringLiteral("Access denied");
    case 6: return QStringLiteral("Invalid file handle");
    case 15: return QStringLiteral("Invalid drive specified");
    case 100: return QStringLiteral("Read past end of file");
    case 101: return QStringLiteral("Disk Full");
    case 102: return QStringLiteral("File not assigned");
    case 103: return QStringLiteral("File not open");
    case 104: return QStringLiteral("File not open for input");
    case 105: return QStringLiteral("File not open for output");
    case 106: return QStringLiteral("Invalid input");
    // Width 3 is only a minimum, so a code such as 1234 prints in full.
    default: return QStringLiteral("Unknown Run-Time error : %1").arg(errorCode, 3, 10, QLatin1Char('0'));
    }
}

} // namespace rtl
