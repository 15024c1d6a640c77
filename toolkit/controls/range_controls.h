#pragma once
// Controls showing a value in a range: TTrackBar (the user drags it;
// OnTracking while dragging, OnChange on every change when Tracking is on,
// else when the drag ends) and TProgressBar. Values are floats; the Qt
// views work in a thousand steps of the range.

#include "toolkit/controls/styled_control.h"

class QAbstractSlider;
class QProgressBar;

namespace toolkit {

class TTrackBar : public TPresentedControl {
    Q_OBJECT
    Q_PROPERTY(float Min READ Min WRITE SetMin)
    Q_PROPERTY(float Max READ Max WRITE SetMax)
    Q_PROPERTY(float Value READ Value WRITE SetValue)
    Q_PROPERTY(float Frequency READ Frequency WRITE SetFrequency)
    Q_PROPERTY(toolkit::TOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(bool Tracking READ Tracking WRITE SetTracking)

public:
    Q_INVOKABLE explicit TTrackBar(toolkit::TComponent *AOwner = nullptr);

    float Min() const { return min_; }
    void SetMin(float value);
    float Max() const { return max_; }
    void SetMax(float value);
    // Kept within Min and Max, on a multiple of Frequency when it is set.
    float Value() const { return value_; }
    void SetValue(float value);
    float Frequency() const { return frequency_; }
    void SetFrequency(float value);
    TOrientation Orientation() const { return orientation_; }
    void SetOrientation(TOrientation value);
    bool Tracking() const { return tracking_; }
    void SetTracking(bool value) { tracking_ = value; }

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};
    TEventSlot<TNotifyEvent> OnTracking{this, "OnTracking"};

protected:
    QWidget *createView() override;

private:
    QAbstractSlider *slider() const;
    void showValue();
    void userMoved(int position);
    void userReleased();

    float min_ = 0;
    float max_ = 10;
    float value_ = 0;
    float frequency_ = 0;
    TOrientation orientation_ = TOrientation::Horizontal;
    bool tracking_ = true;
};

class TProgressBar : public TPresentedControl {
    Q_OBJECT
    Q_PROPERTY(float Min READ Min WRITE SetMin)
    Q_PROPERTY(float Max READ Max WRITE SetMax)
    Q_PROPERTY(float Value READ Value WRITE SetValue)
    Q_PROPERTY(toolkit::TOrientation Orientation READ Orientation WRITE SetOrientation)

public:
    Q_INVOKABLE explicit TProgressBar(toolkit::TComponent *AOwner = nullptr);

    float Min() const { return min_; }
    void SetMin(float value);
    float Max() const { return max_; }
    void SetMax(float value);
    float Value() const { return value_; }
    void SetValue(float value);
    TOrientation Orientation() const { return orientation_; }
    void SetOrientation(TOrientation value);

protected:
    QWidget *createView() override;

private:
    void showValue();

    float min_ = 0;
    float max_ = 100;
    float value_ = 0;
    TOrientation orientation_ = TOrientation::Horizontal;
};

// The view position (0 to 1000) of a value in a range, and back.
int StepOfValue(float value, float min, float max);
float ValueOfStep(int step, float min, float max);

} // namespace toolkit
