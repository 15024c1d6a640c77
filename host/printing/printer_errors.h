#pragma once
// Errors of the printing service. BeginDoc shows them to the user; DrawText
// and the settings methods raise them to the script.

#include "rtl/exception.h"

namespace host::printing {

RTL_DECLARE_EXCEPTION(EPrinterError, rtl::Exception)

} // namespace host::printing
