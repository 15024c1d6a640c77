// Pages and groups: tab controls, expanders, group boxes, and the
// component pack's page control, syntax memo, radio group and waiting
// indicator.

#include "toolkit/controls/button.h"
#include "toolkit/controls/tab_control.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/errors.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QSyntaxHighlighter>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

void showTabView(TControl &control)
{
    QWidget *view = control.view();
    view->resize(int(control.Width()), int(control.Height()));
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
}

bool shows(TControl &child)
{
    QWidget *view = child.existingView();
    return view && view->isVisible() && view->width() > 0 && view->height() > 0;
}

TEST(TabControl, OneTabShowsItsPageAndTheUserSwitches)
{
    TTabControl tabs;
    tabs.SetBounds(0, 0, 300, 200);
    TTabItem *first = tabs.Add();
    first->SetText(QStringLiteral("General"));
    TTabItem *second = tabs.Add();
    second->SetText(QStringLiteral("Details"));
    auto *button = new TButton(second);
    button->SetParent(second);
    button->SetAlign(TAlignLayout::Client);
    EXPECT_EQ(tabs.TabCount(), 2);
    EXPECT_EQ(tabs.ActiveTab(), first);
    EXPECT_EQ(second->Position()->Y(), 28);
    EXPECT_EQ(second->Height(), 172);
    EXPECT_EQ(button->Height(), 172);

    int changes = 0;
    tabs.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    showTabView(tabs);
    EXPECT_TRUE(shows(*first));
    EXPECT_FALSE(shows(*second));
    auto *bar = tabs.view()->findChild<QTabBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->tabText(1), QStringLiteral("Details"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(shows(*second));
    EXPECT_FALSE(shows(*first));

    tabs.SetTabPosition(TTabControl::TTabPosition::Bottom);
    EXPECT_EQ(second->Position()->Y(), 0);
    EXPECT_THROW(tabs.SetTabIndex(2), EListError);
    EXPECT_THROW(tabs.Tabs(-1), EListError);
    second->Free();
    EXPECT_EQ(tabs.TabIndex(), 0);
    EXPECT_EQ(bar->count(), 1);
}

TEST(Expander, FoldsItsChildrenAwayAndGivesItsHeightBack)
{
    TExpander expander;
    expander.SetBounds(0, 0, 200, 150);
    expander.SetText(QStringLiteral("More"));
    auto *button = new TButton(&expander);
    button->SetParent(&expander);
    button->SetAlign(TAlignLayout::Top);
    EXPECT_EQ(button->Position()->Y(), 25);
    showTabView(expander);
    EXPECT_TRUE(shows(*button));
    int changes = 0;
    expander.OnExpandedChanged = TNotifyEvent([&](QObject *) { ++changes; });
    QTest::mouseClick(expander.view(), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_FALSE(expander.IsExpanded());
    EXPECT_EQ(expander.Height(), 25);
    EXPECT_FALSE(shows(*button));
    expander.SetIsExpanded(true);
    EXPECT_EQ(expander.Height(), 150);
    EXPECT_EQ(changes, 2);
    expander.SetShowCheck(true);
    QTest::mouseClick(expander.view(), Qt::LeftButton, {}, expander.checkRect().center().toPoint());
    EXPECT_TRUE(expander.IsChecked());
    EXPECT_TRUE(expander.IsExpanded());
}

TEST(GroupBox, ChildrenAlignUnderTheTitle)
{
    TGroupBox group;
    group.SetBounds(0, 0, 200, 100);
    auto *button = new TButton(&group);
    button->SetParent(&group);
    button->SetAlign(TAlignLayout::Client);
    EXPECT_EQ(button->BoundsRect(), TRectF(6, 20, 194, 94));
}

TEST(UxPageControl, PagesShowTheirContainers)
{
    TComponent form;
    auto *pages = new TUxPageControl(&form);
    pages->TabSize()->Margins()->SetTop(15);
    auto *first = new TUxPageControlContainer(&form);
    auto *second = new TUxPageControlContainer(&form);
    pages->Pages()->AddPage(QStringLiteral("One"), first);
    pages->Pages()->AddPage(QStringLiteral("Two"), second);
    EXPECT_EQ(first->Parent(), pages);
    EXPECT_EQ(pages->PageIndex(), 0);
    EXPECT_EQ(pages->ActiveContainer(), first);
    EXPECT_EQ(second->Position()->Y(), 45);
    showTabView(*pages);
    EXPECT_TRUE(shows(*first));
    EXPECT_FALSE(shows(*second));
    pages->SetPageIndex(1);
    EXPECT_TRUE(shows(*second));
    EXPECT_FALSE(shows(*first));
    EXPECT_THROW(pages->SetPageIndex(2), EListError);
    EXPECT_THROW(pages->Pages()->Page(5), EListError);
}

TEST(UxControls, RadioGroupMemoAndWaitingIndicator)
{
    TUxRadioGroup group;
    group.Title()->SetText(QStringLiteral("Size"));
    group.Items()->SetCommaText(QStringLiteral("Small,Large"));
    showTabView(group);
    int changes = 0;
    group.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    const auto buttons = group.view()->findChildren<QRadioButton *>();
    ASSERT_EQ(buttons.size(), 2);
    // On the button's mark: the rest of its row takes no clicks.
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(8, buttons[1]->height() / 2));
    EXPECT_EQ(group.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
    group.SetItemIndex(-1);
    EXPECT_FALSE(buttons[1]->isChecked());
    EXPECT_THROW(group.SetItemIndex(2), EListError);

    TUxMemo memo;
    memo.SetHighlighter(QStringLiteral("Pascal"));
    memo.Lines()->Add(QStringLiteral("begin ShowMessage('x'); end;"));
    memo.view();
    EXPECT_NE(memo.view()->findChild<QSyntaxHighlighter *>(), nullptr);
    memo.SetHighlighter(QString());
    EXPECT_EQ(memo.view()->findChild<QSyntaxHighlighter *>(), nullptr);
    EXPECT_EQ(memo.Lines()->Count(), 1);

    TUxWaitingIndicator waiting;
    showTabView(waiting);
    auto *timer = waiting.view()->findChild<QTimer *>();
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    waiting.SetActive(true);
    EXPECT_TRUE(timer->isActive());
    waiting.SetActive(false);
    EXPECT_FALSE(timer->isActive());
}

} // namespace
} // namespace toolkit
