/*
 * Wraps an owned ILocationSource so that each start checks the permission, switches the sensor on
 * and keeps only the first position reported. locationChanged writes that position with
 * rtl::FloatToStr into BtLocationInfo and, when an application object exists, into fLocationValue
 * as "latitude|longitude". It then stops the sensor. The sensor's callback captures this, so the
 * destructor clears it.
 */
#include "shell/loading/location_manager.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "rtl/conversions.h"
#include "services/base_dialogs.h"

namespace shell {

ILocationSource::~ILocationSource() = default;

TMvLocationManager::TMvLocationManager(bool isLocationActive, std::unique_ptr<ILocationSource> sensor)
    : isLocationSensorActive(isLocationActive), sensor_(std::move(sensor))
{
    // The sensor always starts off; the constructor at most asks for the permission.
    sensor_->SetActive(false);
    sensor_->OnLocationChanged = [this](const host::TGeoPoint &, const host::TGeoPoint &newLocation) {
        locationChanged(newLocation);
    };
    if (isLocationSensorActive)
        permissionStep();
}

TMvLocationManager::~TMvLocationManager()
{
    StopLocationSensor();
    // Clearing the callback after the stop keeps any later report from calling into a destroyed
    // manager.
    sensor_->OnLocationChanged = nullptr;
}

void TMvLocationManager::permissionStep()
{
    // Each permission step forgets the last reading, so GetLocationInfo gives "|" after a restart
    // until a new position arrives.
    BtLocationInfo = TLocationInfo();
    wasPermissonGranted = sensor_->PermissionGranted();
}

void TMvLocationManager::StartLocationSensor()
{
    permissionStep();
    if (!wasPermissonGranted)
        return;
    isLocationSensorActive = true;
    sensor_->SetActive(true);
}

void TMvLocationManager::StopLocationSensor()
{
    isLocationSensorActive = false;
    sensor_->SetActive(false);
}

QString TMvLocationManager::GetLocationInfo() const
{
    if (wasPermissonGranted)
        return BtLocationInfo.Latitude + u'|' + BtLocationInfo.Longitude;
    // The message is shown on every call made without the permission.
    services::BtMes(kLocationPermissionNotGranted);
    return QString();
}

void TMvLocationManager::locationChanged(const host::TGeoPoint &newLocation)
{
    BtLocationInfo.Latitude = rtl::FloatToStr(newLocation.latitude);
    BtLocationInfo.Longitude = rtl::FloatToStr(newLocation.longitude);
    if (host::TMrvApp *app = host::MrvApp())
        app->fLocationValue = BtLocationInfo.Latitude + u'|' + BtLocationInfo.Longitude;
    StopLocationSensor();
}

} // namespace shell
