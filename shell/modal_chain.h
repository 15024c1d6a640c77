#pragma once
// Windows opened from a modal screen stay usable. A template list runs
// modally while its record, thread and survey screens (and the script
// console) are plain windows shown with Show(): under an application-modal
// window Qt would block them, so clicks and keys on them would do nothing.
// While a modal window is up, every ordinary window that comes on screen is
// made modal on top of it, for as long as it is shown; once hidden it is an
// ordinary window again.

#include <QObject>

namespace shell {

class TModalChain final : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application while it lives.
    TModalChain();
    ~TModalChain() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace shell
