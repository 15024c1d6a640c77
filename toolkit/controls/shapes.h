#pragma once
// The shapes: controls that paint a figure with a fill and a stroke.

#include "toolkit/control.h"
#include "toolkit/graphics/brush.h"
#include "toolkit/graphics/path_data.h"

namespace toolkit {

class TShape : public TControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBrush *Fill READ Fill)
    Q_PROPERTY(toolkit::TStrokeBrush *Stroke READ Stroke)

public:
    Q_INVOKABLE explicit TShape(toolkit::TComponent *AOwner = nullptr);
    ~TShape() override;
    TBrush *Fill() const { return fill_.get(); }
    TStrokeBrush *Stroke() const { return stroke_.get(); }

protected:
    // The rectangle the figure takes: the local one inset by half the
    // stroke, so the whole stroke shows.
    QRectF shapeRect() const;
    void fillAndStroke(QPainter &painter, const QPainterPath &path) const;

private:
    std::unique_ptr<TBrush> fill_;
    std::unique_ptr<TStrokeBrush> stroke_;
};

class TRectangle : public TShape {
    Q_OBJECT
    Q_PROPERTY(float XRadius READ XRadius WRITE SetXRadius)
    Q_PROPERTY(float YRadius READ YRadius WRITE SetYRadius)
    Q_PROPERTY(toolkit::TCorners Corners READ Corners WRITE SetCorners)
    Q_PROPERTY(toolkit::TSides Sides READ Sides WRITE SetSides)
    Q_PROPERTY(toolkit::TCornerType CornerType READ CornerType WRITE SetCornerType)

public:
    Q_INVOKABLE explicit TRectangle(toolkit::TComponent *AOwner = nullptr);
    float XRadius() const { return xRadius_; }
    void SetXRadius(float value);
    float YRadius() const { return yRadius_; }
    void SetYRadius(float value);
    TCorners Corners() const { return corners_; }
    void SetCorners(TCorners value);
    TSides Sides() const { return sides_; }
    void SetSides(TSides value);
    TCornerType CornerType() const { return cornerType_; }
    void SetCornerType(TCornerType value);
    void paintContent(QPainter &painter) override;

private:
    float xRadius_ = 0;
    float yRadius_ = 0;
    TCorners corners_ = TCorner::TopLeft | TCorner::TopRight | TCorner::BottomLeft | TCorner::BottomRight;
    TSides sides_ = TSide::Top | TSide::Left | TSide::Bottom | TSide::Right;
    TCornerType cornerType_ = TCornerType::Round;
};

// A rectangle whose corners are half circles of its shorter side.
class TRoundRect : public TShape {
    Q_OBJECT
    Q_PROPERTY(toolkit::TCorners Corners READ Corners WRITE SetCorners)

public:
    Q_INVOKABLE explicit TRoundRect(toolkit::TComponent *AOwner = nullptr);
    TCorners Corners() const { return corners_; }
    void SetCorners(TCorners value);
    void paintContent(QPainter &painter) override;

private:
    TCorners corners_ = TCorner::TopLeft | TCorner::TopRight | TCorner::BottomLeft | TCorner::BottomRight;
};

class TEllipse : public TShape {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TEllipse(toolkit::TComponent *AOwner = nullptr);
    void paintContent(QPainter &painter) override;
};

// A circle of the shorter side, centred.
class TCircle : public TEllipse {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TCircle(toolkit::TComponent *AOwner = nullptr);
    void paintContent(QPainter &painter) override;
};

class TLine : public TShape {
    Q_OBJECT
    Q_PROPERTY(toolkit::TLineType LineType READ LineType WRITE SetLineType)

public:
    Q_INVOKABLE explicit TLine(toolkit::TComponent *AOwner = nullptr);
    TLineType LineType() const { return lineType_; }
    void SetLineType(TLineType value);
    void paintContent(QPainter &painter) override;

private:
    TLineType lineType_ = TLineType::Diagonal;
};

// The platform's path shape. Scripts know "TPath" as the file-path record,
// so the shape has a script name of its own; form texts name it TPath.
class TPathShape : public TShape {
    Q_OBJECT
    Q_PROPERTY(toolkit::TPathData *Data READ Data)
    Q_PROPERTY(toolkit::TPathWrapMode WrapMode READ WrapMode WRITE SetWrapMode)

public:
    Q_INVOKABLE explicit TPathShape(toolkit::TComponent *AOwner = nullptr);
    ~TPathShape() override;
    TPathData *Data() const { return data_.get(); }
    TPathWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TPathWrapMode value);
    void paintContent(QPainter &painter) override;

private:
    std::unique_ptr<TPathData> data_;
    TPathWrapMode wrapMode_ = TPathWrapMode::Stretch;
};

} // namespace toolkit
