#include "host/controls/lists/list_chart_classes.h"

#include "host/controls/charts/chart_load_options.h"
#include "host/controls/charts/mv_chart.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/lists/mv_pro_grid.h"
#include "host/controls/lists/mv_pro_list_view.h"

namespace host {

const std::vector<const QMetaObject *> &ListAndChartClasses()
{
    static const std::vector<const QMetaObject *> classes{
        &TMvListView::staticMetaObject,
        &TMvChart::staticMetaObject,
        &TUxChartLoadOptions::staticMetaObject,
        &TMvChartLoadOptions::staticMetaObject,
        // The styled list: the skinned list view and its items under it.
        &TSkinItem::staticMetaObject,
        &TSkinFMXItemDesignerPanel::staticMetaObject,
        &TSkinFMXListView::staticMetaObject,
        &TMvProItems::staticMetaObject,
        &TMvProListViewDesignerPanel::staticMetaObject,
        &TMvProListView::staticMetaObject,
        // The styled grid and the pack's grid it builds on.
        &toolkit::TUxGridLayout::staticMetaObject,
        &toolkit::TUxGridAppearance::staticMetaObject,
        &toolkit::TUxGrid::staticMetaObject,
        &toolkit::TUxGridDatabaseAdapter::staticMetaObject,
        &TMVProGrid::staticMetaObject,
    };
    return classes;
}

} // namespace host
