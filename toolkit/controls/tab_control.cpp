/*
 * Implements the tab control, its tab items, the expander and the group box. A TTabControl's pages
 * are its TTabItem children in child order, minus any being destroyed; tabIndex_ picks one of
 * them. layoutTabs sizes every page to pageRect, shows only the active page's view, and mirrors
 * texts, visibility and selection into a QTabBar created with the view. Items report parent, text,
 * visibility and destruction changes through tabsChanged, which clamps the index before laying
 * out. The expander collapses to its header, and the group box insets its children under a
 * painted, titled frame.
 */
#include "toolkit/controls/tab_control.h"

#include "toolkit/errors.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include <algorithm>

namespace toolkit {

namespace {
constexpr float kTabBarHeight = 28;
} // namespace

void SyncTabBar(QTabBar &bar, const std::vector<std::pair<QString, bool>> &tabs, int current)
{
    // The bar's signals are blocked while it is rebuilt, so removing tabs or setting the index
    // does not send currentChanged back into SetTabIndex.
    const QSignalBlocker quiet(&bar);
    while (bar.count() > int(tabs.size()))
        bar.removeTab(bar.count() - 1);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Surplus tabs were removed from the end above and only missing ones are added, so bar tab
        // i always ends up showing entry i.
        if (int(i) >= bar.count())
            bar.addTab(tabs[i].first);
        bar.setTabText(int(i), tabs[i].first);
        bar.setTabVisible(int(i), tabs[i].second);
    }
    bar.setCurrentIndex(current);
}

// ---- TTabItem ---------------------------------------------------------------------------------------------

TTabItem::TTabItem(TComponent *AOwner) : TTextControl(AOwner) {}

TTabItem::~TTabItem()
{
    // The item is marked as destroying first, so tabs() already skips it when the control recounts
    // below.
    beginDestroy();
    if (TTabControl *tabs = TabControl())
        tabs->tabsChanged();
}

bool TTabItem::IsSelected() const
{
    const TTabControl *tabs = TabControl();
    return tabs && tabs->ActiveTab() == this;
}

void TTabItem::SetIsSelected(bool value)
{
    // Passing false does nothing: an item stops being selected only when another one is selected.
    if (TTabControl *tabs = TabControl(); tabs && value)
        tabs->SetActiveTab(this);
}

int TTabItem::Index() const
{
    const TTabControl *tabs = TabControl();
    if (!tabs)
        return -1;
    const auto all = tabs->tabs();
    // An item that is itself being destroyed is not in the list and gets the list's size.
    return int(std::find(all.begin(), all.end(), this) - all.begin());
}

void TTabItem::ParentChanged()
{
    TTextControl::ParentChanged();
    // Skipped while destroying, because the destructor notifies the control itself.
    if (TTabControl *tabs = TabControl(); tabs && !IsDestroying())
        tabs->tabsChanged();
}

void TTabItem::TextChanged()
{
    TTextControl::TextChanged();
    if (TTabControl *tabs = TabControl())
        tabs->tabsChanged();
}

void TTabItem::VisibleChanged()
{
    TTextControl::VisibleChanged();
    if (TTabControl *tabs = TabControl())
        tabs->tabsChanged();
}

// ---- TTabControl -----------------------------------------------------------------------------------------

TTabControl::TTabControl(TComponent *AOwner) : TStyledControl(AOwner) { SetBounds(0, 0, 200, 200); }

TTabControl::~TTabControl() { beginDestroy(); }

std::vector<TTabItem *> TTabControl::tabs() const
{
    std::vector<TTabItem *> result;
    for (TFmxObject *child : children())
        if (auto *tab = qobject_cast<TTabItem *>(child); tab && !tab->IsDestroying())
            result.push_back(tab);
    return result;
}

