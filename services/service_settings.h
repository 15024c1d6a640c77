#pragma once
// Settings of the common services with their built-in values (see
// platform/settings.h). The cipher's IV and the scramble constants are shared
// with the cloud and with data already encrypted, so their defaults must not
// change.

#include "platform/settings.h"

namespace services {

inline constexpr platform::SettingKey kCipherIV{"cipher/iv", "zlmkunbhgtrcvfxe"};
// ScrambleText maps each UTF-16 unit c to (c * multiplier + addend) mod 65536;
// the multiplier must be odd so that the cloud can invert the map.
inline constexpr platform::SettingKey kScrambleMultiplier{"cipher/scramble_multiplier", "7"};
inline constexpr platform::SettingKey kScrambleAddend{"cipher/scramble_addend", "13"};

// The cloud service host (shared with the cloud client).
inline constexpr platform::SettingKey kCloudHost{"cloud/host", ""};
// The internet check connects here; an empty host means the cloud host.
inline constexpr platform::SettingKey kProbeHost{"network/probe_host", ""};
inline constexpr platform::SettingKey kProbePort{"network/probe_port", "443"};
inline constexpr platform::SettingKey kProbeTimeoutMs{"network/probe_timeout_ms", "2000"};

} // namespace services
