/*
 * Lists the meta-objects that scripts may register from here, built once on the first call.
 */
#include "host/export/export_classes.h"

#include "host/export/map_view.h"

namespace host {

const std::vector<const QMetaObject *> &exportScriptClasses()
{
    static const std::vector<const QMetaObject *> classes = {&TUxMapView::staticMetaObject};
    return classes;
}

} // namespace host
