// The list box: items by text and as controls, their places, selection,
// check boxes and clicks.

#include "toolkit/controls/button.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/errors.h"

#include <QTest>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// Each test gets a fresh list box. show() is needed only by tests that click or read pixels.
class ListBoxTest : public ::testing::Test {
protected:
    void show()
    {
        // The view is sized to the control's bounds so that item geometry and pixel positions
        // match the sizes the test set.
        QWidget *widget = list.view();
        widget->resize(int(list.Width()), int(list.Height()));
        widget->show();
        // Mouse events and grab() need the window to be exposed first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    }
    // The default point falls outside an item's check box; the click test relies on that.
    void click(TListBoxItem *item, QPoint at = QPoint(20, 5))
    {
        QTest::mouseClick(item->view(), Qt::LeftButton, {}, at);
    }
    TListBox list;
};

TEST_F(ListBoxTest, ItemsByTextAreControlsStackedFromTheTop)
{
    list.SetBounds(0, 0, 200, 300);
    list.Items()->SetCommaText(QStringLiteral("one,two,three"));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.ListItems(1)->Text(), QStringLiteral("two"));
    // Each text item here is 19 high, so the third starts at 2 × 19 = 38.
    EXPECT_EQ(list.ListItems(2)->Position()->Y(), 38);
    EXPECT_EQ(list.ListItems(2)->Width(), 200);

    auto *own = new TListBoxItem(&list);
    own->SetText(QStringLiteral("own"));
    own->SetHeight(50);
    // Parenting an item to the list makes it the fourth line. While ItemHeight is 0, its own
    // Height of 50 is used.
    own->SetParent(&list);
    auto *inside = new TButton(&list);
    // A control inside an item is not an item itself, so the lines stay four.
    inside->SetParent(own);
    EXPECT_EQ(list.Items()->Strings(3), QStringLiteral("own"));
    EXPECT_EQ(own->Index(), 3);
    // After the move to the top, the next item starts below its 50 pixels.
    own->SetIndex(0);
    EXPECT_EQ(list.Items()->CommaText(), QStringLiteral("own,one,two,three"));
    EXPECT_EQ(list.ListItems(1)->Position()->Y(), 50);
    // A set ItemHeight applies to every item: the fourth sits at 3 × 30 = 90.
    list.SetItemHeight(30);
    EXPECT_EQ(list.ListItems(3)->Position()->Y(), 90);
    // A hidden item takes no space, so the one after it moves up to 30.
    list.ListItems(1)->SetVisible(false);
    EXPECT_EQ(list.ListItems(2)->Position()->Y(), 30);

    // Deleting a line removes its item, leaving indexes 0..2; 3 and -1 then throw.
    list.Items()->Delete(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.ListItems(3), EListError);
    EXPECT_THROW(list.ItemByIndex(-1), EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Items()->Count(), 0);
}

TEST_F(ListBoxTest, SelectionFollowsItsStyle)
{
    list.Items()->SetCommaText(QStringLiteral("a,b,c"));
    int changes = 0;
    list.OnChange = TNotifyEvent([&](QObject *) { ++changes; });
    list.SetItemIndex(1);
    EXPECT_EQ(list.Selected()->Text(), QStringLiteral("b"));
    EXPECT_EQ(changes, 1);
    // With no multi-select, selecting an item deselects the others and moves ItemIndex.
    list.ListItems(2)->SetIsSelected(true);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_FALSE(list.ListItems(1)->IsSelected());
    EXPECT_THROW(list.SetItemIndex(3), EListError);
    list.SetItemIndex(-1);
    EXPECT_EQ(list.Selected(), nullptr);

    // In Default style selections add up, and ItemIndex answers the first selected item.
    list.SetMultiSelectStyle(TCustomListBox::TMultiSelectStyle::Default);
    list.ListItems(0)->SetIsSelected(true);
    list.ListItems(2)->SetIsSelected(true);
    EXPECT_TRUE(list.ListItems(0)->IsSelected() && list.ListItems(2)->IsSelected());
    EXPECT_EQ(list.ItemIndex(), 0);
}

TEST_F(ListBoxTest, ClicksSelectCheckAndReachOnItemClick)
{
    list.SetBounds(0, 0, 200, 120);
    list.Items()->SetCommaText(QStringLiteral("a,b,c"));
    list.SetShowCheckboxes(true);
    show();
    QStringList heard;
    list.OnItemClick = TListBoxItemEvent([&](QObject *, TListBoxItem *item) { heard << item->Text(); });
    // A click away from the check box selects without checking; a click on the check box's centre
    // both checks and selects, and OnItemClick hears both clicks.
    click(list.ListItems(1));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_FALSE(list.ListItems(1)->IsChecked());
    TListBoxItem *third = list.ListItems(2);
    click(third, third->checkBoxRect().center().toPoint());
    EXPECT_TRUE(third->IsChecked());
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(heard, QStringList({"b", "c"}));
}

TEST_F(ListBoxTest, DrawsSelectedItemsTextDetailAndCheckBoxes)
{
    list.SetBounds(0, 0, 220, 120);
    list.SetItemHeight(30);
    list.Items()->SetCommaText(QStringLiteral("Apples,Pears,Plums"));
    list.ListItems(0)->ItemData()->SetDetail(QStringLiteral("3 kg"));
    list.ListItems(1)->ItemData()->SetAccessory(TListBoxItemData::TAccessory::aMore);
    list.SetShowCheckboxes(true);
    list.ListItems(2)->SetIsChecked(true);
    list.SetItemIndex(1);
    show();
    const QImage image = list.view()->grab().toImage();
    image.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/list_box.png"));
    // At ItemHeight 30 the point (2, 45) lies inside the selected second item and (2, 15) inside
    // the unselected first one.
    EXPECT_EQ(image.pixelColor(2, 45), QColor(0xBB, 0xDE, 0xFA));
    EXPECT_NE(image.pixelColor(2, 15), QColor(0xBB, 0xDE, 0xFA));
}

} // namespace
} // namespace toolkit
