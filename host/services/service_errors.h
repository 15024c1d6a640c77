#pragma once
// Errors of the service objects that have no class of their own elsewhere.

#include "rtl/exception.h"

namespace host {

// Compressed data of the remote service that is not a zlib stream in Base64.
RTL_DECLARE_EXCEPTION(ERemoteDataError, rtl::Exception)

} // namespace host
