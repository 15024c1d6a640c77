#pragma once
// Settings of the remote-service client (see platform/settings.h).

#include "platform/settings.h"

namespace host {

// The two words the client's login sends (encoded with the project's fixed
// token). The services the projects run expect exactly these; they are never
// logged.
inline constexpr platform::SettingKey kRemoteLoginCommand{"remote_service/login_command", "fbVgktl"};
inline constexpr platform::SettingKey kRemoteLoginData{"remote_service/login_data", "qrHollowFin"};

} // namespace host
