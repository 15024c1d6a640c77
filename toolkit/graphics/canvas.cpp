/*
 * Draws shapes, text and bitmaps either into a TBitmap's image or through a painter that someone
 * else owns. Every drawing call builds its geometry first and then hands a lambda to paint. paint
 * runs it on the external painter, on the open scene's painter, or on a painter made for that one
 * call; a painter on the bitmap is always ended before the bitmap's imagePainted is called.
 * BeginScene and EndScene keep a nesting count in sceneDepth_, and only the outermost pair opens
 * and closes the scene painter. Fill and Stroke become a QBrush or QPen for the rectangle of each
 * shape, so a gradient or bitmap fits the shape being drawn.
 */
#include "toolkit/graphics/canvas.h"

#include "toolkit/errors.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/path_data.h"

#include <QFontMetricsF>

namespace toolkit {

QPainterPath RoundedRectPath(const QRectF &rect, float xRadius, float yRadius, TCorners corners,
                             TCornerType cornerType)
{
    QPainterPath path;
    // Each radius is clamped to between zero and half the matching side, so opposite corners never
    // overlap. For example, a 40×20 rect with both radii 30 gets rx 20 and ry 10.
    const double rx = std::min<double>(std::max(0.0f, xRadius), rect.width() / 2);
    const double ry = std::min<double>(std::max(0.0f, yRadius), rect.height() / 2);
    // A zero or negative radius, or an empty corner set, gives a plain rectangle.
    if (rx <= 0 || ry <= 0 || !corners) {
        path.addRect(rect);
        return path;
    }
    // Each corner from the end of one side to the start of the next.
    struct Corner {
        TCorner which;
        QPointF vertex, from, to;
    };
    // The corners go clockwise from the top left. `from` lies on the side that arrives at the
    // vertex and `to` on the side that leaves it, so joining the corners in this order traces the
    // outline.
    const Corner list[] = {
        {TCorner::TopLeft, rect.topLeft(), rect.topLeft() + QPointF(0, ry), rect.topLeft() + QPointF(rx, 0)},
        {TCorner::TopRight, rect.topRight(), rect.topRight() - QPointF(rx, 0), rect.topRight() + QPointF(0, ry)},
        {TCorner::BottomRight, rect.bottomRight(), rect.bottomRight() - QPointF(0, ry),
         rect.bottomRight() - QPointF(rx, 0)},
        {TCorner::BottomLeft, rect.bottomLeft(), rect.bottomLeft() + QPointF(rx, 0),
         rect.bottomLeft() - QPointF(0, ry)},
    };
    for (std::size_t i = 0; i < std::size(list); ++i) {
        const Corner &c = list[i];
        if (!corners.testFlag(c.which)) {
            // An unselected corner stays sharp. Only the first corner starts the figure with
            // moveTo.
            i == 0 ? path.moveTo(c.vertex) : path.lineTo(c.vertex);
            continue;
        }
        i == 0 ? path.moveTo(c.from) : path.lineTo(c.from);
        // This reflects the vertex across the chord, giving the point inside the rectangle. For a
        // top-left vertex (0,0) with radii 10, from is (0,10), to is (10,0) and inner is (10,10).
        // Bevel cuts straight across, InnerRound bulges inward, InnerLine makes a square notch,
        // and any other type rounds outward with the vertex as the control point.
        const QPointF inner = c.from + c.to - c.vertex;
        switch (cornerType) {
        case TCornerType::Bevel:
            path.lineTo(c.to);
            break;
        case TCornerType::InnerRound:
            path.quadTo(inner, c.to);
            break;
        case TCornerType::InnerLine:
            path.lineTo(inner);
            path.lineTo(c.to);
            break;
        default:
            path.quadTo(c.vertex, c.to);
            break;
        }
    }
    // This closes the figure from the last corner back to the first point.
    path.closeSubpath();
    return path;
}

TCanvas::TCanvas(TBitmap *bitmap) : bitmap_(bitmap)
{
    setPartOf(bitmap);
    fill_ = std::make_unique<TBrush>(TBrushKind::Solid, claBlack, this);
    stroke_ = std::make_unique<TStrokeBrush>(TBrushKind::Solid, claBlack, this);
    font_ = std::make_unique<TFont>(this);
}

// No bitmap is set in this mode, so Width and Height come from `size` and scenes are not counted.
TCanvas::TCanvas(QPainter &painter, QSizeF size) : external_(&painter), externalSize_(size)
{
    fill_ = std::make_unique<TBrush>(TBrushKind::Solid, claBlack, this);
    stroke_ = std::make_unique<TStrokeBrush>(TBrushKind::Solid, claBlack, this);
    font_ = std::make_unique<TFont>(this);
}

TCanvas::~TCanvas()
{
    // A scene left open is ended here, and the bitmap is still told that it was painted.
    if (scene_) {
        scene_->end();
        if (bitmap_)
            bitmap_->imagePainted();
    }
}

// The external size is truncated, so a width of 10.7 reports 10.
int TCanvas::Width() const { return bitmap_ ? bitmap_->Width() : int(externalSize_.width()); }
int TCanvas::Height() const { return bitmap_ ? bitmap_->Height() : int(externalSize_.height()); }

bool TCanvas::BeginScene()
{
    // The external painter is always ready and no depth is counted. EndScene ignores it too.
    if (external_)
        return true;
    // An empty bitmap refuses the scene without counting it. A following EndScene at depth 0 does
    // nothing.
    if (bitmap_->IsEmpty())
        return false;
    // Only the outermost call opens the painter. For Begin, Begin, End the painter stays open, and
    // the second End closes it.
    if (sceneDepth_++ == 0) {
        scene_ = std::make_unique<QPainter>(&bitmap_->mutableImage());
        scene_->setRenderHint(QPainter::Antialiasing);
    }
    return true;
}

void TCanvas::endAllScenes()
{
    if (sceneDepth_ > 0) {
        // Forcing the depth to 1 lets a single EndScene close the painter, however deep the
        // nesting was.
        sceneDepth_ = 1;
        EndScene();
    }
}

void TCanvas::EndScene()
{
    if (external_ || sceneDepth_ == 0)
        return;
    if (--sceneDepth_ == 0) {
        scene_->end();
        scene_.reset();
        bitmap_->imagePainted();
    }
}

template <class F>
void TCanvas::paint(F &&draw)
{
    // save and restore keep the opacity, pen and composition mode set by one call from carrying
    // into the next call on a shared painter.
    if (external_) {
        external_->save();
        draw(*external_);
        external_->restore();
        return;
    }
    if (scene_) {
        scene_->save();
        draw(*scene_);
        scene_->restore();
        return;
    }
    if (bitmap_->IsEmpty())
        return;
    // Outside a scene this painter lives for this call only. It is ended before imagePainted, so
    // the image is complete when the bitmap hears of it.
    QPainter painter(&bitmap_->mutableImage());
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    painter.end();
    bitmap_->imagePainted();
}

void TCanvas::Clear(quint32 Color)
{
    paint([&](QPainter &p) {
        // Source mode replaces pixels, alpha included, instead of blending. This means a
        // transparent colour really clears the canvas.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRectF(0, 0, Width(), Height()), ToQColor(Color));
    });
}

void TCanvas::FillRect(const TRectF &ARect, float XRadius, float YRadius, TCorners ACorners, float AOpacity,
                       TCornerType ACornerType)
{
    const QRectF rect = ARect.toQRectF();
    paint([&](QPainter &p) {
        // The opacity multiplies the painter's current opacity rather than replacing it.
        p.setOpacity(p.opacity() * AOpacity);
        p.fillPath(RoundedRectPath(rect, XRadius, YRadius, ACorners, ACornerType), fill_->toQBrush(rect));
    });
}

void TCanvas::DrawRect(const TRectF &ARect, float XRadius, float YRadius, TCorners ACorners, float AOpacity,
                       TCornerType ACornerType)
{
    const QRectF rect = ARect.toQRectF();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        p.strokePath(RoundedRectPath(rect, XRadius, YRadius, ACorners, ACornerType), stroke_->toQPen(rect));
    });
}

