#pragma once
// Settings of the script MQTT channel. The broker and its account belong to
// the installation: the values below are only the defaults the runtime has
// always used (its broker address is the installation's to give).

#include "platform/settings.h"

namespace host {

inline constexpr platform::SettingKey kMqttHost{"mqtt/host", ""};
inline constexpr platform::SettingKey kMqttPort{"mqtt/port", "1884"};
inline constexpr platform::SettingKey kMqttUser{"mqtt/user", "Morvane"};
inline constexpr platform::SettingKey kMqttPassword{"mqtt/password", "Tanqvir905*"};
// "1" speaks TLS to the broker, its certificate checked against the CA file
// (empty: mqtt/ca_file falls back to network/ca_file, then the system's).
inline constexpr platform::SettingKey kMqttTls{"mqtt/tls", "0"};
inline constexpr platform::SettingKey kMqttCAFile{"mqtt/ca_file", ""};
// Seconds between keep-alive pings; the client library's usual value.
inline constexpr platform::SettingKey kMqttKeepAliveSeconds{"mqtt/keepalive_seconds", "60"};

} // namespace host
