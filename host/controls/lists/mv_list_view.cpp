/*
 * Fills a toolkit list view from a dataset and reads back the chosen item. Loading plans, once on
 * the first row, which field goes under which item data key, then writes every row with that plan.
 * While loading_ is set, mvFindTextItemDataObject stays silent. The checked GUIDs and the search
 * box found among the children are kept next to the items and are never touched by loading or
 * clearing.
 */
#include "host/controls/lists/mv_list_view.h"

#include "host/app/script_held_objects.h"

#include "platform/dataset.h"
#include "platform/dialogs.h"
#include "platform/field.h"
#include "services/cloud/image_cache.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/data/string_list.h"

namespace host {
namespace {

// Matched regardless of case. The value of this field is stored under the item's Detail key, not
// under its own name.
const QString kRecordGuid = QStringLiteral("RECORD_GUID");
const QString kDetail = QStringLiteral("Detail");

// The item texts ListFieldDefs may name, in the order they are filled.
const QString kItemTexts[] = {
    QStringLiteral("MAIN_TEXT"),        QStringLiteral("SUB_TEXT"),    QStringLiteral("SIDE_TEXT_TOP"),
    QStringLiteral("SIDE_TEXT_CENTER"), QStringLiteral("SIDE_TEXT_BOTTOM"), QStringLiteral("FOOTER_TEXT"),
    QStringLiteral("DETAIL"),
};

bool isRecordGuid(const QString &name)
{
    return name.compare(kRecordGuid, Qt::CaseInsensitive) == 0;
}

} // namespace

// The checked-GUID list is created with the view and is owned by it through the unique_ptr.
TMvListView::TMvListView(toolkit::TComponent *AOwner)
    : TListView(AOwner), checkedGUIDs_(std::make_unique<HostPart<toolkit::TStringList>>(this))
{
}

TMvListView::~TMvListView() = default;

// field points into the dataset, so it is read once per row. key is already passed through
// TListViewItem::DataKey.
struct TMvListView::RowFill {
    const platform::Field *field;
    QString key;
};

void TMvListView::mvLoadListViewDataFromDataset(platform::DataSet *SourceDS)
{
    // A nil dataset leaves the list exactly as it was: nothing is cleared.
    if (!SourceDS)
        return;
    platform::DataSet &data = *SourceDS;
    // BeginUpdate and loading_ are set before the guard is built, so its destructor always undoes
    // them, even when fieldByName raises on a field the definitions name.
    BeginUpdate();
    loading_ = true;
    // Whatever happens, the list leaves loading and updating and shows its top.
    struct LoadEnd {
        TMvListView &list;
        ~LoadEnd()
        {
            list.loading_ = false;
            list.EndUpdate();
            list.SetScrollViewPos(0);
        }
    } loadEnd{*this};

    refillItems([&] {
        // The items are cleared first, so a closed, fieldless dataset leaves an empty list.
        Items()->Clear();
        // A dataset made from an empty JSON text stays closed and has no
        // fields: it has no rows to show.
        if (!data.active() && data.fieldCount() == 0 && data.fieldDefs().empty())
            return;
        std::vector<RowFill> fills;
        bool planned = false;
        std::vector<toolkit::TListItemData> values;
        data.first();
        while (!data.eof()) {
            // A dataset with no rows never plans, so definitions that name missing fields raise
            // nothing then.
            toolkit::TListViewItem &item = *Items()->Add();
            // Planned with the first item in place: a field the definitions
            // name and the dataset lacks raises here, as each row would.
            if (!planned) {
                fills = ListFieldDefs.isEmpty() ? rowFillByFieldNames(data) : rowFillFromDefinitions(data);
                planned = true;
            }
            // One buffer is reused for all rows and cleared per row, so each item gets only its
            // own values.
            values.clear();
            for (const RowFill &fill : fills)
                values.push_back({fill.key, fill.field->asString()});
            item.SetDataValues(values);
            data.next();
        }
    });
}

std::vector<TMvListView::RowFill> TMvListView::rowFillFromDefinitions(platform::DataSet &data) const
{
    std::vector<RowFill> fills;
    for (const QString &textName : kItemTexts) {
        // Example: {"MAIN_TEXT":"NAME","SUB_TEXT":"RECORD_GUID"} puts NAME under MAIN_TEXT and
        // RECORD_GUID under Detail. SUB_TEXT gets nothing, and text names the JSON leaves out are
        // skipped.
        const QString fieldName = services::GetJSONFieldValue(ListFieldDefs, textName);
        if (fieldName.isEmpty())
            continue;
        const platform::Field &field = data.fieldByName(fieldName);
        fills.push_back({&field, toolkit::TListViewItem::DataKey(isRecordGuid(fieldName) ? kDetail : textName)});
    }
    return fills;
}

std::vector<TMvListView::RowFill> TMvListView::rowFillByFieldNames(platform::DataSet &data) const
{
    // Without definitions, a field fills only an appearance object of its own name that is a text
    // object. Fields with other names, or matching picture objects, are ignored.
    const toolkit::TItemAppearanceObjects *objects = ItemAppearanceObjects()->ItemObjects();
    std::vector<RowFill> fills;
    for (int i = 0; i < data.fieldCount(); ++i) {
        const platform::Field &field = data.field(i);
        const int index = objects->indexOf(field.name());
        if (index >= 0 && qobject_cast<toolkit::TTextObjectAppearance *>(objects->Objects(index)))
            fills.push_back({&field, toolkit::TListViewItem::DataKey(field.name())});
        // This is a separate check, so a RECORD_GUID field that also matches a text object is
        // stored under both keys.
        if (isRecordGuid(field.name()))
            fills.push_back({&field, toolkit::TListViewItem::DataKey(kDetail)});
    }
    return fills;
}

toolkit::TListViewItem *TMvListView::mvSelectedItem() const
{
    // ItemIndex is -1 when nothing is selected, which gives nil.
    return ItemIndex() >= 0 ? Items()->Item(ItemIndex()) : nullptr;
}

QString TMvListView::mvSelectedItemData(const QString &mvItemDataName) const
{
    const toolkit::TListViewItem *item = mvSelectedItem();
    if (!item)
        return QString();
    // Surrounding spaces are ignored: " record_guid " reads the Detail.
    const QString name = mvItemDataName.trimmed();
    if (isRecordGuid(name))
        return item->Detail();
    return item->Data(name).toString();
}

toolkit::TListItemText *TMvListView::mvFindTextItemDataObject(const QString &mvItemDataName,
                                                              toolkit::TListViewItem *DefaultListViewItem)
{
    toolkit::TListViewItem *item = DefaultListViewItem;
    // With no item given, the first item stands in. It stays nil only when the list is empty.
    if (!item && Items()->Count() > 0)
        item = Items()->Item(0);
    toolkit::TListItemText *found = nullptr;
    if (item)
        found = qobject_cast<toolkit::TListItemText *>(item->Objects()->FindDrawable(mvItemDataName));
    else if (qobject_cast<toolkit::TTextObjectAppearance *>(ItemAppearanceObjects()->ItemObjects()->FindObject(mvItemDataName)))
        // The appearance has the object, but no item exists to hold it.
        return nullptr;
    // During loading the message is held back, so a fill never stops to show dialogs.
    if (!found && !loading_)
        platform::dialogs().showMessage(QStringLiteral("Item Data Object Not Found : ") + mvItemDataName);
    return found;
}

toolkit::TTextObjectAppearance *TMvListView::mvGetItem(int xIndex) const
{
    // Gives nil when the object at that index is not a text object.
    return qobject_cast<toolkit::TTextObjectAppearance *>(ItemAppearanceObjects()->ItemObjects()->Objects(xIndex));
}

QString TMvListView::GetCheckedItem(int itemIndex) const
{
    // When CheckedProperty is off, the list reads as empty (empty text, count 0) whatever it
    // holds.
    if (!CheckedProperty || itemIndex < 0 || itemIndex >= checkedGUIDs_->Count())
        return QString();
    return checkedGUIDs_->Strings(itemIndex);
}

int TMvListView::GetCheckedItemCount() const
{
    return CheckedProperty ? checkedGUIDs_->Count() : 0;
}

toolkit::TSearchBox *TMvListView::GetSearchBox()
{
    // The first search-box child is kept in a QPointer. If that box is deleted, the pointer clears
    // and the next call searches the children again.
    if (!searchBox_) {
        for (toolkit::TFmxObject *child : children())
            if (auto *box = qobject_cast<toolkit::TSearchBox *>(child)) {
                searchBox_ = box;
                break;
            }
    }
    return searchBox_.data();
}

void TMvListView::ClearList()
{
    // Only the items are removed. The checked GUIDs and the cached search box remain.
    Items()->Clear();
}

} // namespace host
