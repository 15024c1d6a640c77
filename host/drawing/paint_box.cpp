/*
 * Implements the paint box around one off-screen bitmap, drawing_. eventFilter turns left-button
 * presses, moves, releases and leaving on the box's view into stroke steps that keep the from and
 * to points and three flags. layShapeDown paints the current tool's shape into the bitmap, while
 * paintContent draws the bitmap and, during a stroke, the same shape on top as a preview only.
 * Every committed change goes through pictureChanged, which refreshes backup_. Resize stretches
 * backup_ to the new size, so repeated resizes never compound.
 */
#include "host/drawing/paint_box.h"

#include "host/app/script_held_objects.h"
#include "toolkit/data/stream.h"
#include "toolkit/errors.h"
#include "toolkit/graphics/font.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace host {

namespace {

// Truncates toward zero, so a width of 40.7 gives 40 pixels.
QSize sizeOf(float width, float height) { return QSize(int(width), int(height)); }

QImage blankImage(QSize size, quint32 color)
{
    // A negative width or height is clamped to zero, which gives a null image rather than an
    // invalid size.
    QImage image(size.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgba(color));
    return image;
}

} // namespace

TmvPaintBox::TmvPaintBox(toolkit::TComponent *AOwner) : toolkit::TControl(AOwner)
{
    // Only an owner that is a TFmxObject becomes the parent; nil or any other owner leaves the box
    // without one.
    if (auto *parent = qobject_cast<toolkit::TFmxObject *>(AOwner))
        SetParent(parent);
    SetAlign(toolkit::TAlignLayout::Client);
    const QSize size = sizeOf(Width(), Height());
    // The untouched surface is the background colour, and so is its backup:
    // a resize before the first stroke keeps it.
    drawing_.setImage(blankImage(size, background_));
    backup_ = drawing_.image();
}

TmvPaintBox::~TmvPaintBox() = default;

void TmvPaintBox::SetBitmapStamp(toolkit::TBitmap *value)
{
    if (!value)
        return;
    // The stamp is made on the first non-nil picture and owned by the box; later calls replace its
    // image.
    if (!stamp_)
        stamp_ = std::make_unique<HostPart<toolkit::TBitmap>>(this);
    stamp_->setImage(value->image());
}

// ---- the picture --------------------------------------------------------------------------------------

void TmvPaintBox::pictureChanged()
{
    // Each picture change goes through here, and Resize reads only backup_, so a change that
    // skipped this step would be lost at the next resize.
    backup_ = drawing_.image();
    drawing_.imagePainted();
    Repaint();
}

void TmvPaintBox::FillColor(quint32 Color)
{
    // Every pixel is replaced, alpha included, and backup_ follows, so the fill survives a resize.
    drawing_.mutableImage().fill(QColor::fromRgba(Color));
    pictureChanged();
}

void TmvPaintBox::StampBitmap(float X, float Y, toolkit::TBitmap *B)
{
    // A nil or empty stamp, or an empty picture, changes nothing and takes no backup.
    if (!B || B->IsEmpty() || drawing_.IsEmpty())
        return;
    {
        // The painter lives in its own block so it finishes before pictureChanged copies the
        // image.
        QPainter painter(&drawing_.mutableImage());
        // Half the stamp's size is subtracted to centre it: a 10 x 10 stamp at (50, 50) covers 45
        // to 54 on both axes.
        painter.drawImage(QPointF(X - B->Width() / 2.0, Y - B->Height() / 2.0), B->image());
    }
    pictureChanged();
}

void TmvPaintBox::StampText(float X, float Y, toolkit::TFont *F, const QString &Text)
{
    if (Text.isEmpty() || drawing_.IsEmpty())
        return;
    {
        QPainter painter(&drawing_.mutableImage());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (F)
            painter.setFont(F->toQFont());
        painter.setPen(QColor::fromRgba(foreground_));
        // The 1000 x 10 box is centred at (X - 25, Y - 20); TextDontClip lets text taller than 10
        // spill out of it.
        painter.drawText(QRectF(X - 525, Y - 25, 1000, 10), Qt::AlignCenter | Qt::TextDontClip, Text);
    }
    pictureChanged();
}

