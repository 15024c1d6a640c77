#pragma once
// The slide of a side panel: Position.X of a control from one value to
// another over a short time on the main thread's event loop. Finishing it
// (tests, a closing screen) jumps to the end at once.

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

namespace toolkit {
class TControl;
}

namespace shell {

class TSlideAnimation final : public QObject {
    Q_OBJECT

public:
    TSlideAnimation(toolkit::TControl *control, int durationMs, QObject *parent);

    // Starts a run; `finished` runs once it has reached `to`.
    void Run(float from, float to, std::function<void()> finished = {});
    // Switches the animation off where it stands.
    void Stop();
    // Jumps to the end of the running one (its finish runs).
    void Finish();
    bool Running() const;

private:
    QPointer<toolkit::TControl> control_;
    QVariantAnimation animation_;
    std::function<void()> finished_;
};

} // namespace shell
