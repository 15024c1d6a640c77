/*
 * TLayout is a plain control without hit testing. TScaledLayout lets children align against the
 * designed size, and maps each child's bounds to its view by the ratio of the actual size to that
 * size. Resizing it, or changing a designed size, makes the children apply their view geometry
 * again.
 */
#include "toolkit/controls/layout.h"

namespace toolkit {

TLayout::TLayout(TComponent *AOwner) : TControl(AOwner) { SetHitTest(false); }

TScaledLayout::TScaledLayout(TComponent *AOwner) : TLayout(AOwner) {}

void TScaledLayout::SetOriginalWidth(float value)
{
    // At least 1, so the ratios in childViewRect never divide by zero.
    originalWidth_ = std::max(1.0f, value);
    Realign();
    rescaleChildren();
}

void TScaledLayout::SetOriginalHeight(float value)
{
    originalHeight_ = std::max(1.0f, value);
    Realign();
    rescaleChildren();
}

QRectF TScaledLayout::childViewRect(const TControl *child) const
{
    // With an original width of 50 and a width of 100, sx is 2, so a child at x 10 and 20 wide is
    // shown at x 20 and 40 wide.
    const double sx = Width() / originalWidth_, sy = Height() / originalHeight_;
    const QRectF r = child->BoundsRect().toQRectF();
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
}

void TScaledLayout::Resize()
{
    rescaleChildren();
    TLayout::Resize();
}

void TScaledLayout::rescaleChildren()
{
    for (TFmxObject *child : children())
        if (auto *control = qobject_cast<TControl *>(child))
            control->applyViewGeometry();
}

} // namespace toolkit
