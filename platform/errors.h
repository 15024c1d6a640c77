#pragma once
// Errors of the platform layer.

#include "rtl/exception.h"

namespace platform {

// Data errors of datasets and their fields ("Field 'X' not found"...).
RTL_DECLARE_EXCEPTION(EDatabaseError, rtl::Exception)
// Misuse of the platform services (a dialog nobody answers in a test, a
// hand-over to the main thread without an application object).
RTL_DECLARE_EXCEPTION(EPlatformError, rtl::Exception)

} // namespace platform
