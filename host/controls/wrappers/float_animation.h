#pragma once
// TFloatAnimation: moves a number property of its parent (a dotted path
// such as "Position.X") from StartValue to StopValue over Duration seconds,
// linearly, on a timer of the event loop. The elapsed time comes from the
// installed clock. Stop jumps to the stop value and fires OnFinish, as the
// end of the run does.

#include "toolkit/events.h"
#include "toolkit/fmx_object.h"

#include <QTimer>

namespace host::controls {

class TFloatAnimation : public toolkit::TFmxObject {
    Q_OBJECT
    Q_PROPERTY(QString PropertyName MEMBER PropertyName)
    Q_PROPERTY(float StartValue MEMBER StartValue)
    Q_PROPERTY(float StopValue MEMBER StopValue)
    Q_PROPERTY(float Duration MEMBER Duration)
    Q_PROPERTY(bool Enabled MEMBER Enabled)
    Q_PROPERTY(bool Running READ Running STORED false)

public:
    Q_INVOKABLE explicit TFloatAnimation(toolkit::TComponent *AOwner = nullptr);

    bool Running() const { return timer_.isActive(); }
    // Sets the start value and runs; does nothing while disabled.
    Q_INVOKABLE void Start();
    Q_INVOKABLE void Stop();
    // One step at the clock's time (the timer's work).
    void tick();

    QString PropertyName;
    float StartValue = 0;
    float StopValue = 0;
    float Duration = 0.2f;
    bool Enabled = true;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnFinish{this, "OnFinish"};

private:
    void write(float value);

    QTimer timer_;
    qint64 startedMs_ = 0;
};

} // namespace host::controls
