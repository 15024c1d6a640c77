/*
 * Returns the Qt meta-objects of the seven drawing classes, from a function-local static vector
 * built on the first call and returned by reference, so every caller shares one list.
 */
#include "host/drawing/drawing_classes.h"

#include "host/drawing/alpha_color_object.h"
#include "host/drawing/canvas_object.h"
#include "host/drawing/color_box.h"
#include "host/drawing/draw_form.h"
#include "host/drawing/paint_box.h"
#include "host/drawing/save_dialog.h"
#include "host/drawing/style_form.h"

namespace host {

const std::vector<const QMetaObject *> &DrawingClasses()
{
    static const std::vector<const QMetaObject *> classes = {
        &TmvPaintBox::staticMetaObject,    &TmvCanvas::staticMetaObject,  &TmvAlphaColor::staticMetaObject,
        &TmvStyleForm::staticMetaObject,   &TmvDrawForm::staticMetaObject, &TComboColorBox::staticMetaObject,
        &TSaveDialog::staticMetaObject};
    return classes;
}

} // namespace host
