#pragma once
// TCanvas: drawing with the platform's calls, either into a bitmap (between
// BeginScene and EndScene; a single call outside a scene paints at once) or
// through a control's painter while the control paints (OnPaint).

#include "toolkit/component.h"
#include "toolkit/geometry.h"
#include "toolkit/graphics/brush.h"
#include "toolkit/graphics/font.h"

#include <QPainter>

#include <memory>

namespace toolkit {

class TBitmap;
class TPathData;

class TCanvas : public TPersistent {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/graphics/bitmap.h")
    Q_MOC_INCLUDE("toolkit/graphics/path_data.h")
    Q_PROPERTY(toolkit::TBrush *Fill READ Fill)
    Q_PROPERTY(toolkit::TStrokeBrush *Stroke READ Stroke)
    Q_PROPERTY(toolkit::TFont *Font READ Font)
    Q_PROPERTY(int Width READ Width STORED false)
    Q_PROPERTY(int Height READ Height STORED false)

public:
    // A canvas of a bitmap (a part of it).
    explicit TCanvas(TBitmap *bitmap);
    // A canvas over a painter that is active for the canvas's lifetime.
    TCanvas(QPainter &painter, QSizeF size);
    ~TCanvas() override;

    TBrush *Fill() const { return fill_.get(); }
    TStrokeBrush *Stroke() const { return stroke_.get(); }
    TFont *Font() const { return font_.get(); }
    int Width() const;
    int Height() const;

    // Ends every open scene at once (the bitmap is about to change).
    void endAllScenes();

    // True when drawing can start; scenes nest.
    Q_INVOKABLE bool BeginScene();
    Q_INVOKABLE void EndScene();
    Q_INVOKABLE void Clear(quint32 Color);
    Q_INVOKABLE void FillRect(const toolkit::TRectF &ARect, float XRadius, float YRadius,
                              toolkit::TCorners ACorners, float AOpacity,
                              toolkit::TCornerType ACornerType = toolkit::TCornerType::Round);
    Q_INVOKABLE void DrawRect(const toolkit::TRectF &ARect, float XRadius, float YRadius,
                              toolkit::TCorners ACorners, float AOpacity,
                              toolkit::TCornerType ACornerType = toolkit::TCornerType::Round);
    Q_INVOKABLE void FillEllipse(const toolkit::TRectF &ARect, float AOpacity);
    Q_INVOKABLE void DrawEllipse(const toolkit::TRectF &ARect, float AOpacity);
    Q_INVOKABLE void DrawLine(const toolkit::TPointF &APt1, const toolkit::TPointF &APt2, float AOpacity);
    Q_INVOKABLE void FillPath(toolkit::TPathData *APath, float AOpacity);
    Q_INVOKABLE void DrawPath(toolkit::TPathData *APath, float AOpacity);
    Q_INVOKABLE void FillText(const toolkit::TRectF &ARect, const QString &AText, bool WordWrap, float AOpacity,
                              int Flags, toolkit::TTextAlign ATextAlign,
                              toolkit::TTextAlign AVTextAlign = toolkit::TTextAlign::Center);
    Q_INVOKABLE float TextWidth(const QString &AText) const;
    Q_INVOKABLE float TextHeight(const QString &AText) const;
    Q_INVOKABLE void DrawBitmap(toolkit::TBitmap *ABitmap, const toolkit::TRectF &SrcRect,
                                const toolkit::TRectF &DstRect, float AOpacity, bool HighSpeed = false);

private:
    // Runs one drawing call on the scene's painter, or on a painter of its
    // own outside a scene.
    template <class F>
    void paint(F &&draw);

    TBitmap *bitmap_ = nullptr;
    QPainter *external_ = nullptr;
    QSizeF externalSize_;
    std::unique_ptr<QPainter> scene_;
    int sceneDepth_ = 0;
    std::unique_ptr<TBrush> fill_;
    std::unique_ptr<TStrokeBrush> stroke_;
    std::unique_ptr<TFont> font_;
};

// The outline of a rectangle with the platform's corner options.
QPainterPath RoundedRectPath(const QRectF &rect, float xRadius, float yRadius, TCorners corners,
                             TCornerType cornerType);

} // namespace toolkit
