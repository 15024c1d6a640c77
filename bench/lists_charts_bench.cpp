// Data lists and charts: loading 10,000 dataset rows into the data-bound
// list view, the styled list view (in its list and waterfall layouts) and
// the styled grid and showing them (aim: under 200 ms in a release build),
// the same with 100,000 rows, and loading and drawing a 1,000-point line
// chart.
// Best of several runs; offscreen.

#include "host/controls/charts/mv_chart.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/lists/mv_pro_grid.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "platform/dataset.h"
#include "platform/field.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Each printed figure is the best of this many runs.
constexpr int kRuns = 5;

double ms(qint64 nanoseconds) { return double(nanoseconds) / 1e6; }

// Builds an open dataset with four string fields of width 60, appending and posting one row at a
// time. Row r gets the city r % 97 and a GUID field of r padded to eight digits in braces, e.g.
// row 42 gives {00000042}.
std::unique_ptr<platform::DataSet> rows(int count)
{
    auto data = std::make_unique<platform::DataSet>();
    for (const char *name : {"NAME", "CITY", "NOTE", "RECORD_GUID"})
        data->addFieldDef({QString::fromLatin1(name), platform::FieldType::String, 60});
    data->open();
    for (int r = 0; r < count; ++r) {
        data->append();
        data->field(0).setAsString(QStringLiteral("Customer %1").arg(r));
        data->field(1).setAsString(QStringLiteral("City %1").arg(r % 97));
        data->field(2).setAsString(QStringLiteral("Note for row %1").arg(r));
        data->field(3).setAsString(QStringLiteral("{%1}").arg(r, 8, 10, QLatin1Char('0')));
        data->post();
    }
    return data;
}

// Each run builds a new list, so no items are left over from an earlier run. The timer covers the
// load, the pending events and grab(), which forces a paint. A wrong item count is printed but
// does not stop the run.
double listViewLoad(platform::DataSet &data, const QString &fieldDefs = QString())
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        host::TMvListView list;
        // Empty by default. The second call in main maps MAIN_TEXT, SUB_TEXT and DETAIL to dataset
        // fields through this JSON.
        list.ListFieldDefs = fieldDefs;
        list.ItemAppearance()->SetItemAppearance(QStringLiteral("DynamicAppearance"));
        // Text objects are added both for the dataset's own field names and for MAIN_TEXT and
        // SUB_TEXT, so either way of filling the list finds objects to write to.
        for (const char *name : {"NAME", "CITY", "NOTE", "MAIN_TEXT", "SUB_TEXT"})
            list.ItemAppearanceObjects()->ItemObjects()->AddText(QString::fromLatin1(name));
        list.SetWidth(400);
        list.SetHeight(600);
        QWidget *view = list.view();
        view->resize(400, 600);
        view->show();
        QElapsedTimer timer;
        timer.start();
        list.mvLoadListViewDataFromDataset(&data);
        QApplication::processEvents();
        view->grab();
        best = std::min(best, ms(timer.nsecsElapsed()));
        if (list.Items()->Count() != data.recordCount())
            std::printf("!! %d items for %d rows\n", list.Items()->Count(), data.recordCount());
    }
    return best;
}

// Shows the control's view, runs `load`, and measures until it is drawn.
template <class Control, class Prepare, class Load>
double shownLoad(Prepare prepare, Load load)
{
    // `prepare` runs before the timer starts, so building the control is not counted. Control must
    // be default-constructible and offer view(); the view is shown before the load so the load's
    // own drawing is measured.
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        Control control;
        prepare(control);
        QWidget *view = control.view();
        view->resize(400, 600);
        view->show();
        QElapsedTimer timer;
        timer.start();
        load(control);
        QApplication::processEvents();
        view->grab();
        best = std::min(best, ms(timer.nsecsElapsed()));
    }
    return best;
}

