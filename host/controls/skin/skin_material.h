#pragma once
// The skin of the product's skinned controls: one material per control that
// says how its background rectangle, its caption (or edit text) and its
// picture are drawn, and what a pressed mouse does to each of them. Every
// styled control, the style JSON and the wrappers write these parameters;
// PaintSkin draws them.

#include "host/controls/control_types.h"
#include "toolkit/control_parts.h"
#include "toolkit/graphics/alpha_color.h"
#include "toolkit/types.h"

#include <QFont>
#include <QImage>

#include <memory>

class QPainter;

namespace host::controls {

// A part of a material that repaints its control when it changes.
class TSkinParam : public toolkit::TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(host::controls::TSkinDownEffects MouseDownEffect READ MouseDownEffect WRITE SetMouseDownEffect)

public:
    using TOwnedPersistent::TOwnedPersistent;
    TSkinDownEffects MouseDownEffect() const { return downEffect_; }
    void SetMouseDownEffect(TSkinDownEffects value);

protected:
    template <class T>
    void store(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        changed();
    }

private:
    TSkinDownEffects downEffect_;
};

// The background rectangle: filled and bordered only when the material is
// not transparent; rounded only when IsRound.
class TSkinRectParam : public TSkinParam {
    Q_OBJECT
    Q_PROPERTY(quint32 FillColor READ FillColor WRITE SetFillColor)
    Q_PROPERTY(quint32 BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(bool IsFill READ IsFill WRITE SetIsFill)
    Q_PROPERTY(bool IsRound READ IsRound WRITE SetIsRound)
    Q_PROPERTY(int RoundWidth READ RoundWidth WRITE SetRoundWidth)
    Q_PROPERTY(int RoundHeight READ RoundHeight WRITE SetRoundHeight)

public:
    using TSkinParam::TSkinParam;

    toolkit::TAlphaColor FillColor() const { return fillColor_; }
    void SetFillColor(toolkit::TAlphaColor value) { store(fillColor_, value); }
    toolkit::TAlphaColor BorderColor() const { return borderColor_; }
    void SetBorderColor(toolkit::TAlphaColor value) { store(borderColor_, value); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value) { store(borderWidth_, value); }
    bool IsFill() const { return isFill_; }
    void SetIsFill(bool value) { store(isFill_, value); }
    bool IsRound() const { return isRound_; }
    void SetIsRound(bool value) { store(isRound_, value); }
    int RoundWidth() const { return roundWidth_; }
    void SetRoundWidth(int value) { store(roundWidth_, value); }
    int RoundHeight() const { return roundHeight_; }
    void SetRoundHeight(int value) { store(roundHeight_, value); }

private:
    toolkit::TAlphaColor fillColor_ = toolkit::claWhite;
    toolkit::TAlphaColor borderColor_ = toolkit::claBlack;
    int borderWidth_ = 0;
    bool isFill_ = false;
    bool isRound_ = false;
    int roundWidth_ = 0;
    int roundHeight_ = 0;
};

// How a caption or an edit's text is drawn.
class TSkinTextParam : public TSkinParam {
    Q_OBJECT
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(toolkit::TFontStyles FontStyle READ FontStyle WRITE SetFontStyle)
    Q_PROPERTY(QString FontName READ FontName WRITE SetFontName)
    Q_PROPERTY(double FontSize READ FontSize WRITE SetFontSize)
    Q_PROPERTY(host::controls::TSkinAlign FontHorzAlign READ FontHorzAlign WRITE SetFontHorzAlign)
    Q_PROPERTY(host::controls::TSkinAlign FontVertAlign READ FontVertAlign WRITE SetFontVertAlign)
    Q_PROPERTY(bool IsWordWrap READ IsWordWrap WRITE SetIsWordWrap)

public:
    using TSkinParam::TSkinParam;

    toolkit::TAlphaColor FontColor() const { return fontColor_; }
    void SetFontColor(toolkit::TAlphaColor value) { store(fontColor_, value); }
    toolkit::TFontStyles FontStyle() const { return fontStyle_; }
    void SetFontStyle(toolkit::TFontStyles value) { store(fontStyle_, value); }
    QString FontName() const { return fontName_; }
    void SetFontName(const QString &value) { store(fontName_, value); }
    double FontSize() const { return fontSize_; }
    void SetFontSize(double value) { store(fontSize_, value); }
    TSkinAlign FontHorzAlign() const { return horzAlign_; }
    void SetFontHorzAlign(TSkinAlign value) { store(horzAlign_, value); }
    TSkinAlign FontVertAlign() const { return vertAlign_; }
    void SetFontVertAlign(TSkinAlign value) { store(vertAlign_, value); }
    bool IsWordWrap() const { return wordWrap_; }
    void SetIsWordWrap(bool value) { store(wordWrap_, value); }

