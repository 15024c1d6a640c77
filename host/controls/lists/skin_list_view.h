#pragma once
// The skinned list view the styled list builds on: light items (caption,
// detail texts, a picture, an icon, a data text) laid out as a list, an icon
// grid or a waterfall, drawn through an item designer panel. The panel is an
// ordinary skinned panel on which controls are placed and bound to item
// slots; every item is drawn as the panel would look with the item's values
// in its bound controls. The items lie in the toolkit's list widget, which
// draws only the items in sight, so tens of thousands of items scroll
// smoothly; this list plugs in its three layouts. A click tells which control
// of the panel it hit; a pull down at the top shows the pull-down refresh
// panel and, let go far enough, asks for a refresh; a pull up at the end
// shows the pull-up panel under the last item while it lasts.

#include "host/controls/control_types.h"
#include "host/controls/lists/skin_list_layout.h"
#include "host/controls/skin/skin_controls.h"
#include "toolkit/controls/list_item_layout.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/controls/styled_control.h"

#include <QImage>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace host {

class TSkinFMXListView;
class TSkinListModel;

// The parts of an item a designer panel control can show, in the numbering
// scripts use (the pro list's slot numbers).
enum class TSkinItemSlot { Caption, Detail, Detail1, Detail2, Detail3, Detail4, Detail5, Detail6, Pic, Icon };
inline constexpr int kSkinItemTextSlots = 8;
inline constexpr int kSkinItemSlots = 10;

class TSkinItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString Detail READ Detail WRITE SetDetail)
    Q_PROPERTY(QString Detail1 READ Detail1 WRITE SetDetail1)
    Q_PROPERTY(QString Detail2 READ Detail2 WRITE SetDetail2)
    Q_PROPERTY(QString Detail3 READ Detail3 WRITE SetDetail3)
    Q_PROPERTY(QString Detail4 READ Detail4 WRITE SetDetail4)
    Q_PROPERTY(QString Detail5 READ Detail5 WRITE SetDetail5)
    Q_PROPERTY(QString Detail6 READ Detail6 WRITE SetDetail6)
    Q_PROPERTY(QString DataText READ DataText WRITE SetDataText)
    Q_PROPERTY(QString PicGroupText READ PicGroupText WRITE SetPicGroupText)
    Q_PROPERTY(double Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(int Index READ Index)

public:
    explicit TSkinItem(TSkinFMXListView *list) : list_(list) {}

    QString text(TSkinItemSlot slot) const { return texts_[std::size_t(slot)]; }
    void setText(TSkinItemSlot slot, const QString &value);
#define SKIN_ITEM_TEXT(Name)                                                                                       \
    QString Name() const { return text(TSkinItemSlot::Name); }                                                     \
    void Set##Name(const QString &value) { setText(TSkinItemSlot::Name, value); }
    SKIN_ITEM_TEXT(Caption)
    SKIN_ITEM_TEXT(Detail)
    SKIN_ITEM_TEXT(Detail1)
    SKIN_ITEM_TEXT(Detail2)
    SKIN_ITEM_TEXT(Detail3)
    SKIN_ITEM_TEXT(Detail4)
    SKIN_ITEM_TEXT(Detail5)
    SKIN_ITEM_TEXT(Detail6)
#undef SKIN_ITEM_TEXT
    QString DataText() const { return dataText_; }
    void SetDataText(const QString &value) { dataText_ = value; }
    // A text kept with the picture (where it came from, for example).
    QString PicGroupText() const { return picGroupText_; }
    void SetPicGroupText(const QString &value) { picGroupText_ = value; }
    // 0: the list's item height.
    double Height() const { return height_; }
    void SetHeight(double value);
    // A hidden item takes no place in the layout (a search hides what does
    // not match).
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    int Index() const;
    QImage Pic() const { return pic_; }
    void setPic(const QImage &value);
    QImage Icon() const { return icon_; }
    void setIcon(const QImage &value);

private:
    void changed(bool shape);

    TSkinFMXListView *list_;
    std::array<QString, kSkinItemTextSlots> texts_;
    bool visible_ = true;
    QString dataText_;
    QString picGroupText_;
    double height_ = 0;
    QImage pic_;
    QImage icon_;
};

