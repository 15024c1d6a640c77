#include "host/controls/lists/list_chart_classes.h"

#include "host/controls/charts/mv_chart.h"
#include "host/controls/lists/mv_list_view.h"

namespace host {

const std::vector<const QMetaObject *> &ListAndChartClasses()
{
    static const std::vector<const QMetaObject *> classes{
        &TMvListView::staticMetaObject,
        &TMvChart::staticMetaObject,
    };
    return classes;
}

} // namespace host
