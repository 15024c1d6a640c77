/*
 * Draws vector shapes as controls. TShape owns a fill and a stroke brush; changing either one
 * triggers a repaint. shapeRect insets the control's rectangle by half the stroke so a centred
 * stroke stays inside the bounds. Each subclass builds a QPainterPath in paintContent and hands it
 * to fillAndStroke, except that TLine draws only a stroke and TRectangle draws the chosen sides
 * itself.
 */
#include "toolkit/controls/shapes.h"

#include "toolkit/graphics/canvas.h"

#include <QPainter>

namespace toolkit {

// ---- TShape ---------------------------------------------------------------------------------------

TShape::TShape(TComponent *AOwner) : TControl(AOwner)
{
    // Defaults are a solid light-grey fill and a solid black stroke; any brush change calls
    // Repaint.
    fill_ = std::make_unique<TBrush>(TBrushKind::Solid, 0xFFE0E0E0, this, [this] { Repaint(); });
    stroke_ = std::make_unique<TStrokeBrush>(TBrushKind::Solid, claBlack, this, [this] { Repaint(); });
}

TShape::~TShape() = default;

QRectF TShape::shapeRect() const
{
    // Example: a 40 by 40 control with a 1-pixel stroke gives the rectangle 0.5 to 39.5 on both
    // axes; with stroke Kind None there is no inset.
    const double half = stroke_->Kind() == TBrushKind::None ? 0 : stroke_->Thickness() / 2;
    return QRectF(0, 0, Width(), Height()).adjusted(half, half, -half, -half);
}

void TShape::fillAndStroke(QPainter &painter, const QPainterPath &path) const
{
    // Brushes are mapped onto the path's own bounds, so a gradient spans the figure rather than
    // the whole control.
    const QRectF rect = path.boundingRect();
    painter.fillPath(path, fill_->toQBrush(rect));
    const QPen pen = stroke_->toQPen(rect);
    // With no pen the path is filled only.
    if (pen.style() != Qt::NoPen)
        painter.strokePath(path, pen);
}

// ---- TRectangle -----------------------------------------------------------------------------------

TRectangle::TRectangle(TComponent *AOwner) : TShape(AOwner) {}

void TRectangle::SetXRadius(float value)
{
    xRadius_ = value;
    Repaint();
}

void TRectangle::SetYRadius(float value)
{
    yRadius_ = value;
    Repaint();
}

void TRectangle::SetCorners(TCorners value)
{
    corners_ = value;
    Repaint();
}

void TRectangle::SetSides(TSides value)
{
    sides_ = value;
    Repaint();
}

void TRectangle::SetCornerType(TCornerType value)
{
    cornerType_ = value;
    Repaint();
}

void TRectangle::paintContent(QPainter &painter)
{
    const QRectF rect = shapeRect();
    const QPainterPath outline = RoundedRectPath(rect, xRadius_, yRadius_, corners_, cornerType_);
    const TSides all = TSide::Top | TSide::Left | TSide::Bottom | TSide::Right;
    // With all four sides set, the outline is stroked as one path, rounded corners included.
    if (sides_ == all) {
        fillAndStroke(painter, outline);
        return;
    }
    // Only some sides are stroked: fill the figure, then draw those sides.
    painter.fillPath(outline, Fill()->toQBrush(rect));
    const QPen pen = Stroke()->toQPen(rect);
    if (pen.style() == Qt::NoPen)
        return;
    painter.setPen(pen);
    if (sides_.testFlag(TSide::Top))
        painter.drawLine(rect.topLeft(), rect.topRight());
    if (sides_.testFlag(TSide::Left))
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
    if (sides_.testFlag(TSide::Bottom))
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    if (sides_.testFlag(TSide::Right))
        painter.drawLine(rect.topRight(), rect.bottomRight());
}

// ---- TRoundRect, TEllipse, TCircle ------------------------------------------------------------------

TRoundRect::TRoundRect(TComponent *AOwner) : TShape(AOwner) {}

void TRoundRect::SetCorners(TCorners value)
{
    corners_ = value;
    Repaint();
}

void TRoundRect::paintContent(QPainter &painter)
{
    const QRectF rect = shapeRect();
    // Half the shorter side: a 100 by 40 rectangle gets a radius of 20, which makes a pill shape.
    const float radius = float(std::min(rect.width(), rect.height()) / 2);
    fillAndStroke(painter, RoundedRectPath(rect, radius, radius, corners_, TCornerType::Round));
}

TEllipse::TEllipse(TComponent *AOwner) : TShape(AOwner) {}

void TEllipse::paintContent(QPainter &painter)
{
    QPainterPath path;
    path.addEllipse(shapeRect());
    fillAndStroke(painter, path);
}

TCircle::TCircle(TComponent *AOwner) : TEllipse(AOwner) {}

void TCircle::paintContent(QPainter &painter)
{
    const QRectF rect = shapeRect();
    // The largest square that fits, centred: a 100 by 40 rectangle gives a 40 by 40 circle centred
    // at x = 50.
    const double side = std::min(rect.width(), rect.height());
    QPainterPath path;
    path.addEllipse(QRectF(rect.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
    fillAndStroke(painter, path);
}

// ---- TLine ---------------------------------------------------------------------------------------------

TLine::TLine(TComponent *AOwner) : TShape(AOwner) {}

void TLine::SetLineType(TLineType value)
{
    lineType_ = value;
    Repaint();
}

void TLine::paintContent(QPainter &painter)
{
    const QRectF rect = shapeRect();
    const QPen pen = Stroke()->toQPen(rect);
    if (pen.style() == Qt::NoPen)
        return;
    painter.setPen(pen);
    switch (lineType_) {
    case TLineType::Top: painter.drawLine(rect.topLeft(), rect.topRight()); break;
    case TLineType::Left: painter.drawLine(rect.topLeft(), rect.bottomLeft()); break;
    case TLineType::Bottom: painter.drawLine(rect.bottomLeft(), rect.bottomRight()); break;
    case TLineType::Right: painter.drawLine(rect.topRight(), rect.bottomRight()); break;
    // Any other line type draws the diagonal from the top left to the bottom right.
    default: painter.drawLine(rect.topLeft(), rect.bottomRight()); break;
    }
}

// ---- TPathShape ------------------------------------------------------------------------------------------

TPathShape::TPathShape(TComponent *AOwner) : TShape(AOwner)
{
    data_ = std::make_unique<TPathData>(this, [this] { Repaint(); });
}

TPathShape::~TPathShape() = default;

void TPathShape::SetWrapMode(TPathWrapMode value)
{
    wrapMode_ = value;
    Repaint();
}

void TPathShape::paintContent(QPainter &painter)
{
    QPainterPath path = data_->toQPainterPath();
    const QRectF bounds = path.boundingRect();
    const QRectF rect = shapeRect();
    // An empty bounding box, such as a flat line with no height, cannot be scaled, so the path is
    // drawn as it is.
    if (bounds.isEmpty() && wrapMode_ != TPathWrapMode::Original) {
        fillAndStroke(painter, path);
        return;
    }
    QTransform transform;
    switch (wrapMode_) {
    case TPathWrapMode::Stretch:
        transform.translate(rect.left(), rect.top());
        // Qt applies the last call first: the path moves to the origin, is scaled, then moves to
        // the rectangle. Example: bounds 10 by 5 into a rectangle 39 wide and 39 high scale by 3.9
        // and 7.8.
        transform.scale(rect.width() / bounds.width(), rect.height() / bounds.height());
        transform.translate(-bounds.left(), -bounds.top());
        break;
    case TPathWrapMode::Fit: {
        // One scale for both axes, centred: bounds 10 by 5 in a 40 by 40 rectangle scale by 4,
        // filling 40 by 20 with the top edge at 10.
        const double scale = std::min(rect.width() / bounds.width(), rect.height() / bounds.height());
        transform.translate(rect.center().x() - bounds.width() * scale / 2,
                            rect.center().y() - bounds.height() * scale / 2);
        transform.scale(scale, scale);
        transform.translate(-bounds.left(), -bounds.top());
        break;
    }
    default:
        // Original and Tile draw the path at its own coordinates.
        break;
    }
    fillAndStroke(painter, transform.map(path));
}

} // namespace toolkit
