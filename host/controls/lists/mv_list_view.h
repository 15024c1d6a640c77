#pragma once
// TMvListView: the list view scripts fill from a dataset in one call. Each
// row becomes an item; a field fills the item text object of the same name,
// or, when ListFieldDefs holds a JSON object, the fields it names fill the
// standard item texts ("MAIN_TEXT", "SUB_TEXT"...). The RECORD_GUID field
// goes to the item's detail, where the selection readers find it.

#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/data/string_list.h"

#include <memory>
#include <utility>
#include <vector>

namespace platform {
class DataSet;
}

namespace host {

class TMvListView : public toolkit::TListView {
    Q_OBJECT
    Q_PROPERTY(QString ListFieldDefs MEMBER ListFieldDefs)
    Q_PROPERTY(bool CheckedProperty MEMBER CheckedProperty)
    Q_PROPERTY(toolkit::TStringList *CheckedItemGUIDs READ CheckedItemGUIDs)
    Q_PROPERTY(toolkit::TSearchBox *SearchBox READ GetSearchBox)
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvListView(toolkit::TComponent *AOwner = nullptr);
    ~TMvListView() override;

    QString ListFieldDefs;
    bool CheckedProperty = false;
    int MvTagInt = 0;
    QString MvTagStr;
    toolkit::TStringList *CheckedItemGUIDs() const { return checkedGUIDs_.get(); }

    // A field that ListFieldDefs names and the dataset lacks raises the
    // dataset's error; the list is consistent afterwards either way.
    Q_INVOKABLE void mvLoadListViewDataFromDataset(platform::DataSet *SourceDS);
    Q_INVOKABLE toolkit::TListViewItem *mvSelectedItem() const;
    Q_INVOKABLE QString mvSelectedItemData(const QString &mvItemDataName) const;
    // The text object of that name in the item (the first item when none is
    // given); nil, with a message outside loading, when there is none. An
    // empty list has no item to look in: nil.
    Q_INVOKABLE toolkit::TListItemText *mvFindTextItemDataObject(const QString &mvItemDataName,
                                                                 toolkit::TListViewItem *DefaultListViewItem = nullptr);
    Q_INVOKABLE toolkit::TTextObjectAppearance *mvGetItem(int xIndex) const;
    Q_INVOKABLE QString GetCheckedItem(int itemIndex) const;
    Q_INVOKABLE int GetCheckedItemCount() const;
    Q_INVOKABLE toolkit::TSearchBox *GetSearchBox();
    Q_INVOKABLE void ClearList();

    bool loading() const { return loading_; }

private:
    struct RowFill;
    // What fills each item: the field and the data key it goes under, in
    // the order they are set. Made on the first row, once for all rows.
    std::vector<RowFill> rowFillFromDefinitions(platform::DataSet &data) const;
    std::vector<RowFill> rowFillByFieldNames(platform::DataSet &data) const;

    std::unique_ptr<toolkit::TStringList> checkedGUIDs_;
    QPointer<toolkit::TSearchBox> searchBox_;
    bool loading_ = false;
};

} // namespace host
