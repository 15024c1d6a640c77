/*
 * DrawImageWrapped draws a picture into a rectangle by one of five modes. Original is placed at
 * the top-left and clipped, Stretch fills the rectangle, Tile repeats it as a brush, and Center
 * centres it and clips. Place and Fit scale it, keeping its aspect, and centre it. TImage holds a
 * multi-resolution bitmap whose changes repaint the control, and it draws the scale-1 bitmap by
 * its wrap mode. TImageControl owns one bitmap, repaints and fires OnChange when it changes, and
 * draws it fitted inside a grey frame with a 4 px inset.
 */
#include "toolkit/controls/image.h"

#include <QPainter>

namespace toolkit {

void DrawImageWrapped(QPainter &painter, const QImage &image, const QRectF &rect, TImageWrapMode mode)
{
    // Returns before save(), so the painter is left untouched.
    if (image.isNull() || rect.isEmpty())
        return;
    const QSizeF size = image.size();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    switch (mode) {
    case TImageWrapMode::Original:
        painter.setClipRect(rect);
        painter.drawImage(rect.topLeft(), image);
        break;
    case TImageWrapMode::Stretch:
        painter.drawImage(rect, image);
        break;
    case TImageWrapMode::Tile:
        // The brush pattern repeats from the painter's brush origin, not from the rect's top-left.
        painter.fillRect(rect, QBrush(image));
        break;
    case TImageWrapMode::Center:
        painter.setClipRect(rect);
        painter.drawImage(QPointF(rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2), image);
        break;
    case TImageWrapMode::Place:
    case TImageWrapMode::Fit: {
        // Place shrinks big pictures only; Fit also enlarges small ones.
        double scale = std::min(rect.width() / size.width(), rect.height() / size.height());
        if (mode == TImageWrapMode::Place)
            scale = std::min(scale, 1.0);
        const QSizeF shown = size * scale;
        painter.drawImage(QRectF(rect.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), image);
        break;
    }
    }
    painter.restore();
}

TImage::TImage(TComponent *AOwner) : TControl(AOwner)
{
    multiRes_ = std::make_unique<TMultiResBitmap>(this, [this] { Repaint(); });
}

TImage::~TImage() = default;

TBitmap *TImage::Bitmap() const { return multiRes_->Add(1.0f)->Bitmap(); }

void TImage::SetWrapMode(TImageWrapMode value)
{
    wrapMode_ = value;
    Repaint();
}

void TImage::paintContent(QPainter &painter)
{
    // With no scale-1 bitmap nothing is drawn.
    if (TBitmap *bitmap = multiRes_->bitmapForScale(1.0f))
        DrawImageWrapped(painter, bitmap->image(), QRectF(0, 0, Width(), Height()), wrapMode_);
}

TImageControl::TImageControl(TComponent *AOwner) : TStyledControl(AOwner)
{
    SetBounds(0, 0, 100, 100);
    bitmap_ = std::make_unique<TBitmap>(this, [this] {
        Repaint();
        (void)OnChange.fire(this);
    });
}

TImageControl::~TImageControl() = default;

void TImageControl::paintContent(QPainter &painter)
{
    painter.setPen(QColor(0xb4, 0xb4, 0xb4));
    // The 0.5 offset puts the 1-pixel pen on pixel centres, so the frame stays sharp.
    painter.drawRect(QRectF(0.5, 0.5, Width() - 1, Height() - 1));
    DrawImageWrapped(painter, bitmap_->image(), QRectF(4, 4, Width() - 8, Height() - 8), TImageWrapMode::Fit);
}

} // namespace toolkit
