/*
 * Implements the colour box and its default picker. A click asks ColorPicker() for a colour;
 * SetColor stores a changed one, repaints and fires OnChange; paintContent draws the swatch over a
 * chequer.
 */
#include "host/drawing/color_box.h"

#include <QColorDialog>
#include <QPainter>
#include <QPointer>

namespace host {

namespace {

class DesktopColorPicker final : public IColorPicker {
public:
    std::optional<quint32> PickColor(quint32 current) override
    {
        // Modal, and the alpha channel can be chosen. A cancelled dialog gives an invalid colour.
        const QColor chosen = QColorDialog::getColor(QColor::fromRgba(current), nullptr, QString(),
                                                     QColorDialog::ShowAlphaChannel);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen.rgba();
    }
};

} // namespace

IColorPicker::~IColorPicker() = default;
// The hook's installed picker, with DesktopColorPicker as the fallback type.
IColorPicker &ColorPicker() { return ColorPickerHook::getOr<DesktopColorPicker>(); }

TComboColorBox::TComboColorBox(toolkit::TComponent *AOwner) : toolkit::TControl(AOwner)
{
    SetBounds(0, 0, 50, 22);
}

void TComboColorBox::SetColor(quint32 value)
{
    // An equal colour neither repaints nor fires OnChange.
    if (value == color_)
        return;
    color_ = value;
    Repaint();
    (void)OnChange.fire(this);
}

void TComboColorBox::Click()
{
    // OnChange may free the box.
    const QPointer<TComboColorBox> alive(this);
    if (const std::optional<quint32> chosen = ColorPicker().PickColor(color_))
        SetColor(*chosen);
    // The base click, and the handlers behind it, run only if the box still exists.
    if (alive)
        toolkit::TControl::Click();
}

void TComboColorBox::paintContent(QPainter &painter)
{
    // A swatch with a frame that shows on dark and light bars alike; a
    // chequer under it shows how transparent the colour is.
    const QRectF swatch = QRectF(0, 0, Width(), Height()).adjusted(4, 4, -4, -4);
    painter.save();
    // The chequer is drawn first and the colour over it, so a transparent colour lets the chequer
    // show through.
    painter.fillRect(swatch, QBrush(Qt::lightGray, Qt::Dense4Pattern));
    painter.fillRect(swatch, QColor::fromRgba(color_));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(swatch);
    painter.restore();
}

} // namespace host
