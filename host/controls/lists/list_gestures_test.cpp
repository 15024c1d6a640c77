// The gestures of the one list widget both lists show their items in,
// given through the window as a user gives them: a click, a double click,
// a pull down at the top and a swipe on a row reach each list's own events.

#include "host/controls/lists/skin_list_view.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/testsupport/window_input.h"

#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace host {
namespace {

// A list with a dozen rows on screen, and what its events told.
struct GestureList {
    std::unique_ptr<toolkit::TStyledControl> control;
    // Made with the list's view, when the list first shows.
    std::function<toolkit::TListViewWidget *()> widgetOf;
    toolkit::TListViewWidget *widget = nullptr;
    std::function<int()> itemIndex;
    std::function<void(int)> choose;
    QStringList heard;
};

std::unique_ptr<GestureList> StyledList()
{
    auto list = std::make_unique<GestureList>();
    auto *view = new TSkinFMXListView;
    list->control.reset(view);
    view->SetItemHeight(40);
    for (int i = 0; i < 12; ++i)
        view->AddItem()->SetCaption(QStringLiteral("Row %1").arg(i));
    GestureList *log = list.get();
    view->OnClickItem = TSkinItemEvent([log](QObject *, TSkinItem *item) { log->heard << item->Caption(); });
    view->OnPullDownRefresh = toolkit::TNotifyEvent([log, view](QObject *) {
        log->heard << QStringLiteral("refresh");
        view->StopPullDownRefresh();
    });
    list->widgetOf = [view] { return view->listWidget(); };
    list->itemIndex = [view] { return view->ItemIndex(); };
    list->choose = [view](int row) { view->SetItemIndex(row); };
    return list;
}

std::unique_ptr<GestureList> ToolkitList()
{
    auto list = std::make_unique<GestureList>();
    auto *view = new toolkit::TListView;
    list->control.reset(view);
    view->ItemAppearance()->SetItemHeight(40);
    view->SetPullToRefresh(true);
    view->SetCanSwipeDelete(true);
    for (int i = 0; i < 12; ++i)
        view->Items()->Add()->SetText(QStringLiteral("Row %1").arg(i));
    GestureList *log = list.get();
    view->OnItemClick =
        toolkit::TListViewItemEvent([log](QObject *, toolkit::TListViewItem *item) { log->heard << item->Text(); });
    view->OnPullRefresh = toolkit::TNotifyEvent([log](QObject *) { log->heard << QStringLiteral("refresh"); });
    view->OnDeletingItem = toolkit::TListViewDeletingItem([log](QObject *, int row, bool &) {
        log->heard << QStringLiteral("delete %1").arg(row);
    });
    list->widgetOf = [view] { return view->listWidget(); };
    list->itemIndex = [view] { return view->ItemIndex(); };
    list->choose = [view](int row) { view->SetItemIndex(row); };
    return list;
}

class ListGestures : public ::testing::TestWithParam<std::function<std::unique_ptr<GestureList>()>> {
protected:
    void SetUp() override
    {
        list = GetParam()();
        list->control->SetBounds(0, 0, 300, 400);
        window = windowinput::WindowUnder(*list->control);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        list->widget = list->widgetOf();
    }

    // A point of the rows' viewport in the window's coordinates.
    QPoint inWindow(QPoint onRows) const
    {
        QWidget *rows = list->widget->viewport();
        return rows->mapTo(rows->window(), onRows);
    }
    QPoint rowCentre(int row) const
    {
        return list->widget->visualRect(list->widget->model()->index(row, 0)).center();
    }
    // Held down at `from`, moved in steps to `to`, let go there.
    void drag(QPoint from, QPoint to)
    {
        QTest::mousePress(window, Qt::LeftButton, {}, inWindow(from));
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(window, inWindow(from + (to - from) * step / 5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(to));
    }

    std::unique_ptr<GestureList> list;
    QWindow *window = nullptr;
};

TEST_P(ListGestures, AClickSelectsAndReportsTheRowUnderIt)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(rowCentre(2)));
    EXPECT_EQ(list->heard, QStringList{"Row 2"});
    EXPECT_EQ(list->itemIndex(), 2);
}

