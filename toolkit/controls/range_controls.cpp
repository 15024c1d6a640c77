/*
 * Shows float ranges on integer Qt sliders and progress bars, at a fixed resolution of kSteps.
 * TTrackBar snaps values to Frequency and clamps them. It fires OnChange on changes from scripts,
 * except while loading, and on user moves as Tracking decides. TProgressBar only clamps and shows
 * its value.
 */
#include "toolkit/controls/range_controls.h"

#include <QProgressBar>
#include <QSlider>

#include <cmath>

namespace toolkit {

namespace {
// Every range is split into 1000 steps, so a range of 0..10 moves 0.01 per step.
constexpr int kSteps = 1000;
}

int StepOfValue(float value, float min, float max)
{
    // An empty or inverted range maps to step 0 and never divides by zero.
    if (max <= min)
        return 0;
    // Example: value 2.5 in 0..10 gives step 250.
    return int(std::lround((value - min) / (max - min) * kSteps));
}

// Example: step 250 in 0..10 gives 2.5.
float ValueOfStep(int step, float min, float max) { return min + (max - min) * float(step) / kSteps; }

// ---- TTrackBar -------------------------------------------------------------------------------------

TTrackBar::TTrackBar(TComponent *AOwner) : TPresentedControl(AOwner)
{
    SetBounds(0, 0, 100, 20);
    SetCanFocus(true);
}

QAbstractSlider *TTrackBar::slider() const { return static_cast<QAbstractSlider *>(existingView()); }

QWidget *TTrackBar::createView()
{
    auto *view = new QSlider(orientation_ == TOrientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
    view->setRange(0, kSteps);
    view->setValue(StepOfValue(value_, min_, max_));
    connect(view, &QSlider::valueChanged, this, [this](int position) {
        DispatchGuarded([this, position] { userMoved(position); });
    });
    connect(view, &QSlider::sliderReleased, this, [this] { DispatchGuarded([this] { userReleased(); }); });
    return view;
}

void TTrackBar::showValue()
{
    if (QAbstractSlider *view = slider()) {
        // Signals are blocked so that a value set here does not come back as a user move.
        const QSignalBlocker quiet(view);
        view->setValue(StepOfValue(value_, min_, max_));
    }
}

void TTrackBar::SetMin(float value)
{
    min_ = value;
    // Raising Min above Max pulls Max along. showValue follows because the step can change even
    // when SetValue finds the value unchanged.
    max_ = std::max(max_, min_);
    SetValue(value_);
    showValue();
}

void TTrackBar::SetMax(float value)
{
    max_ = value;
    min_ = std::min(min_, max_);
    SetValue(value_);
    showValue();
}

void TTrackBar::SetFrequency(float value)
{
    frequency_ = std::max(0.0f, value);
    SetValue(value_);
}

void TTrackBar::SetValue(float value)
{
    if (frequency_ > 0)
        value = min_ + std::round((value - min_) / frequency_) * frequency_;
    value = std::clamp(value, min_, max_);
    if (value == value_)
        return;
    value_ = value;
    showValue();
    // While the control is loading, the value is stored and shown but no OnChange fires.
    if (!IsLoading())
        (void)OnChange.fire(this);
}

void TTrackBar::SetOrientation(TOrientation value)
{
    orientation_ = value;
    if (auto *view = qobject_cast<QSlider *>(slider()))
        view->setOrientation(value == TOrientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
}

void TTrackBar::userMoved(int position)
{
    // User moves arrive as steps and are snapped like script values. The slider itself is left
    // where the user put it.
    float value = ValueOfStep(position, min_, max_);
    if (frequency_ > 0)
        value = std::clamp(min_ + std::round((value - min_) / frequency_) * frequency_, min_, max_);
    if (value == value_)
        return;
    value_ = value;
    // OnTracking fires on each move. OnChange fires during a drag only with tracking on; moves
    // made with the slider not held down fire it at once.
    if (OnTracking.fire(this) && (tracking_ || !slider()->isSliderDown()))
        (void)OnChange.fire(this);
}

void TTrackBar::userReleased()
{
    // With tracking off, a drag reports OnChange once, when the slider is released.
    if (!tracking_)
        (void)OnChange.fire(this);
}

// ---- TProgressBar ------------------------------------------------------------------------------------

TProgressBar::TProgressBar(TComponent *AOwner) : TPresentedControl(AOwner) { SetBounds(0, 0, 100, 20); }

QWidget *TProgressBar::createView()
{
    auto *view = new QProgressBar;
    view->setRange(0, kSteps);
    view->setTextVisible(false);
    view->setOrientation(orientation_ == TOrientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
    view->setValue(StepOfValue(value_, min_, max_));
    return view;
}

void TProgressBar::showValue()
{
    if (auto *view = static_cast<QProgressBar *>(existingView()))
        view->setValue(StepOfValue(value_, min_, max_));
}

void TProgressBar::SetMin(float value)
{
    min_ = value;
    max_ = std::max(max_, min_);
    // The progress bar clamps its value but does not snap it and fires no events.
    value_ = std::clamp(value_, min_, max_);
    showValue();
}

void TProgressBar::SetMax(float value)
{
    max_ = value;
    min_ = std::min(min_, max_);
    value_ = std::clamp(value_, min_, max_);
    showValue();
}

void TProgressBar::SetValue(float value)
{
    value_ = std::clamp(value, min_, max_);
    showValue();
}

void TProgressBar::SetOrientation(TOrientation value)
{
    orientation_ = value;
    if (auto *view = static_cast<QProgressBar *>(existingView()))
        view->setOrientation(value == TOrientation::Horizontal ? Qt::Horizontal : Qt::Vertical);
}

} // namespace toolkit
