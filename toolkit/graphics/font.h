#pragma once
// TFont and TTextSettings: how text controls and canvases draw text.

#include "toolkit/control_parts.h"
#include "toolkit/graphics/alpha_color.h"

#include <QFont>

#include <memory>

namespace toolkit {

class TFont : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Family READ Family WRITE SetFamily)
    Q_PROPERTY(float Size READ Size WRITE SetSize)
    Q_PROPERTY(toolkit::TFontStyles Style READ Style WRITE SetStyle)

public:
    explicit TFont(TPersistent *whole = nullptr, std::function<void()> onChange = {});

    // The platform default when empty.
    QString Family() const { return family_; }
    void SetFamily(const QString &value);
    // In logical pixels, as the platform counts them (12 by default).
    float Size() const { return size_; }
    void SetSize(float value);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles value);
    void Assign(TPersistent *Source) override;

    QFont toQFont() const;

private:
    QString family_;
    float size_ = 12;
    TFontStyles style_;
};

class TTextSettings : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TFont *Font READ Font)
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(toolkit::TTextAlign HorzAlign READ HorzAlign WRITE SetHorzAlign)
    Q_PROPERTY(toolkit::TTextAlign VertAlign READ VertAlign WRITE SetVertAlign)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(toolkit::TTextTrimming Trimming READ Trimming WRITE SetTrimming)

public:
    explicit TTextSettings(TPersistent *whole = nullptr, std::function<void()> onChange = {},
                           TTextAlign defaultHorzAlign = TTextAlign::Leading);
    ~TTextSettings() override;

    TFont *Font() const { return font_.get(); }
    TAlphaColor FontColor() const { return fontColor_; }
    void SetFontColor(TAlphaColor value);
    TTextAlign HorzAlign() const { return horzAlign_; }
    void SetHorzAlign(TTextAlign value);
    TTextAlign VertAlign() const { return vertAlign_; }
    void SetVertAlign(TTextAlign value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TTextTrimming Trimming() const { return trimming_; }
    void SetTrimming(TTextTrimming value);
    void Assign(TPersistent *Source) override;

private:
    std::unique_ptr<TFont> font_;
    TAlphaColor fontColor_ = claBlack;
    TTextAlign horzAlign_;
    TTextAlign vertAlign_ = TTextAlign::Center;
    bool wordWrap_ = false;
    TTextTrimming trimming_ = TTextTrimming::None;
};

// Qt alignment flags of a horizontal and a vertical text alignment.
Qt::Alignment ToQtAlignment(TTextAlign horz, TTextAlign vert);
// Draws text into rect as the settings say (alignment, wrapping, trimming,
// font and colour), at the painter's opacity times `opacity`.
void DrawText(QPainter &painter, const QRectF &rect, const QString &text, const TFont &font, TAlphaColor color,
              TTextAlign horz, TTextAlign vert, bool wordWrap, TTextTrimming trimming, float opacity = 1);
void DrawText(QPainter &painter, const QRectF &rect, const QString &text, const TTextSettings &settings,
              float opacity = 1);

} // namespace toolkit
