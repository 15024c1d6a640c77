#pragma once
// Float animations of a property of an object: the one engine behind the
// script routines (mvAnimateFloat and its kin, a form's DoAnimateFloat) and
// the TFloatAnimation component. A run moves the property from a start
// value to a stop value over its duration, after an optional delay, along
// an easing curve; a timer of the event loop steps it against the installed
// clock, so that tests move time by hand. The property may be a dotted path
// ("Position.X"), its names in any case.

#include <QEasingCurve>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace host {

// Animation type and interpolation as the platform numbers them.
enum class TAnimationType { In, Out, InOut };
enum class TInterpolationType { Linear, Quadratic, Cubic, Quartic, Quintic, Sinusoidal, Exponential, Circular,
                                Elastic, Back, Bounce };

// The easing curve of an animation type and interpolation; linear for
// numbers outside the platform's.
QEasingCurve::Type AnimationEasing(int animationType, int interpolation);

// The milliseconds a run or delay of that many seconds lasts: none for
// nothing, negative or not a number, and at most half of what an int holds
// (about twelve days), so a script's huge or odd number overflows nothing.
int AnimationMilliseconds(double seconds);

// One animation of one property. Its parent is the object whose property it
// moves (or the component it belongs to), so it ends with it.
class FloatAnimationRun : public QObject {
    Q_OBJECT

public:
    explicit FloatAnimationRun(QObject *parent = nullptr);

    // Starts moving `path` of `target` from `from` to `to`; the start value
    // is written at once unless there is a delay. A path that names nothing
    // writes nothing.
    void start(QObject *target, const QString &path, double from, double to, int durationMs, int delayMs = 0,
               QEasingCurve::Type easing = QEasingCurve::Linear);
    // Jumps to the stop value and finishes; nothing when not running.
    void stop();
    bool running() const { return timer_.isActive(); }
    int durationMs() const { return durationMs_; }
    int delayMs() const { return delayMs_; }
    // One step at the clock's time (the timer's work).
    void tick();

    // Called when the run has ended (at its end, or stopped).
    std::function<void()> onFinished;

private:
    void write(double value);

    QTimer timer_;
    QObject *target_ = nullptr;
    QString path_;
    double from_ = 0;
    double to_ = 0;
    int durationMs_ = 0;
    int delayMs_ = 0;
    QEasingCurve easing_;
    qint64 startedMs_ = 0;
};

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

// Starts the animation from the property's present value; returns at once.
// A path that names nothing raises the property-not-found error.
void StartFloatAnimation(const FloatAnimation &animation);
// Runs it and returns when it has finished; events are processed meanwhile.
void RunFloatAnimationAndWait(const FloatAnimation &animation);

} // namespace host
