#include "shell/loading/frm_loading_screen.h"

#include "platform/clock.h"
#include "platform/tasks.h"
#include "toolkit/controls/label.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

#include <QPainter>
#include <QPointer>

namespace shell {

namespace {

inline constexpr float kBarWidth = 25;
inline constexpr float kNameHeight = 40;

// The picture fitted into the centre with its sides kept, on a transparent
// canvas of the centre's size: the fill stretches the canvas, not the
// picture, and the bar shows through around it.
QImage fittedIntoCentre(const QImage &picture, QSize centre)
{
    QImage canvas(centre, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (picture.isNull())
        return canvas;
    const int margin = 16;
    const QSize room(centre.width() - 2 * margin, centre.height() - int(kNameHeight) - 2 * margin);
    const QSize size = picture.size().scaled(room, Qt::KeepAspectRatio);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((centre.width() - size.width()) / 2, margin), size), picture);
    return canvas;
}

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

    RecName = new toolkit::TRectangle(this);
    RecName->SetName(QStringLiteral("RecName"));
    RecName->SetParent(LytCenter);
    RecName->SetAlign(toolkit::TAlignLayout::Bottom);
    RecName->SetHeight(kNameHeight);
    RecName->Fill()->SetColor(0xFF202020);
    RecName->Stroke()->SetKind(toolkit::TBrushKind::None);
    LblProjectName = new toolkit::TLabel(this);
    LblProjectName->SetName(QStringLiteral("LblProjectName"));
    LblProjectName->SetParent(RecName);
    LblProjectName->SetAlign(toolkit::TAlignLayout::Client);
    LblProjectName->Margins()->SetRect({8, 0, 8, 0});
    LblProjectName->SetStyledSettings(toolkit::TStyledSettings());
    LblProjectName->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    LblProjectName->TextSettings()->SetFontColor(toolkit::claWhite);
    LblProjectName->TextSettings()->Font()->SetSize(16);

    TimerAnimation = new toolkit::TTimer(this);
    TimerAnimation->SetName(QStringLiteral("TimerAnimation"));
    TimerAnimation->SetEnabled(false);
    TimerAnimation->SetInterval(kTickMs);
    TimerAnimation->OnTimer = toolkit::TNotifyEvent([this](QObject *) { TimerAnimationTimer(); });
    resetBar();
}

void TFrmLoadingScreen::ShowProject(const QImage &picture, const QString &name)
{
    const QSize centre(int(LytCenter->Width()), int(LytCenter->Height()));
    RecImg->Fill()->Bitmap()->Bitmap()->setImage(fittedIntoCentre(picture, centre));
    RecImg->Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
    RecImg->Fill()->SetKind(toolkit::TBrushKind::Bitmap);
    LblProjectName->SetText(name);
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
