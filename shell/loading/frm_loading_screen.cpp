#include "shell/loading/frm_loading_screen.h"

#include "platform/clock.h"
#include "platform/tasks.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

#include <QPointer>

namespace shell {

namespace {

inline constexpr float kBarWidth = 25;

} // namespace

TFrmLoadingScreen::TFrmLoadingScreen(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    SetName(QStringLiteral("loadingScreen"));
    SetWidth(556);
    SetHeight(673);

    RecBody = new toolkit::TRectangle(this);
    RecBody->SetName(QStringLiteral("RecBody"));
    RecBody->SetParent(this);
    RecBody->SetAlign(toolkit::TAlignLayout::Contents);
    RecBody->Fill()->SetColor(toolkit::claBlack);
    RecBody->Stroke()->SetKind(toolkit::TBrushKind::None);

    LytCenter = new toolkit::TLayout(this);
    LytCenter->SetName(QStringLiteral("LytCenter"));
    LytCenter->SetParent(this);
    LytCenter->SetWidth(300);
    LytCenter->SetHeight(250);
    LytCenter->SetAlign(toolkit::TAlignLayout::Center);

    RecVerticalBar = new toolkit::TRectangle(this);
    RecVerticalBar->SetName(QStringLiteral("RecVerticalBar"));
    RecVerticalBar->SetParent(LytCenter);
    RecVerticalBar->Fill()->SetColor(toolkit::claWhite);
    RecVerticalBar->Stroke()->SetThickness(2);

    RecImg = new toolkit::TRectangle(this);
    RecImg->SetName(QStringLiteral("RecImg"));
    RecImg->SetParent(LytCenter);
    RecImg->SetAlign(toolkit::TAlignLayout::Contents);
    RecImg->Fill()->SetKind(toolkit::TBrushKind::None);
    RecImg->Stroke()->SetKind(toolkit::TBrushKind::None);

    TimerAnimation = new toolkit::TTimer(this);
    TimerAnimation->SetName(QStringLiteral("TimerAnimation"));
    TimerAnimation->SetEnabled(false);
    TimerAnimation->SetInterval(kTickMs);
    TimerAnimation->OnTimer = toolkit::TNotifyEvent([this](QObject *) { TimerAnimationTimer(); });
    resetBar();
}

void TFrmLoadingScreen::resetBar()
{
    TimerAnimation->SetEnabled(false);
    RecVerticalBar->SetAlign(toolkit::TAlignLayout::None);
    RecVerticalBar->SetBounds(-kBarWidth, 0, kBarWidth, LytCenter->Height());
    RecVerticalBar->SetVisible(false);
}

void TFrmLoadingScreen::StartLoadingAnimation()
{
    resetBar();
    TimerAnimation->SetEnabled(true);
    QPointer<TFrmLoadingScreen> self(this);
    platform::startTask([self] {
        platform::clock().sleep(kSafetyStopMs);
        platform::runOnMain([self] {
            if (self && self->Visible())
                self->StopLoadingAnimation();
        });
    });
}

void TFrmLoadingScreen::StopLoadingAnimation()
{
    resetBar();
    TimerAnimation->SetEnabled(false);
    SetVisible(false);
}

void TFrmLoadingScreen::TimerAnimationTimer()
{
    RecVerticalBar->SetVisible(RecVerticalBar->Position()->X() > 0);
    if (LytCenter->Width() > RecVerticalBar->Width() + RecVerticalBar->Position()->X()) {
        RecVerticalBar->Position()->SetX(RecVerticalBar->Position()->X() + kStepPx);
        return;
    }
    // The sweep is over: after a short pause the bar fills the centre. The
    // pause is waited for in a task, so the user interface keeps running.
    TimerAnimation->SetEnabled(false);
    QPointer<TFrmLoadingScreen> self(this);
    platform::startTask([self] {
        platform::clock().sleep(kFillPauseMs);
        platform::runOnMain([self] {
            if (self && !self->TimerAnimation->Enabled() && self->RecVerticalBar->Position()->X() > 0)
                self->RecVerticalBar->SetAlign(toolkit::TAlignLayout::Client);
        });
    });
}

} // namespace shell
