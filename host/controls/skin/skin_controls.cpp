/*
 * Implements the skinned controls. Their painted view reports left-button presses and mouse enter
 * and leave back to the control, which paints its material with the pressed state plus the caption
 * and picture that subclasses supply. Setters store a value and repaint, most of them only on a
 * real change. The label refits its size to its caption whenever the skin changes. The check box
 * toggles and fires OnChange before the ordinary click runs.
 */
#include "host/controls/skin/skin_controls.h"

#include "host/controls/skin/picture_source.h"
#include "toolkit/painted_view.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace host::controls {

namespace {

// A painted view that tells its skinned control when the left button is
// down on it, for the mouse-down effects.
class TSkinView final : public toolkit::TPaintedView {
public:
    explicit TSkinView(TSkinFMXControl *control) : TPaintedView(control), control_(control) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The pressed flag is set before the base handler runs, so whatever the press triggers
        // already sees the pressed state.
        if (TSkinFMXControl *skinned = this->skinned(); skinned && event->button() == Qt::LeftButton)
            skinned->setPressed(true);
        TPaintedView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (TSkinFMXControl *skinned = this->skinned(); skinned && event->button() == Qt::LeftButton)
            skinned->setPressed(false);
        TPaintedView::mouseReleaseEvent(event);
    }

    void enterEvent(QEnterEvent *event) override
    {
        if (TSkinFMXControl *skinned = this->skinned())
            skinned->setHovered(true);
        TPaintedView::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        if (TSkinFMXControl *skinned = this->skinned())
            skinned->setHovered(false);
        TPaintedView::leaveEvent(event);
    }

private:
    // The skinned control, not while it is being destroyed: a view hidden
    // by a control's destructor hears a leave while only the control's base
    // part is left.
    TSkinFMXControl *skinned() const { return qobject_cast<TSkinFMXControl *>(control_.data()); }

    QPointer<QObject> control_;
};

// The veil over a control that a click acts on while the mouse is over it.
const QColor kHoverVeil(0, 0, 0, 36);

} // namespace

TSkinFMXControl::TSkinFMXControl(toolkit::TComponent *AOwner)
    : TStyledControl(AOwner), material_(std::make_unique<TSkinMaterial>(this, [this] { skinChanged(); }))
{
    // Default size for every skinned control; the panel, label and check box constructors then set
    // their own.
    SetBounds(0, 0, 100, 40);
}

TSkinFMXControl::~TSkinFMXControl() = default;

QWidget *TSkinFMXControl::createView() { return new TSkinView(this); }

void TSkinFMXControl::setPressed(bool pressed)
{
    // Repeated calls with the same state return early, so mouse events repaint only once per
    // actual change.
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    Repaint();
}

void TSkinFMXControl::setHovered(bool hovered)
{
    if (hovered_ == hovered)
        return;
    hovered_ = hovered;
    Repaint();
}

void TSkinFMXControl::paintContent(QPainter &painter)
{
    const QRectF box(0, 0, Width(), Height());
    // The pressed flag lets PaintSkin apply the material's mouse-down effects. The caption and
    // picture come from the subclass hooks, which are empty by default.
    PaintSkin(painter, box, *material_, pressed_, skinCaption(), skinPicture());
    // Only what answers a click shows that the mouse is over it.
    if (hovered_ && OnClick.assigned())
        painter.fillRect(box, kHoverVeil);
}

TSkinFMXPanel::TSkinFMXPanel(toolkit::TComponent *AOwner) : TSkinFMXControl(AOwner) { SetBounds(0, 0, 200, 100); }

// ---- label ------------------------------------------------------------------------------------

TSkinFMXLabel::TSkinFMXLabel(toolkit::TComponent *AOwner) : TSkinFMXControl(AOwner)
{
    // Clicks reach it: forms hook a label's click like a button's.
    SetBounds(0, 0, 120, 20);
}

void TSkinFMXLabel::SetCaption(const QString &value)
{
    if (caption_ == value)
        return;
    caption_ = value;
    skinChanged();
}

void TSkinFMXLabel::SetAutoSize(bool value)
{
    if (autoSize_ == value)
        return;
    autoSize_ = value;
    skinChanged();
}

// The label refits before it repaints, so a caption or material change is drawn at the new size.
void TSkinFMXLabel::skinChanged()
{
    fitToCaption();
    Repaint();
}

