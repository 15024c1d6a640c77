#pragma once
// Errors of the toolkit, with the class names and texts the platform gives
// them, so scripts catch them by the names they know.

#include "rtl/exception.h"

namespace toolkit {

// Component names and ownership ("A component named %s already exists").
RTL_DECLARE_EXCEPTION(EComponentError, rtl::Exception)
// A call the object cannot take in its state (assigning between unrelated
// classes, freeing a part of another object).
RTL_DECLARE_EXCEPTION(EInvalidOperation, rtl::Exception)
// Indexes out of range ("List index out of bounds (%d)").
RTL_DECLARE_EXCEPTION(EListError, rtl::Exception)
// Form texts: reading and writing, unknown classes, malformed text.
RTL_DECLARE_EXCEPTION(EFilerError, rtl::Exception)
RTL_DECLARE_EXCEPTION(EReadError, EFilerError)
RTL_DECLARE_EXCEPTION(EWriteError, EFilerError)
RTL_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
RTL_DECLARE_EXCEPTION(EParserError, rtl::Exception)
// Files and pictures.
RTL_DECLARE_EXCEPTION(EFOpenError, rtl::Exception)
RTL_DECLARE_EXCEPTION(EFCreateError, rtl::Exception)
RTL_DECLARE_EXCEPTION(EBitmapLoadingFailed, rtl::Exception)

} // namespace toolkit
