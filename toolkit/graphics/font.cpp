/*
 * TFont holds a family, a pixel size and a style, reports each real change through changed(), and
 * turns itself into a QFont. TTextSettings wraps a TFont together with colour, alignments,
 * wrapping and trimming, and reports its font's changes as its own. The DrawText functions turn
 * either form into one drawText call on a painter, saved and restored around it. When the text is
 * not wrapped, they may elide it first.
 */
#include "toolkit/graphics/font.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace toolkit {

// ---- TFont ----------------------------------------------------------------------------------------

TFont::TFont(TPersistent *whole, std::function<void()> onChange) : TOwnedPersistent(whole, std::move(onChange)) {}

void TFont::SetFamily(const QString &value)
{
    // Setting an equal value returns early, so no change is reported and the owner does not
    // repaint.
    if (value == family_)
        return;
    family_ = value;
    changed();
}

void TFont::SetSize(float value)
{
    // Sizes below 1 are raised to 1, so 0.5 becomes 1.
    value = std::max(1.0f, value);
    if (value == size_)
        return;
    size_ = value;
    changed();
}

void TFont::SetStyle(TFontStyles value)
{
    if (value == style_)
        return;
    style_ = value;
    changed();
}

void TFont::Assign(TPersistent *Source)
{
    // All three fields are copied and one change is reported, even if nothing differs. Any other
    // source goes to the base Assign.
    if (auto *other = qobject_cast<TFont *>(Source)) {
        family_ = other->family_;
        size_ = other->size_;
        style_ = other->style_;
        changed();
        return;
    }
    TOwnedPersistent::Assign(Source);
}

QFont TFont::toQFont() const
{
    // Starting from the application font keeps its family when family_ is empty.
    QFont font = QApplication::font();
    if (!family_.isEmpty())
        font.setFamily(family_);
    // The platform's sizes are logical pixels, not points.
    font.setPixelSize(std::max(1, int(std::lround(size_))));
    // Each style flag is set on or off, so no style carries over from the application font.
    font.setBold(style_.testFlag(fsBold));
    font.setItalic(style_.testFlag(fsItalic));
    font.setUnderline(style_.testFlag(fsUnderline));
    font.setStrikeOut(style_.testFlag(fsStrikeOut));
    return font;
}

// ---- TTextSettings -------------------------------------------------------------------------------------

TTextSettings::TTextSettings(TPersistent *whole, std::function<void()> onChange, TTextAlign defaultHorzAlign)
    : TOwnedPersistent(whole, std::move(onChange)), horzAlign_(defaultHorzAlign)
{
    // Any change to the font is reported as a change to these settings.
    font_ = std::make_unique<TFont>(this, [this] { changed(); });
}

TTextSettings::~TTextSettings() = default;

void TTextSettings::SetFontColor(TAlphaColor value)
{
    if (value == fontColor_)
        return;
    fontColor_ = value;
    changed();
}

void TTextSettings::SetHorzAlign(TTextAlign value)
{
    if (value == horzAlign_)
        return;
    horzAlign_ = value;
    changed();
}

void TTextSettings::SetVertAlign(TTextAlign value)
{
    if (value == vertAlign_)
        return;
    vertAlign_ = value;
    changed();
}

void TTextSettings::SetWordWrap(bool value)
{
    if (value == wordWrap_)
        return;
    wordWrap_ = value;
    changed();
}

void TTextSettings::SetTrimming(TTextTrimming value)
{
    if (value == trimming_)
        return;
    trimming_ = value;
    changed();
}

void TTextSettings::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TTextSettings *>(Source)) {
        // The font is copied with its own Assign, which leaves the owned font object in place.
        font_->Assign(other->font_.get());
        fontColor_ = other->fontColor_;
        horzAlign_ = other->horzAlign_;
        vertAlign_ = other->vertAlign_;
        wordWrap_ = other->wordWrap_;
        trimming_ = other->trimming_;
        changed();
        return;
    }
    TOwnedPersistent::Assign(Source);
}

// ---- drawing --------------------------------------------------------------------------------------------

Qt::Alignment ToQtAlignment(TTextAlign horz, TTextAlign vert)
{
    // Leading maps to left or top and Trailing to right or bottom. For example, (Trailing, Center)
    // gives AlignRight | AlignVCenter.
    Qt::Alignment alignment;
    switch (horz) {
    case TTextAlign::Center: alignment |= Qt::AlignHCenter; break;
    case TTextAlign::Leading: alignment |= Qt::AlignLeft; break;
    case TTextAlign::Trailing: alignment |= Qt::AlignRight; break;
    }
    switch (vert) {
    case TTextAlign::Center: alignment |= Qt::AlignVCenter; break;
    case TTextAlign::Leading: alignment |= Qt::AlignTop; break;
    case TTextAlign::Trailing: alignment |= Qt::AlignBottom; break;
    }
    return alignment;
}

void DrawText(QPainter &painter, const QRectF &rect, const QString &text, const TFont &font, TAlphaColor color,
              TTextAlign horz, TTextAlign vert, bool wordWrap, TTextTrimming trimming, float opacity)
{
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    const QFont qfont = font.toQFont();
    painter.setFont(qfont);
    painter.setPen(ToQColor(color));
    QString shown = text;
    // Trimming applies only to unwrapped text. Wrapped text is left for Qt to break into lines.
    if (!wordWrap && trimming != TTextTrimming::None) {
        // Words are kept whole where the platform trims at words: Qt elides
        // by characters, so cut back to the last blank before the ellipsis.
        const QFontMetricsF metrics(qfont);
        shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
        if (trimming == TTextTrimming::Word && shown != text) {
            // For example, if "hello big world" elides to "hello big wo…", the last blank is at
            // index 9 and the text becomes "hello big…". If there is no blank, or the only blank
            // is the first character, the character-elided text is kept.
            const qsizetype blank = shown.lastIndexOf(u' ');
            if (blank > 0)
                shown = shown.left(blank) + QChar(0x2026);
        }
    }
    // Word wrap is the only flag added to the alignment.
    int flags = int(ToQtAlignment(horz, vert));
    if (wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(rect, flags, shown);
    painter.restore();
}

void DrawText(QPainter &painter, const QRectF &rect, const QString &text, const TTextSettings &settings,
              float opacity)
{
    // This overload only unpacks the settings.
    DrawText(painter, rect, text, *settings.Font(), settings.FontColor(), settings.HorzAlign(), settings.VertAlign(),
             settings.WordWrap(), settings.Trimming(), opacity);
}

} // namespace toolkit
