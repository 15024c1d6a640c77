/*
 * A list form that shows the rows of a dataset and hands a clicked value back to the edit that
 * opened it. CallGuide fills and shows the list. A click runs the base form's item handler first,
 * then writes the item's ReturnItemData value into ReturnItemObject when that is one of three
 * exact edit classes, focuses it, and goes back.
 */
#include "host/overlays/guide_form.h"

#include "host/controls/lists/mv_list_view.h"
#include "host/controls/styled/pro_edit.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "toolkit/controls/list_view_item.h"

namespace host {

namespace {

// Only these classes take the value, each by its exact class (a descendant
// does not count).
toolkit::TEdit *returnEdit(QObject *object)
{
    // With no return object set, no edit is filled, but the guide still closes.
    if (!object)
        return nullptr;
    const QMetaObject *meta = object->metaObject();
    for (const QMetaObject *accepted : {&controls::TMvEdit::staticMetaObject, &controls::TMvProEdit::staticMetaObject,
                                        &controls::TMvProSearchEdit::staticMetaObject})
        if (meta == accepted)
            return static_cast<toolkit::TEdit *>(object);
    return nullptr;
}

} // namespace

TFrmMorvaneBasisGuide::TFrmMorvaneBasisGuide(toolkit::TComponent *AOwner) : TFrmMorvaneBasisForm(AOwner)
{
    // Replaces whatever click handler the base form set, so every item click goes through
    // GuideItemClick.
    FormMvListView->OnItemClick = toolkit::MethodHandler<toolkit::TListViewItemEvent>(
        this, &TFrmMorvaneBasisGuide::GuideItemClick, QStringLiteral("GuideItemClick"));
}

void TFrmMorvaneBasisGuide::CallGuide(platform::DataSet *SourceDS)
{
    FormMvListView->mvLoadListViewDataFromDataset(SourceDS);
    FormMvListView->SetAlign(toolkit::TAlignLayout::Client);
    FormMvListView->SetVisible(true);
    Show();
}

void TFrmMorvaneBasisGuide::GuideItemClick(QObject *Sender, toolkit::TListViewItem *Item)
{
    // The base handler may free the form or the item; both are guarded so that neither is used
    // after being freed.
    QPointer<TFrmMorvaneBasisGuide> self(this);
    QPointer<toolkit::TListViewItem> item(Item);
    FormMvListViewItemClick(Sender, Item);
    if (!self)
        return;
    if (toolkit::TEdit *edit = returnEdit(ReturnItemObject.data())) {
        // A freed item writes an empty text instead of its data.
        edit->SetText(item ? item->Data(ReturnItemData).toString() : QString());
        edit->SetFocus();
    }
    BtnGoBackClick(BtnGoBack);
}

} // namespace host
