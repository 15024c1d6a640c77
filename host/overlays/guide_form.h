#pragma once
// TFrmMorvaneBasisGuide: a script form that lists values from a dataset;
// clicking one writes the item's data named ReturnItemData into the edit
// that asked (ReturnItemObject), gives it the focus, and goes back.

#include "host/forms/basis/basis_form.h"

namespace platform {
class DataSet;
}

namespace host {

class TFrmMorvaneBasisGuide : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_MOC_INCLUDE("toolkit/controls/list_view_item.h")
    Q_PROPERTY(QString ReturnItemData MEMBER ReturnItemData)
    Q_PROPERTY(toolkit::TComponent *ReturnItemObject READ returnItemObject WRITE setReturnItemObject)

public:
    Q_INVOKABLE explicit TFrmMorvaneBasisGuide(toolkit::TComponent *AOwner = nullptr);

    Q_INVOKABLE void CallGuide(platform::DataSet *SourceDS);
    Q_INVOKABLE void GuideItemClick(QObject *Sender, toolkit::TListViewItem *Item);

    QString ReturnItemData;
    // Nil once the control is gone.
    QPointer<toolkit::TComponent> ReturnItemObject;

private:
    toolkit::TComponent *returnItemObject() const { return ReturnItemObject.data(); }
    void setReturnItemObject(toolkit::TComponent *value) { ReturnItemObject = value; }
};

} // namespace host