// A skinned panel whose controls stand for the parts of every item.
class TSkinFMXItemDesignerPanel : public controls::TSkinFMXPanel {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSkinFMXItemDesignerPanel(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXItemDesignerPanel() override;

    // The control that shows the slot (nil: none); a slot out of range binds
    // nothing.
    Q_INVOKABLE void SetBinding(int Slot, toolkit::TControl *Control);
    Q_INVOKABLE toolkit::TControl *Binding(int Slot) const;
    // The slot a control shows, or -1.
    int slotOf(const toolkit::TControl *control) const;

    // Draws `item` into `box` as the panel would look holding its values.
    void paintItem(QPainter &painter, const QRectF &box, const TSkinItem &item) const;
    // The innermost visible control of the panel at `at` in an item drawn
    // into `box`, or nil where only the panel itself is.
    toolkit::TControl *childAt(const QRectF &box, QPointF at) const;

    // Lists that draw through the panel repaint when it changes.
    void addListener(TSkinFMXListView *list);

protected:
    void skinChanged() override;

private:
    struct TPlacedControl {
        toolkit::TControl *control;
        QRectF rect;
    };
    // The visible controls of the panel, nested ones after their parent,
    // aligned as they would be in a panel filling `box`.
    std::vector<TPlacedControl> placeControls(const QRectF &box) const;

    std::array<QPointer<toolkit::TControl>, kSkinItemSlots> bindings_;
    std::vector<QPointer<TSkinFMXListView>> listeners_;
};

using TSkinItemEvent = toolkit::THandler<QObject *, TSkinItem *>;
// The item, the designer panel it is drawn through and the panel's control
// under the click (nil: the panel's own background).
using TSkinItemDesignerPanelChildEvent =
    toolkit::THandler<QObject *, TSkinItem *, TSkinFMXItemDesignerPanel *, toolkit::TFmxObject *>;

// The panel shown above the items while the list is pulled down (or under
// them while it is pulled up): one caption while the pull is too short to
// count, one once it is far enough, one while what it asked for runs.
class TSkinPullLoadPanel : public toolkit::TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString UnDecidedCaption READ UnDecidedCaption WRITE SetUnDecidedCaption)
    Q_PROPERTY(QString DecidedCaption READ DecidedCaption WRITE SetDecidedCaption)
    Q_PROPERTY(QString LoadingCaption READ LoadingCaption WRITE SetLoadingCaption)

public:
    using TOwnedPersistent::TOwnedPersistent;
    QString UnDecidedCaption() const { return unDecided_; }
    void SetUnDecidedCaption(const QString &value);
    QString DecidedCaption() const { return decided_; }
    void SetDecidedCaption(const QString &value);
    QString LoadingCaption() const { return loading_; }
    void SetLoadingCaption(const QString &value);
    // The same caption in all three states.
    void setCaptions(const QString &all);

private:
    QString unDecided_ = QStringLiteral("Pull down to refresh");
    QString decided_ = QStringLiteral("Release to refresh");
    QString loading_ = QStringLiteral("Loading ...");
};

