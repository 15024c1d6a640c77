/*
 * Turns a material's parameters into drawing in two ways. PaintSkin paints it with a QPainter for
 * custom-drawn controls. SkinStyleSheet writes the same background, border, corner and text
 * settings as a Qt style sheet for native widgets. Parameter setters go through store, which calls
 * changed only when the value really differs. The alignment helpers map TSkinAlign to Qt flags or
 * pixel offsets. withDownEffect wraps each drawn part so a pressed state shifts or fades that part
 * alone.
 */
#include "host/controls/skin/skin_material.h"

#include <QPainter>
#include <QPainterPath>

namespace host::controls {

using toolkit::TAlphaColor;

void TSkinParam::SetMouseDownEffect(TSkinDownEffects value) { store(downEffect_, value); }

QFont TSkinTextParam::font() const
{
    QFont font;
    if (!fontName_.isEmpty())
        font.setFamily(fontName_);
    // qMax keeps the pixel size at least 1, so a FontSize of 0.3 rounds to 0 and becomes 1. A size
    // of 0 or less skips the call and keeps the default size.
    if (fontSize_ > 0)
        font.setPixelSize(qMax(1, qRound(fontSize_)));
    font.setBold(fontStyle_.testFlag(toolkit::fsBold));
    font.setItalic(fontStyle_.testFlag(toolkit::fsItalic));
    font.setUnderline(fontStyle_.testFlag(toolkit::fsUnderline));
    font.setStrikeOut(fontStyle_.testFlag(toolkit::fsStrikeOut));
    return font;
}

namespace {

Qt::Alignment horizontalFlag(TSkinAlign align)
{
    switch (align) {
    case TSkinAlign::skaLeading:
        return Qt::AlignLeft;
    case TSkinAlign::skaCenter:
        return Qt::AlignHCenter;
    case TSkinAlign::skaTrailing:
        return Qt::AlignRight;
    }
    // Reached only for a value outside the three enumerators, which falls back to leading.
    return Qt::AlignLeft;
}

Qt::Alignment verticalFlag(TSkinAlign align)
{
    switch (align) {
    case TSkinAlign::skaLeading:
        return Qt::AlignTop;
    case TSkinAlign::skaCenter:
        return Qt::AlignVCenter;
    case TSkinAlign::skaTrailing:
        return Qt::AlignBottom;
    }
    return Qt::AlignTop;
}

// The offset of a part of `extent` placed in `room` by `align`.
qreal aligned(TSkinAlign align, qreal room, qreal extent)
{
    // Example with room 100 and extent 40: center gives 30 and trailing gives 60. An extent larger
    // than the room gives a negative offset, so the part overhangs the box.
    switch (align) {
    case TSkinAlign::skaLeading:
        return 0;
    case TSkinAlign::skaCenter:
        return (room - extent) / 2;
    case TSkinAlign::skaTrailing:
        return room - extent;
    }
    return 0;
}

QString cssColor(TAlphaColor color)
{
    const QColor c = toolkit::ToQColor(color);
    // The alpha is written as the QColor's 0–255 integer channel, as red, green and blue are.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

// Runs `draw` moved and faded as the part's mouse-down effect says.
template <class Draw>
void withDownEffect(QPainter &painter, const TSkinParam &param, bool pressed, Draw draw)
{
    painter.save();
    // Offset and fade are separate flags and both may apply. Opacity multiplies the current value
    // (1.0 becomes 0.7), and restore keeps the effect from leaking into the next part.
    if (pressed && param.MouseDownEffect().testFlag(sdeOffset))
        painter.translate(1, 1);
    if (pressed && param.MouseDownEffect().testFlag(sdeAlpha))
        painter.setOpacity(painter.opacity() * 0.7);
    draw();
    painter.restore();
}

} // namespace

Qt::Alignment TSkinTextParam::alignment() const { return horizontalFlag(horzAlign_) | verticalFlag(vertAlign_); }

QRectF TSkinPictureParam::placement(const QRectF &box, const QSizeF &pictureSize) const
{
    // Stretch, or a picture with no area, fills the whole box. Example with auto-fit, centered: a
    // 200x100 picture in a 100x100 box scales to 100x50 at top 25. Without auto-fit the picture
    // keeps its own size and may exceed the box.
    if (stretch_ || pictureSize.isEmpty())
        return box;
    QSizeF size = pictureSize;
    if (autoFit_)
        size.scale(box.size(), Qt::KeepAspectRatio);
    return QRectF(box.left() + aligned(horzAlign_, box.width(), size.width()),
                  box.top() + aligned(vertAlign_, box.height(), size.height()), size.width(), size.height());
}

// All three parts get the same onChange callback the material itself was given, so a change to any
// part reaches the owning control.
TSkinMaterial::TSkinMaterial(toolkit::TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, onChange), back_(std::make_unique<TSkinRectParam>(this, onChange)),
      caption_(std::make_unique<TSkinTextParam>(this, onChange)),
      picture_(std::make_unique<TSkinPictureParam>(this, onChange))
{
}

TSkinMaterial::~TSkinMaterial() = default;

void TSkinMaterial::SetIsTransparent(bool value)
{
    if (transparent_ == value)
        return;
    transparent_ = value;
    changed();
}

void PaintSkin(QPainter &painter, const QRectF &box, const TSkinMaterial &material, bool pressed,
               const QString &caption, const QImage &picture)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const TSkinRectParam &back = *material.BackColor();
    // A transparent material skips the whole background, both fill and border.
    if (!material.IsTransparent()) {
        withDownEffect(painter, back, pressed, [&] {
            // A negative width counts as no border. The rect is inset by half the pen so the
            // stroke stays inside the box: a width of 4 in a 100-wide box strokes from x 0 to 100.
            const qreal border = back.BorderWidth() > 0 ? back.BorderWidth() : 0;
            const QRectF rect = box.adjusted(border / 2, border / 2, -border / 2, -border / 2);
            QPainterPath path;
            if (back.IsRound())
                path.addRoundedRect(rect, back.RoundWidth(), back.RoundHeight());
            else
                path.addRect(rect);
            if (back.IsFill())
                painter.fillPath(path, toolkit::ToQColor(back.FillColor()));
            if (border > 0)
                painter.strokePath(path, QPen(toolkit::ToQColor(back.BorderColor()), border));
        });
    }
    if (!picture.isNull()) {
        const TSkinPictureParam &pic = *material.DrawPicParam();
        withDownEffect(painter, pic, pressed, [&] {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pic.placement(box, picture.size()), picture);
        });
    }
    if (!caption.isEmpty()) {
        const TSkinTextParam &text = *material.DrawCaptionParam();
        withDownEffect(painter, text, pressed, [&] {
            painter.setFont(text.font());
            painter.setPen(toolkit::ToQColor(text.FontColor()));
            int flags = int(text.alignment());
            if (text.IsWordWrap())
                flags |= Qt::TextWordWrap;
            // The caption is laid out in the whole box, not in the picture's placement, so text
            // and picture can overlap.
            painter.drawText(box, flags, caption);
        });
    }
    painter.restore();
}

