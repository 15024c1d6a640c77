#pragma once
// The position sensor the location manager reads: whether the user lets
// the program know where it is, an on/off switch, and a handler told each
// new position (with the one before) on the main thread while it is on.
// The desktop has no sensor of its own; TNmeaLocationSource reads a
// receiver's NMEA text.

#include "host/export/location_text.h"

#include <functional>

namespace shell {

class ILocationSource {
public:
    using LocationChanged =
        std::function<void(const host::TGeoPoint &oldLocation, const host::TGeoPoint &newLocation)>;

    virtual ~ILocationSource();
    virtual bool PermissionGranted() const = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool Active() const = 0;
    LocationChanged OnLocationChanged;
};

} // namespace shell
