#include "host/controls/charts/mv_chart.h"

#include "host/controls/charts/chart_load_options.h"
#include "host/controls/charts/mv_chart_view.h"
#include "platform/dataset.h"
#include "rtl/exception.h"
#include "services/json_query.h"
#include "services/json_text.h"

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

struct NamedColor {
    const char *name;
    QRgb argb;
};

constexpr NamedColor kPointColors[] = {
    {"clGreen", 0xFF008000},  {"clRed", 0xFFFF0000},         {"clYellow", 0xFFFFFF00},
    {"clBlue", 0xFF0000FF},   {"clYellowGreen", 0xFF9ACD32}, {"clAzure", 0xFFF0FFFF},
    {"clTomato", 0xFFFF6347}, {"clPurple", 0xFF800080},      {"clPink", 0xFFFFC0CB},
    {"clGold", 0xFFFFD700},   {"clPeru", 0xFFCD853F},        {"clOrange", 0xFFFFA500},
};
constexpr QRgb kUnknownColor = 0xFFF0FFFF;

// One decimal, as the chart's value labels show numbers.
QString valueLabel(double value)
{
    return QString::number(value, 'f', 1);
}

QString labelText(const services::Json *value)
{
    if (!value)
        return QString();
    if (value->is_string())
        return services::fromUtf8(value->get<std::string>());
    if (value->is_number())
        return QString::number(value->get<double>());
    if (value->is_boolean())
        return value->get<bool>() ? QStringLiteral("True") : QStringLiteral("False");
    return QString();
}

double pointValue(const services::Json *value)
{
    if (value && value->is_number())
        return value->get<double>();
    const QString text = labelText(value);
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok)
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return number;
}

std::vector<TMvChartPoint> readPoints(const QString &jsonText, const TUxChartLoadOptions &options)
{
    const services::ParsedJson parsed = services::ParseJsonText(jsonText);
    if (!parsed.ok() || !parsed.value.is_array()) {
        const QString problem = parsed.status == services::ParsedJson::Status::TooDeep
                                    ? QStringLiteral("nested deeper than %1 levels").arg(services::kMaxJsonDepth)
                                    : parsed.ok() ? QStringLiteral("its top level is not an array") : parsed.problem;
        throw rtl::EConvertError(QStringLiteral("Chart data is not a JSON array: %1").arg(problem));
    }
    std::vector<TMvChartPoint> points;
    points.reserve(parsed.value.size());
    for (const services::Json &entry : parsed.value) {
        TMvChartPoint point;
        point.value = pointValue(services::JsonMember(entry, options.ValueMember));
        point.xText = labelText(services::JsonMember(entry, options.LabelMember));
        if (const services::Json *colour = services::JsonMember(entry, options.ColorMember)) {
            point.hasColor = true;
            point.color = TMvChart::colorByName(colour->is_string() ? services::fromUtf8(colour->get<std::string>())
                                                                    : QString());
        }
        points.push_back(std::move(point));
    }
    return points;
}

} // namespace

TMvChart::TMvChart(toolkit::TComponent *AOwner) : TControl(AOwner) {}

TMvChart::~TMvChart() = default;

QColor TMvChart::colorByName(const QString &name)
{
    for (const NamedColor &entry : kPointColors)
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return QColor::fromRgba(entry.argb);
    return QColor::fromRgba(kUnknownColor);
}

QChart *TMvChart::chart()
{
    view();
    return chartView_->chart();
}

QWidget *TMvChart::createView()
{
    auto *view = new TMvChartView(new QChart);
    chartView_ = view;
    applyInteraction();
    return view;
}

void TMvChart::SetXValuesAngle(double value)
{
    xValuesAngle_ = value;
    applyAxes();
}

void TMvChart::mvLoadDataFromJSONStr(const QString &JsonStr)
{
    // An empty value member names nothing to draw: the chart stays as it is,
    // title included.
    if (ChartItemsValue.isEmpty())
        return;
    const QString text = JsonStr.contains(QLatin1Char('[')) ? JsonStr : QLatin1Char('[') + JsonStr + QLatin1Char(']');
    TMvChartLoadOptions options;
    options.ValueMember = ChartItemsValue;
    options.LabelMember = XAxisText;
    options.YRangeFromZero = true;
    points_ = readPoints(text, options);
    loaded_ = true;
    if (options.YRangeFromZero)
        autoYRange_ = arEnabledZero;
    // The chart shows what the properties say now, not when it is first drawn.
    view();
    rebuild();
}

void TMvChart::mvLoadDataFromDataset(platform::DataSet *SourceDS)
{
    if (!SourceDS)
        throw rtl::Exception(QStringLiteral("Dataset not assigned"));
    mvLoadDataFromJSONStr(services::DataSetToJSONText(*SourceDS, false, true, true, true));
}

void TMvChart::SetAutoXRange(int AType)
{
    if (AType < arDisabled || AType > arCommonZero)
        throw rtl::Exception(QStringLiteral("Unknown AutoXRange Type"));
    autoXRange_ = AType;
    applyAxes();
}

void TMvChart::SetAutoYRange(int AType)
{
    if (AType < arDisabled || AType > arCommonZero)
        throw rtl::Exception(QStringLiteral("Unknown AutoYRange Type"));
    autoYRange_ = AType;
    applyAxes();
}

void TMvChart::SetInteractionPanning(bool AState)
{
    panning_ = AState;
    applyInteraction();
}

void TMvChart::SetInteractionScaleMode(int AType)
{
    if (AType < 0 || AType > 2)
        throw rtl::Exception(QStringLiteral("Unknown Scale Type"));
    scaleMode_ = AType;
    applyInteraction();
}

