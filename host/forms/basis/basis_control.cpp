/*
 * Finds the control's script form, which is its owner when that is a script form and otherwise the
 * script form it sits on, and passes Event calls to that form's AddNewEvent. Without such a form,
 * Event throws.
 */
#include "host/forms/basis/basis_control.h"

#include "host/forms/basis/basis_form.h"
#include "toolkit/errors.h"

namespace host {

TBasisControl::TBasisControl(toolkit::TComponent *AOwner) : TControl(AOwner) {}

TFrmMorvaneBasisForm *TBasisControl::OwnerForm() const
{
    if (auto *form = qobject_cast<TFrmMorvaneBasisForm *>(Owner()))
        return form;
    return qobject_cast<TFrmMorvaneBasisForm *>(toolkit::ParentFormOf(this));
}

void TBasisControl::Event(int BasisEvent, const QString &xCode)
{
    TFrmMorvaneBasisForm *form = OwnerForm();
    if (!form)
        throw toolkit::EInvalidOperation(QStringLiteral("TBasisControl has no script form"));
    form->AddNewEvent(this, BasisEvent, xCode);
}

} // namespace host
