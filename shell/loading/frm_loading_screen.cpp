#include "shell/loading/frm_loading_screen.h"

#include "platform/clock.h"
#include "platform/tasks.h"
#include "host/forms/screen_form_text.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

#include <QPainter>

namespace shell {

namespace {

inline constexpr float kBarWidth = 25;

// The picture fitted into the centre above the name plate with its sides
// kept, on a canvas of the centre's size: the fill stretches the canvas,
// not the picture. Around the picture the canvas is the frame's black, so
// the bar sweeps behind the picture alone and shows only where the
// picture itself is transparent.
QImage fittedIntoCentre(const QImage &picture, QSize centre, int nameHeight, QColor frame)
{
    QImage canvas(centre, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(frame);
    if (picture.isNull())
        return canvas;
    const int margin = 16;
    const QSize room(centre.width() - 2 * margin, centre.height() - nameHeight - 2 * margin);
    const QSize size = picture.size().scaled(room, Qt::KeepAspectRatio);
    const QRect place(QPoint((centre.width() - size.width()) / 2, margin), size);
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(place, Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, picture);
    return canvas;
}

} // namespace

TFrmLoadingScreen::TFrmLoadingScreen(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/loading/frm_loading_screen.form"));
    findParts();
    resetBar();
}

void TFrmLoadingScreen::findParts()
{
    using toolkit::FormPart;
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    LytCenter = FormPart<toolkit::TLayout>(this, QStringLiteral("LytCenter"));
    RecVerticalBar = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecVerticalBar"));
    RecImg = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecImg"));
    RecName = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecName"));
    LblProjectName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblProjectName"));
    TimerAnimation = FormPart<toolkit::TTimer>(this, QStringLiteral("TimerAnimation"));
}

void TFrmLoadingScreen::ShowProject(const QImage &picture, const QString &name)
{
    const QSize centre(int(LytCenter->Width()), int(LytCenter->Height()));
    const QColor frame = QColor::fromRgba(RecBody->Fill()->Color());
    RecImg->Fill()->Bitmap()->Bitmap()->setImage(fittedIntoCentre(picture, centre, int(RecName->Height()), frame));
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

void TFrmLoadingScreen::TimerAnimationTimer(QObject *)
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
