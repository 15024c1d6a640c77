// Qt Charts behind TMvChart: the charts plugin (chart_drawing.h).

#include "host/controls/charts/chart_drawing.h"
#include "host/controls/charts/mv_chart.h"
#include "host/controls/charts/mv_chart_view.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <memory>

namespace host {
namespace {

// One decimal, as the chart's value labels show numbers.
QString valueLabel(double value)
{
    // Fixed notation with one decimal: 4 shows as 4.0.
    return QString::number(value, 'f', 1);
}

// Holds no state: every call reads what it needs from the TMvChart passed in and from the view's
// QChart.
class QtChartDrawing final : public ChartDrawing {
public:
    QWidget *createView() override { return new TMvChartView(new QChart); }
    void draw(QWidget *view, const TMvChart &source) override;
    void applyAxes(QWidget *view, const TMvChart &source) override;
    void applyInteraction(QWidget *view, const TMvChart &source) override;
    // The views handed in are those createView made, so the cast to TMvChartView holds.
    QChart *chartOf(QWidget *view) override { return static_cast<TMvChartView *>(view)->chart(); }
};

void QtChartDrawing::applyInteraction(QWidget *view, const TMvChart &source)
{
    static constexpr QChartView::RubberBand kBands[] = {QChartView::NoRubberBand, QChartView::HorizontalRubberBand,
                                                        QChartView::VerticalRubberBand};
    auto *chartView = static_cast<TMvChartView *>(view);
    // scaleMode() is 0..2, as SetInteractionScaleMode stores only those, and picks no band,
    // horizontal or vertical; the view starts a pan only while the band is none.
    chartView->setRubberBand(kBands[source.scaleMode()]);
    chartView->setPanning(source.panning());
}

void QtChartDrawing::draw(QWidget *view, const TMvChart &source)
{
    QChart *chart = chartOf(view);
    const std::vector<TMvChartPoint> &points = source.points();
    const TMvChart::TChartType type = source.ChartType;
    const QString &itemText = source.ChartItemText;
    // Each draw starts from an empty chart, so loads and type changes never pile series or axes on
    // top of earlier ones.
    chart->removeAllSeries();
    // A removed axis comes back to us.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        // The unique_ptr deletes the axis at the end of the iteration.
        std::unique_ptr<QAbstractAxis> removed(axis);
    }
    // A pie names its slices on their labels: the chart's own legend would
    // repeat them.
    chart->legend()->setVisible(type != TMvChart::mvCPie && type != TMvChart::mvCSizedPie);
    // Set before the empty check, so a load of an empty array still clears the series and shows
    // the title.
    chart->setTitle(source.ChartTitle);
    if (points.empty())
        return;

