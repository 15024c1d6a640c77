#pragma once
// Time-outs of the HTTP and REST requests that scripts make. The connection
// and stall limits are the network's (platform/http_client.h).

#include "platform/settings.h"

namespace host {

// The whole of one script request, answer included.
inline constexpr platform::SettingKey kScriptHttpTimeoutMs{"web/script_timeout_ms", "30000"};

} // namespace host
