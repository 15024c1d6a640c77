#pragma once
// Choosing from lines: TComboBox (a drop-down list of items, each a
// TListBoxItem as on the platform, so Selected answers an item), TComboEdit
// (an edit whose drop-down offers lines to take), and TSearchBox (an edit
// with a search mark and a clear button).

#include "toolkit/controls/edit.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/data/string_list.h"

#include <memory>
#include <vector>

class QComboBox;

namespace toolkit {

class TCustomComboBox;

// The lines of a combo box: its items' texts.
class TComboBoxStrings : public TStrings {
    Q_OBJECT

public:
    explicit TComboBoxStrings(TCustomComboBox *owner);
    int Count() const override;

protected:
    QString get(int index) const override;
    void put(int index, const QString &value) override;
    void insertAt(int index, const QString &value) override;
    void deleteAt(int index) override;
    void clearAll() override;
    QObject *getObject(int index) const override;
    void putObject(int index, QObject *value) override;
    void Changed() override;

private:
    TCustomComboBox *owner_;
};

class TCustomComboBox : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStrings *Items READ Items)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Count READ Count STORED false)
    Q_PROPERTY(toolkit::TListBoxItem *Selected READ Selected STORED false)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)

public:
    Q_INVOKABLE explicit TCustomComboBox(toolkit::TComponent *AOwner = nullptr);
    ~TCustomComboBox() override;

    TStrings *Items() const { return strings_.get(); }
    int ItemIndex() const { return itemIndex_; }
    // -1 selects nothing; other indexes out of range raise EListError.
    void SetItemIndex(int value);
    int Count() const { return int(items_.size()); }
    TListBoxItem *Selected() const { return itemIndex_ >= 0 ? items_[std::size_t(itemIndex_)].get() : nullptr; }
    // ListItems[Index] (indexed, through the binder); raises EListError.
    TListBoxItem *ListItems(int Index) const;
    Q_INVOKABLE toolkit::TListBoxItem *ItemByIndex(int Index) const { return ListItems(Index); }
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void DropDown();

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

    // ---- for the lines ----
    std::vector<std::unique_ptr<TListBoxItem>> &items() { return items_; }
    const std::vector<std::unique_ptr<TListBoxItem>> &items() const { return items_; }
    void itemsChanged();

protected:
    QWidget *createView() override;

private:
    QComboBox *combo() const;
    void userChose(int index);

    std::vector<std::unique_ptr<TListBoxItem>> items_;
    std::unique_ptr<TComboBoxStrings> strings_;
    int itemIndex_ = -1;
    int dropDownCount_ = 8;
};

class TComboBox : public TCustomComboBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TComboBox(toolkit::TComponent *AOwner = nullptr);
};

class TComboEdit : public TCustomEdit {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStrings *Items READ Items)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int Count READ Count STORED false)
    Q_PROPERTY(int DropDownCount READ DropDownCount WRITE SetDropDownCount)

public:
    Q_INVOKABLE explicit TComboEdit(toolkit::TComponent *AOwner = nullptr);
    ~TComboEdit() override;

    TStrings *Items() const { return items_.get(); }
    // The line the text equals, -1 when none; setting it takes that line's
    // text (-1 keeps the text).
    int ItemIndex() const;
    void SetItemIndex(int value);
    int Count() const { return items_->Count(); }
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int value) { dropDownCount_ = std::max(1, value); }
    Q_INVOKABLE void DropDown();

protected:
    QWidget *createView() override;

private:
    std::unique_ptr<TStringList> items_;
    int dropDownCount_ = 8;
};

class TSearchBox : public TEdit {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSearchBox(toolkit::TComponent *AOwner = nullptr);

protected:
    QWidget *createView() override;
};

} // namespace toolkit
