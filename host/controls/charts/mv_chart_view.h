#pragma once
// The chart's view: a chart view that, when panning is on, scrolls the plot
// with the dragged mouse.

#include <QChartView>
#include <QPointF>

namespace host {

class TMvChartView : public QChartView {
    Q_OBJECT

public:
    explicit TMvChartView(QChart *chart);
    void setPanning(bool on) { panning_ = on; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool panning_ = false;
    bool dragging_ = false;
    QPointF last_;
};

} // namespace host
