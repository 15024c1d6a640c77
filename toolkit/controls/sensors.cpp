/*
 * Keeps the installed sensor provider and drives the sensor components from it. SensorProvider
 * falls back to a static null provider. TSensorComponent::SetActive creates the sensor only when
 * the provider offers one, then listens to the provider's changed signal and turns it into
 * OnDataChanged.
 */
#include "toolkit/controls/sensors.h"

namespace toolkit {

// ---- the provider ------------------------------------------------------------------------------

namespace {
// Null means nothing is installed, and SensorProvider returns the null provider.
TSensorProvider *installedProvider = nullptr;
} // namespace

TSensorProvider &SensorProvider()
{
    static TNullSensorProvider none;
    return installedProvider ? *installedProvider : none;
}

// Each scope saves the provider it replaces, so nested scopes restore providers in reverse order.
TScopedSensorProvider::TScopedSensorProvider(TSensorProvider &provider) : previous_(installedProvider)
{
    installedProvider = &provider;
}

TScopedSensorProvider::~TScopedSensorProvider() { installedProvider = previous_; }

// ---- sensors -------------------------------------------------------------------------------------

bool TCustomSensor::Start()
{
    // Start succeeds only in the Ready state.
    started_ = state_ == TSensorState::Ready;
    return started_;
}

TSensorComponent::TSensorComponent(TComponent *owner) : TComponent(owner) {}

void TSensorComponent::SetActive(bool value)
{
    // Setting the same value again does nothing and fires no OnStateChanged.
    if (value == active_)
        return;
    active_ = value;
    // If the provider offers no sensor, active_ still becomes true, no sensor is made and no
    // signal is connected, yet OnStateChanged still fires once.
    if (value && providerHasSensor()) {
        makeSensor();
        int chosen = 0;
        if (!OnSensorChoosing.fire(this, 1, chosen))
            return;
        // UniqueConnection keeps a second activation from adding a duplicate connection.
        connect(&SensorProvider(), &TSensorProvider::changed, this, &TSensorComponent::providerChanged,
                Qt::UniqueConnection);
    } else if (!value) {
        disconnect(&SensorProvider(), &TSensorProvider::changed, this, &TSensorComponent::providerChanged);
        dropSensor();
    }
    (void)OnStateChanged.fire(this);
}

void TSensorComponent::providerChanged()
{
    // Changes arriving while inactive, or after the sensor has gone, raise no OnDataChanged.
    if (active_ && providerHasSensor())
        DispatchGuarded([this] { return OnDataChanged.fire(this); });
}

TOrientationSensor::TOrientationSensor(TComponent *AOwner) : TSensorComponent(AOwner) {}

TOrientationSensor::~TOrientationSensor() { beginDestroy(); }

void TOrientationSensor::makeSensor() { sensor_ = std::make_unique<TCustomOrientationSensor>(); }

TMotionSensor::TMotionSensor(TComponent *AOwner) : TSensorComponent(AOwner) {}

TMotionSensor::~TMotionSensor() { beginDestroy(); }

void TMotionSensor::makeSensor() { sensor_ = std::make_unique<TCustomMotionSensor>(); }

} // namespace toolkit