void TMvChart::applyInteraction()
{
    if (!chartView_)
        return;
    static constexpr QChartView::RubberBand kBands[] = {QChartView::NoRubberBand, QChartView::HorizontalRubberBand,
                                                        QChartView::VerticalRubberBand};
    chartView_->setRubberBand(kBands[scaleMode_]);
    chartView_->setPanning(panning_);
}

void TMvChart::rebuild()
{
    if (!chartView_ || !loaded_)
        return;
    QChart *chart = chartView_->chart();
    chart->removeAllSeries();
    // A removed axis comes back to us.
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        std::unique_ptr<QAbstractAxis> removed(axis);
    }
    // A pie names its slices on their labels: the chart's own legend would
    // repeat them.
    chart->legend()->setVisible(ChartType != mvCPie && ChartType != mvCSizedPie);
    chart->setTitle(ChartTitle);
    if (points_.empty())
        return;

    const bool pointColors = std::any_of(points_.begin(), points_.end(), [](const TMvChartPoint &p) { return p.hasColor; });
    const auto n = qsizetype(points_.size());
    switch (ChartType) {
    case mvCLine: {
        auto *series = new QLineSeries;
        series->setName(ChartItemText);
        for (qsizetype i = 0; i < n; ++i)
            series->append(double(i), points_[i].value);
        series->setPointLabelsVisible(true);
        series->setPointLabelsFormat(QStringLiteral("@yPoint"));
        chart->addSeries(series);
        if (pointColors) {
            series->setPointsVisible(true);
            for (qsizetype i = 0; i < n; ++i)
                if (points_[i].hasColor)
                    series->setPointConfiguration(int(i), QXYSeries::PointConfiguration::Color, points_[i].color);
        }
        break;
    }
    case mvCBar: {
        if (pointColors) {
            // One set per point, each holding only its own bar: the set's
            // colour and legend entry are the point's.
            auto *series = new QStackedBarSeries;
            for (qsizetype i = 0; i < n; ++i) {
                auto *set = new QBarSet(points_[i].xText);
                QList<qreal> values(n, 0.0);
                values[i] = points_[i].value;
                set->append(values);
                if (points_[i].hasColor)
                    set->setColor(points_[i].color);
                series->append(set);
            }
            series->setLabelsVisible(true);
            chart->addSeries(series);
        } else {
            auto *series = new QBarSeries;
            auto *set = new QBarSet(ChartItemText);
            for (const TMvChartPoint &point : points_)
                set->append(point.value);
            series->append(set);
            series->setLabelsVisible(true);
            chart->addSeries(series);
        }
        break;
    }
    case mvCPie: {
        auto *series = new QPieSeries;
        series->setName(ChartItemText);
        for (const TMvChartPoint &point : points_) {
            QPieSlice *slice = series->append(point.xText, point.value);
            slice->setLabel(point.xText + QStringLiteral(": ") + valueLabel(point.value));
            if (point.hasColor)
                slice->setColor(point.color);
        }
        series->setLabelsVisible(true);
        chart->addSeries(series);
        break;
    }
    case mvCSizedPie: {
        // Equal angles; each slice reaches out in proportion to its value.
        double largest = 0;
        for (const TMvChartPoint &point : points_)
            largest = std::max(largest, point.value);
        const double span = 360.0 / double(n);
        for (qsizetype i = 0; i < n; ++i) {
            const TMvChartPoint &point = points_[i];
            auto *series = new QPieSeries;
            series->setName(i == 0 ? ChartItemText : point.xText);
            series->setPieStartAngle(span * double(i));
            series->setPieEndAngle(span * double(i + 1));
            const double share = largest > 0 ? std::max(0.0, point.value) / largest : 0;
            series->setPieSize(0.15 + 0.75 * share);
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
    applyAxes();
}

void TMvChart::applyAxes()
{
    if (!chartView_ || !loaded_ || points_.empty() || ChartType == mvCPie || ChartType == mvCSizedPie)
        return;
    QChart *chart = chartView_->chart();
    if (chart->series().isEmpty())
        return;
    QAbstractSeries *series = chart->series().first();
    auto *xAxis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *yAxis = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    if (!xAxis) {
        xAxis = new QBarCategoryAxis;
        QStringList categories;
        categories.reserve(qsizetype(points_.size()));
        for (const TMvChartPoint &point : points_)
            categories << point.xText;
        xAxis->append(categories);
        chart->addAxis(xAxis, Qt::AlignBottom);
        series->attachAxis(xAxis);
    }
    if (!yAxis) {
        yAxis = new QValueAxis;
        yAxis->setLabelFormat(QStringLiteral("%.1f"));
        chart->addAxis(yAxis, Qt::AlignLeft);
        series->attachAxis(yAxis);
    }
    xAxis->setLabelsAngle(int(xValuesAngle_));
    if (autoXRange_ != arDisabled && xAxis->count() > 0)
        xAxis->setRange(xAxis->at(0), xAxis->at(xAxis->count() - 1));
    if (autoYRange_ != arDisabled) {
        const auto [low, high] = std::minmax_element(points_.begin(), points_.end(),
                                                     [](const TMvChartPoint &a, const TMvChartPoint &b) { return a.value < b.value; });
        double from = low->value;
        double to = high->value;
        if (autoYRange_ == arEnabledZero || autoYRange_ == arCommonZero) {
            from = std::min(0.0, from);
            to = std::max(0.0, to);
        }
        if (from == to)
            to = from + 1;
        yAxis->setRange(from, to);
    }
}

} // namespace host
