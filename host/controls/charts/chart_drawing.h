#pragma once
// What draws a TMvChart: Qt Charts, in the charts plugin
// (morvane_charts.so, qt_chart_drawing.cpp), which the program loads with
// Qt Charts and OpenGL when a form first shows a chart. The chart keeps its
// properties and points; the drawing reads them and builds the view.

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QChart;
class QWidget;
QT_END_NAMESPACE

namespace host {

class TMvChart;

class ChartDrawing {
public:
    // A chart view with an empty chart.
    virtual QWidget *createView() = 0;
    // The view's series and legend from the chart's points, type and texts.
    virtual void draw(QWidget *view, const TMvChart &chart) = 0;
    // Axes, label angle and ranges (line and bar charts).
    virtual void applyAxes(QWidget *view, const TMvChart &chart) = 0;
    // Rubber-band scaling and panning.
    virtual void applyInteraction(QWidget *view, const TMvChart &chart) = 0;
    virtual QChart *chartOf(QWidget *view) = 0;

protected:
    ~ChartDrawing() = default;
};

// The plugin's drawing, loaded on first use; rtl::Exception "Cannot load
// library ..." when it cannot be.
ChartDrawing &chartDrawing();

// The plugin's entry: answers its one drawing.
using ChartDrawingEntry = ChartDrawing *();
inline constexpr const char *kChartsPluginFile = "morvane_charts.so";
inline constexpr const char *kChartDrawingEntry = "morvane_chart_drawing";

} // namespace host
