// The chart: what a load reads from JSON and datasets, the point colours by
// name, the series each chart type draws, and the setters' error texts.

#include "host/controls/charts/mv_chart.h"
#include "host/controls/testsupport/table_dataset.h"
#include "rtl/exception.h"

#include <QBarSeries>
#include <QBarSet>
#include <QGraphicsView>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QStackedBarSeries>

#include <gtest/gtest.h>

namespace host {
namespace {

// Feb's TOTAL is a string, so this data also checks that numeric text is parsed.
const QString kSales = QStringLiteral(
    R"([{"MONTH":"Jan","TOTAL":4,"color":"clRed"},{"MONTH":"Feb","TOTAL":"8.5","color":"clBlue"}])");

// Each test gets a fresh chart that reads values from TOTAL and labels from MONTH.
class ChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chart.XAxisText = QStringLiteral("MONTH");
        chart.ChartItemsValue = QStringLiteral("TOTAL");
    }
    // Maps a scene point through the chart's view to view coordinates and reads that pixel of an
    // image grabbed from the view.
    QRgb pixelAt(const QImage &image, QPointF scenePoint)
    {
        const QPoint at = static_cast<QGraphicsView *>(chart.view())->mapFromScene(scenePoint);
        return image.pixel(at);
    }
    TMvChart chart;
};

TEST_F(ChartTest, PointColoursComeFromTheNameTableIgnoringCase)
{
    // All twelve table names, two of them in other letter cases, then an unknown name and an empty
    // one, which both give the unknown colour.
    const struct {
        const char *name;
        QRgb argb;
    } cases[] = {{"clGreen", 0xFF008000}, {"CLRED", 0xFFFF0000}, {"clyellow", 0xFFFFFF00}, {"clBlue", 0xFF0000FF},
                 {"clYellowGreen", 0xFF9ACD32}, {"clAzure", 0xFFF0FFFF}, {"clTomato", 0xFFFF6347},
                 {"clPurple", 0xFF800080}, {"clPink", 0xFFFFC0CB}, {"clGold", 0xFFFFD700}, {"clPeru", 0xFFCD853F},
                 {"clOrange", 0xFFFFA500}, {"clMaroon", 0xFFF0FFFF}, {"", 0xFFF0FFFF}};
    for (const auto &c : cases)
        EXPECT_EQ(TMvChart::colorByName(QString::fromLatin1(c.name)).rgba(), c.argb) << c.name;
}

TEST_F(ChartTest, LoadReadsValuesLabelsAndColoursOfEveryPoint)
{
    chart.mvLoadDataFromJSONStr(kSales);
    ASSERT_EQ(chart.points().size(), 2u);
    EXPECT_EQ(chart.points()[0].xText, QStringLiteral("Jan"));
    EXPECT_EQ(chart.points()[0].value, 4.0);
    EXPECT_EQ(chart.points()[1].value, 8.5);
    EXPECT_EQ(chart.points()[1].color.rgba(), 0xFF0000FFu);
    // The load itself sets the Y range to start from zero.
    EXPECT_EQ(chart.autoYRange(), TMvChart::arEnabledZero);
    // The default title shows because draw sets the title on the chart.
    EXPECT_EQ(chart.chart()->title(), QStringLiteral("Chart Title"));
}

TEST_F(ChartTest, OneObjectWithoutBracketsIsAOnePointArray)
{
    chart.mvLoadDataFromJSONStr(QStringLiteral(R"({"MONTH":"Mar","TOTAL":3})"));
    ASSERT_EQ(chart.points().size(), 1u);
    EXPECT_EQ(chart.points()[0].xText, QStringLiteral("Mar"));
    // The object has no color member, so the point is not coloured.
    EXPECT_FALSE(chart.points()[0].hasColor);
}

