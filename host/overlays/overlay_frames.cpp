/*
 * Builds the success and failure overlay frames on one shared base class. The constructor reads
 * the frame's form text and looks up its named parts. It then paints a generated sprite sheet into
 * the animation's bitmap, sized from the frame and row counts that the text gave. FrDisplay shows
 * the frame on top and starts the animation. AnimationFinish queues the hide as a delayed call
 * bound to the frame. ShowSuccessfulFrame and ShowFailedFrame replace whatever frame the caller's
 * QPointer holds, then parent it, align it and run it.
 */
#include "host/overlays/overlay_frames.h"

#include "host/app/delayed_calls.h"
#include "host/controls/skin/skin_controls.h"
#include "host/forms/screen_form_text.h"
#include "host/overlays/overlay_classes.h"
#include "host/ui/screen_icons.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

#include <QPainter>

namespace host {

namespace {

// One frame of the sprite sheet: the disc's rectangle in the form text.
constexpr int kFrameSide = 100;

// The frames' sprite sheet: a disc of the frame's colour that grows frame by
// frame with the frame's symbol on it, laid out in rows as the animation
// reads it.
QImage overlaySheet(int frames, int rows, QRgb color, ui::TScreenIcon symbol)
{
    const QImage picture = ui::ScreenIconImage(symbol, kFrameSide);
    // Ceiling division, so a short last row still gets a column: 12 frames in 4 rows give 3
    // columns, a 300 × 400 sheet.
    const int columns = (frames + rows - 1) / rows;
    QImage sheet(columns * kFrameSide, rows * kFrameSide, QImage::Format_ARGB32_Premultiplied);
    // A freshly allocated QImage holds undefined pixels. Without this fill, the area outside each
    // disc would show garbage instead of letting the veil through.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(color));
    for (int i = 0; i < frames; ++i) {
        // The radius grows linearly up to 4 px short of the cell's half side. With 12 frames,
        // frame 0 gets about 3.8 px and frame 11 gets the full 46 px.
        const double radius = (kFrameSide / 2.0 - 4) * (i + 1) / frames;
        // Frames fill the sheet row by row: frame i sits in column i % columns and row i /
        // columns. With 3 columns, frame 4 is centred at (150, 150).
        const QPointF centre((i % columns) * kFrameSide + kFrameSide / 2.0, (i / columns) * kFrameSide + kFrameSide / 2.0);
        painter.drawEllipse(centre, radius, radius);
        // The symbol's square is 1.2 × the radius, so it stays inside the disc's diameter of 2 ×
        // the radius on every frame.
        const double side = radius * 1.2;
        painter.drawImage(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side), picture);
    }
    return sheet;
}

template <class Frame>
void showFrame(toolkit::TComponent *owner, QPointer<Frame> &frame, const QString &message)
{
    // A QPointer turns null once its object is destroyed, so a frame its owner has already freed
    // gives delete nullptr, which does nothing.
    delete frame.data();
    frame = new Frame(owner);
    // An owner that isn't a TFmxObject leaves the frame without a visual parent. It is still
    // owned, and therefore freed with the owner.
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
    // Must come first, because every FormPart lookup below finds its part by the name the form
    // text created.
    ReadScreenFormText(this, QLatin1String(look.formText), OverlayPartClasses());
    recBody_ = toolkit::FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    animationLayout_ = toolkit::FormPart<toolkit::TLayout>(this, QLatin1String(look.layout));
    animationRectangle_ = toolkit::FormPart<toolkit::TRectangle>(this, QLatin1String(look.rectangle));
    animation_ = toolkit::FormPart<toolkit::TBitmapListAnimation>(this, QLatin1String(look.animation));
    label_ = toolkit::FormPart<controls::TSkinFMXLabel>(this, QLatin1String(look.label));
    // The sheet's layout depends on AnimationCount and AnimationRowCount. Those come from the form
    // text, so painting has to follow the read above.
    animation_->AnimationBitmap()->setImage(
        overlaySheet(animation_->AnimationCount(), animation_->AnimationRowCount(), look.color, look.symbol));
}

QString TMorvaneOverlayFrame::Message() const { return label_->Caption(); }

void TMorvaneOverlayFrame::SetMessage(const QString &text) { label_->SetCaption(text); }

void TMorvaneOverlayFrame::FrDisplay()
{
    // Visibility and z-order come first, so the animation runs on a frame that is already on top
    // of the form's other controls.
    SetVisible(true);
    BringToFront();
    if (animation_->Enabled())
        animation_->Start();
    else
        animation_->SetEnabled(true);
}

void TMorvaneOverlayFrame::AnimationFinish(QObject *)
{
    // The lambda captures the raw this. Passing the frame as CallAfter's context is what keeps a
    // call that outlives the frame from running.
    CallAfter(hideDelayMs_, this, [this] {
        // Only the failure frame clears its text. The success frame keeps its message after
        // hiding.
        if (clearMessageOnHide_)
            SetMessage(QString());
        SetVisible(false);
    });
}

// The Look fields in order: form text, label, layout, rectangle, animation, disc colour, symbol,
// hide delay in ms, clear flag.
TFrameMorvaneSuccessful::TFrameMorvaneSuccessful(toolkit::TComponent *AOwner)
    : TMorvaneOverlayFrame(AOwner, {":/host/overlays/overlay_frame_successful.form", "LblMsgContent",
                                    "LytConfirmationAnimation", "RecConfirmationAnimation",
                                    "BitmapConfirmationListAnimation", qRgb(0x00, 0xB2, 0x82), ui::TScreenIcon::Success,
                                    1000, false})
{
}

TFrameMorvaneFailed::TFrameMorvaneFailed(toolkit::TComponent *AOwner)
    : TMorvaneOverlayFrame(AOwner, {":/host/overlays/overlay_frame_failed.form", "LblErrorMsg", "LytFailingAnimation",
                                    "RecFailingAnimation", "BitmapFailingListAnimation", qRgb(0xD9, 0x30, 0x25),
                                    ui::TScreenIcon::Failure, 1500, true})
{
}

// Both wrappers only instantiate showFrame for their own frame type. That way the QPointer stays
// typed, and script code can call each one by name.
void ShowSuccessfulFrame(toolkit::TComponent *AOwner, QPointer<TFrameMorvaneSuccessful> &Frame, const QString &Msg)
{
    showFrame(AOwner, Frame, Msg);
}

void ShowFailedFrame(toolkit::TComponent *AOwner, QPointer<TFrameMorvaneFailed> &Frame, const QString &Msg)
{
    showFrame(AOwner, Frame, Msg);
}

} // namespace host
