#pragma once
// Settings of the AI chat client. The service's address, the model and the
// access key are the installation's, never built in; a key that a script
// passes with SetToken takes the place of the configured one.

#include "platform/settings.h"

namespace host {

// Base address of the chat service, up to the version ("https://host/v1");
// requests go to <base>/chat/completions.
inline constexpr platform::SettingKey kChatBaseURL{"ai/base_url", ""};
// Model asked for; empty: none is named and the service chooses.
inline constexpr platform::SettingKey kChatModel{"ai/model", ""};
inline constexpr platform::SettingKey kChatApiKey{"ai/api_key", ""};
// A request during which nothing moves for this long is given up.
inline constexpr platform::SettingKey kChatTimeoutMs{"ai/timeout_ms", "120000"};

} // namespace host
