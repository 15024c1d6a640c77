#pragma once
// Where the sensor components read from. The desktop has no orientation or
// motion sensors, so the installed provider is a null one that offers none;
// tests install a fake that offers readings and changes them.

#include <QObject>

namespace toolkit {

struct TOrientationReading {
    double TiltX = 0, TiltY = 0, TiltZ = 0;
    double HeadingX = 0, HeadingY = 0, HeadingZ = 0;
};

struct TMotionReading {
    double AccelerationX = 0, AccelerationY = 0, AccelerationZ = 0;
    double AngleAccelX = 0, AngleAccelY = 0, AngleAccelZ = 0;
    double Speed = 0;
};

class TSensorProvider : public QObject {
    Q_OBJECT

public:
    virtual bool hasOrientation() const = 0;
    virtual TOrientationReading orientation() const = 0;
    virtual bool hasMotion() const = 0;
    virtual TMotionReading motion() const = 0;

signals:
    // New readings, or a sensor came or went.
    void changed();
};

class TNullSensorProvider final : public TSensorProvider {
    Q_OBJECT

public:
    bool hasOrientation() const override { return false; }
    TOrientationReading orientation() const override { return {}; }
    bool hasMotion() const override { return false; }
    TMotionReading motion() const override { return {}; }
};

// The installed provider; a null one until something else is installed.
TSensorProvider &SensorProvider();

// Installs a provider for its own lifetime and puts the previous one back.
class TScopedSensorProvider {
public:
    explicit TScopedSensorProvider(TSensorProvider &provider);
    ~TScopedSensorProvider();
    TScopedSensorProvider(const TScopedSensorProvider &) = delete;
    TScopedSensorProvider &operator=(const TScopedSensorProvider &) = delete;

private:
    TSensorProvider *previous_;
};

} // namespace toolkit
