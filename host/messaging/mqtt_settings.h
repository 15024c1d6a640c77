#pragma once
// Settings of the script MQTT channel. The broker and its account belong to
// the installation: no broker and no account is built in, and nothing is
// sent to a broker that the settings do not hold (an empty user name sends
// no user name and no password).

#include "platform/settings.h"

namespace host {

inline constexpr platform::SettingKey kMqttHost{"mqtt/host", ""};
inline constexpr platform::SettingKey kMqttPort{"mqtt/port", "1884"};
inline constexpr platform::SettingKey kMqttUser{"mqtt/user", ""};
inline constexpr platform::SettingKey kMqttPassword{"mqtt/password", ""};
// "1" speaks TLS to the broker, its certificate checked against the CA file
// (empty: mqtt/ca_file falls back to network/ca_file, then the system's).
inline constexpr platform::SettingKey kMqttTls{"mqtt/tls", "0"};
inline constexpr platform::SettingKey kMqttCAFile{"mqtt/ca_file", ""};
// Seconds between keep-alive pings; the client library's usual value.
inline constexpr platform::SettingKey kMqttKeepAliveSeconds{"mqtt/keepalive_seconds", "60"};
// The largest incoming message taken, in bytes; a larger one is dropped
// with a line in the script console (a picture sent as a stream fits).
inline constexpr platform::SettingKey kMqttMaxMessageBytes{"mqtt/max_message_bytes", "16777216"};

} // namespace host
