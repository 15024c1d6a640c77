#pragma once
// TMvLocationManager: one position reading for scripts. Starting it asks
// the sensor whether the user lets the program know where it is and, when
// so, switches the sensor on; the first position that arrives is kept as
// texts written with the program's format settings, stored in the
// application object's LocationValue as "latitude|longitude", and the
// sensor goes off again (one reading per start).

#include "shell/loading/location_source.h"

#include <QString>

#include <memory>

namespace shell {

struct TLocationInfo {
    QString Latitude;
    QString Longitude;
};

inline const QString kLocationPermissionNotGranted = QStringLiteral("Permission was not granted");

class TMvLocationManager final {
public:
    // The manager owns the sensor; with isLocationActive the permission is
    // asked at once.
    TMvLocationManager(bool isLocationActive, std::unique_ptr<ILocationSource> sensor);
    ~TMvLocationManager();
    TMvLocationManager(const TMvLocationManager &) = delete;
    TMvLocationManager &operator=(const TMvLocationManager &) = delete;

    // Asks for the permission again and, when granted, takes one reading.
    void StartLocationSensor();
    void StopLocationSensor();
    void StopLocationProcess() {}
    // "latitude|longitude" of the last reading; without the permission the
    // user is told so and the text is empty.
    QString GetLocationInfo() const;

    bool isLocationSensorActive = false;
    bool wasPermissonGranted = false;
    ILocationSource *BtLocationSensor() const { return sensor_.get(); }
    TLocationInfo BtLocationInfo;

private:
    void permissionStep();
    void locationChanged(const host::TGeoPoint &newLocation);

    std::unique_ptr<ILocationSource> sensor_;
};

} // namespace shell