QString SkinStyleSheet(const char *widgetClass, const TSkinMaterial &material)
{
    const TSkinRectParam &back = *material.BackColor();
    const TSkinTextParam &text = *material.DrawCaptionParam();
    const bool painted = !material.IsTransparent();
    QString css = QStringLiteral("%1 { background: %2; ")
                      .arg(QLatin1StringView(widgetClass),
                           painted && back.IsFill() ? cssColor(back.FillColor()) : QStringLiteral("transparent"));
    if (painted && back.BorderWidth() > 0)
        css += QStringLiteral("border: %1px solid %2; ").arg(back.BorderWidth()).arg(cssColor(back.BorderColor()));
    else
        css += QStringLiteral("border: none; ");
    if (painted && back.IsRound()) {
        // All four corners get the same elliptical radius, RoundWidth by RoundHeight.
        for (const char *corner : {"top-left", "top-right", "bottom-left", "bottom-right"})
            css += QStringLiteral("border-%1-radius: %2px %3px; ")
                       .arg(QLatin1StringView(corner))
                       .arg(back.RoundWidth())
                       .arg(back.RoundHeight());
    }
    // Text color and font are written even for a transparent material, since they do not depend on
    // the background.
    css += QStringLiteral("color: %1; ").arg(cssColor(text.FontColor()));
    const QFont font = text.font();
    if (!text.FontName().isEmpty())
        css += QStringLiteral("font-family: \"%1\"; ").arg(text.FontName());
    if (text.FontSize() > 0)
        css += QStringLiteral("font-size: %1px; ").arg(font.pixelSize());
    css += QStringLiteral("font-weight: %1; font-style: %2; }")
               .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
                    font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    return css;
}

} // namespace host::controls