void TmvPaintBox::SaveToFile(const QString &AFileName) { drawing_.SaveToFile(AFileName); }

void TmvPaintBox::LoadFromFile(const QString &AFileName)
{
    // If the load throws, pictureChanged is skipped and backup_ keeps the previous picture.
    drawing_.LoadFromFile(AFileName);
    pictureChanged();
}

void TmvPaintBox::SaveToStream(toolkit::TStream *Stream) { drawing_.SaveToStream(Stream); }

void TmvPaintBox::LoadFromStream(toolkit::TStream *Stream)
{
    drawing_.LoadFromStream(Stream);
    pictureChanged();
}

void TmvPaintBox::SaveToJPEGStream(toolkit::TStream *Stream)
{
    // A nil stream throws EInvalidOperation.
    if (!Stream)
        throw toolkit::EInvalidOperation(QStringLiteral("SaveToJPEGStream needs a stream"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG carries no alpha, so the picture is first made opaque RGB32.
    drawing_.image().convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", 93);
    Stream->writeAll(bytes);
}

void TmvPaintBox::SaveToBitmap(toolkit::TBitmap *B, int Width, int Height)
{
    if (!B)
        return;
    // Only when both sizes are negative, as the defaults are, is the whole picture copied,
    // whatever B holds.
    if (Width < 0 && Height < 0) {
        B->setImage(drawing_.image());
        return;
    }
    // A sized save into a bitmap with no width leaves it untouched.
    if (B->Width() == 0)
        return;
    const std::unique_ptr<toolkit::TBitmap> thumbnail(drawing_.CreateThumbnail(Width, Height));
    B->setImage(thumbnail->image());
}

void TmvPaintBox::LoadFromBitmap(toolkit::TBitmap *B)
{
    if (!B || B->IsEmpty() || drawing_.IsEmpty())
        return;
    {
        QPainter painter(&drawing_.mutableImage());
        painter.drawImage(QPointF(0, 0), B->image());
    }
    pictureChanged();
}

// ---- strokes ------------------------------------------------------------------------------------------

void TmvPaintBox::startStroke(QPointF at)
{
    // A press during a running stroke is ignored and fdNone never starts one; fdPolyLine starts
    // one, but drawShape draws nothing for it.
    if (drawingStroke_ || funcDraw_ == fdNone)
        return;
    from_ = to_ = at;
    moved_ = false;
    drawingStroke_ = true;
}

void TmvPaintBox::drawShape(QPainter &painter) const
{
    // normalized makes a drag and its reverse give the same rectangle.
    const QRectF rect = QRectF(from_, to_).normalized();
    // Round caps make a zero-length line a dot whose diameter is the thickness.
    QPen pen(QColor::fromRgba(foreground_), thickness_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QBrush fill(QColor::fromRgba(background_));
    painter.save();
    switch (funcDraw_) {
    case fdPen:
    case fdLine:
        painter.setPen(pen);
        // A line without length is its round end alone.
        if (from_ == to_)
            painter.drawPoint(from_);
        else
            painter.drawLine(from_, to_);
        break;
    case fdRectangle:
        // The fill goes first so the outline lies on top of it.
        if (!noFill_)
            painter.fillRect(rect, fill);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        break;
    case fdEllipse:
        // The ellipse is filled without a pen, then outlined without a brush, so the outline is
        // never covered.
        painter.setPen(Qt::NoPen);
        painter.setBrush(noFill_ ? QBrush(Qt::NoBrush) : fill);
        painter.drawEllipse(rect);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect);
        break;
    case fdFillBgr:
        // Source mode replaces pixels with the background colour instead of blending over them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(0, 0, painter.device()->width(), painter.device()->height()), fill);
        break;
    case fdBitmapStamp:
        // The stamp is centred on the to point, the newest pointer position.
        if (stamp_ && !stamp_->IsEmpty())
            painter.drawImage(QPointF(to_.x() - stamp_->Width() / 2.0, to_.y() - stamp_->Height() / 2.0),
                              stamp_->image());
        break;
    case fdNone:
    case fdPolyLine:
        break;
    }
    painter.restore();
}

void TmvPaintBox::layShapeDown()
{
    if (drawing_.IsEmpty())
        return;
    {
        QPainter painter(&drawing_.mutableImage());
        painter.setRenderHint(QPainter::Antialiasing);
        drawShape(painter);
    }
    pictureChanged();
}

void TmvPaintBox::mouseDown(QPointF at)
{
    down_ = true;
    startStroke(at);
}

void TmvPaintBox::mouseMove(QPointF at)
{
    // The fill tool ignores moves, so moved_ stays false and it acts only on release.
    if (!drawingStroke_ || funcDraw_ == fdFillBgr)
        return;
    to_ = at;
    Repaint();
    // Pen and stamp commit each piece at once and restart from the new point; the other tools only
    // move to_, which paintContent shows as a rubber band.
    if (funcDraw_ == fdPen || funcDraw_ == fdBitmapStamp) {
        layShapeDown();
        from_ = to_;
    }
    moved_ = true;
}

void TmvPaintBox::mouseUp(QPointF at)
{
    if (!down_)
        startStroke(at);
    down_ = false;
    if (!drawingStroke_)
        return;
    // A release without a move: the pen lays its dot here, where from_ equals to_, and once more
    // below.
    if (!moved_) {
        to_ = at;
        if (funcDraw_ == fdPen)
            layShapeDown();
    }
    // Every running stroke is committed here: the shape tools from the press to the release point,
    // the pen its last piece, the fill tool the whole picture.
    to_ = at;
    layShapeDown();
    drawingStroke_ = false;
    moved_ = false;
    // (-1, -1) marks no stroke point.
    from_ = to_ = QPointF(-1, -1);
    Repaint();
}

void TmvPaintBox::MouseLeave()
{
    // Only a running stroke has a shape to finish.
    if (drawingStroke_ && !moved_) {
        // Repaint clears any preview from the screen; only the pen commits anything, the dot of a
        // press that never moved.
        Repaint();
        if (funcDraw_ == fdPen)
            layShapeDown();
    }
    // State is cleared even with no stroke running, so later moves do nothing until the next
    // press.
    moved_ = false;
    down_ = false;
    drawingStroke_ = false;
}

bool TmvPaintBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only events on the box's own view count, and only while HitTest is on; every event still
    // reaches TControl.
    if (watched == existingView() && HitTest()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                mouseDown(static_cast<QMouseEvent *>(event)->position());
            break;
        case QEvent::MouseMove:
            mouseMove(static_cast<QMouseEvent *>(event)->position());
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                mouseUp(static_cast<QMouseEvent *>(event)->position());
            break;
        case QEvent::Leave:
            MouseLeave();
            break;
        default:
            break;
        }
    }
    return toolkit::TControl::eventFilter(watched, event);
}

// ---- painting and size -----------------------------------------------------------------------------------

void TmvPaintBox::paintContent(QPainter &painter)
{
    // The picture is scaled into the control's bounds; a running stroke's shape is drawn over it
    // on screen but never into drawing_.
    painter.drawImage(QRectF(0, 0, Width(), Height()), drawing_.image());
    if (drawingStroke_) {
        painter.setRenderHint(QPainter::Antialiasing);
        drawShape(painter);
    }
}

void TmvPaintBox::Resize()
{
    // A box that never had an area has nothing to stretch: it is blank.
    QImage resized = blankImage(sizeOf(Width(), Height()), backup_.isNull() ? background_ : 0xFF000000);
    if (!resized.isNull() && !backup_.isNull()) {
        QPainter painter(&resized);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(QPointF(0, 0), resized.size()), backup_);
    }
    // backup_ is left alone, so growing and then shrinking back is drawn from the unstretched
    // picture.
    drawing_.setImage(resized);
    toolkit::TControl::Resize();
}

} // namespace host
