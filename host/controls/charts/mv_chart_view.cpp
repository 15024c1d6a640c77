/*
 * A QChartView with antialiasing that turns a left-button drag into scrolling when panning is on
 * and no rubber band is set; otherwise each event goes to QChartView, so rubber-band scaling keeps
 * working.
 */
#include "host/controls/charts/mv_chart_view.h"

#include <QMouseEvent>

namespace host {

TMvChartView::TMvChartView(QChart *chart) : QChartView(chart)
{
    setRenderHint(QPainter::Antialiasing);
}

void TMvChartView::mousePressEvent(QMouseEvent *event)
{
    if (panning_ && event->button() == Qt::LeftButton && rubberBand() == NoRubberBand) {
        dragging_ = true;
        last_ = event->position();
        event->accept();
        return;
    }
    QChartView::mousePressEvent(event);
}

void TMvChartView::mouseMoveEvent(QMouseEvent *event)
{
    if (dragging_) {
        const QPointF delta = event->position() - last_;
        last_ = event->position();
        // Scrolls by the motion since the last event, with signs set so the plot moves with the
        // pointer.
        chart()->scroll(-delta.x(), delta.y());
        event->accept();
        return;
    }
    QChartView::mouseMoveEvent(event);
}

void TMvChartView::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragging_) {
        dragging_ = false;
        event->accept();
        return;
    }
    QChartView::mouseReleaseEvent(event);
}

} // namespace host
