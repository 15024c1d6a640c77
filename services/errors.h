#pragma once
// Errors of the common services that have no class of their own elsewhere.

#include "rtl/exception.h"

namespace services {

// The text cipher refused its input (empty key, damaged cipher text) or its
// settings.
RTL_DECLARE_EXCEPTION(ECipherError, rtl::Exception)

} // namespace services

namespace services {

// A text file could not be written: "Cannot create file "path". reason".
RTL_DECLARE_EXCEPTION(EFCreateError, rtl::Exception)
// A file could not be read: "Cannot open file "path". reason".
RTL_DECLARE_EXCEPTION(EFOpenError, rtl::Exception)

} // namespace services

namespace services {

// JSON that cannot be written: a value nested deeper than kMaxJsonDepth.
RTL_DECLARE_EXCEPTION(EJsonError, rtl::Exception)

} // namespace services
