#pragma once
// Float animations of a property of an object, on Qt's animation framework.
// The property may be a dotted path ("Position.X"): every name but the last
// selects an object property of the object before it. The animation belongs
// to the target object, so it ends with it.

#include <QString>

class QObject;

namespace host {

// Animation type and interpolation as the platform numbers them.
enum class TAnimationType { In, Out, InOut };
enum class TInterpolationType { Linear, Quadratic, Cubic, Quartic, Quintic, Sinusoidal, Exponential, Circular,
                                Elastic, Back, Bounce };

struct FloatAnimation {
    QObject *object = nullptr;
    QString propertyPath;
    double newValue = 0;
    double durationSeconds = 0;
    double delaySeconds = 0;
    int animationType = 0;
    int interpolation = 0;
};

// The seconds a script's duration (or delay) number means: above 10 it counts
// tenths of a second (15 is 1.5 s), otherwise seconds (5 is 5 s).
double ScriptAnimationSeconds(int number);

// Starts the animation; returns at once. A path that names nothing raises
// the property-not-found error.
void StartFloatAnimation(const FloatAnimation &animation);
// Runs it and returns when it has finished; events are processed meanwhile.
void RunFloatAnimationAndWait(const FloatAnimation &animation);

} // namespace host