void TSkinFMXLabel::fitToCaption()
{
    // fitting_ blocks re-entry, since the SetHeight or SetBounds below may lead back into
    // skinChanged and so into this method.
    if (!autoSize_ || fitting_)
        return;
    fitting_ = true;
    const TSkinTextParam &text = *SelfOwnMaterial()->DrawCaptionParam();
    const QFontMetricsF metrics(text.font());
    if (text.IsWordWrap()) {
        // With word wrap the width stays and only the height changes. The caption is measured
        // wrapped in a rectangle as wide as the label and 1e6 high, which is effectively
        // unbounded.
        const QRectF needed = metrics.boundingRect(QRectF(0, 0, Width(), 1e6), int(text.alignment()) | Qt::TextWordWrap,
                                                   caption_);
        SetHeight(float(std::ceil(needed.height())));
    } else {
        // Without wrap, both sides follow the single-line text, rounded up, and the position is
        // kept.
        SetBounds(Position()->X(), Position()->Y(), float(std::ceil(metrics.horizontalAdvance(caption_))),
                  float(std::ceil(metrics.height())));
    }
    fitting_ = false;
}

// ---- button -----------------------------------------------------------------------------------

TSkinFMXButton::TSkinFMXButton(toolkit::TComponent *AOwner)
    : TSkinFMXControl(AOwner), picture_(std::make_unique<toolkit::TBitmap>(this, [this] { Repaint(); }))
{
    SetCanFocus(true);
}

TSkinFMXButton::~TSkinFMXButton() = default;

void TSkinFMXButton::SetCaption(const QString &value)
{
    if (caption_ == value)
        return;
    caption_ = value;
    Repaint();
}

// ---- image ------------------------------------------------------------------------------------

TSkinFMXImage::TSkinFMXImage(toolkit::TComponent *AOwner)
    : TSkinFMXControl(AOwner), picture_(std::make_unique<toolkit::TBitmap>(this, [this] { Repaint(); }))
{
}

TSkinFMXImage::~TSkinFMXImage() = default;

void TSkinFMXImage::SetPictureUrl(const QString &value)
{
    // The address is stored even when it is empty or the fetch fails. An empty address loads
    // nothing and keeps the current picture.
    pictureUrl_ = value;
    if (!value.isEmpty())
        LoadPictureFromUrl(value, *picture_);
}

// ---- check box --------------------------------------------------------------------------------

TSkinFMXCheckBox::TSkinFMXCheckBox(toolkit::TComponent *AOwner) : TSkinFMXControl(AOwner)
{
    SetBounds(0, 0, 120, 20);
    SetCanFocus(true);
}

void TSkinFMXCheckBox::SetCaption(const QString &value)
{
    caption_ = value;
    Repaint();
}

void TSkinFMXCheckBox::SetChecked(bool value)
{
    if (checked_ == value)
        return;
    checked_ = value;
    Repaint();
    (void)OnChange.fire(this);
}

void TSkinFMXCheckBox::Click()
{
    // The OnChange handler that SetChecked fires may destroy the check box; in that case the guard
    // skips the base click.
    QPointer<TSkinFMXCheckBox> alive(this);
    SetChecked(!checked_);
    if (alive)
        TSkinFMXControl::Click();
}

void TSkinFMXCheckBox::paintContent(QPainter &painter)
{
    PaintSkin(painter, QRectF(0, 0, Width(), Height()), *SelfOwnMaterial(), isPressed());
    // The tick box is 16 units square, or the height less 2 when that is smaller. For example, a
    // 12-high check box gets a 10-unit box at y = (12-10)/2 = 1.
    const qreal side = qMin<qreal>(16, Height() - 2);
    const QRectF box(1, (Height() - side) / 2, side, side);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const TSkinTextParam &text = *SelfOwnMaterial()->DrawCaptionParam();
    painter.setPen(QPen(toolkit::ToQColor(text.FontColor()), 1));
    painter.drawRect(box);
    // The tick's three points are fractions of the side, so it scales with the box. A 16-unit box
    // gives (3.2,8), (7.2,12) and (12.8,4) from its top-left corner.
    if (checked_)
        painter.drawPolyline(QPolygonF({box.topLeft() + QPointF(side * 0.2, side * 0.5),
                                        box.topLeft() + QPointF(side * 0.45, side * 0.75),
                                        box.topLeft() + QPointF(side * 0.8, side * 0.25)}));
    painter.setFont(text.font());
    // The caption starts 6 units right of the box and takes the rest of the width.
    painter.drawText(QRectF(side + 6, 0, Width() - side - 6, Height()), int(text.alignment()), caption_);
    painter.restore();
}

} // namespace host::controls
