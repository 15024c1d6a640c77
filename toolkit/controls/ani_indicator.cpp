/*
 * Draws a ring of twelve dots whose opacity fades behind a current frame, which a timer advances
 * every 80 ms, repainting on each tick. updateAnimation runs the timer only while the control is
 * both enabled and visible, and it is rechecked whenever enabled, visible or view state changes.
 * The constructor disables the control, so it starts still.
 */
#include "toolkit/controls/ani_indicator.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace toolkit {

namespace {
constexpr int kFrames = 12;
}

TAniIndicator::TAniIndicator(TComponent *AOwner) : TStyledControl(AOwner), timer_(std::make_unique<QTimer>())
{
    SetBounds(0, 0, 50, 50);
    SetHitTest(false);
    timer_->setInterval(80);
    connect(timer_.get(), &QTimer::timeout, this, [this] {
        frame_ = (frame_ + 1) % kFrames;
        Repaint();
    });
    SetEnabled(false);
}

void TAniIndicator::EnabledChanged()
{
    TStyledControl::EnabledChanged();
    updateAnimation();
    Repaint();
}

void TAniIndicator::VisibleChanged()
{
    TStyledControl::VisibleChanged();
    updateAnimation();
}

TAniIndicator::~TAniIndicator() { timer_->stop(); }

bool TAniIndicator::animating() const { return timer_->isActive(); }

void TAniIndicator::SetStyle(TAniIndicatorStyle value)
{
    style_ = value;
    Repaint();
}

void TAniIndicator::applyViewState()
{
    TStyledControl::applyViewState();
    updateAnimation();
}

void TAniIndicator::updateAnimation()
{
    if (Enabled() && Visible())
        timer_->start();
    else
        timer_->stop();
}

void TAniIndicator::paintContent(QPainter &painter)
{
    if (!Enabled())
        return;
    const QPointF center(Width() / 2, Height() / 2);
    // For the default 50 x 50 bounds the radius is 22, and the dots sit on a circle of 17.6 around
    // the centre.
    const double radius = std::min(Width(), Height()) / 2 - 3;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < kFrames; ++i) {
        // age counts how far dot i lags the current frame: with frame_ 3, dot 3 has age 0 and full
        // alpha, while dot 4 has age 11 and alpha 1/12.
        const int age = (frame_ - i + kFrames) % kFrames;
        QColor color(0x4a, 0x88, 0xc7);
        color.setAlphaF(1.0 - double(age) / kFrames);
        painter.setBrush(color);
        const double angle = 2 * std::numbers::pi * i / kFrames;
        const QPointF at = center + QPointF(std::cos(angle), std::sin(angle)) * radius * 0.8;
        // Circular draws equal dots of radius 3; otherwise the newest dot is largest, radius 2 +
        // 12/4 = 5 at age 0, shrinking to 2.25 at age 11.
        if (style_ == TAniIndicatorStyle::Circular)
            painter.drawEllipse(at, 3.0, 3.0);
        else
            painter.drawEllipse(at, 2.0 + (kFrames - age) / 4.0, 2.0 + (kFrames - age) / 4.0);
    }
}

} // namespace toolkit
