#pragma once
// Pages and groups: TTabControl shows one of its TTabItem children at a
// time under (or over) a row of tabs; TExpander shows its children below a
// header that folds them away; TGroupBox frames its children under a title.
// The children of a tab item, expander or group box align in the area the
// tab row, header or title leaves.

#include "toolkit/controls/styled_control.h"

#include <QPointer>

class QTabBar;

namespace toolkit {

class TTabControl;

class TTabItem : public TTextControl {
    Q_OBJECT
    Q_PROPERTY(bool IsSelected READ IsSelected WRITE SetIsSelected STORED false)
    Q_PROPERTY(int Index READ Index STORED false)
    Q_PROPERTY(toolkit::TTabControl *TabControl READ TabControl STORED false)

public:
    Q_INVOKABLE explicit TTabItem(toolkit::TComponent *AOwner = nullptr);
    ~TTabItem() override;

    bool IsSelected() const;
    void SetIsSelected(bool value);
    // The place among the tab control's tabs; -1 outside one.
    int Index() const;
    TTabControl *TabControl() const { return qobject_cast<TTabControl *>(Parent()); }

protected:
    void ParentChanged() override;
    void TextChanged() override;
    void VisibleChanged() override;
};

class TTabControl : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TTabItem *ActiveTab READ ActiveTab WRITE SetActiveTab STORED false)
    Q_PROPERTY(int TabIndex READ TabIndex WRITE SetTabIndex)
    Q_PROPERTY(toolkit::TTabControl::TTabPosition TabPosition READ TabPosition WRITE SetTabPosition)
    Q_PROPERTY(int TabCount READ TabCount STORED false)
    Q_PROPERTY(float TabHeight READ TabHeight WRITE SetTabHeight)

public:
    enum class TTabPosition { Top, Bottom, None, Dots, PlatformDefault };
    Q_ENUM(TTabPosition)

    Q_INVOKABLE explicit TTabControl(toolkit::TComponent *AOwner = nullptr);
    ~TTabControl() override;

    TTabItem *ActiveTab() const;
    void SetActiveTab(TTabItem *value);
    // -1 when there is no tab; other indexes out of range raise EListError.
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int value);
    TTabPosition TabPosition() const { return tabPosition_; }
    void SetTabPosition(TTabPosition value);
    int TabCount() const { return int(tabs().size()); }
    // Tabs[Index] (indexed, through the binder); raises EListError.
    TTabItem *Tabs(int Index) const;
    float TabHeight() const { return tabHeight_; }
    void SetTabHeight(float value);
    // A new tab at the end; the tab control owns it.
    Q_INVOKABLE toolkit::TTabItem *Add();

    TEventSlot<TNotifyEvent> OnChange{this, "OnChange"};

    std::vector<TTabItem *> tabs() const;
    void tabsChanged();
    QRectF childViewRect(const TControl *child) const override;

protected:
    QWidget *createView() override;
    void Resize() override;

private:
    // The rectangle the tabs' contents take.
    QRectF pageRect() const;
    float shownTabHeight() const;
    void layoutTabs();

    QPointer<QTabBar> bar_;
    int tabIndex_ = -1;
    TTabPosition tabPosition_ = TTabPosition::PlatformDefault;
    float tabHeight_ = 0;
    bool syncing_ = false;
};

class TExpander : public TTextControl {
    Q_OBJECT
    Q_PROPERTY(bool IsExpanded READ IsExpanded WRITE SetIsExpanded)
    Q_PROPERTY(bool IsChecked READ IsChecked WRITE SetIsChecked)
    Q_PROPERTY(bool ShowCheck READ ShowCheck WRITE SetShowCheck)
    Q_PROPERTY(float HeaderHeight READ HeaderHeight WRITE SetHeaderHeight)

public:
    Q_INVOKABLE explicit TExpander(toolkit::TComponent *AOwner = nullptr);

    // Folding keeps the height the expander had open and shows only the
    // header; opening gives that height back.
    bool IsExpanded() const { return expanded_; }
    void SetIsExpanded(bool value);
    bool IsChecked() const { return checked_; }
    void SetIsChecked(bool value);
    bool ShowCheck() const { return showCheck_; }
    void SetShowCheck(bool value);
    float HeaderHeight() const { return headerHeight_; }
    void SetHeaderHeight(float value);

    TEventSlot<TNotifyEvent> OnExpandedChanged{this, "OnExpandedChanged"};
    TEventSlot<TNotifyEvent> OnCheckChange{this, "OnCheckChange"};

    void paintContent(QPainter &painter) override;
    QRectF childViewRect(const TControl *child) const override;
    QRectF checkRect() const;

protected:
    TSideValues alignPadding() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool expanded_ = true;
    bool checked_ = false;
    bool showCheck_ = false;
    float headerHeight_ = 25;
    float openHeight_ = 0;
};

class TGroupBox : public TTextControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TGroupBox(toolkit::TComponent *AOwner = nullptr);
    void paintContent(QPainter &painter) override;

protected:
    TSideValues alignPadding() const override;
};

// Puts the tabs (text and whether shown) into a tab bar, current selected,
// without the bar reporting the change.
void SyncTabBar(QTabBar &bar, const std::vector<std::pair<QString, bool>> &tabs, int current);

} // namespace toolkit
