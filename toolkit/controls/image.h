#pragma once
// Pictures: TImage (a bitmap per scale, drawn by its wrap mode) and
// TImageControl (a framed picture fitted into the control).

#include "toolkit/controls/styled_control.h"
#include "toolkit/graphics/bitmap.h"

namespace toolkit {

class TImage : public TControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap STORED false)
    Q_PROPERTY(toolkit::TMultiResBitmap *MultiResBitmap READ MultiResBitmap)
    Q_PROPERTY(toolkit::TImageWrapMode WrapMode READ WrapMode WRITE SetWrapMode)

public:
    Q_INVOKABLE explicit TImage(toolkit::TComponent *AOwner = nullptr);
    ~TImage() override;

    // The picture for scale 1 (made when missing).
    TBitmap *Bitmap() const;
    TMultiResBitmap *MultiResBitmap() const { return multiRes_.get(); }
    TImageWrapMode WrapMode() const { return wrapMode_; }
    void SetWrapMode(TImageWrapMode value);
    void paintContent(QPainter &painter) override;

private:
    std::unique_ptr<TMultiResBitmap> multiRes_;
    TImageWrapMode wrapMode_ = TImageWrapMode::Fit;
};

class TImageControl : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)

public:
    Q_INVOKABLE explicit TImageControl(toolkit::TComponent *AOwner = nullptr);
    ~TImageControl() override;
    TBitmap *Bitmap() const { return bitmap_.get(); }
    void paintContent(QPainter &painter) override;

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

private:
    std::unique_ptr<TBitmap> bitmap_;
};

// Draws a picture into rect by a wrap mode, at the painter's opacity.
void DrawImageWrapped(QPainter &painter, const QImage &image, const QRectF &rect, TImageWrapMode mode);

} // namespace toolkit