    // The font the text is drawn with: an empty name or a size of 0 or
    // less keeps the platform's default family or size.
    QFont font() const;
    Qt::Alignment alignment() const;

private:
    toolkit::TAlphaColor fontColor_ = toolkit::claBlack;
    toolkit::TFontStyles fontStyle_;
    QString fontName_;
    double fontSize_ = 14;
    TSkinAlign horzAlign_ = TSkinAlign::skaLeading;
    TSkinAlign vertAlign_ = TSkinAlign::skaCenter;
    bool wordWrap_ = false;
};

// How a picture is placed in the control: fitted keeping its aspect ratio,
// stretched over the whole box, or at its own size; aligned in the box.
class TSkinPictureParam : public TSkinParam {
    Q_OBJECT
    Q_PROPERTY(bool IsAutoFit READ IsAutoFit WRITE SetIsAutoFit)
    Q_PROPERTY(bool IsStretch READ IsStretch WRITE SetIsStretch)
    Q_PROPERTY(host::controls::TSkinAlign PictureHorzAlign READ PictureHorzAlign WRITE SetPictureHorzAlign)
    Q_PROPERTY(host::controls::TSkinAlign PictureVertAlign READ PictureVertAlign WRITE SetPictureVertAlign)

public:
    using TSkinParam::TSkinParam;

    bool IsAutoFit() const { return autoFit_; }
    void SetIsAutoFit(bool value) { store(autoFit_, value); }
    bool IsStretch() const { return stretch_; }
    void SetIsStretch(bool value) { store(stretch_, value); }
    TSkinAlign PictureHorzAlign() const { return horzAlign_; }
    void SetPictureHorzAlign(TSkinAlign value) { store(horzAlign_, value); }
    TSkinAlign PictureVertAlign() const { return vertAlign_; }
    void SetPictureVertAlign(TSkinAlign value) { store(vertAlign_, value); }

    // Where the picture goes in `box` (stretch wins over auto-fit).
    QRectF placement(const QRectF &box, const QSizeF &pictureSize) const;

private:
    bool autoFit_ = false;
    bool stretch_ = false;
    TSkinAlign horzAlign_ = TSkinAlign::skaLeading;
    TSkinAlign vertAlign_ = TSkinAlign::skaLeading;
};

class TSkinMaterial : public toolkit::TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(bool IsTransparent READ IsTransparent WRITE SetIsTransparent)
    Q_PROPERTY(host::controls::TSkinRectParam *BackColor READ BackColor)
    Q_PROPERTY(host::controls::TSkinTextParam *DrawCaptionParam READ DrawCaptionParam)
    Q_PROPERTY(host::controls::TSkinPictureParam *DrawPicParam READ DrawPicParam)

public:
    explicit TSkinMaterial(toolkit::TPersistent *whole = nullptr, std::function<void()> onChange = {});
    ~TSkinMaterial() override;

    bool IsTransparent() const { return transparent_; }
    void SetIsTransparent(bool value);
    TSkinRectParam *BackColor() const { return back_.get(); }
    // The caption of labels and buttons, the text of edits.
    TSkinTextParam *DrawCaptionParam() const { return caption_.get(); }
    TSkinPictureParam *DrawPicParam() const { return picture_.get(); }

private:
    bool transparent_ = true;
    std::unique_ptr<TSkinRectParam> back_;
    std::unique_ptr<TSkinTextParam> caption_;
    std::unique_ptr<TSkinPictureParam> picture_;
};

// Draws the material into `box`: background, picture, caption in that
// order; `pressed` applies each part's mouse-down effect.
void PaintSkin(QPainter &painter, const QRectF &box, const TSkinMaterial &material, bool pressed,
               const QString &caption = QString(), const QImage &picture = QImage());

// The style sheet that gives a native text widget (an edit, a date edit)
// the material's background, border, corners and text look.
QString SkinStyleSheet(const char *widgetClass, const TSkinMaterial &material);

} // namespace host::controls