void TCanvas::FillEllipse(const TRectF &ARect, float AOpacity)
{
    const QRectF rect = ARect.toQRectF();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        QPainterPath path;
        path.addEllipse(rect);
        p.fillPath(path, fill_->toQBrush(rect));
    });
}

void TCanvas::DrawEllipse(const TRectF &ARect, float AOpacity)
{
    const QRectF rect = ARect.toQRectF();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        QPainterPath path;
        path.addEllipse(rect);
        p.strokePath(path, stroke_->toQPen(rect));
    });
}

void TCanvas::DrawLine(const TPointF &APt1, const TPointF &APt2, float AOpacity)
{
    // The pen's rectangle is the normalized box between the two points, so a gradient stroke spans
    // the line whichever way it runs.
    const QRectF rect = QRectF(APt1.toQPointF(), APt2.toQPointF()).normalized();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        p.setPen(stroke_->toQPen(rect));
        p.drawLine(APt1.toQPointF(), APt2.toQPointF());
    });
}

void TCanvas::FillPath(TPathData *APath, float AOpacity)
{
    // A null path draws nothing.
    if (!APath)
        return;
    const QPainterPath path = APath->toQPainterPath();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        p.fillPath(path, fill_->toQBrush(path.boundingRect()));
    });
}

void TCanvas::DrawPath(TPathData *APath, float AOpacity)
{
    if (!APath)
        return;
    const QPainterPath path = APath->toQPainterPath();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        p.strokePath(path, stroke_->toQPen(path.boundingRect()));
    });
}

