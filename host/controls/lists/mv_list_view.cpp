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

const QString kRecordGuid = QStringLiteral("RECORD_GUID");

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

TMvListView::TMvListView(toolkit::TComponent *AOwner)
    : TListView(AOwner), checkedGUIDs_(std::make_unique<HostPart<toolkit::TStringList>>(this))
{
}

TMvListView::~TMvListView() = default;

void TMvListView::mvLoadListViewDataFromDataset(platform::DataSet *SourceDS)
{
    if (!SourceDS)
        return;
    platform::DataSet &data = *SourceDS;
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
        Items()->Clear();
        // For each field, the index of the text object named like it (-1: none),
        // looked up on the first row only.
        std::vector<int> textObjectOfField;
        const bool byDefinitions = !ListFieldDefs.isEmpty();
        // The definitions name the same fields for every row: read them once.
        std::vector<std::pair<QString, QString>> textAndField;
        if (byDefinitions)
            for (const QString &textName : kItemTexts)
                textAndField.emplace_back(textName, services::GetJSONFieldValue(ListFieldDefs, textName));
        data.first();
        while (!data.eof()) {
            toolkit::TListViewItem &item = *Items()->Add();
            if (byDefinitions)
                fillFromDefinitions(item, data, textAndField);
            else
                fillByFieldNames(item, data, textObjectOfField);
            data.next();
        }
    });
}

void TMvListView::fillFromDefinitions(toolkit::TListViewItem &item, platform::DataSet &data,
                                      const std::vector<std::pair<QString, QString>> &textAndField)
{
    for (const auto &[textName, fieldName] : textAndField) {
        if (fieldName.isEmpty())
            continue;
        const QString text = data.fieldByName(fieldName).asString();
        if (isRecordGuid(fieldName))
            item.SetDetail(text);
        else
            item.SetData(textName, text);
    }
}

void TMvListView::fillByFieldNames(toolkit::TListViewItem &item, platform::DataSet &data,
                                   std::vector<int> &textObjectOfField)
{
    const toolkit::TItemAppearanceObjects *objects = ItemAppearanceObjects()->ItemObjects();
    if (textObjectOfField.empty()) {
        for (int i = 0; i < data.fieldCount(); ++i) {
            const int index = objects->indexOf(data.field(i).name());
            const bool isText = index >= 0 && qobject_cast<toolkit::TTextObjectAppearance *>(objects->Objects(index));
            textObjectOfField.push_back(isText ? index : -1);
        }
    }
    for (int i = 0; i < data.fieldCount(); ++i) {
        const platform::Field &field = data.field(i);
        if (textObjectOfField[std::size_t(i)] >= 0)
            item.SetData(field.name(), field.asString());
        if (isRecordGuid(field.name()))
            item.SetDetail(field.asString());
    }
}

toolkit::TListViewItem *TMvListView::mvSelectedItem() const
{
    return ItemIndex() >= 0 ? Items()->Item(ItemIndex()) : nullptr;
}

QString TMvListView::mvSelectedItemData(const QString &mvItemDataName) const
{
    const toolkit::TListViewItem *item = mvSelectedItem();
    if (!item)
        return QString();
    const QString name = mvItemDataName.trimmed();
    if (isRecordGuid(name))
        return item->Detail();
    return item->Data(name).toString();
}

toolkit::TListItemText *TMvListView::mvFindTextItemDataObject(const QString &mvItemDataName,
                                                              toolkit::TListViewItem *DefaultListViewItem)
{
    toolkit::TListViewItem *item = DefaultListViewItem;
    if (!item && Items()->Count() > 0)
        item = Items()->Item(0);
    toolkit::TListItemText *found = nullptr;
    if (item)
        found = qobject_cast<toolkit::TListItemText *>(item->Objects()->FindDrawable(mvItemDataName));
    else if (qobject_cast<toolkit::TTextObjectAppearance *>(ItemAppearanceObjects()->ItemObjects()->FindObject(mvItemDataName)))
        // The appearance has the object, but no item exists to hold it.
        return nullptr;
    if (!found && !loading_)
        platform::dialogs().showMessage(QStringLiteral("Item Data Object Not Found : ") + mvItemDataName);
    return found;
}

toolkit::TTextObjectAppearance *TMvListView::mvGetItem(int xIndex) const
{
    return qobject_cast<toolkit::TTextObjectAppearance *>(ItemAppearanceObjects()->ItemObjects()->Objects(xIndex));
}

QString TMvListView::GetCheckedItem(int itemIndex) const
{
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
    Items()->Clear();
}

} // namespace host
