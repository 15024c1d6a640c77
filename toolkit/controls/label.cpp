/*
 * TLabel draws its text in the effective font and colour, with the alignment and wrapping from its
 * text settings; it starts 120x17, word-wrapped and without hit testing. TText draws its text
 * through DrawText with its own settings, centred by default, and repaints when the text or the
 * settings change.
 */
#include "toolkit/controls/label.h"

#include <QPainter>

namespace toolkit {

TLabel::TLabel(TComponent *AOwner) : TTextControl(AOwner)
{
    SetBounds(0, 0, 120, 17);
    SetHitTest(false);
    TextSettings()->SetWordWrap(true);
}

void TLabel::paintContent(QPainter &painter)
{
    const TTextSettings &s = *TextSettings();
    painter.save();
    painter.setFont(effectiveFont());
    painter.setPen(ToQColor(effectiveFontColor()));
    int flags = int(ToQtAlignment(s.HorzAlign(), s.VertAlign()));
    if (s.WordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(QRectF(0, 0, Width(), Height()), flags, Text());
    painter.restore();
}

TText::TText(TComponent *AOwner) : TControl(AOwner), TTextLook(this, [this] { Repaint(); }, TTextAlign::Center) {}

void TText::SetText(const QString &value)
{
    text_ = value;
    Repaint();
}

void TText::paintContent(QPainter &painter)
{
    DrawText(painter, QRectF(0, 0, Width(), Height()), text_, *TextSettings());
}

} // namespace toolkit
