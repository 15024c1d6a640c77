#include "host/overlays/overlay_frames.h"
#include "host/forms/named_part.h"

#include "host/app/delayed_calls.h"
#include "host/controls/skin/skin_controls.h"
#include "host/ui/screen_icons.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/brush.h"

#include <QPainter>

namespace host {

namespace {

constexpr int kFrameSide = 100;
// The message sits this far under the disc.
constexpr int kMessageGap = 24;

// The frames' sprite sheet: a disc of the frame's colour that grows frame by
// frame with the frame's symbol on it, laid out in rows as the animation
// reads it.
QImage overlaySheet(int frames, int rows, QRgb color, ui::TScreenIcon symbol)
{
    const QImage picture = ui::ScreenIconImage(symbol, kFrameSide);
    const int columns = (frames + rows - 1) / rows;
    QImage sheet(columns * kFrameSide, rows * kFrameSide, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(color));
    for (int i = 0; i < frames; ++i) {
        const double radius = (kFrameSide / 2.0 - 4) * (i + 1) / frames;
        const QPointF centre((i % columns) * kFrameSide + kFrameSide / 2.0, (i / columns) * kFrameSide + kFrameSide / 2.0);
        painter.drawEllipse(centre, radius, radius);
        const double side = radius * 1.2;
        painter.drawImage(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), picture);
    }
    return sheet;
}

template <class Frame>
void showFrame(toolkit::TComponent *owner, QPointer<Frame> &frame, const QString &message)
{
    delete frame.data();
    frame = new Frame(owner);
    if (auto *parent = qobject_cast<toolkit::TFmxObject *>(owner))
        frame->SetParent(parent);
    frame->SetAlign(toolkit::TAlignLayout::Contents);
    frame->SetMessage(message);
    frame->FrDisplay();
}

} // namespace

TMorvaneOverlayFrame::TMorvaneOverlayFrame(toolkit::TComponent *AOwner, const Look &look)
    : TLayout(AOwner), hideDelayMs_(look.hideDelayMs), clearMessageOnHide_(look.clearMessageOnHide)
{
    recBody_ = NamedPart<toolkit::TRectangle>(this, this, "RecBody");
    recBody_->SetAlign(toolkit::TAlignLayout::Contents);
    recBody_->Fill()->SetColor(0xFF000000);
    recBody_->Stroke()->SetKind(toolkit::TBrushKind::None);
    recBody_->SetOpacity(0.7f);

    animationLayout_ = NamedPart<toolkit::TLayout>(this, this, look.layout);
    animationLayout_->SetAlign(toolkit::TAlignLayout::Center);
    animationLayout_->SetBounds(0, 0, kFrameSide, kFrameSide);
    animationLayout_->Margins()->SetBottom(30);
    animationRectangle_ = NamedPart<toolkit::TRectangle>(this, animationLayout_, look.rectangle);
    animationRectangle_->SetBounds(0, 0, kFrameSide, kFrameSide);
    animationRectangle_->SetAlign(toolkit::TAlignLayout::Center);
    animationRectangle_->Stroke()->SetKind(toolkit::TBrushKind::None);
    animationRectangle_->Fill()->SetKind(toolkit::TBrushKind::Bitmap);
    animation_ = NamedPart<toolkit::TBitmapListAnimation>(this, animationRectangle_, look.animation);
    animation_->PropertyName = QStringLiteral("Fill.Bitmap.Bitmap");
    animation_->SetAnimationCount(look.frames);
    animation_->SetAnimationRowCount(look.rows);
    animation_->Delay = 0.2f;
    animation_->Duration = 0.3f;
    animation_->AnimationBitmap()->setImage(overlaySheet(look.frames, look.rows, look.color, look.symbol));
    animation_->OnFinish = toolkit::TNotifyEvent([this](QObject *) { animationFinished(); }, this,
                                                 QStringLiteral("AnimationFinish"));

    // The message, centred under the disc in white: readable on the dark
    // curtain whatever the form below shows.
    label_ = NamedPart<controls::TSkinFMXLabel>(this, this, look.label);
    label_->SetAlign(toolkit::TAlignLayout::Client);
    label_->Margins()->SetRect({16, kFrameSide + 2 * kMessageGap, 16, 0});
    controls::TSkinTextParam &caption = *label_->SelfOwnMaterial()->DrawCaptionParam();
    caption.SetFontHorzAlign(controls::TSkinAlign::skaCenter);
    caption.SetFontVertAlign(controls::TSkinAlign::skaCenter);
    caption.SetIsWordWrap(true);
    caption.SetFontColor(0xFFFFFFFF);
    caption.SetFontSize(18);
    SetVisible(false);
}

QString TMorvaneOverlayFrame::Message() const { return label_->Caption(); }

void TMorvaneOverlayFrame::SetMessage(const QString &text) { label_->SetCaption(text); }

void TMorvaneOverlayFrame::FrDisplay()
{
    SetVisible(true);
    BringToFront();
    if (animation_->Enabled())
        animation_->Start();
    else
        animation_->SetEnabled(true);
}

void TMorvaneOverlayFrame::animationFinished()
{
    CallAfter(hideDelayMs_, this, [this] {
        if (clearMessageOnHide_)
            SetMessage(QString());
        SetVisible(false);
    });
}

TFrameMorvaneSuccessful::TFrameMorvaneSuccessful(toolkit::TComponent *AOwner)
    : TMorvaneOverlayFrame(AOwner, {"LblMsgContent", "LytConfirmationAnimation", "RecConfirmationAnimation",
                                    "BitmapConfirmationListAnimation", 12, 4, qRgb(0x00, 0xB2, 0x82), ui::TScreenIcon::Success,
                                    1000, false})
{
    SetName(QStringLiteral("FrameMorvaneSuccessful"));
}

TFrameMorvaneFailed::TFrameMorvaneFailed(toolkit::TComponent *AOwner)
    : TMorvaneOverlayFrame(AOwner, {"LblErrorMsg", "LytFailingAnimation", "RecFailingAnimation",
                                    "BitmapFailingListAnimation", 21, 7, qRgb(0xD9, 0x30, 0x25), ui::TScreenIcon::Failure,
                                    1500, true})
{
    SetName(QStringLiteral("FrameMorvaneFailed"));
}

void ShowSuccessfulFrame(toolkit::TComponent *AOwner, QPointer<TFrameMorvaneSuccessful> &Frame, const QString &Msg)
{
    showFrame(AOwner, Frame, Msg);
}

void ShowFailedFrame(toolkit::TComponent *AOwner, QPointer<TFrameMorvaneFailed> &Frame, const QString &Msg)
{
    showFrame(AOwner, Frame, Msg);
}

} // namespace host
