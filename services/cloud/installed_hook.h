#pragma once
// The hook template under its former name, for code outside services/ that
// still includes this header; new code includes platform/installed_hook.h.

#include "platform/installed_hook.h"

namespace services {
using platform::InstalledHook;
} // namespace services
