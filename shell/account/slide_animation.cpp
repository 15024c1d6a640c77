/*
 * Slides a control by setting its Position.X on every value the animation gives; when the
 * animation finishes, the stored callback is taken out and run once. Stop drops the callback
 * before stopping, so a stopped run never calls it, while Finish jumps to the end so it does.
 */
#include "shell/account/slide_animation.h"

#include "toolkit/control.h"

namespace shell {

TSlideAnimation::TSlideAnimation(toolkit::TControl *control, int durationMs, QObject *parent)
    : QObject(parent), control_(control)
{
    animation_.setDuration(durationMs);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (control_)
            control_->Position()->SetX(value.toFloat());
    });
    connect(&animation_, &QVariantAnimation::finished, this, [this] {
        // std::exchange empties finished_ before the call, so a callback that starts a new Run
        // keeps the callback it sets.
        if (auto finished = std::exchange(finished_, {}))
            finished();
    });
}

void TSlideAnimation::Run(float from, float to, std::function<void()> finished)
{
    animation_.stop();
    finished_ = std::move(finished);
    animation_.setStartValue(from);
    animation_.setEndValue(to);
    // X is set to `from` at once, before the first animated value arrives.
    if (control_)
        control_->Position()->SetX(from);
    animation_.start();
}

void TSlideAnimation::Stop()
{
    finished_ = {};
    animation_.stop();
}

void TSlideAnimation::Finish()
{
    if (animation_.state() != QAbstractAnimation::Running)
        return;
    animation_.setCurrentTime(animation_.duration());
}

bool TSlideAnimation::Running() const { return animation_.state() == QAbstractAnimation::Running; }

} // namespace shell