    // One coloured point is enough to switch bars to one set per point and to show the line's
    // points.
    const bool pointColors = std::any_of(points.begin(), points.end(), [](const TMvChartPoint &p) { return p.hasColor; });
    const auto n = qsizetype(points.size());
    switch (type) {
    case TMvChart::mvCLine: {
        auto *series = new QLineSeries;
        series->setName(itemText);
        // X is the point's index, which lines up with the category axis that applyAxes adds with
        // one category per point.
        for (qsizetype i = 0; i < n; ++i)
            series->append(double(i), points[i].value);
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        chart->addSeries(series);
        if (pointColors) {
            series->setPointsVisible(true);
            // Only coloured points get a configuration; the others keep the series' own look.
            for (qsizetype i = 0; i < n; ++i)
                if (points[i].hasColor)
                    series->setPointConfiguration(int(i), QXYSeries::PointConfiguration::Color, points[i].color);
        }
        break;
    }
    case TMvChart::mvCBar: {
        if (pointColors) {
            // One set per point, each holding only its own bar: the set's
            // colour and legend entry are the point's.
            auto *series = new QStackedBarSeries;
            // With values 4, 6, 3, Feb's set is [0, 6, 0], so each category stacks one nonzero bar
            // in its point's colour.
            for (qsizetype i = 0; i < n; ++i) {
                auto *set = new QBarSet(points[i].xText);
                QList<qreal> values(n, 0.0);
                values[i] = points[i].value;
                set->append(values);
                if (points[i].hasColor)
                    set->setColor(points[i].color);
                series->append(set);
            }
            series->setLabelsVisible(true);
            chart->addSeries(series);
        } else {
            auto *series = new QBarSeries;
            auto *set = new QBarSet(itemText);
            for (const TMvChartPoint &point : points)
                set->append(point.value);
            series->append(set);
            series->setLabelsVisible(true);
            chart->addSeries(series);
        }
        break;
    }
    case TMvChart::mvCPie: {
        auto *series = new QPieSeries;
        series->setName(itemText);
        for (const TMvChartPoint &point : points) {
            // QPieSeries sizes each slice by its share of the sum; the label adds the value to the
            // name, as in "Jan: 4.0".
            QPieSlice *slice = series->append(point.xText, point.value);
            slice->setLabel(point.xText + QStringLiteral(": ") + valueLabel(point.value));
            if (point.hasColor)
                slice->setColor(point.color);
        }
        series->setLabelsVisible(true);
        chart->addSeries(series);
        break;
    }
    case TMvChart::mvCSizedPie: {
        // Equal angles; each slice reaches out in proportion to its value.
        double largest = 0;
        for (const TMvChartPoint &point : points)
            largest = std::max(largest, point.value);
        // Worked numbers for 4, 6, 3: span 120 degrees, largest 6, pie sizes 0.65, 0.9 and 0.525
        // of the plot.
        const double span = 360.0 / double(n);
        for (qsizetype i = 0; i < n; ++i) {
            const TMvChartPoint &point = points[i];
            auto *series = new QPieSeries;
            // Only the first series carries ChartItemText; the rest are named by their point's
            // label.
            series->setName(i == 0 ? itemText : point.xText);
            series->setPieStartAngle(span * double(i));
            series->setPieEndAngle(span * double(i + 1));
            // Negative values clamp to 0 and so get the smallest size, 0.15; when no value is
            // above zero every pie has that size.
            const double share = largest > 0 ? std::max(0.0, point.value) / largest : 0;
            series->setPieSize(0.15 + 0.75 * share);
            // Each series holds one slice of weight 1, so the slice fills its series' whole
            // start-to-end angle.
            QPieSlice *slice = series->append(point.xText, 1);
            slice->setLabel(point.xText + QStringLiteral(": ") + valueLabel(point.value));
            slice->setLabelVisible(true);
            if (point.hasColor)
                slice->setColor(point.color);
            chart->addSeries(series);
        }
        break;
    }
    }
    // The axes were all removed above, so this adds fresh ones built from the new points.
    applyAxes(view, source);
}

void QtChartDrawing::applyAxes(QWidget *view, const TMvChart &source)
{
    const std::vector<TMvChartPoint> &points = source.points();
    // Pies have no axes, and an empty load has nothing to range.
    if (points.empty() || source.ChartType == TMvChart::mvCPie || source.ChartType == TMvChart::mvCSizedPie)
        return;
    QChart *chart = chartOf(view);
    if (chart->series().isEmpty())
        return;
    QAbstractSeries *series = chart->series().first();
    // Existing axes are reused, so a setter that calls this after a draw changes only angle and
    // ranges; categories are rebuilt only through draw, which removes the old axes first.
    auto *xAxis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *yAxis = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    if (!xAxis) {
        xAxis = new QBarCategoryAxis;
        QStringList categories;
        categories.reserve(qsizetype(points.size()));
        for (const TMvChartPoint &point : points)
            categories << point.xText;
        xAxis->append(categories);
        chart->addAxis(xAxis, Qt::AlignBottom);
        // Axes attach to the first series only; line and bar charts each draw exactly one series.
        series->attachAxis(xAxis);
    }
    if (!yAxis) {
        yAxis = new QValueAxis;
        yAxis->setLabelFormat(QStringLiteral("%.1f"));
        chart->addAxis(yAxis, Qt::AlignLeft);
        series->attachAxis(yAxis);
    }
    // The angle is truncated to whole degrees, so 45.7 becomes 45.
    xAxis->setLabelsAngle(int(source.XValuesAngle()));
    if (source.autoXRange() != TMvChart::arDisabled && xAxis->count() > 0)
        xAxis->setRange(xAxis->at(0), xAxis->at(xAxis->count() - 1));
    const int autoYRange = source.autoYRange();
    // arCommon and arCommonZero range like arEnabled and arEnabledZero here. For 4, 6, 3,
    // arEnabled gives 3..6 and a zero variant gives 0..6.
    if (autoYRange != TMvChart::arDisabled) {
        const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                                     [](const TMvChartPoint &a, const TMvChartPoint &b) { return a.value < b.value; });
        double from = low->value;
        double to = high->value;
        if (autoYRange == TMvChart::arEnabledZero || autoYRange == TMvChart::arCommonZero) {
            from = std::min(0.0, from);
            to = std::max(0.0, to);
        }
        // All-equal values would give an empty range: 5 alone becomes 5..6.
        if (from == to)
            to = from + 1;
        yAxis->setRange(from, to);
    }
}

} // namespace

} // namespace host

// The plugin's entry (chart_drawing.h).
extern "C" __attribute__((visibility("default"))) host::ChartDrawing *morvane_chart_drawing()
{
    // One drawing for the whole process, made on the first call; the host dereferences the pointer
    // returned.
    static host::QtChartDrawing drawing;
    return &drawing;
}