double proListViewLoad(platform::DataSet &data, host::controls::TMVListViewType viewType)
{
    return shownLoad<host::TMvProListView>(
        [&](host::TMvProListView &list) {
            auto *panel = new host::TMvProListViewDesignerPanel(&list);
            panel->SetBounds(0, 0, 400, 60);
            // Slots start at mvCaption and go up by one per label, so the three labels take
            // consecutive slots and sit 20 pixels apart (the y position is slot × 20).
            int slot = host::mvCaption;
            for (const char *name : {"NAME", "CITY", "NOTE"}) {
                auto *label = new host::controls::TMvProLabel(panel);
                label->SetName(QString::fromLatin1(name));
                label->SetBounds(10, float(slot * 20), 380, 20);
                panel->AddPanelObject(label, slot++);
            }
            list.SetDesignerPanel(panel);
            // One column for the list layout and three for the waterfall layout.
            list.SetColCount(viewType == host::controls::lvtList ? 1 : 3);
            list.SetViewType(viewType);
        },
        [&](host::TMvProListView &list) {
            // Moves the dataset to its first record before each load, so every run starts from the
            // same position.
            data.first();
            list.mvLoadProListViewDataFromDataset(&data);
            // A wrong item count is printed, but the time still counts.
            if (list.ItemCount() != data.recordCount())
                std::printf("!! %d items for %d rows\n", list.ItemCount(), data.recordCount());
        });
}

double proGridLoad(platform::DataSet &data)
{
    // The grid needs no setup; only connecting the dataset and drawing are timed.
    return shownLoad<host::TMVProGrid>([](host::TMVProGrid &) {},
                                       [&](host::TMVProGrid &grid) {
                                           grid.ConnectDataSet(&data);
                                           if (grid.RowCount() != data.recordCount())
                                               std::printf("!! %d grid rows for %d rows\n", grid.RowCount(),
                                                           data.recordCount());
                                       });
}

// Point i is labelled Pi with the value (i × 37) % 101, e.g. i = 3 gives 111 % 101 = 10. The JSON
// text is built once, outside the timed runs.
double lineChart(int points)
{
    QJsonArray array;
    for (int i = 0; i < points; ++i)
        array.append(QJsonObject{{"X", QStringLiteral("P%1").arg(i)}, {"Y", (i * 37) % 101}});
    const QString json = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        host::TMvChart chart;
        chart.ChartType = host::TMvChart::mvCLine;
        chart.XAxisText = QStringLiteral("X");
        chart.ChartItemsValue = QStringLiteral("Y");
        QWidget *view = chart.view();
        view->resize(800, 500);
        view->show();
        QElapsedTimer timer;
        timer.start();
        chart.mvLoadDataFromJSONStr(json);
        QApplication::processEvents();
        view->grab();
        best = std::min(best, ms(timer.nsecsElapsed()));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // One 10,000-row dataset serves every 10,000-row measurement. The 100,000-row dataset is built
    // only after those have finished.
    const auto data = rows(10000);
    std::printf("TMvListView: load and show 10,000 rows: %.1f ms (aim < 200 ms)\n", listViewLoad(*data));
    std::printf("TMvListView: the same through ListFieldDefs: %.1f ms\n",
                listViewLoad(*data, QStringLiteral(R"({"MAIN_TEXT":"NAME","SUB_TEXT":"CITY","DETAIL":"RECORD_GUID"})")));
    std::printf("TMvProListView: load and show 10,000 rows as a list: %.1f ms (aim < 200 ms)\n",
                proListViewLoad(*data, host::controls::lvtList));
    std::printf("TMvProListView: the same as a waterfall: %.1f ms\n",
                proListViewLoad(*data, host::controls::lvtWaterfall));
    std::printf("TMVProGrid: copy and show 10,000 rows: %.1f ms (aim < 200 ms)\n", proGridLoad(*data));
    const auto large = rows(100000);
    std::printf("TMvListView: load and show 100,000 rows: %.1f ms\n", listViewLoad(*large));
    std::printf("TMvProListView: load and show 100,000 rows: %.1f ms\n",
                proListViewLoad(*large, host::controls::lvtList));
    std::printf("TMVProGrid: copy and show 100,000 rows: %.1f ms\n", proGridLoad(*large));
    std::printf("TMvChart: load and draw a 1,000-point line chart: %.1f ms\n", lineChart(1000));
    return 0;
}
