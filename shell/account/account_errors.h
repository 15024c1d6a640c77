#pragma once
// Errors of the account screens' own set-up (not of the user's input, which
// the screens report in their labels and messages).

#include "rtl/exception.h"

namespace shell {

RTL_DECLARE_EXCEPTION(EAccountSetupError, rtl::Exception)

} // namespace shell
