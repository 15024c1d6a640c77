#include "host/app/float_animation.h"

#include "host/app/mv_rtti.h"
#include "platform/tasks.h"

#include <QEasingCurve>
#include <QEventLoop>
#include <QPauseAnimation>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <array>
#include <limits>

namespace host {

namespace {

struct PropertyTarget {
    QObject *object;
    QString name;
};

PropertyTarget resolve(QObject *object, const QString &path)
{
    const QStringList parts = path.split(u'.');
    for (int i = 0; i + 1 < parts.size(); ++i)
        object = GetPropertyNamed(object, parts[i]).value<QObject *>();
    // Raises when the last name is no property either.
    (void)GetPropertyNamed(object, parts.last());
    return PropertyTarget{object, parts.last()};
}

QEasingCurve::Type easing(int animationType, int interpolation)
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
    if (interpolation <= 0 || interpolation > int(curves.size()))
        return E::Linear;
    return curves[std::size_t(interpolation - 1)][std::size_t(std::clamp(animationType, 0, 2))];
}

// Qt counts an animation's time in int milliseconds, and a delayed one adds
// its pause and its run: each is held to half of what an int holds (about
// twelve days), so a script's huge or odd number cannot overflow either.
int animationMilliseconds(double seconds)
{
    constexpr int kLongest = std::numeric_limits<int>::max() / 2;
    if (!(seconds > 0))
        return 0;
    return seconds * 1000 >= kLongest ? kLongest : int(seconds * 1000);
}

QAbstractAnimation *makeAnimation(const FloatAnimation &animation)
{
    const PropertyTarget target = resolve(animation.object, animation.propertyPath);
    auto *value = new QVariantAnimation();
    value->setStartValue(GetPropertyNamed(target.object, target.name).toDouble());
    value->setEndValue(animation.newValue);
    value->setDuration(animationMilliseconds(animation.durationSeconds));
    value->setEasingCurve(easing(animation.animationType, animation.interpolation));
    QObject::connect(value, &QVariantAnimation::valueChanged, target.object,
                     [object = QPointer<QObject>(target.object), name = target.name](const QVariant &current) {
                         if (object)
                             platform::guard([&] { SetPropertyNamed(object, name, current); });
                     });
    QAbstractAnimation *result = value;
    if (animation.delaySeconds > 0) {
        auto *group = new QSequentialAnimationGroup();
        group->addPause(animationMilliseconds(animation.delaySeconds));
        group->addAnimation(value);
        result = group;
    }
    // The target owns its animations.
    result->setParent(target.object);
    return result;
}

} // namespace

double ScriptAnimationSeconds(int number) { return number > 10 ? number / 10.0 : double(number); }

namespace {

// Without duration or delay the value is simply set.
bool setAtOnce(const FloatAnimation &animation)
{
    if (animation.durationSeconds > 0 || animation.delaySeconds > 0)
        return false;
    const PropertyTarget target = resolve(animation.object, animation.propertyPath);
    SetPropertyNamed(target.object, target.name, animation.newValue);
    return true;
}

} // namespace

void StartFloatAnimation(const FloatAnimation &animation)
{
    if (!setAtOnce(animation))
        makeAnimation(animation)->start(QAbstractAnimation::DeleteWhenStopped);
}

void RunFloatAnimationAndWait(const FloatAnimation &animation)
{
    if (setAtOnce(animation))
        return;
    QPointer<QAbstractAnimation> running = makeAnimation(animation);
    QEventLoop loop;
    QObject::connect(running, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    QObject::connect(running, &QObject::destroyed, &loop, &QEventLoop::quit);
    running->start(QAbstractAnimation::DeleteWhenStopped);
    if (running && running->state() == QAbstractAnimation::Running)
        loop.exec();
}

} // namespace host
