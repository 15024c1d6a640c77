#pragma once
// TFloatAnimation: moves a number property of its parent (a dotted path
// such as "Position.X", in any case) from StartValue to StopValue over
// Duration seconds, linearly, on the float-animation engine: a timer of the
// event loop against the installed clock. Stop jumps to the stop value and
// fires OnFinish, as the end of the run does.

#include "host/app/float_animation.h"
#include "toolkit/events.h"
#include "toolkit/fmx_object.h"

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

    bool Running() const { return run_.running(); }
    // Sets the start value and runs; does nothing while disabled.
    Q_INVOKABLE void Start();
    Q_INVOKABLE void Stop();
    // One step at the clock's time (the timer's work).
    void tick() { run_.tick(); }

    QString PropertyName;
    float StartValue = 0;
    float StopValue = 0;
    float Duration = 0.2f;
    bool Enabled = true;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnFinish{this, "OnFinish"};

private:
    host::FloatAnimationRun run_;
};

} // namespace host::controls