void TCanvas::FillText(const TRectF &ARect, const QString &AText, bool WordWrap, float AOpacity, int Flags,
                       TTextAlign ATextAlign, TTextAlign AVTextAlign)
{
    // The text takes the fill's colour; the only flag (right to left) changes
    // which side Leading means.
    TTextAlign horz = ATextAlign;
    if (Flags & 1) {
        if (horz == TTextAlign::Leading)
            horz = TTextAlign::Trailing;
        else if (horz == TTextAlign::Trailing)
            horz = TTextAlign::Leading;
    }
    paint([&](QPainter &p) {
        // Only the fill's Color is used, not its gradient or bitmap. Trimming is always off here.
        DrawText(p, ARect.toQRectF(), AText, *font_, fill_->Color(), horz, AVTextAlign, WordWrap,
                 TTextTrimming::None, AOpacity);
    });
}

float TCanvas::TextWidth(const QString &AText) const
{
    // The result is measured with the canvas's current Font, so set the Font before measuring.
    return float(QFontMetricsF(font_->toQFont()).horizontalAdvance(AText));
}

float TCanvas::TextHeight(const QString &AText) const
{
    return float(QFontMetricsF(font_->toQFont()).boundingRect(AText).height());
}

void TCanvas::DrawBitmap(TBitmap *ABitmap, const TRectF &SrcRect, const TRectF &DstRect, float AOpacity,
                         bool HighSpeed)
{
    // A null or empty source bitmap draws nothing.
    if (!ABitmap || ABitmap->IsEmpty())
        return;
    // A bitmap drawn onto itself is drawn from a copy.
    const QImage source = ABitmap == bitmap_ ? ABitmap->image().copy() : ABitmap->image();
    paint([&](QPainter &p) {
        p.setOpacity(p.opacity() * AOpacity);
        // HighSpeed switches off smooth filtering when the image is scaled.
        p.setRenderHint(QPainter::SmoothPixmapTransform, !HighSpeed);
        p.drawImage(DstRect.toQRectF(), source, SrcRect.toQRectF());
    });
}

} // namespace toolkit
