#pragma once
// TFrmLoadingScreen: the black frame over the project list while a project
// opens: a white bar sweeps behind the picture in the centre, then fills it.
// It goes when the project's main script ends, and at the latest 5 seconds
// after it started.

#include "toolkit/controls/layout.h"

#include <QImage>
#include <QPointer>

namespace toolkit {
class TLabel;
class TRectangle;
class TTimer;
} // namespace toolkit

namespace shell {

class TFrmLoadingScreen final : public toolkit::TLayout {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmLoadingScreen")

public:
    explicit TFrmLoadingScreen(toolkit::TComponent *AOwner);

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TLayout> LytCenter;
    QPointer<toolkit::TRectangle> RecVerticalBar;
    QPointer<toolkit::TRectangle> RecImg;
    QPointer<toolkit::TRectangle> RecName;
    QPointer<toolkit::TLabel> LblProjectName;
    QPointer<toolkit::TTimer> TimerAnimation;

    // The opening project: its picture in the centre, its name under it.
    void ShowProject(const QImage &picture, const QString &name);
    void StartLoadingAnimation();
    void StopLoadingAnimation();
    // One tick of the sweep (every 10 ms while the timer runs); the form
    // text binds the timer to it by name.
    Q_INVOKABLE void TimerAnimationTimer(QObject *Sender = nullptr);

    static constexpr int kTickMs = 10;
    static constexpr int kStepPx = 3;
    static constexpr int kFillPauseMs = 600;
    static constexpr int kSafetyStopMs = 5000;

private:
    void findParts();
    void resetBar();
};

} // namespace shell
