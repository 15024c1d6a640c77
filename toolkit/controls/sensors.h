/*
 * Declares the scriptable sensor components, which read the installed sensor provider. A
 * TSensorComponent turns Active on and off; its subclasses supply the three hooks that check for a
 * sensor and create or drop it. TCustomOrientationSensor and TCustomMotionSensor hold no readings
 * of their own: each getter asks the provider on every call. OnSensorChoosing fires while a sensor
 * is being set up, OnStateChanged after Active changes, and OnDataChanged when the provider
 * reports a change.
 */
#pragma once
// The sensor components scripts and forms use: TOrientationSensor and
// TMotionSensor, each with the sensor it found (TCustomOrientationSensor,
// TCustomMotionSensor) when it is active and the provider offers one. On
// the desktop no sensor is found: Sensor stays nil and nothing is reported.

#include "toolkit/component.h"
#include "toolkit/controls/sensor_provider.h"
#include "toolkit/events.h"

#include <memory>

namespace toolkit {

// The state numbers of the platform's sensors.
enum class TSensorState { Added, Removed, Initializing, Ready, NoData, AccessDenied, Error };

// Tracks only a state and a started flag; the readings come from the subclasses.
class TCustomSensor : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int State READ State)
    Q_PROPERTY(bool Started READ Started)

public:
    // The enum value exposed as a plain int.
    int State() const { return int(state_); }
    bool Started() const { return started_; }
    Q_INVOKABLE bool Start();
    Q_INVOKABLE void Stop() { started_ = false; }

protected:
    // Starts at Ready, so Start succeeds unless a subclass changes the state.
    TSensorState state_ = TSensorState::Ready;
    bool started_ = false;
};

class TCustomOrientationSensor : public TCustomSensor {
    Q_OBJECT
    Q_PROPERTY(double TiltX READ TiltX)
    Q_PROPERTY(double TiltY READ TiltY)
    Q_PROPERTY(double TiltZ READ TiltZ)
    Q_PROPERTY(double HeadingX READ HeadingX)
    Q_PROPERTY(double HeadingY READ HeadingY)
    Q_PROPERTY(double HeadingZ READ HeadingZ)

public:
    // Reads the provider at call time, so the value follows the provider installed now, not the
    // one present at activation.
    double TiltX() const { return SensorProvider().orientation().TiltX; }
    double TiltY() const { return SensorProvider().orientation().TiltY; }
    double TiltZ() const { return SensorProvider().orientation().TiltZ; }
    double HeadingX() const { return SensorProvider().orientation().HeadingX; }
    double HeadingY() const { return SensorProvider().orientation().HeadingY; }
    double HeadingZ() const { return SensorProvider().orientation().HeadingZ; }
};

class TCustomMotionSensor : public TCustomSensor {
    Q_OBJECT
    Q_PROPERTY(double AccelerationX READ AccelerationX)
    Q_PROPERTY(double AccelerationY READ AccelerationY)
    Q_PROPERTY(double AccelerationZ READ AccelerationZ)
    Q_PROPERTY(double AngleAccelX READ AngleAccelX)
    Q_PROPERTY(double AngleAccelY READ AngleAccelY)
    Q_PROPERTY(double AngleAccelZ READ AngleAccelZ)
    Q_PROPERTY(double Speed READ Speed)

public:
    // As with orientation, each read asks the installed provider again; nothing is cached.
    double AccelerationX() const { return SensorProvider().motion().AccelerationX; }
    double AccelerationY() const { return SensorProvider().motion().AccelerationY; }
    double AccelerationZ() const { return SensorProvider().motion().AccelerationZ; }
    double AngleAccelX() const { return SensorProvider().motion().AngleAccelX; }
    double AngleAccelY() const { return SensorProvider().motion().AngleAccelY; }
    double AngleAccelZ() const { return SensorProvider().motion().AngleAccelZ; }
    double Speed() const { return SensorProvider().motion().Speed; }
};

// The platform's sensor-choosing event: the handler may pick another of the
// sensors found (by index).
using TSensorChoosingEvent = THandler<QObject *, int, int &>;

// What both sensor components do: activation, finding the sensor, events.
class TSensorComponent : public TComponent {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)

public:
    bool Active() const { return active_; }
    void SetActive(bool value);

    // Arguments are the sender, the number of sensors offered, and the index of the chosen sensor,
    // passed by reference.
    TEventSlot<TSensorChoosingEvent> OnSensorChoosing{this, "OnSensorChoosing"};
    TEventSlot<TNotifyEvent> OnStateChanged{this, "OnStateChanged"};
    TEventSlot<TNotifyEvent> OnDataChanged{this, "OnDataChanged"};

protected:
    explicit TSensorComponent(TComponent *owner);
    // SetActive calls providerHasSensor first and calls makeSensor only when it returns true;
    // dropSensor is called on deactivation.
    virtual bool providerHasSensor() const = 0;
    virtual void makeSensor() = 0;
    virtual void dropSensor() = 0;

private:
    void providerChanged();

    bool active_ = false;
};

class TOrientationSensor : public TSensorComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TCustomOrientationSensor *Sensor READ Sensor STORED false)

public:
    Q_INVOKABLE explicit TOrientationSensor(toolkit::TComponent *AOwner = nullptr);
    ~TOrientationSensor() override;
    // Null while inactive, and also when the provider offered no orientation sensor at activation.
    TCustomOrientationSensor *Sensor() const { return sensor_.get(); }

protected:
    bool providerHasSensor() const override { return SensorProvider().hasOrientation(); }
    void makeSensor() override;
    void dropSensor() override { sensor_.reset(); }

private:
    // Owned here: created when the component becomes active and destroyed when it becomes
    // inactive.
    std::unique_ptr<TCustomOrientationSensor> sensor_;
};

class TMotionSensor : public TSensorComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TCustomMotionSensor *Sensor READ Sensor STORED false)

public:
    Q_INVOKABLE explicit TMotionSensor(toolkit::TComponent *AOwner = nullptr);
    ~TMotionSensor() override;
    // Null while inactive or when no motion sensor was offered.
    TCustomMotionSensor *Sensor() const { return sensor_.get(); }

protected:
    bool providerHasSensor() const override { return SensorProvider().hasMotion(); }
    void makeSensor() override;
    void dropSensor() override { sensor_.reset(); }

private:
    // Created and destroyed the same way as the orientation sensor.
    std::unique_ptr<TCustomMotionSensor> sensor_;
};

} // namespace toolkit
