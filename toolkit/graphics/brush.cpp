/*
 * Implements fill and stroke descriptions and turns them into Qt brushes and pens for a given
 * rectangle. Each setter ignores an unchanged value and otherwise reports the change. Parts are
 * created with callbacks that call changed() of the object owning them, so an edit to a gradient
 * or bitmap fill reaches the brush's owner. toQBrush picks the Qt brush by kind, placing gradients
 * and textures relative to the rectangle. toQPen wraps that brush with the stroke's thickness,
 * dash, cap and join.
 */
#include "toolkit/graphics/brush.h"

#include "toolkit/graphics/bitmap.h"

#include <QBrush>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>

namespace toolkit {

// ---- gradient -------------------------------------------------------------------------------------

TGradientPoint::TGradientPoint(TCollection *Collection) : TCollectionItem(Collection) {}

void TGradientPoint::SetColor(TAlphaColor value)
{
    if (value == color_)
        return;
    color_ = value;
    Changed();
}

void TGradientPoint::SetOffset(float value)
{
    // Offsets are clamped to 0..1 before the comparison, so setting 1.5 on a point already at 1
    // sends no notification.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == offset_)
        return;
    offset_ = value;
    Changed();
}

void TGradientPoint::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TGradientPoint *>(Source)) {
        color_ = other->color_;
        offset_ = other->offset_;
        Changed();
        return;
    }
    TCollectionItem::Assign(Source);
}

TGradient::TGradient(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, std::move(onChange))
{
    // The point collection and all three positions report to this gradient's changed().
    points_ = std::make_unique<TCollection>(TGradientPoint::staticMetaObject, this, [this] { changed(); });
    start_ = std::make_unique<TPosition>(this, [this] { changed(); });
    stop_ = std::make_unique<TPosition>(this, [this] { changed(); });
    center_ = std::make_unique<TPosition>(this, [this] { changed(); });
    points_->BeginUpdate();
    // By default the gradient runs from black at offset 0 to white at offset 1.
    AddPoint(claBlack, 0);
    AddPoint(claWhite, 1);
    points_->EndUpdate();
    // The stop is set to (0,1) and the centre to (0.5,0.5); in toQBrush these fractions map to the
    // rectangle's bottom-left and its middle.
    stop_->setQuietly(0, 1);
    center_->setQuietly(0.5f, 0.5f);
}

TGradient::~TGradient() = default;

void TGradient::SetStyle(TGradientStyle value)
{
    if (value == style_)
        return;
    style_ = value;
    changed();
}

// Appends without sorting; toQBrush orders the stops by offset.
void TGradient::AddPoint(quint32 Color, float Offset)
{
    auto *point = static_cast<TGradientPoint *>(points_->Add());
    point->SetColor(Color);
    point->SetOffset(Offset);
}

void TGradient::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TGradient *>(Source)) {
        points_->Assign(other->points_.get());
        style_ = other->style_;
        start_->Assign(other->start_.get());
        stop_->Assign(other->stop_.get());
        center_->Assign(other->center_.get());
        // One notification after points, style and positions are all copied.
        changed();
        return;
    }
    TOwnedPersistent::Assign(Source);
}

// ---- bitmap fill -------------------------------------------------------------------------------------

TBrushBitmap::TBrushBitmap(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, std::move(onChange))
{
    bitmap_ = std::make_unique<TBitmap>(this, [this] { changed(); });
}

TBrushBitmap::~TBrushBitmap() = default;

void TBrushBitmap::SetWrapMode(TWrapMode value)
{
    if (value == wrapMode_)
        return;
    wrapMode_ = value;
    changed();
}

void TBrushBitmap::Assign(TPersistent *Source)
{
    // The wrap mode is copied with no notification of its own; the bitmap's Assign notifies
    // through its callback.
    if (auto *other = qobject_cast<TBrushBitmap *>(Source)) {
        wrapMode_ = other->wrapMode_;
        bitmap_->Assign(other->bitmap_.get());
        return;
    }
    TOwnedPersistent::Assign(Source);
}

// ---- TBrush ------------------------------------------------------------------------------------------

TBrush::TBrush(TBrushKind defaultKind, TAlphaColor defaultColor, TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, std::move(onChange)), kind_(defaultKind), color_(defaultColor)
{
    gradient_ = std::make_unique<TGradient>(this, [this] { changed(); });
    bitmap_ = std::make_unique<TBrushBitmap>(this, [this] { changed(); });
}

TBrush::~TBrush() = default;

void TBrush::SetKind(TBrushKind value)
{
    if (value == kind_)
        return;
    kind_ = value;
    changed();
}

void TBrush::SetColor(TAlphaColor value)
{
    if (value == color_)
        return;
    color_ = value;
    changed();
}

void TBrush::Assign(TPersistent *Source)
{
    // Kind and colour are copied directly; one changed() follows, after the parts have also
    // reported through their callbacks.
    if (auto *other = qobject_cast<TBrush *>(Source)) {
        kind_ = other->kind_;
        color_ = other->color_;
        gradient_->Assign(other->gradient_.get());
        bitmap_->Assign(other->bitmap_.get());
        changed();
        return;
    }
    TOwnedPersistent::Assign(Source);
}

