#pragma once
// The program's one location manager, made on first use and owned by the
// application object, so it goes with the other run-long objects at the end
// of the run. The desktop has no position sensor: a receiver's NMEA log
// named by the setting location/nmea_file stands in for one. Without a
// readable log the user has granted nothing, and starting the sensor leaves
// the application object's place as it was.

#include "platform/settings.h"

namespace shell {
class TMvLocationManager;
}

namespace shell::templates::detail {

inline constexpr platform::SettingKey kLocationNmeaFile{"location/nmea_file", ""};

TMvLocationManager &ProgramLocationManager();
// Frees it before the application object goes (tests; the next use makes
// a new one from the settings of then).
void ReleaseProgramLocationManager();

} // namespace shell::templates::detail
