#pragma once
// Fills and strokes: TBrush (Kind none, solid, gradient, bitmap, resource;
// Color; Gradient; Bitmap) and TStrokeBrush (a brush with Thickness, Dash,
// Cap and Join). Each is a part of its owner and tells it of every change so
// it repaints.

#include "toolkit/collection.h"
#include "toolkit/control_parts.h"
#include "toolkit/graphics/alpha_color.h"

#include <memory>

namespace toolkit {

class TBitmap;

class TGradientPoint : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(float Offset READ Offset WRITE SetOffset)

public:
    Q_INVOKABLE explicit TGradientPoint(toolkit::TCollection *Collection = nullptr);
    TAlphaColor Color() const { return color_; }
    void SetColor(TAlphaColor value);
    float Offset() const { return offset_; }
    void SetOffset(float value);
    void Assign(TPersistent *Source) override;

private:
    TAlphaColor color_ = claBlack;
    float offset_ = 0;
};

class TGradient : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TCollection *Points READ Points)
    Q_PROPERTY(toolkit::TGradientStyle Style READ Style WRITE SetStyle)
    Q_PROPERTY(toolkit::TPosition *StartPosition READ StartPosition)
    Q_PROPERTY(toolkit::TPosition *StopPosition READ StopPosition)
    Q_PROPERTY(toolkit::TPosition *RadialCenter READ RadialCenter)

public:
    explicit TGradient(TPersistent *whole = nullptr, std::function<void()> onChange = {});
    ~TGradient() override;

    TCollection *Points() const { return points_.get(); }
    TGradientStyle Style() const { return style_; }
    void SetStyle(TGradientStyle value);
    // Fractions of the filled rectangle; a vertical black-to-white gradient
    // by default.
    TPosition *StartPosition() const { return start_.get(); }
    TPosition *StopPosition() const { return stop_.get(); }
    TPosition *RadialCenter() const { return center_.get(); }
    // The point at Offset with Color (kept in offset order when painted).
    Q_INVOKABLE void AddPoint(quint32 Color, float Offset);
    void Assign(TPersistent *Source) override;

private:
    std::unique_ptr<TCollection> points_;
    TGradientStyle style_ = TGradientStyle::Linear;
    std::unique_ptr<TPosition> start_;
    std::unique_ptr<TPosition> stop_;
    std::unique_ptr<TPosition> center_;
};

class TBrushBitmap : public TOwnedPersistent {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/graphics/bitmap.h")
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)
    Q_PROPERTY(toolkit::TWrapMode WrapMode READ WrapMode WRITE SetWrapMode)

public:
    explicit TBrushBitmap(TPersistent *whole = nullptr, std::function<void()> onChange = {});
    ~TBrushBitmap() override;
    TBitmap *Bitmap() const { return bitmap_.get(); }
    TWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TWrapMode value);
    void Assign(TPersistent *Source) override;

private:
    std::unique_ptr<TBitmap> bitmap_;
    TWrapMode wrapMode_ = TWrapMode::Tile;
};

class TBrush : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBrushKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(toolkit::TGradient *Gradient READ Gradient)
    Q_PROPERTY(toolkit::TBrushBitmap *Bitmap READ Bitmap)

public:
    TBrush(TBrushKind defaultKind = TBrushKind::Solid, TAlphaColor defaultColor = claWhite,
           TPersistent *whole = nullptr, std::function<void()> onChange = {});
    ~TBrush() override;

    TBrushKind Kind() const { return kind_; }
    void SetKind(TBrushKind value);
    TAlphaColor Color() const { return color_; }
    void SetColor(TAlphaColor value);
    TGradient *Gradient() const { return gradient_.get(); }
    TBrushBitmap *Bitmap() const { return bitmap_.get(); }
    void Assign(TPersistent *Source) override;

    // The Qt brush that paints `rect` (a gradient and a stretched bitmap are
    // laid over it); Qt::NoBrush for kinds that paint nothing.
    QBrush toQBrush(const QRectF &rect) const;

protected:
    void brushChanged() { changed(); }

private:
    TBrushKind kind_;
    TAlphaColor color_;
    std::unique_ptr<TGradient> gradient_;
    std::unique_ptr<TBrushBitmap> bitmap_;
};

class TStrokeBrush : public TBrush {
    Q_OBJECT
    Q_PROPERTY(float Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(toolkit::TStrokeDash Dash READ Dash WRITE SetDash)
    Q_PROPERTY(toolkit::TStrokeCap Cap READ Cap WRITE SetCap)
    Q_PROPERTY(toolkit::TStrokeJoin Join READ Join WRITE SetJoin)

public:
    TStrokeBrush(TBrushKind defaultKind = TBrushKind::Solid, TAlphaColor defaultColor = claBlack,
                 TPersistent *whole = nullptr, std::function<void()> onChange = {});

    float Thickness() const { return thickness_; }
    void SetThickness(float value);
    TStrokeDash Dash() const { return dash_; }
    void SetDash(TStrokeDash value);
    TStrokeCap Cap() const { return cap_; }
    void SetCap(TStrokeCap value);
    TStrokeJoin Join() const { return join_; }
    void SetJoin(TStrokeJoin value);
    void Assign(TPersistent *Source) override;

    // The Qt pen that strokes around `rect`; Qt::NoPen when nothing is drawn.
    QPen toQPen(const QRectF &rect) const;

private:
    float thickness_ = 1;
    TStrokeDash dash_ = TStrokeDash::Solid;
    TStrokeCap cap_ = TStrokeCap::Flat;
    TStrokeJoin join_ = TStrokeJoin::Miter;
};

} // namespace toolkit
