#pragma once
// A position sensor fed from NMEA text (a receiver's log, a fixture): each
// time it is switched on it reports the next fix of the text, on the main
// thread after the current event, as a sensor would; after the last fix it
// stays silent. Whether the user granted the permission is given.

#include "shell/loading/location_nmea.h"
#include "shell/loading/location_source.h"

#include <QObject>

#include <cstddef>
#include <vector>

namespace shell {

class TNmeaLocationSource final : public QObject, public ILocationSource {
public:
    TNmeaLocationSource(const QString &nmeaText, bool permissionGranted);

    bool PermissionGranted() const override { return permissionGranted_; }
    void SetActive(bool active) override;
    bool Active() const override { return active_; }

private:
    void reportNextFix();

    std::vector<host::TGeoPoint> fixes_;
    std::size_t next_ = 0;
    host::TGeoPoint last_;
    bool permissionGranted_;
    bool active_ = false;
};

} // namespace shell