TTabItem *TTabControl::Tabs(int Index) const
{
    const auto all = tabs();
    if (Index < 0 || Index >= int(all.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return all[std::size_t(Index)];
}

TTabItem *TTabControl::ActiveTab() const
{
    const auto all = tabs();
    // tabIndex_ is range-checked here, and an index outside the live tabs gives null.
    return tabIndex_ >= 0 && tabIndex_ < int(all.size()) ? all[std::size_t(tabIndex_)] : nullptr;
}

void TTabControl::SetActiveTab(TTabItem *value)
{
    // Null and items of another control are ignored, so SetTabIndex never gets the -1 that Index()
    // gives an item without a control.
    if (!value || value->TabControl() != this)
        return;
    SetTabIndex(value->Index());
}

void TTabControl::SetTabIndex(int value)
{
    // -1 (no active tab) is accepted; anything at or past TabCount throws, so with no tabs only -1
    // passes.
    if (value < -1 || value >= TabCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    if (value == tabIndex_)
        return;
    tabIndex_ = value;
    layoutTabs();
    // OnChange stays silent while loading, so restoring a form's TabIndex fires nothing.
    if (!IsLoading())
        (void)OnChange.fire(this);
}

void TTabControl::SetTabPosition(TTabPosition value)
{
    tabPosition_ = value;
    layoutTabs();
}

void TTabControl::SetTabHeight(float value)
{
    // Negative heights clamp to 0, which shownTabHeight reads as "use the default height".
    tabHeight_ = std::max(0.0f, value);
    layoutTabs();
}

TTabItem *TTabControl::Add()
{
    auto *tab = new TTabItem(this);
    tab->SetParent(this);
    return tab;
}

float TTabControl::shownTabHeight() const
{
    if (tabPosition_ == TTabPosition::None)
        return 0;
    if (tabPosition_ == TTabPosition::Dots)
        return 12;
    // Bar heights: 0 for None, a fixed 12 for Dots, otherwise TabHeight, where 0 means the default
    // 28.
    return tabHeight_ > 0 ? tabHeight_ : kTabBarHeight;
}

QRectF TTabControl::pageRect() const
{
    const float bar = shownTabHeight();
    const bool bottom = tabPosition_ == TTabPosition::Bottom || tabPosition_ == TTabPosition::Dots;
    // Dots take their room at the bottom like a bottom bar; a 200-high control with a 28 top bar
    // gives a page from y 28 that is 172 high.
    return QRectF(0, bottom ? 0 : bar, Width(), std::max(0.0f, Height() - bar));
}

QRectF TTabControl::childViewRect(const TControl *child) const
{
    // Only the active tab shows its page.
    if (auto *tab = qobject_cast<const TTabItem *>(child))
        return tab == ActiveTab() ? child->BoundsRect().toQRectF() : QRectF();
    return TStyledControl::childViewRect(child);
}

void TTabControl::tabsChanged()
{
    if (IsDestroying())
        return;
    const int count = TabCount();
    if (tabIndex_ >= count)
        tabIndex_ = count - 1;
    // A control that had no tabs makes the first tab added active.
    if (tabIndex_ < 0 && count > 0)
        tabIndex_ = 0;
    layoutTabs();
}

void TTabControl::layoutTabs()
{
    const QRectF page = pageRect();
    for (TTabItem *tab : tabs()) {
        // Every page gets the full page rectangle whether active or not, so switching tabs needs
        // no resize.
        tab->SetBounds(float(page.x()), float(page.y()), float(page.width()), float(page.height()));
        // Geometry did not change for the tab that stops or starts showing.
        if (QWidget *view = tab->existingView(); view && view->parentWidget()) {
            const QRectF r = childViewRect(tab);
            view->setGeometry(r.toRect());
            view->setVisible(tab->Visible() && !r.isEmpty());
        }
    }
    // Before createView there is no bar, so only the pages are laid out.
    if (!bar_)
        return;
    // While syncing_ is set, the currentChanged handler ignores anything the bar emits during this
    // update.
    syncing_ = true;
    std::vector<std::pair<QString, bool>> shown;
    for (TTabItem *tab : tabs())
        shown.emplace_back(tab->Text(), tab->Visible());
    SyncTabBar(*bar_, shown, tabIndex_);
    bar_->setShape(tabPosition_ == TTabPosition::Bottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    bar_->setVisible(tabPosition_ != TTabPosition::None && tabPosition_ != TTabPosition::Dots);
    const float height = shownTabHeight();
    const bool bottom = tabPosition_ == TTabPosition::Bottom;
    // A bottom bar sits at the control's foot: with a height of 200 and a 28-high bar, it starts
    // at y 172.
    bar_->setGeometry(0, bottom ? int(Height() - height) : 0, int(Width()), int(height));
    // The bar is raised so page views in the same parent do not cover it.
    bar_->raise();
    syncing_ = false;
}

QWidget *TTabControl::createView()
{
    QWidget *view = TStyledControl::createView();
    bar_ = new QTabBar(view);
    bar_->setDrawBase(true);
    bar_->setExpanding(false);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        // Negative indices, which the bar reports when it has no tabs, are ignored; user clicks go
        // through SetTabIndex and so fire OnChange.
        if (!syncing_ && index >= 0)
            DispatchGuarded([&] { SetTabIndex(index); });
    });
    layoutTabs();
    return view;
}

void TTabControl::Resize()
{
    TStyledControl::Resize();
    layoutTabs();
}

// ---- TExpander -------------------------------------------------------------------------------------------

TExpander::TExpander(TComponent *AOwner) : TTextControl(AOwner) { SetBounds(0, 0, 160, 120); }

void TExpander::SetIsExpanded(bool value)
{
    if (value == expanded_)
        return;
    expanded_ = value;
    if (!value) {
        // The open height is remembered before collapsing to the header, so expanding restores it.
        openHeight_ = Height();
        SetHeight(headerHeight_);
    } else {
        // The expander never reopens smaller than its header: with a 25 header, a 120-high
        // expander collapses to 25 and reopens at 120.
        SetHeight(std::max(openHeight_, headerHeight_));
    }
    for (TFmxObject *child : children())
        if (auto *control = qobject_cast<TControl *>(child); control && control->existingView())
            control->existingView()->setVisible(value && control->Visible());
    Repaint();
    if (!IsLoading())
        (void)OnExpandedChanged.fire(this);
}

void TExpander::SetIsChecked(bool value)
{
    if (value == checked_)
        return;
    checked_ = value;
    Repaint();
    if (!IsLoading())
        (void)OnCheckChange.fire(this);
}

void TExpander::SetShowCheck(bool value)
{
    showCheck_ = value;
    Repaint();
}

void TExpander::SetHeaderHeight(float value)
{
    headerHeight_ = std::max(0.0f, value);
    Realign();
    Repaint();
}

TSideValues TExpander::alignPadding() const
{
    TSideValues padding = TTextControl::alignPadding();
    // Children are aligned below the header, because its height is added to the top padding.
    padding.Top += headerHeight_;
    return padding;
}

QRectF TExpander::childViewRect(const TControl *child) const
{
    return expanded_ ? TTextControl::childViewRect(child) : QRectF();
}

// The 14x14 box sits 24 from the left, centred in the header's height; eventFilter tests clicks
// against the same rectangle.
QRectF TExpander::checkRect() const { return QRectF(24, headerHeight_ / 2 - 7, 14, 14); }

void TExpander::paintContent(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, Width(), headerHeight_), QColor(0xF0, 0xF0, 0xF0));
    QPen pen(QColor(0x60, 0x60, 0x60));
    pen.setWidthF(1.6);
    painter.setPen(pen);
    const QPointF c(12, headerHeight_ / 2);
    // The chevron points down when expanded and right when collapsed.
    if (expanded_)
        painter.drawPolyline(QPolygonF({c + QPointF(-4, -2), c + QPointF(0, 2), c + QPointF(4, -2)}));
    else
        painter.drawPolyline(QPolygonF({c + QPointF(-2, -4), c + QPointF(2, 0), c + QPointF(-2, 4)}));
    qreal left = 24;
    if (showCheck_) {
        painter.setBrush(checked_ ? QColor(0x1E, 0x90, 0xFF) : QColor(Qt::white));
        painter.drawRoundedRect(checkRect(), 3, 3);
        // With the box shown, the text starts 6 past it, at 44 instead of 24.
        left = checkRect().right() + 6;
    }
    painter.setFont(effectiveFont());
    painter.setPen(ToQColor(effectiveFontColor()));
    painter.drawText(QRectF(left, 0, std::max<qreal>(0, Width() - left), headerHeight_),
                     Qt::AlignLeft | Qt::AlignVCenter, Text());
    painter.restore();
}

