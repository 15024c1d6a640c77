#include "host/overlays/overlay_classes.h"

#include "host/overlays/guide_form.h"
#include "host/overlays/mv_unit.h"
#include "host/overlays/syntax_form.h"

namespace host {

const std::vector<const QMetaObject *> &OverlayClasses()
{
    static const std::vector<const QMetaObject *> classes = {
        &TFrmMorvaneBasisGuide::staticMetaObject,
        &TmvSyntaxForm::staticMetaObject,
        &TmvUnit::staticMetaObject,
    };
    return classes;
}

} // namespace host
