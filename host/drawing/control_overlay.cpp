/*
 * Keeps one overlay widget per control view. of() finds or makes it; beginScene and endScene count
 * nested scenes on the picture's canvas. The picture is resized to the control only between
 * scenes, and it is painted over the control when the outermost scene ends.
 */
#include "host/drawing/control_overlay.h"

#include "toolkit/control.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"

#include <QPainter>

namespace host {

TControlOverlay &TControlOverlay::of(toolkit::TControl &control)
{
    QWidget *view = control.view();
    // Only a direct child of the view counts, and a new overlay is made only when none is found.
    if (auto *existing = view->findChild<TControlOverlay *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new TControlOverlay(control);
}

TControlOverlay::TControlOverlay(toolkit::TControl &control)
    : QWidget(control.view()), control_(control), picture_(new toolkit::TBitmap())
{
    // The picture is a Qt child of the overlay, which is one of the view.
    picture_->setParent(this);
    // Mouse events pass through to the control beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    fitToControl();
    show();
}

TControlOverlay::~TControlOverlay() = default;

toolkit::TCanvas *TControlOverlay::canvas() const { return picture_->Canvas(); }

void TControlOverlay::fitToControl()
{
    const QSize size(int(control_.Width()), int(control_.Height()));
    setGeometry(QRect(QPoint(0, 0), size));
    // The picture is resized only outside a scene. Old pixels stay at the top left and the new
    // area is transparent, for example when 100 by 60 grows to 150 by 80.
    if (picture_->image().size() != size && scenes_ == 0) {
        QImage resized(size, QImage::Format_ARGB32_Premultiplied);
        resized.fill(Qt::transparent);
        if (!picture_->IsEmpty()) {
            QPainter painter(&resized);
            painter.drawImage(QPointF(0, 0), picture_->image());
        }
        picture_->setImage(resized);
    }
}

bool TControlOverlay::beginScene()
{
    if (scenes_ == 0)
        fitToControl();
    // A refused scene leaves the count unchanged, so no endScene is owed for it.
    if (!canvas()->BeginScene())
        return false;
    ++scenes_;
    return true;
}

void TControlOverlay::endScene()
{
    // An endScene without an open scene is ignored.
    if (scenes_ == 0)
        return;
    canvas()->EndScene();
    if (--scenes_ == 0) {
        // Raised above siblings made since, then repainted.
        raise();
        update();
    }
}

void TControlOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), picture_->image());
}

} // namespace host