bool TExpander::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == existingView()) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        // Only releases in the header row count: on the shown check box they toggle IsChecked,
        // anywhere else IsExpanded. The event is passed on either way.
        if (at.y() < headerHeight_) {
            DispatchGuarded([&] {
                if (showCheck_ && checkRect().contains(at))
                    SetIsChecked(!checked_);
                else
                    SetIsExpanded(!expanded_);
            });
        }
    }
    return TTextControl::eventFilter(watched, event);
}

// ---- TGroupBox -------------------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent *AOwner) : TTextControl(AOwner) { SetBounds(0, 0, 120, 100); }

TSideValues TGroupBox::alignPadding() const
{
    TSideValues padding = TTextControl::alignPadding();
    padding.Left += 6;
    // The top inset of 20 leaves room for the title band above the frame.
    padding.Top += 20;
    padding.Right += 6;
    padding.Bottom += 6;
    return padding;
}

void TGroupBox::paintContent(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(effectiveFont());
    const QFontMetricsF metrics(painter.font());
    const qreal titleWidth = metrics.horizontalAdvance(Text());
    // The frame starts 8.5 down and half a pixel in, so its 1px lines fall on whole pixels and the
    // 17-high title band straddles its top edge.
    const QRectF frame(0.5, 8.5, Width() - 1, Height() - 9);
    painter.setPen(QColor(0xB0, 0xB0, 0xB0));
    painter.drawRoundedRect(frame, 4, 4);
    const QRectF title(8, 0, titleWidth + 8, 17);
    // The title's background is filled over the frame line to cut the gap the title sits in, with
    // 4 px on each side of the text.
    painter.fillRect(title, QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(ToQColor(effectiveFontColor()));
    painter.drawText(title, Qt::AlignCenter, Text());
    painter.restore();
}

} // namespace toolkit
