#include "host/drawing/drawing_classes.h"

#include "host/drawing/alpha_color_object.h"
#include "host/drawing/canvas_object.h"
#include "host/drawing/paint_box.h"

namespace host {

const std::vector<const QMetaObject *> &DrawingClasses()
{
    static const std::vector<const QMetaObject *> classes = {
        &TmvPaintBox::staticMetaObject, &TmvCanvas::staticMetaObject, &TmvAlphaColor::staticMetaObject};
    return classes;
}

} // namespace host
