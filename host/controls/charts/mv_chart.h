#pragma once
// TMvChart: a chart that scripts fill from a JSON array (or a dataset turned
// into one) by naming the member that holds each point's value and the one
// that holds its label. One series, drawn as a line, bars, a pie or a pie
// whose slices reach out as far as their value. A point may name its own
// colour ("clRed"...); bars then become one set per point in a stacked
// series, since one bar set has one colour.

#include "toolkit/control.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <vector>

namespace platform {
class DataSet;
}

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
QT_END_NAMESPACE

namespace host {

// What one load read from the JSON array.
struct TMvChartPoint {
    QString xText;
    double value = 0;
    bool hasColor = false;
    QColor color;
};

class TMvChart : public toolkit::TControl {
    Q_OBJECT
    Q_PROPERTY(double XValuesAngle READ XValuesAngle WRITE SetXValuesAngle)
    Q_PROPERTY(QString XAxisText MEMBER XAxisText)
    Q_PROPERTY(QString ChartItemsValue MEMBER ChartItemsValue)
    Q_PROPERTY(QString ChartItemText MEMBER ChartItemText)
    Q_PROPERTY(QString ChartTitle MEMBER ChartTitle)
    Q_PROPERTY(host::TMvChart::TChartType ChartType MEMBER ChartType)
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    enum TChartType { mvCLine, mvCBar, mvCPie, mvCSizedPie };
    Q_ENUM(TChartType)
    // The automatic range of an axis, as SetAutoXRange/SetAutoYRange take it.
    enum TAutoRange { arDisabled, arEnabled, arEnabledZero, arCommon, arCommonZero };

    Q_INVOKABLE explicit TMvChart(toolkit::TComponent *AOwner = nullptr);
    ~TMvChart() override;

    QString XAxisText;
    QString ChartItemsValue;
    QString ChartItemText = QStringLiteral("Chart Item Text");
    QString ChartTitle = QStringLiteral("Chart Title");
    TChartType ChartType = mvCBar;
    int MvTagInt = 0;
    QString MvTagStr;

    double XValuesAngle() const { return xValuesAngle_; }
    void SetXValuesAngle(double value);

    // Raises EConvertError for text that is not JSON and for a value that
    // is not a number; an empty ChartItemsValue loads nothing.
    Q_INVOKABLE void mvLoadDataFromJSONStr(const QString &JsonStr);
    Q_INVOKABLE void mvLoadDataFromDataset(platform::DataSet *SourceDS);
    // 0..4; other values raise "Unknown AutoXRange Type" / "Unknown AutoYRange Type".
    Q_INVOKABLE void SetAutoXRange(int AType);
    Q_INVOKABLE void SetAutoYRange(int AType);
    Q_INVOKABLE void SetInteractionPanning(bool AState);
    // 0 none, 1 horizontal, 2 vertical; other values raise "Unknown Scale Type".
    Q_INVOKABLE void SetInteractionScaleMode(int AType);

    // ---- for tests and the view ----
    const std::vector<TMvChartPoint> &points() const { return points_; }
    int autoXRange() const { return autoXRange_; }
    int autoYRange() const { return autoYRange_; }
    bool panning() const { return panning_; }
    int scaleMode() const { return scaleMode_; }
    // The chart drawn (the view is made when needed).
    QChart *chart();
    // The colour a point's "color" member names; unknown names are azure.
    static QColor colorByName(const QString &name);

protected:
    QWidget *createView() override;

private:
    void rebuild();
    void applyAxes();
    void applyInteraction();

    QPointer<QWidget> chartView_;  // the charts plugin's view
    std::vector<TMvChartPoint> points_;
    bool loaded_ = false;
    double xValuesAngle_ = 0;
    int autoXRange_ = arEnabled;
    int autoYRange_ = arEnabled;
    bool panning_ = false;
    int scaleMode_ = 0;
};

} // namespace host
