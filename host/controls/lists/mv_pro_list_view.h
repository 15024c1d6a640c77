#pragma once
// TMvProListView: the styled list of cards. A designer panel
// (TMvProListViewDesignerPanel) carries the labels and images of one card,
// each bound to an item slot; rows of a dataset become items by matching
// field names with the names of the bound controls. TMvProItems describes
// one item a script adds by hand.

#include "host/controls/lists/skin_list_view.h"
#include "host/controls/styled/pro_settings.h"

#include <QPointer>

namespace platform {
class DataSet;
}

namespace toolkit {
class TBitmap;
}

namespace host {

// The item slots in the numbering scripts use ("mvProLVObjects"):
// mvCaption 0 ... mvText6 7, mvImage1 8, mvImage2 9, mvRecord_GUID 10.
enum TProLVDesignerPanelFields {
    mvCaption, mvText, mvText1, mvText2, mvText3, mvText4, mvText5, mvText6, mvImage1, mvImage2, mvRecord_GUID
};

// One item to add; made and freed by the script (on TPersistent, the
// plainest of our classes that scripts can Free).
class TMvProItems : public toolkit::TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString RECORD_GUID MEMBER RECORD_GUID)
    Q_PROPERTY(QString MvCaption MEMBER MvCaption)
    Q_PROPERTY(QString MvText MEMBER MvText)
    Q_PROPERTY(QString MvText1 MEMBER MvText1)
    Q_PROPERTY(QString MvText2 MEMBER MvText2)
    Q_PROPERTY(QString MvText3 MEMBER MvText3)
    Q_PROPERTY(QString MvText4 MEMBER MvText4)
    Q_PROPERTY(QString MvText5 MEMBER MvText5)
    Q_PROPERTY(QString MvText6 MEMBER MvText6)
    Q_PROPERTY(toolkit::TBitmap *MvImage1 READ MvImage1 WRITE SetMvImage1)
    Q_PROPERTY(toolkit::TBitmap *MvImage2 READ MvImage2 WRITE SetMvImage2)

public:
    Q_INVOKABLE TMvProItems() = default;

    QString RECORD_GUID, MvCaption, MvText, MvText1, MvText2, MvText3, MvText4, MvText5, MvText6;
    // Nil, or a bitmap the script keeps.
    toolkit::TBitmap *MvImage1() const { return image1_.data(); }
    void SetMvImage1(toolkit::TBitmap *value) { image1_ = value; }
    toolkit::TBitmap *MvImage2() const { return image2_.data(); }
    void SetMvImage2(toolkit::TBitmap *value) { image2_ = value; }

private:
    QPointer<toolkit::TBitmap> image1_, image2_;
};

class TMvProListViewDesignerPanel : public TSkinFMXItemDesignerPanel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)

public:
    Q_INVOKABLE explicit TMvProListViewDesignerPanel(toolkit::TComponent *AOwner = nullptr);

    controls::TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(controls::TMVProSettings *value) { settings_.set(value); }
    // Places the control on the panel and binds it to the slot
    // (mvRecord_GUID binds nothing). Styled labels and images stop taking
    // touches, so that they reach the list item.
    Q_INVOKABLE void AddPanelObject(toolkit::TFmxObject *xComponent, int itemBindParam);
    // The background group.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);

    int MvTagInt = 0;
    QString MvTagStr;

private:
    controls::TProSettingsSlot settings_{this};
};

class TMvProListView : public TSkinFMXListView {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString ListType READ ListType WRITE SetListType)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)

public:
    Q_INVOKABLE explicit TMvProListView(toolkit::TComponent *AOwner = nullptr);

    controls::TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(controls::TMVProSettings *value) { settings_.set(value); }
    QString ListType() const { return listType_; }
    // "vertical" or "horizontal" (case ignored); other words change nothing.
    Q_INVOKABLE void SetListType(const QString &Value);

    // Makes the panel the list's item designer panel and hides it.
    Q_INVOKABLE void SetDesignerPanel(host::TMvProListViewDesignerPanel *xDesignerPanel);
    // The rows from the dataset's current one to its end become the items;
    // a dataset without records leaves the items as they are. Without a
    // designer panel there is nothing to match the fields with: nothing
    // happens.
    Q_INVOKABLE void mvLoadProListViewDataFromDataset(platform::DataSet *SourceDS);
    Q_INVOKABLE void mvAddItem(host::TMvProItems *xSourceItem);
    Q_INVOKABLE void ClearList() { ClearItems(); }
    Q_INVOKABLE host::TSkinItem *mvSelectedItem() const;
    // The slot's value of the selected item (empty for the picture slots and
    // without a selection).
    Q_INVOKABLE QString mvSelectedItemData(int mvItemFieldName) const;
    // The background group, then the item sizes that differ, and the view
    // type always.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);

    int MvTagInt = 0;
    QString MvTagStr;

private:
    controls::TProSettingsSlot settings_{this};
    QString listType_;
};

} // namespace host
