/*
 * Reads chart points from JSON text or a dataset and keeps the chart's range and interaction
 * settings, handing all drawing to the charts plugin through chartDrawing(). A load parses the
 * whole array into TMvChartPoint values before replacing points_, so a failed load leaves the
 * earlier points in place; it then makes sure the view exists and redraws. Setters store their
 * value first and reach the view only once one exists, and axes only once a load has succeeded, so
 * settings made early take effect on the next draw.
 */
#include "host/controls/charts/mv_chart.h"

#include "host/controls/charts/chart_drawing.h"
#include "host/controls/charts/chart_load_options.h"
#include "platform/dataset.h"
#include "platform/lazy_library.h"
#include "rtl/exception.h"
#include "services/json_query.h"
#include "services/json_text.h"

#include <QWidget>

namespace host {
namespace {

struct NamedColor {
    const char *name;
    QRgb argb;
};

// Looked up by colorByName with a case-insensitive match on the name; a name found nowhere falls
// back to kUnknownColor.
constexpr NamedColor kPointColors[] = {
    {"clGreen", 0xFF008000},  {"clRed", 0xFFFF0000},         {"clYellow", 0xFFFFFF00},
    {"clBlue", 0xFF0000FF},   {"clYellowGreen", 0xFF9ACD32}, {"clAzure", 0xFFF0FFFF},
    {"clTomato", 0xFFFF6347}, {"clPurple", 0xFF800080},      {"clPink", 0xFFFFC0CB},
    {"clGold", 0xFFFFD700},   {"clPeru", 0xFFCD853F},        {"clOrange", 0xFFFFA500},
};
constexpr QRgb kUnknownColor = 0xFFF0FFFF;

// Strings come through as UTF-8, numbers through QString::number (4 gives "4", 8.5 gives "8.5"),
// booleans as "True" or "False"; a missing member, null, array or object gives an empty string.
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

// Numbers are taken as they are; anything else goes through labelText and must parse after
// trimming, so "8.5" gives 8.5 while a missing member (empty text) or true ('True') raises
// EConvertError quoting that text.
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
    // TooDeep is tested first because such a parse is not ok either and its message names the
    // depth limit; an ok parse that is not an array gets its own wording.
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
        // A colour member that is present but not a string still marks the point coloured, and the
        // empty name then gives the unknown colour.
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

ChartDrawing &chartDrawing()
{
    return *platform::pluginEntry<ChartDrawingEntry>(kChartsPluginFile, kChartDrawingEntry);
}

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
    // Called for its effect: it makes the view on first use, and createView sets chartView_ before
    // chartOf reads it.
    view();
    return chartDrawing().chartOf(chartView_);
}

QWidget *TMvChart::createView()
{
    QWidget *view = chartDrawing().createView();
    chartView_ = view;
    // Panning and scale mode set before the view existed are applied now.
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
    // Text with no '[' at all is taken as one object: {"TOTAL":3} becomes [{"TOTAL":3}].
    const QString text = JsonStr.contains(QLatin1Char('[')) ? JsonStr : QLatin1Char('[') + JsonStr + QLatin1Char(']');
    TMvChartLoadOptions options;
    options.ValueMember = ChartItemsValue;
    options.LabelMember = XAxisText;
    // Every load asks for a Y range from zero, so autoYRange_ becomes arEnabledZero after each
    // load, replacing any earlier SetAutoYRange.
    options.YRangeFromZero = true;
    // Assigned only after the whole array is read; an error in any point leaves the earlier points
    // and loaded_ unchanged.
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
    // A rejected code leaves the current range as it was.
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
    if (chartView_)
        chartDrawing().applyInteraction(chartView_, *this);
}

void TMvChart::rebuild()
{
    if (chartView_ && loaded_)
        chartDrawing().draw(chartView_, *this);
}

void TMvChart::applyAxes()
{
    if (chartView_ && loaded_)
        chartDrawing().applyAxes(chartView_, *this);
}

} // namespace host
