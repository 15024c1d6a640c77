#pragma once
// TListBox: a scroll box of TListBoxItem controls stacked from the top,
// each as high as the list's ItemHeight (or its own Height when that is 0).
// Items are controls: scripts put other controls inside them. Items (the
// lines) adds and reads items by text; ListItems[] gives the items.
//
// TListBoxItem draws a check box (when the list shows them), its picture,
// its text, its detail on the right and its accessory; a selected item is
// drawn in the selection colour.

#include "toolkit/controls/scroll_box.h"
#include "toolkit/data/strings.h"
#include "toolkit/graphics/bitmap.h"

#include <memory>
#include <vector>

namespace toolkit {

class TCustomListBox;
class TListBoxItem;

class TListBoxItemData : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString Detail READ Detail WRITE SetDetail)
    Q_PROPERTY(toolkit::TListBoxItemData::TAccessory Accessory READ Accessory WRITE SetAccessory)
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)

public:
    enum class TAccessory { aNone, aMore, aDetail, aCheckmark };
    Q_ENUM(TAccessory)

    TListBoxItemData(TListBoxItem *item, std::function<void()> onChange);
    ~TListBoxItemData() override;

    QString Text() const;
    void SetText(const QString &value);
    QString Detail() const { return detail_; }
    void SetDetail(const QString &value);
    TAccessory Accessory() const { return accessory_; }
    void SetAccessory(TAccessory value);
    TBitmap *Bitmap() const { return bitmap_.get(); }

private:
    TListBoxItem *item_;
    QString detail_;
    TAccessory accessory_ = TAccessory::aNone;
    std::unique_ptr<TBitmap> bitmap_;
};

class TListBoxItem : public TTextControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TListBoxItemData *ItemData READ ItemData)
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected)
    Q_PROPERTY(int Index READ Index WRITE SetIndex STORED false)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(toolkit::TCustomListBox *ListBox READ ListBox STORED false)

public:
    Q_INVOKABLE explicit TListBoxItem(toolkit::TComponent *AOwner = nullptr);
    ~TListBoxItem() override;

    TListBoxItemData *ItemData() const { return itemData_.get(); }
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool value);
    bool IsSelected() const { return selected_; }
    void SetIsSelected(bool value);
    // The place among the list's items; -1 outside a list box.
    int Index() const;
    void SetIndex(int value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value) { imageIndex_ = value; }
    TCustomListBox *ListBox() const;

    void Click() override;
    void paintContent(QPainter &painter) override;
    // The check box's rectangle (when the list shows them).
    QRectF checkBoxRect() const;

protected:
    void ParentChanged() override;
    void TextChanged() override;
    void VisibleChanged() override;
    void Resize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TCustomListBox;
    void setSelectedQuietly(bool value);

    std::unique_ptr<TListBoxItemData> itemData_;
    bool checked_ = false;
    bool selected_ = false;
    int imageIndex_ = -1;
    bool layingOut_ = false;
    // Where the last button release was (a click on the check box checks).
    QPointF lastRelease_{-1, -1};
};

// The lines of a list box: one per item, the item's text.
class TListBoxStrings : public TStrings {
    Q_OBJECT

public:
    explicit TListBoxStrings(TCustomListBox *owner);
    int Count() const override;

protected:
    QString get(int index) const override;
    void put(int index, const QString &value) override;
    void insertAt(int index, const QString &value) override;
    void deleteAt(int index) override;
    void clearAll() override;
    QObject *getObject(int index) const override;
    void putObject(int index, QObject *value) override;

private:
    TCustomListBox *owner_;
};

using TListBoxItemEvent = THandler<QObject *, TListBoxItem *>;

class TCustomListBox : public TCustomScrollBox {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStrings *Items READ Items)
    Q_PROPERTY(int Count READ Count STORED false)
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex STORED false)
    Q_PROPERTY(toolkit::TListBoxItem *Selected READ Selected STORED false)
    Q_PROPERTY(float ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(bool ShowCheckboxes READ ShowCheckboxes WRITE SetShowCheckboxes)
    Q_PROPERTY(toolkit::TCustomListBox::TMultiSelectStyle MultiSelectStyle READ MultiSelectStyle WRITE
                   SetMultiSelectStyle)

public:
    enum class TMultiSelectStyle { None, Default, Extended };
    Q_ENUM(TMultiSelectStyle)

    Q_INVOKABLE explicit TCustomListBox(toolkit::TComponent *AOwner = nullptr);
    ~TCustomListBox() override;

    TStrings *Items() const { return strings_.get(); }
    int Count() const { return int(items().size()); }
    // ListItems[Index] (indexed, through the binder); raises EListError
    // "List index out of bounds (%d)".
    TListBoxItem *ListItems(int Index) const;
    Q_INVOKABLE toolkit::TListBoxItem *ItemByIndex(int Index) const { return ListItems(Index); }
    int ItemIndex() const;
    // -1 selects nothing; other indexes out of range raise EListError.
    void SetItemIndex(int value);
    TListBoxItem *Selected() const;
    float ItemHeight() const { return itemHeight_; }
    void SetItemHeight(float value);
    bool ShowCheckboxes() const { return showCheckboxes_; }
    void SetShowCheckboxes(bool value);
    TMultiSelectStyle MultiSelectStyle() const { return multiSelectStyle_; }
    void SetMultiSelectStyle(TMultiSelectStyle value);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void SelectAll();
    Q_INVOKABLE void ClearSelection();

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};
    TEventSlot<TListBoxItemEvent> OnItemClick{this, "OnItemClick"};
    TEventSlot<TListBoxItemEvent> OnChangeCheck{this, "OnChangeCheck"};

    // The items, in order (the list box's children that are items).
    std::vector<TListBoxItem *> items() const;
    // Places the items one below the other.
    void layoutItems();
    // What a click on an item does (selection, then OnItemClick).
    void itemClicked(TListBoxItem *item, TShiftState shift, QPointF at);
    TListBoxItem *addItem(const QString &text, int index);

protected:
    void Resize() override;

private:
    friend class TListBoxItem;
    void selectOnly(TListBoxItem *item);

    std::unique_ptr<TListBoxStrings> strings_;
    float itemHeight_ = 0;
    bool showCheckboxes_ = false;
    TMultiSelectStyle multiSelectStyle_ = TMultiSelectStyle::None;
    bool layingOut_ = false;
};

class TListBox : public TCustomListBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TListBox(toolkit::TComponent *AOwner = nullptr);
};

} // namespace toolkit
