/*
 * Paints a panel by filling its whole area with the theme's panel colour and then drawing a
 * one-pixel border, darker for the dark theme.
 */
#include "toolkit/controls/panel.h"

#include "toolkit/controls/style_book.h"

#include <QPainter>

namespace toolkit {

TPanel::TPanel(TComponent *AOwner) : TPresentedControl(AOwner) { SetBounds(0, 0, 120, 100); }

void TPanel::paintContent(QPainter &painter)
{
    const TStyleTheme theme = styleTheme();
    // The half-pixel offset puts the one-pixel border on pixel centres inside the control.
    const QRectF rect(0.5, 0.5, Width() - 1, Height() - 1);
    painter.fillRect(QRectF(0, 0, Width(), Height()), ToQColor(TStyleBook::defaultPanelColor(theme)));
    painter.setPen(ToQColor(theme == TStyleTheme::Dark ? 0xFF555555u : 0xFFB4B4B4u));
    painter.drawRect(rect);
}

} // namespace toolkit
