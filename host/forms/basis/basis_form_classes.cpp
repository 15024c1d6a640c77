/*
 * Returns the meta-objects of the base form, the app main form, the base control, the default grid
 * cell drawer and three action classes, held in a function-local static built on the first call
 * and returned by reference afterwards.
 */
#include "host/forms/basis/basis_form_classes.h"

#include "host/forms/basis/basis_actions.h"
#include "host/forms/basis/basis_control.h"
#include "host/forms/basis/basis_form.h"
#include "host/forms/basis/grid_default_draw_cell.h"

namespace host {

const std::vector<const QMetaObject *> &BasisFormClasses()
{
    static const std::vector<const QMetaObject *> classes = {
        &TFrmMorvaneBasisForm::staticMetaObject, &TAppMainForm::staticMetaObject,
        &TBasisControl::staticMetaObject,        &TMVGridDefaultDrawCell::staticMetaObject,
        &TBasisAction::staticMetaObject,         &TShareSheetAction::staticMetaObject,
        &TTakePhotoAction::staticMetaObject,
    };
    return classes;
}

} // namespace host