QBrush TBrush::toQBrush(const QRectF &rect) const
{
    switch (kind_) {
    case TBrushKind::Solid:
        return QBrush(ToQColor(color_));
    case TBrushKind::Gradient: {
        QGradientStops stops;
        for (int i = 0; i < gradient_->Points()->Count(); ++i) {
            auto *point = static_cast<TGradientPoint *>(gradient_->Points()->Items(i));
            stops.append({point->Offset(), ToQColor(point->Color())});
        }
        // stable_sort orders the stops by offset; points with equal offsets keep their collection
        // order.
        std::stable_sort(stops.begin(), stops.end(),
                         [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
        // Maps a fractional position into the rectangle; for example, rect (10,20) sized 100x50
        // with fraction (0.5,1) gives (60,70).
        auto at = [&rect](const TPosition *fraction) {
            return QPointF(rect.left() + fraction->X() * rect.width(), rect.top() + fraction->Y() * rect.height());
        };
        if (gradient_->Style() == TGradientStyle::Radial) {
            // The radius is half the larger side; for example, 100x50 gives 50.
            QRadialGradient radial(at(gradient_->RadialCenter()), std::max(rect.width(), rect.height()) / 2);
            radial.setStops(stops);
            return QBrush(radial);
        }
        QLinearGradient linear(at(gradient_->StartPosition()), at(gradient_->StopPosition()));
        linear.setStops(stops);
        return QBrush(linear);
    }
    case TBrushKind::Bitmap: {
        const QImage &image = bitmap_->Bitmap()->image();
        // An empty bitmap gives a brush with no style, so nothing is painted and toQPen returns
        // NoPen.
        if (image.isNull())
            return QBrush();
        QBrush brush;
        switch (bitmap_->WrapMode()) {
        case TWrapMode::TileStretch:
            // The picture is stretched to the rectangle. expandedTo(1,1) keeps at least one pixel
            // for a degenerate rectangle.
            brush.setTextureImage(image.scaled(rect.size().toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation));
            break;
        case TWrapMode::TileOriginal: {
            // Drawn once at its own size: the rest stays empty.
            QImage once(rect.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
            once.fill(Qt::transparent);
            QPainter painter(&once);
            painter.drawImage(0, 0, image);
            painter.end();
            brush.setTextureImage(once);
            break;
        }
        default:
            // Any other wrap mode uses the picture as it is, which a Qt texture brush repeats as
            // tiles.
            brush.setTextureImage(image);
            break;
        }
        // Moves the texture origin to the rectangle's top-left, so tiling starts there and not at
        // the device origin.
        brush.setTransform(QTransform::fromTranslate(rect.left(), rect.top()));
        return brush;
    }
    default:
        // None paints nothing; style resources do not exist here.
        return QBrush();
    }
}

// ---- TStrokeBrush --------------------------------------------------------------------------------------

TStrokeBrush::TStrokeBrush(TBrushKind defaultKind, TAlphaColor defaultColor, TPersistent *whole,
                           std::function<void()> onChange)
    : TBrush(defaultKind, defaultColor, whole, std::move(onChange))
{
}

void TStrokeBrush::SetThickness(float value)
{
    // Negative thickness clamps to 0, which toQPen turns into NoPen.
    value = std::max(0.0f, value);
    if (value == thickness_)
        return;
    thickness_ = value;
    brushChanged();
}

void TStrokeBrush::SetDash(TStrokeDash value)
{
    if (value == dash_)
        return;
    dash_ = value;
    brushChanged();
}

void TStrokeBrush::SetCap(TStrokeCap value)
{
    if (value == cap_)
        return;
    cap_ = value;
    brushChanged();
}

void TStrokeBrush::SetJoin(TStrokeJoin value)
{
    if (value == join_)
        return;
    join_ = value;
    brushChanged();
}

void TStrokeBrush::Assign(TPersistent *Source)
{
    // Stroke fields are copied only from another stroke. TBrush::Assign then copies kind, colour
    // and parts; for a plain TBrush source the thickness, dash, cap and join are kept.
    if (auto *other = qobject_cast<TStrokeBrush *>(Source)) {
        thickness_ = other->thickness_;
        dash_ = other->dash_;
        cap_ = other->cap_;
        join_ = other->join_;
    }
    TBrush::Assign(Source);
}

QPen TStrokeBrush::toQPen(const QRectF &rect) const
{
    const QBrush brush = toQBrush(rect);
    // No pen when the fill paints nothing or the thickness is zero; kind None, for example, always
    // gives NoPen.
    if (brush.style() == Qt::NoBrush || thickness_ <= 0)
        return QPen(Qt::NoPen);
    QPen pen(brush, thickness_);
    switch (dash_) {
    case TStrokeDash::Dash: pen.setStyle(Qt::DashLine); break;
    case TStrokeDash::Dot: pen.setStyle(Qt::DotLine); break;
    case TStrokeDash::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case TStrokeDash::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    // Only Round maps to a round cap and any other cap is flat; joins map Round and Bevel, and
    // everything else becomes miter.
    pen.setCapStyle(cap_ == TStrokeCap::Round ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(join_ == TStrokeJoin::Round   ? Qt::RoundJoin
                     : join_ == TStrokeJoin::Bevel ? Qt::BevelJoin
                                                   : Qt::MiterJoin);
    return pen;
}

} // namespace toolkit
