#pragma once
// TBasisControl: a control that registers its own event texts with the
// script form it belongs to. Its form is its owner when that is a script
// form, else the script form it is placed on.

#include "toolkit/control.h"

namespace host {

class TFrmMorvaneBasisForm;

class TBasisControl : public toolkit::TControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TBasisControl(toolkit::TComponent *AOwner = nullptr);

    // AddNewEvent of the control's form; "TBasisControl has no script form"
    // (EInvalidOperation) when it has none.
    Q_INVOKABLE void Event(int BasisEvent, const QString &xCode);
    TFrmMorvaneBasisForm *OwnerForm() const;
};

} // namespace host
