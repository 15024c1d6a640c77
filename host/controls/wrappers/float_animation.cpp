#include "host/controls/wrappers/float_animation.h"

#include "platform/clock.h"

#include <QPointer>

namespace host::controls {

TFloatAnimation::TFloatAnimation(toolkit::TComponent *AOwner) : TFmxObject(AOwner)
{
    timer_.setInterval(16);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void TFloatAnimation::Start()
{
    if (!Enabled)
        return;
    startedMs_ = platform::clock().monotonicMs();
    write(StartValue);
    timer_.start();
}

void TFloatAnimation::Stop()
{
    if (!timer_.isActive())
        return;
    timer_.stop();
    write(StopValue);
    OnFinish.fire(this);
}

void TFloatAnimation::tick()
{
    const qint64 elapsed = platform::clock().monotonicMs() - startedMs_;
    const double length = double(Duration) * 1000;
    if (length <= 0 || elapsed >= length) {
        Stop();
        return;
    }
    write(float(StartValue + (StopValue - StartValue) * (double(elapsed) / length)));
}

void TFloatAnimation::write(float value)
{
    QObject *target = Parent();
    const QStringList path = PropertyName.split(u'.');
    for (qsizetype i = 0; target && i + 1 < path.size(); ++i)
        target = target->property(path[i].toLatin1().constData()).value<QObject *>();
    if (target && !path.isEmpty())
        target->setProperty(path.last().toLatin1().constData(), value);
}

} // namespace host::controls
