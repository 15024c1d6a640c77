/*
 * Hosts one control in a widget. Painting first settles pending alignments, then hands an
 * antialiased painter to the control. Mouse events stop here only when the control takes hits.
 */
#include "toolkit/painted_view.h"

#include "toolkit/alignment_queue.h"
#include "toolkit/control.h"

#include <QKeyEvent>
#include <QPainter>

namespace toolkit {

TPaintedView::TPaintedView(TControl *control) : control_(control)
{
    // Qt fills no background before paintEvent, which leaves the whole area to the control's
    // painting.
    setAttribute(Qt::WA_NoSystemBackground);
}

void TPaintedView::paintEvent(QPaintEvent *)
{
    // The pointer becomes null once the control is destroyed, so a late paint draws nothing.
    if (!control_)
        return;
    // Controls go where they belong before anything of them is drawn.
    DispatchGuarded([] { SettlePendingAlignments(); });
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    DispatchGuarded([&] { control_->paintView(painter); });
}

void TPaintedView::acceptIfHit(QEvent *event) const
{
    if (control_ && control_->HitTest())
        event->accept();
    else
        event->ignore();
}

void TPaintedView::mousePressEvent(QMouseEvent *event) { acceptIfHit(event); }
void TPaintedView::mouseReleaseEvent(QMouseEvent *event) { acceptIfHit(event); }
void TPaintedView::mouseDoubleClickEvent(QMouseEvent *event) { acceptIfHit(event); }
void TPaintedView::mouseMoveEvent(QMouseEvent *event) { acceptIfHit(event); }
void TPaintedView::wheelEvent(QWheelEvent *event) { acceptIfHit(event); }
// Key events are always ignored here, so they go on to the parent widget whatever HitTest says.
void TPaintedView::keyPressEvent(QKeyEvent *event) { event->ignore(); }
void TPaintedView::keyReleaseEvent(QKeyEvent *event) { event->ignore(); }

} // namespace toolkit
