#pragma once
// TAniIndicator: a busy sign that turns while Enabled (as the platform's
// does; it starts disabled).

#include "toolkit/controls/styled_control.h"

#include <QTimer>

#include <memory>

namespace toolkit {

class TAniIndicator : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TAniIndicatorStyle Style READ Style WRITE SetStyle)

public:
    Q_INVOKABLE explicit TAniIndicator(toolkit::TComponent *AOwner = nullptr);
    ~TAniIndicator() override;
    TAniIndicatorStyle Style() const { return style_; }
    void SetStyle(TAniIndicatorStyle value);
    // The step the animation is at (0 to 11).
    int frame() const { return frame_; }
    bool animating() const;
    void paintContent(QPainter &painter) override;

protected:
    void applyViewState() override;
    void EnabledChanged() override;
    void VisibleChanged() override;

private:
    void updateAnimation();

    TAniIndicatorStyle style_ = TAniIndicatorStyle::Linear;
    int frame_ = 0;
    std::unique_ptr<QTimer> timer_;
};

} // namespace toolkit