class TSkinFMXListView : public toolkit::TStyledControl, public toolkit::TListItemLayout {
    Q_OBJECT
    Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex)
    Q_PROPERTY(int ItemCount READ ItemCount)
    Q_PROPERTY(host::controls::TMVListViewType ViewType READ ViewType WRITE SetViewType)
    Q_PROPERTY(int ItemSpace READ ItemSpace WRITE SetItemSpace)
    Q_PROPERTY(int ItemWidth READ ItemWidth WRITE SetItemWidth)
    Q_PROPERTY(int ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(bool ItemsHorizontal READ ItemsHorizontal WRITE SetItemsHorizontal)
    Q_PROPERTY(host::TSkinFMXItemDesignerPanel *ItemDesignerPanel READ ItemDesignerPanel WRITE SetItemDesignerPanel)
    Q_PROPERTY(host::controls::TSkinMaterial *SelfOwnMaterial READ SelfOwnMaterial)
    Q_PROPERTY(host::TSkinPullLoadPanel *PullDownRefreshPanel READ PullDownRefreshPanel)
    Q_PROPERTY(host::TSkinPullLoadPanel *PullUpLoadMorePanel READ PullUpLoadMorePanel)

public:
    Q_INVOKABLE explicit TSkinFMXListView(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXListView() override;

    int ItemCount() const { return int(items_.size()); }
    // Raises EListError for an index out of range.
    Q_INVOKABLE host::TSkinItem *Item(int Index) const;
    Q_INVOKABLE host::TSkinItem *AddItem();
    Q_INVOKABLE void ClearItems();
    // Item changes inside a bracket reach the view once, when the outermost
    // bracket ends.
    Q_INVOKABLE void BeginUpdate();
    Q_INVOKABLE void EndUpdate();

    int ItemIndex() const { return itemIndex_; }
    // -1 selects nothing; other indexes out of range raise EListError.
    void SetItemIndex(int value);
    controls::TMVListViewType ViewType() const { return geometry_.ViewType; }
    void SetViewType(controls::TMVListViewType value);
    int ItemSpace() const { return int(geometry_.ItemSpace); }
    void SetItemSpace(int value);
    // 0 or less: the skin's default (a list item as wide as the list).
    int ItemWidth() const { return int(geometry_.ItemWidth); }
    void SetItemWidth(int value);
    int ItemHeight() const { return int(geometry_.ItemHeight); }
    void SetItemHeight(int value);
    // 0 or less: as many columns as fit.
    int ColCount() const { return geometry_.ColCount; }
    void SetColCount(int value);
    // Items run left to right, the list scrolling sideways.
    bool ItemsHorizontal() const { return geometry_.Horizontal; }
    void SetItemsHorizontal(bool value);
    TSkinFMXItemDesignerPanel *ItemDesignerPanel() const { return panel_.data(); }
    void SetItemDesignerPanel(TSkinFMXItemDesignerPanel *value);
    // The list's background, behind the items.
    controls::TSkinMaterial *SelfOwnMaterial() const { return material_.get(); }

    TSkinPullLoadPanel *PullDownRefreshPanel() const { return pullPanel_.get(); }
    // Shown under the last item while the list is pulled up at its end: its
    // undecided caption while the pull is short, its decided one once it
    // is far.
    TSkinPullLoadPanel *PullUpLoadMorePanel() const { return pullUpPanel_.get(); }
    // Ends the refresh a pull started: the panel goes.
    Q_INVOKABLE void StopPullDownRefresh();
    enum class TPullState { Idle, UnDecided, Decided, Loading };
    TPullState pullState() const { return pullState_; }
    // The pull-down panel's caption in the present state (empty when idle).
    QString pullCaption() const;

    toolkit::TEventSlot<TSkinItemEvent> OnClickItem{this, "OnClickItem"};
    toolkit::TEventSlot<TSkinItemDesignerPanelChildEvent> OnClickItemDesignerPanelChild{
        this, "OnClickItemDesignerPanelChild"};
    toolkit::TEventSlot<toolkit::TNotifyEvent> OnPullDownRefresh{this, "OnPullDownRefresh"};

    // ---- for the items ----
    void itemChanged(const TSkinItem *item, bool shape);
    void repaintItems();
    toolkit::TListViewWidget *listWidget() const { return widget_.data(); }

    // ---- the item layout: a list, an icon grid or a waterfall ----
    // Where every item goes for a view of that size.
    std::vector<QRectF> layoutItems(const QSizeF &viewSize) const override;
    void paintBackground(QPainter &painter, const QRectF &viewport) override;
    void paintItem(QPainter &painter, const QRectF &box, int row, bool selected) override;
    // Any list may be pulled; the panel pushes the items down.
    bool canPull() const override { return true; }
    float pullShift(float pulled) const override;
    void paintPull(QPainter &painter, const QRectF &viewport, float pulled, bool farEnough) override;
    // The pull: under way (decided or not), or let go far enough.
    void pullMoved(bool farEnough) override;
    void pullReleased(bool farEnough) override;
    bool canPullUp() const override { return true; }
    void paintPullUp(QPainter &painter, const QRectF &viewport, float pulled) override;
    // A click at `at` (view pixels) on the item in `row`.
    void itemClicked(int row, QPointF at) override;
    void currentRowChanged(int row) override;

protected:
    QWidget *createView() override;

private:
    void layoutChanged();
    void applyScrollBars();

    std::unique_ptr<controls::TSkinMaterial> material_;
    std::unique_ptr<TSkinPullLoadPanel> pullPanel_;
    std::unique_ptr<TSkinPullLoadPanel> pullUpPanel_;
    TPullState pullState_ = TPullState::Idle;
    std::vector<std::unique_ptr<TSkinItem>> items_;
    std::unique_ptr<TSkinListModel> model_;
    QPointer<toolkit::TListViewWidget> widget_;
    QPointer<TSkinFMXItemDesignerPanel> panel_;
    TSkinListGeometry geometry_;
    int itemIndex_ = -1;
    int updateDepth_ = 0;
};

} // namespace host
