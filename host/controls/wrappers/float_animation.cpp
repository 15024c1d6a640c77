/*
 * Runs the float-animation engine on the parent's named property from StartValue to StopValue, and
 * forwards the end of each run to OnFinish.
 */
#include "host/controls/wrappers/float_animation.h"

namespace host::controls {

TFloatAnimation::TFloatAnimation(toolkit::TComponent *AOwner) : TFmxObject(AOwner)
{
    run_.onFinished = [this] { (void)OnFinish.fire(this); };
}

void TFloatAnimation::Start()
{
    if (!Enabled)
        return;
    run_.start(Parent(), PropertyName, StartValue, StopValue, AnimationMilliseconds(double(Duration)));
}

void TFloatAnimation::Stop() { run_.stop(); }

} // namespace host::controls