TEST_P(ListGestures, EachClickOfADoubleClickIsAClick)
{
    QTest::mouseDClick(window, Qt::LeftButton, {}, inWindow(rowCentre(1)));
    EXPECT_EQ(list->heard, (QStringList{"Row 1", "Row 1"}));
}

TEST_P(ListGestures, APullFarEnoughRefreshesAndAShortOneOrADragAcrossIsNoClick)
{
    const int before = list->itemIndex();
    drag(QPoint(150, 20), QPoint(150, 45));
    drag(QPoint(150, 100), QPoint(260, 105));
    EXPECT_TRUE(list->heard.isEmpty()) << list->heard.join(u',').toStdString();
    EXPECT_EQ(list->itemIndex(), before);

    drag(QPoint(150, 20), QPoint(150, 130));
    EXPECT_EQ(list->heard, QStringList{"refresh"});
    EXPECT_EQ(list->itemIndex(), before);

    // Scrolled away from the top, a drag down is no pull.
    list->widget->scrollTo(list->widget->model()->index(11, 0));
    ASSERT_GT(list->widget->verticalScrollBar()->value(), 0);
    drag(QPoint(150, 20), QPoint(150, 130));
    EXPECT_EQ(list->heard, QStringList{"refresh"});
}

INSTANTIATE_TEST_SUITE_P(BothLists, ListGestures, ::testing::Values(StyledList, ToolkitList),
                         [](const auto &info) { return info.index == 0 ? "Styled" : "Toolkit"; });

// A row chosen by a script before the list first shows is still the
// chosen one, drawn and taken by the keyboard from there, once it shows.
TEST(ListSelection, ARowChosenBeforeTheListShowsStaysChosen)
{
    for (const auto &make : {StyledList, ToolkitList}) {
        std::unique_ptr<GestureList> list = make();
        list->choose(3);
        list->control->SetBounds(0, 0, 300, 400);
        QWindow *window = windowinput::WindowUnder(*list->control);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        list->widget = list->widgetOf();
        EXPECT_EQ(list->itemIndex(), 3);
        EXPECT_EQ(list->widget->currentIndex().row(), 3);
        QTest::keyClick(window, Qt::Key_Down);
        EXPECT_EQ(list->itemIndex(), 4);
    }
}

// Only the list view lets a swipe reveal a row's delete button; in the
// styled list the same drag is neither a click nor a pull.
TEST(ListSwipe, ASwipeRevealsTheDeleteButtonOnlyWhereTheListAllowsIt)
{
    for (const bool toolkitList : {false, true}) {
        SCOPED_TRACE(toolkitList ? "toolkit list" : "styled list");
        std::unique_ptr<GestureList> list = toolkitList ? ToolkitList() : StyledList();
        list->control->SetBounds(0, 0, 300, 400);
        QWindow *window = windowinput::WindowUnder(*list->control);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        list->widget = list->widgetOf();
        QWidget *rows = list->widget->viewport();
        const QRect row = list->widget->visualRect(list->widget->model()->index(3, 0));
        const QPoint from = rows->mapTo(rows->window(), row.center());
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(window, from - QPoint(24 * step, 0));
        QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(120, 0));
        EXPECT_TRUE(list->heard.isEmpty()) << list->heard.join(u',').toStdString();
        if (!toolkitList)
            continue;
        auto &view = static_cast<toolkit::TListView &>(*list->control);
        ASSERT_EQ(view.swipedRow(), 3);
        const QPoint button = view.deleteButtonRect(row).center().toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, rows->mapTo(rows->window(), button));
        EXPECT_EQ(list->heard, QStringList{"delete 3"});
    }
}

} // namespace
} // namespace host
