/*
 * Turns script animation requests into property writes over time. started() resolves the dotted
 * path and then either writes the value at once or creates a FloatAnimationRun parented to the
 * object it moves. Each timer tick works out the elapsed time from the installed clock, minus the
 * delay, and writes the eased value. stop() writes the stop value and calls onFinished, which by
 * default deletes the run. RunFloatAnimationAndWait spins a local event loop until the run
 * finishes or is destroyed.
 */
#include "host/app/float_animation.h"

#include "host/app/host_errors.h"
#include "host/app/mv_rtti.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "toolkit/property_path.h"

#include <QEventLoop>
#include <QPointer>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace host {

// Rows are interpolations 1 to 10 and columns are In, Out and InOut; for example, interpolation 2
// with type 1 gives OutCubic.
QEasingCurve::Type AnimationEasing(int animationType, int interpolation)
{
    using E = QEasingCurve;
    // In, Out, InOut for each interpolation after Linear.
    static constexpr std::array<std::array<E::Type, 3>, 10> curves = {{
        {E::InQuad, E::OutQuad, E::InOutQuad},
        {E::InCubic, E::OutCubic, E::InOutCubic},
        {E::InQuart, E::OutQuart, E::InOutQuart},
        {E::InQuint, E::OutQuint, E::InOutQuint},
        {E::InSine, E::OutSine, E::InOutSine},
        {E::InExpo, E::OutExpo, E::InOutExpo},
        {E::InCirc, E::OutCirc, E::InOutCirc},
        {E::InElastic, E::OutElastic, E::InOutElastic},
        {E::InBack, E::OutBack, E::InOutBack},
        {E::InBounce, E::OutBounce, E::InOutBounce},
    }};
    // Interpolation 0 (Linear), any negative number or 11 and above all give Linear.
    if (interpolation <= 0 || interpolation > int(curves.size()))
        return E::Linear;
    // The type is clamped, so 5 reads as InOut and -1 as In.
    return curves[std::size_t(interpolation - 1)][std::size_t(std::clamp(animationType, 0, 2))];
}

int AnimationMilliseconds(double seconds)
{
    constexpr int kLongest = std::numeric_limits<int>::max() / 2;
    // Written as a negation so that NaN, which compares false, also gives 0.
    if (!(seconds > 0))
        return 0;
    // 1.5 seconds gives 1500; anything at or above the cap gives the cap, so the later sum with
    // the delay cannot overflow.
    return seconds * 1000 >= kLongest ? kLongest : int(seconds * 1000);
}

// ---- FloatAnimationRun ---------------------------------------------------------------------

FloatAnimationRun::FloatAnimationRun(QObject *parent) : QObject(parent)
{
    // A 16 ms interval gives about 62 steps a second.
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        // failed stays true only if tick throws; guard has already reported the error.
        bool failed = true;
        platform::guard([&] {
            tick();
            failed = false;
        });
        // One report is enough: a property that refused a value ends the run.
        if (failed && timer_.isActive()) {
            timer_.stop();
            if (onFinished)
                onFinished();
        }
    });
}

void FloatAnimationRun::start(QObject *target, const QString &path, double from, double to, int durationMs,
                              int delayMs, QEasingCurve::Type easing)
{
    target_ = target;
    path_ = path;
    from_ = from;
    to_ = to;
    durationMs_ = std::max(durationMs, 0);
    delayMs_ = std::max(delayMs, 0);
    easing_ = QEasingCurve(easing);
    startedMs_ = platform::clock().monotonicMs();
    // With a delay, the property keeps its present value until the delay ends.
    if (delayMs_ == 0)
        write(from_);
    timer_.start();
}

void FloatAnimationRun::stop()
{
    // The early return makes stop idempotent, so onFinished runs at most once per start.
    if (!timer_.isActive())
        return;
    timer_.stop();
    // The stop value is written exactly, not left at the last eased step.
    write(to_);
    if (onFinished)
        onFinished();
}

void FloatAnimationRun::tick()
{
    // Both parts are held to half of an int's range: their sum fits.
    const qint64 elapsed = platform::clock().monotonicMs() - startedMs_ - delayMs_;
    if (elapsed < 0)
        return;
    // A zero duration finishes on the first tick after the delay.
    if (durationMs_ <= 0 || elapsed >= durationMs_) {
        stop();
        return;
    }
    // For example, 0 to 100 over 1000 ms, linear, at 250 ms elapsed, writes 25.
    write(from_ + (to_ - from_) * easing_.valueForProgress(double(elapsed) / durationMs_));
}

void FloatAnimationRun::write(double value)
{
    QObject *target = target_;
    if (!target)
        return;
    const toolkit::TPropertyPathEnd end = toolkit::ResolvePropertyPath(target, path_);
    // A path that resolves to nothing is skipped silently, but a write the property refuses
    // throws.
    if (end.object && end.property.isValid() && !toolkit::WritePropertyValue(end.object, end.property, value))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

// ---- the script routines -------------------------------------------------------------------

double ScriptAnimationSeconds(int number) { return number > 10 ? number / 10.0 : double(number); }

namespace {

// The object the path's last name belongs to; raises the property-not-found
// error for the first name that names nothing.
toolkit::TPropertyPathEnd resolved(const FloatAnimation &animation)
{
    // The missing name reported is the first part of the path that failed, or the last name when
    // only the property itself is missing.
    const toolkit::TPropertyPathEnd end = toolkit::ResolvePropertyPath(animation.object, animation.propertyPath);
    if (!end.object)
        RaisePropertyNotFound(end.missingName);
    if (!end.property.isValid())
        RaisePropertyNotFound(end.lastName);
    return end;
}

// Without duration or delay the value is simply set; otherwise a run is
// started, owned by the object whose property it moves.
FloatAnimationRun *started(const FloatAnimation &animation)
{
    const toolkit::TPropertyPathEnd end = resolved(animation);
    const int durationMs = AnimationMilliseconds(animation.durationSeconds);
    const int delayMs = AnimationMilliseconds(animation.delaySeconds);
    // Without a duration or a delay, no run is made and the value is written directly.
    if (durationMs == 0 && delayMs == 0) {
        if (!toolkit::WritePropertyValue(end.object, end.property, animation.newValue))
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        return nullptr;
    }
    // Kept only once its first value was taken.
    auto run = std::make_unique<FloatAnimationRun>();
    // The start value is the property's present value, read as a double.
    run->start(end.object, end.lastName, end.property.read(end.object).toDouble(), animation.newValue, durationMs,
               delayMs, AnimationEasing(animation.animationType, animation.interpolation));
    // The parent is set only after start has written the first value, so a throw from start frees
    // the run through unique_ptr.
    run->setParent(end.object);
    FloatAnimationRun *kept = run.release();
    // From here on the object owns the run; the run deletes itself once finished.
    kept->onFinished = [kept] { kept->deleteLater(); };
    return kept;
}

} // namespace

void StartFloatAnimation(const FloatAnimation &animation) { started(animation); }

void RunFloatAnimationAndWait(const FloatAnimation &animation)
{
    // A QPointer, because the run can be deleted with its parent while the loop waits.
    QPointer<FloatAnimationRun> run = started(animation);
    if (!run)
        return;
    QEventLoop loop;
    // Replaces the self-delete handler, so finishing also ends the wait.
    run->onFinished = [&loop, run = run.data()] {
        loop.quit();
        run->deleteLater();
    };
    // If the run is destroyed before it finishes, for instance with its parent object, the loop
    // still quits.
    QObject::connect(run.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace host
