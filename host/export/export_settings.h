#pragma once
// Settings of the export helpers (see platform/settings.h). The media server
// that pictures are uploaded to is the one the styled controls take their
// icons from (web/media_url).

#include "platform/settings.h"

namespace host {

// Whole-transfer limit of a picture upload.
inline constexpr platform::SettingKey kUploadTimeoutMs{"web/upload_timeout_ms", "60000"};
// Base URL of the map-pin image service; empty: markers carry no picture.
inline constexpr platform::SettingKey kMapPinURL{"web/map_pin_url", ""};
// The web map a record's place is opened in; empty: it is not opened.
inline constexpr platform::SettingKey kWebMapURL{"web/map_url", "https://www.openstreetmap.org"};

} // namespace host