TEST_F(ChartTest, AnEmptyValueMemberLoadsNothingAndKeepsTheTitle)
{
    chart.ChartTitle = QStringLiteral("Sales");
    chart.mvLoadDataFromJSONStr(kSales);
    chart.ChartTitle = QStringLiteral("Other");
    chart.ChartItemsValue.clear();
    // This load stops at the empty ChartItemsValue: nothing is read or drawn, so the two earlier
    // points and the title drawn with them stay, though ChartTitle now says Other.
    chart.mvLoadDataFromJSONStr(QStringLiteral(R"([{"MONTH":"Apr","TOTAL":1}])"));
    EXPECT_EQ(chart.points().size(), 2u);
    EXPECT_EQ(chart.chart()->title(), QStringLiteral("Sales"));
}

TEST_F(ChartTest, ValuesThatAreNotNumbersAndTextThatIsNotJsonRaise)
{
    // A string that is not a number, a missing member that reads as empty text, and a boolean that
    // reads as True each fail with that text quoted.
    const struct {
        const char *json;
        const char *message;
    } cases[] = {
        {R"([{"MONTH":"Jan","TOTAL":"many"}])", "'many' is not a valid floating point value"},
        {R"([{"MONTH":"Jan"}])", "'' is not a valid floating point value"},
        {R"([{"MONTH":"Jan","TOTAL":true}])", "'True' is not a valid floating point value"},
    };
    for (const auto &c : cases) {
        try {
            chart.mvLoadDataFromJSONStr(QString::fromUtf8(c.json));
            ADD_FAILURE() << c.json;
        } catch (const rtl::EConvertError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // Text cut off in the middle of an object fails in the parser.
    EXPECT_THROW(chart.mvLoadDataFromJSONStr(QStringLiteral("[{\"TOTAL\":")), rtl::EConvertError);
    // Chart data comes from scripts: text nested beyond the reader's limit is
    // refused before it is parsed.
    try {
        // 20000 opening brackets with their closers go past the 512-level limit named in the
        // message.
        chart.mvLoadDataFromJSONStr(QString(20000, u'[') + QString(20000, u']'));
        ADD_FAILURE() << "deep text loaded";
    } catch (const rtl::EConvertError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Chart data is not a JSON array: nested deeper than 512 levels"));
    }
    // Every load above failed before points_ was assigned, so the chart still has none.
    EXPECT_TRUE(chart.points().empty());
}

TEST_F(ChartTest, RangeAndScaleSettersTakeTheirCodesAndNameTheWrongOnes)
{
    // Each code from arDisabled to arCommonZero, and each scale mode from none to vertical, is
    // accepted and read back.
    for (int code = 0; code <= 4; ++code) {
        chart.SetAutoXRange(code);
        chart.SetAutoYRange(code);
        EXPECT_EQ(chart.autoXRange(), code);
        EXPECT_EQ(chart.autoYRange(), code);
    }
    for (int code = 0; code <= 2; ++code) {
        chart.SetInteractionScaleMode(code);
        EXPECT_EQ(chart.scaleMode(), code);
    }
    const struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { chart.SetAutoXRange(5); }, "Unknown AutoXRange Type"},
        {[&] { chart.SetAutoYRange(-1); }, "Unknown AutoYRange Type"},
        {[&] { chart.SetInteractionScaleMode(3); }, "Unknown Scale Type"},
    };
    for (const auto &c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.message;
        } catch (const rtl::Exception &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // The rejected calls left the last accepted values, 4 and 2, in place.
    EXPECT_EQ(chart.autoXRange(), 4);
    EXPECT_EQ(chart.scaleMode(), 2);
}

TEST_F(ChartTest, ADataSetLoadsThroughItsJsonRows)
{
    // The first row names the columns; the rest are three records whose totals are given as text.
    auto data = testing::TableDataSet({{"MONTH", "TOTAL"}, {"Jan", "2"}, {"Feb", "3.5"}, {"Mar", "1"}});
    chart.mvLoadDataFromDataset(data.get());
    ASSERT_EQ(chart.points().size(), 3u);
    EXPECT_EQ(chart.points()[1].xText, QStringLiteral("Feb"));
    // Feb's "3.5" reaches the chart as 3.5.
    EXPECT_EQ(chart.points()[1].value, 3.5);
}

TEST_F(ChartTest, EachChartTypeDrawsItsSeriesAndThePointColours)
{
    // Mar names no known colour, so its bar and slice use the unknown colour.
    const QString json = QStringLiteral(R"([{"MONTH":"Jan","TOTAL":4,"color":"clRed"},)"
                                        R"({"MONTH":"Feb","TOTAL":6,"color":"clBlue"},)"
                                        R"({"MONTH":"Mar","TOTAL":3,"color":"clNoSuch"}])");
    const QString names[] = {"line", "bar", "pie", "sizedpie"};
    // The loop runs over the enum's values in order, which matches the order of the names array.
    for (int type = TMvChart::mvCLine; type <= TMvChart::mvCSizedPie; ++type) {
        chart.ChartType = TMvChart::TChartType(type);
        chart.mvLoadDataFromJSONStr(json);
        // The grabbed image is also written to a file named after the type.
        const QImage image = testing::GrabAndSave(*chart.view(), QSize(480, 360), "chart_" + names[type] + ".png");
        QChart *drawn = chart.chart();
        SCOPED_TRACE(names[type].toStdString());
        // Pies label their slices instead of the chart's legend.
        EXPECT_EQ(drawn->legend()->isVisible(), type == TMvChart::mvCLine || type == TMvChart::mvCBar);
        switch (type) {
        case TMvChart::mvCLine: {
            ASSERT_EQ(drawn->series().size(), 1);
            auto *line = qobject_cast<QLineSeries *>(drawn->series().first());
            ASSERT_TRUE(line);
            EXPECT_EQ(line->count(), 3);
            EXPECT_EQ(line->name(), QStringLiteral("Chart Item Text"));
            break;
        }
        case TMvChart::mvCBar: {
            // Coloured points turn the bars into a stacked series of one set per point.
            auto *bars = qobject_cast<QStackedBarSeries *>(drawn->series().first());
            ASSERT_TRUE(bars);
            ASSERT_EQ(bars->count(), 3);
            EXPECT_EQ(bars->barSets()[0]->label(), QStringLiteral("Jan"));
            // Each probe sits a quarter of the way up its bar (Jan 4 at 1, Feb 6 at 1.5, Mar 3 at
            // 0.75), so it lands inside that bar.
            EXPECT_EQ(pixelAt(image, drawn->mapToPosition(QPointF(0, 1), bars)), 0xFFFF0000u);
            EXPECT_EQ(pixelAt(image, drawn->mapToPosition(QPointF(1, 1.5), bars)), 0xFF0000FFu);
            EXPECT_EQ(pixelAt(image, drawn->mapToPosition(QPointF(2, 0.75), bars)), 0xFFF0FFFFu);
            break;
        }
        case TMvChart::mvCPie:
        case TMvChart::mvCSizedPie: {
            // Jan starts at twelve o'clock and runs clockwise: just right of
            // the centre and a little up is Jan's (red); just left and a
            // little down is Mar's (azure).
            const QPointF centre = drawn->plotArea().center();
            EXPECT_EQ(pixelAt(image, centre + QPointF(12, -20)), 0xFFFF0000u);
            EXPECT_EQ(pixelAt(image, centre + QPointF(-12, -20)), 0xFFF0FFFFu);
            // A sized pie draws one pie series per point, each a single slice over its own angle.
            EXPECT_EQ(drawn->series().size(), type == TMvChart::mvCPie ? 1 : 3);
            break;
        }
        }
    }
}

TEST_F(ChartTest, PlainBarsAreOneSetNamedByTheItemText)
{
    chart.ChartItemText = QStringLiteral("Totals");
    chart.mvLoadDataFromJSONStr(QStringLiteral(R"([{"MONTH":"Jan","TOTAL":4},{"MONTH":"Feb","TOTAL":6}])"));
    // With no color member the bars stay one plain bar set labelled by ChartItemText, holding one
    // value per point.
    auto *bars = qobject_cast<QBarSeries *>(chart.chart()->series().first());
    ASSERT_TRUE(bars);
    ASSERT_EQ(bars->count(), 1);
    EXPECT_EQ(bars->barSets()[0]->label(), QStringLiteral("Totals"));
    EXPECT_EQ(bars->barSets()[0]->count(), 2);
}

} // namespace
} // namespace host
