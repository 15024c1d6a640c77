// The list view: items and their drawn objects, what the user does, the
// search box, and rows of a dataset through a link.

#include "toolkit/controls/list_view.h"
#include "toolkit/controls/list_view_view.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/data/data_links.h"
#include "platform/errors.h"
#include "toolkit/errors.h"
#include "toolkit/testsupport/mouse_drag.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace toolkit {
namespace {

// Collects the Text of every entry in Items(), in list order, so a test can compare the whole list
// in one assertion; it reads the items rather than the widget, so rows hidden by a search still
// count.
QStringList texts(const TListView &view)
{
    QStringList result;
    for (const auto &item : view.Items()->items())
        result << item->Text();
    return result;
}

// The rectangle the list widget gives this row, in the coordinates of its viewport, which is where
// click and the gesture helpers send their events.
QRect rowRect(TListView &view, int row)
{
    return view.listWidget()->visualRect(view.listWidget()->model()->index(row, 0));
}

// Each test gets a fresh TListView; tests that need real rows on screen call show first.
class ListViewTest : public ::testing::Test {
protected:
    // Waiting for the window to be exposed means the rows are laid out before any mouse event or
    // grab that follows depends on them.
    void show()
    {
        QWidget *widget = view.view();
        widget->resize(320, 400);
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    }
    // The default offset of 30,10 from the row's top-left corner lands in the leading part of the
    // row, clear of a trailing button.
    void click(int row, QPoint offset = QPoint(30, 10))
    {
        QTest::mouseClick(view.listWidget()->viewport(), Qt::LeftButton, {}, rowRect(view, row).topLeft() + offset);
    }
    TListView view;
};

// Insert places an item before the given index: after b and d, Insert(0) gives a,b,d and Insert(2)
// gives a,b,c,d.
TEST_F(ListViewTest, ItemsKeepTheirIndexesAndRefuseOutOfRangeIndexes)
{
    TListViewItems *items = view.Items();
    items->Add()->SetText(QStringLiteral("b"));
    items->Add()->SetText(QStringLiteral("d"));
    items->Insert(0)->SetText(QStringLiteral("a"));
    items->Insert(2)->SetText(QStringLiteral("c"));
    EXPECT_EQ(texts(view), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(items->Item(3)->Index(), 3);
    // Selecting "c" at index 2 and then deleting index 0 moves the selection to index 1, so it
    // stays on the same item.
    view.SetItemIndex(2);
    EXPECT_EQ(view.Selected()->Text(), QStringLiteral("c"));
    items->Delete(0);
    EXPECT_EQ(view.ItemIndex(), 1);
    EXPECT_EQ(items->Item(2)->Index(), 2);
    EXPECT_EQ(items->IndexOf(items->Item(2)), 2);
    // Three items remain, so -1, 3 and 99 are all out of range, and each error message carries the
    // bad index.
    for (int bad : {-1, 3, 99}) {
        try {
            items->Item(bad);
            ADD_FAILURE() << bad;
        } catch (const EListError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("List index out of bounds (%1)").arg(bad));
        }
    }
    EXPECT_THROW(items->Delete(3), EListError);
    EXPECT_THROW(view.SetItemIndex(5), EListError);
    // An item belongs to its list and refuses to free itself; it goes away only through the list.
    EXPECT_THROW(items->Item(0)->Free(), EInvalidOperation);
    // Clearing the items also clears the selection.
    items->Clear();
    EXPECT_EQ(items->Count(), 0);
    EXPECT_EQ(view.Selected(), nullptr);
}

// Objects of the dynamic appearance are looked up by name without regard to case: adding
// "main_text" returns the existing "MAIN_TEXT", and adding an image under that name is refused.
TEST_F(ListViewTest, DynamicObjectsShowItemDataAndKeepPerItemChanges)
{
    view.ItemAppearance()->SetItemAppearance(QStringLiteral("DynamicAppearance"));
    TItemAppearanceObjects *objects = view.ItemAppearanceObjects()->ItemObjects();
    TTextObjectAppearance *main = objects->AddText(QStringLiteral("MAIN_TEXT"));
    main->SetWidth(200);
    main->SetHeight(20);
    objects->AddTextButton(QStringLiteral("BTN_EDIT"))->SetText(QStringLiteral("Edit"));
    EXPECT_EQ(objects->AddText(QStringLiteral("main_text")), main);
    EXPECT_THROW(objects->AddImage(QStringLiteral("MAIN_TEXT")), EListError);

    // Both items are added after the objects exist, so each can find a drawable for every object.
    TListViewItem *first = view.Items()->Add();
    TListViewItem *second = view.Items()->Add();
    first->SetData(QStringLiteral("MAIN_TEXT"), QStringLiteral("First row"));
    // A text drawable reads and writes the item's data under its object's name, and it takes its
    // size (200 wide) from the appearance.
    auto *text = qobject_cast<TListItemText *>(second->Objects()->FindDrawable(QStringLiteral("main_text")));
    ASSERT_NE(text, nullptr);
    text->SetText(QStringLiteral("Second row"));
    EXPECT_EQ(second->Data(QStringLiteral("MAIN_TEXT")).toString(), QStringLiteral("Second row"));
    EXPECT_EQ(text->Width(), 200);
    EXPECT_EQ(second->Objects()->FindDrawable(QStringLiteral("nothing")), nullptr);
    // A drawable's change holds for its item only.
    second->Objects()->FindDrawable(QStringLiteral("BTN_EDIT"))->SetVisible(false);
    EXPECT_TRUE(first->Objects()->FindDrawable(QStringLiteral("BTN_EDIT"))->Visible());
    // The first item was left untouched, so the button's text is still the one set on the
    // appearance.
    EXPECT_EQ(first->objectText(objects->indexOf(QStringLiteral("BTN_EDIT"))), QStringLiteral("Edit"));
    EXPECT_THROW(text->Free(), EInvalidOperation);
}

// Data names ignore case; values set together make one change of their row,
// and a later value under the same name wins.
TEST_F(ListViewTest, ItemDataIgnoresCaseAndValuesSetTogetherAreOneChange)
{
    // Called first so that listWidget() has a model to connect to.
    view.view();
    TListViewItem *item = view.Items()->Add();
    int changes = 0;
    QObject::connect(view.listWidget()->model(), &QAbstractItemModel::dataChanged, [&] { ++changes; });
    item->SetData(QStringLiteral("Sub_Text"), QStringLiteral("one"));
    EXPECT_EQ(changes, 1);
    // "main_text" appears twice, as two spellings of one name; the later value "b" wins, and the
    // "Image" name feeds ImageIndex.
    const TListItemData values[] = {{TListViewItem::DataKey(QStringLiteral("main_text")), QStringLiteral("a")},
                                    {TListViewItem::DataKey(QStringLiteral("sub_text")), QStringLiteral("two")},
                                    {TListViewItem::DataKey(QStringLiteral("MAIN_TEXT")), QStringLiteral("b")},
                                    {TListViewItem::DataKey(QStringLiteral("Image")), 3}};
    // Four values set together raise a single dataChanged, so the count goes from 1 to 2.
    item->SetDataValues(values);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(item->Data(QStringLiteral("Main_Text")).toString(), QStringLiteral("b"));
    EXPECT_EQ(item->Data(QStringLiteral("SUB_TEXT")).toString(), QStringLiteral("two"));
    EXPECT_EQ(item->ImageIndex(), 3);
    EXPECT_FALSE(item->Data(QStringLiteral("nothing")).isValid());
    // The detail is also readable as item data under the name "detail".
    item->SetDetail(QStringLiteral("G1"));
    EXPECT_EQ(item->Data(QStringLiteral("detail")).toString(), QStringLiteral("G1"));
}

// The button is 60 by 30 at the trailing end of the row, so a click 20 pixels from the row's right
// edge lands on it.
TEST_F(ListViewTest, ClicksReachTheItemTheButtonAndTheCheckMarks)
{
    view.ItemAppearance()->SetItemAppearance(QStringLiteral("DynamicAppearance"));
    TItemAppearanceObjects *objects = view.ItemAppearanceObjects()->ItemObjects();
    objects->AddText(QStringLiteral("MAIN_TEXT"));
    TTextButtonObjectAppearance *button = objects->AddTextButton(QStringLiteral("BTN_EDIT"));
    button->SetWidth(60);
    button->SetHeight(30);
    button->SetAlign(TListItemAlign::Trailing);
    for (int i = 0; i < 3; ++i)
        view.Items()->Add()->SetData(QStringLiteral("MAIN_TEXT"), QStringLiteral("Row %1").arg(i));
    show();

    QStringList heard;
    view.OnItemClick = TListViewItemEvent([&](QObject *, TListViewItem *item) { heard << QStringLiteral("item ") + item->Data(QStringLiteral("MAIN_TEXT")).toString(); });
    view.OnItemClickEx = TListViewItemClickEx([&](QObject *, int index, const TPointF &, TListItemDrawable *object) {
        heard << QStringLiteral("ex %1 %2").arg(index).arg(object ? object->Name() : QStringLiteral("-"));
    });
    view.OnButtonClick = TListViewButtonEvent([&](QObject *, TListViewItem *item, TListItemDrawable *object) {
        heard << QStringLiteral("button %1 %2").arg(item->Index()).arg(object->Name());
    });
    // A click on the row's text runs both item handlers, and the extended one names MAIN_TEXT as
    // the object under the point.
    click(1);
    EXPECT_EQ(view.ItemIndex(), 1);
    const QRect row = rowRect(view, 2);
    // A click on the button runs only the button handler; neither item handler records anything
    // for row 2.
    click(2, QPoint(row.width() - 20, row.height() / 2));
    EXPECT_EQ(heard, QStringList({"item Row 1", "ex 1 MAIN_TEXT", "button 2 BTN_EDIT"}));

    // In edit mode a click toggles the clicked row's check mark; row 1 is not clicked and stays
    // unchecked.
    view.SetEditMode(true);
    click(0);
    click(2, QPoint(30, 10));
    EXPECT_TRUE(view.Items()->Item(0)->Checked());
    EXPECT_FALSE(view.Items()->Item(1)->Checked());
    EXPECT_TRUE(view.Items()->Item(2)->Checked());
}

// The search matches case-insensitively against an item's text and its detail.
TEST_F(ListViewTest, TheSearchBoxHidesItemsWhoseTextsDoNotMatch)
{
    view.ItemAppearance()->SetItemAppearance(QStringLiteral("ListItemRightDetail"));
    const QStringList names = {"Apple", "Banana", "Cherry", "Grape"};
    for (const QString &name : names) {
        TListViewItem *item = view.Items()->Add();
        item->SetText(name);
        item->SetDetail(name == u"Cherry" ? QStringLiteral("red fruit") : QString());
    }
    view.SetSearchVisible(true);
    show();
    // Lists the items whose rows the widget does not hide.
    auto shown = [&] {
        QStringList result;
        for (int row = 0; row < view.Items()->Count(); ++row)
            if (!view.listWidget()->isRowHidden(row))
                result << view.Items()->Item(row)->Text();
        return result;
    };
    // Typing into the list's search box sets SearchText; "AP" matches Apple and Grape but not
    // Banana.
    QTest::keyClicks(view.view()->findChild<QLineEdit *>(), QStringLiteral("AP"));
    EXPECT_EQ(view.SearchText(), QStringLiteral("AP"));
    EXPECT_EQ(shown(), QStringList({"Apple", "Grape"}));
    // "red" matches only Cherry, through its detail "red fruit".
    view.SetSearchText(QStringLiteral("red"));
    EXPECT_EQ(shown(), QStringList({"Cherry"}));
    // An item added while a search is active is filtered as soon as it arrives.
    view.Items()->Add()->SetText(QStringLiteral("Redcurrant"));
    EXPECT_EQ(shown(), QStringList({"Cherry", "Redcurrant"}));
    // With the search box hidden, all five rows show again.
    view.SetSearchVisible(false);
    EXPECT_EQ(shown().size(), 5);
}

// Three rows with Name and City, the cursor on the first; the link shows Name as each item's text
// and fills Item.Detail from City. No control is set here, so each test decides when the link
// binds.
class BoundListTest : public ListViewTest {
protected:
    void SetUp() override
    {
        data.addFieldDef({QStringLiteral("Name"), platform::FieldType::String, 40});
        data.addFieldDef({QStringLiteral("City"), platform::FieldType::String, 40});
        data.open();
        for (const auto &[name, city] : std::vector<std::pair<QString, QString>>{
                 {"Ada", "London"}, {"Alan", "Wilmslow"}, {"Grace", "Arlington"}}) {
            data.append();
            data.fieldByName(QStringLiteral("Name")).setAsString(name);
            data.fieldByName(QStringLiteral("City")).setAsString(city);
            data.post();
        }
        data.first();
        source.SetDataSet(&data);
        link.SetDataSource(&source);
        link.SetFieldName(QStringLiteral("Name"));
        // The fill expression is added through the base collection and cast to the expression type
        // whose members are set.
        auto *detail = static_cast<TFormatExpressionItem *>(link.FillExpressions()->Add());
        detail->SetSourceMemberName(QStringLiteral("City"));
        detail->SetControlMemberName(QStringLiteral("Item.Detail"));
    }
    platform::DataSet data;
    TBindSourceDB source;
    TLinkListControlToField link;
};

TEST_F(BoundListTest, ShowsTheRowsFollowsTheCursorAndRefreshes)
{
    link.SetControl(&view);
    // Setting the control fills the list from the dataset and selects the cursor's row.
    EXPECT_EQ(texts(view), QStringList({"Ada", "Alan", "Grace"}));
    EXPECT_EQ(view.Items()->Item(2)->Detail(), QStringLiteral("Arlington"));
    EXPECT_EQ(view.ItemIndex(), 0);
    // Moving the dataset cursor moves the list's selection with it.
    data.last();
    EXPECT_EQ(view.ItemIndex(), 2);
    show();
    // A click on row 1 moves the dataset to that row; recNo counts from 1, so it reads 2.
    click(1);
    EXPECT_EQ(data.recNo(), 2);
    data.edit();
    data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Alan T."));
    data.post();
    EXPECT_EQ(view.Items()->Item(1)->Text(), QStringLiteral("Alan T."));
    // An appended and posted row is added at the end of the list and selected, at index 3.
    data.append();
    data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Edsger"));
    data.post();
    EXPECT_EQ(texts(view), QStringList({"Ada", "Alan T.", "Grace", "Edsger"}));
    EXPECT_EQ(view.ItemIndex(), 3);
    // Deleting the current record, Edsger, removes its item.
    data.deleteRecord();
    EXPECT_EQ(view.Items()->Count(), 3);

    // A field that is not there is refused before anything changes.
    EXPECT_THROW(link.SetFieldName(QStringLiteral("Missing")), platform::EDatabaseError);
    EXPECT_EQ(texts(view), QStringList({"Ada", "Alan T.", "Grace"}));
}

// Here the field name is set before the control, so the error is raised when the link binds to the
// list.
TEST_F(BoundListTest, AFieldThatIsNotThereIsReportedWhenTheLinkIsSet)
{
    link.SetFieldName(QStringLiteral("Missing"));
    EXPECT_THROW(link.SetControl(&view), platform::EDatabaseError);
}

// Twenty rows of 40 pixels each; the image is also saved next to the build so it can be looked at.
TEST_F(ListViewTest, DrawsTheItemsOfItsAppearance)
{
    view.ItemAppearance()->SetItemAppearance(QStringLiteral("ListItemRightDetail"));
    view.ItemAppearance()->SetItemHeight(40);
    for (int i = 0; i < 20; ++i) {
        TListViewItem *item = view.Items()->Add();
        item->SetText(QStringLiteral("Item number %1").arg(i));
        item->SetDetail(QStringLiteral("detail %1").arg(i));
    }
    view.SetItemIndex(1);
    show();
    const QImage image = view.view()->grab().toImage();
    image.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/list_view.png"));
    // The selected second row is drawn in the selection colour, the first
    // in white, each 40 pixels high.
    EXPECT_EQ(image.pixelColor(5, 60), QColor(0xBB, 0xDE, 0xFA));
    EXPECT_EQ(image.pixelColor(5, 20), QColor(Qt::white));
}

// OnUpdateObjects runs for every item each time the width changes, and the heights set then stay
// in force.
TEST_F(ListViewTest, ItemsArePreparedAgainWhenTheWidthChanges)
{
    for (int i = 0; i < 3; ++i)
        view.Items()->Add()->SetText(QStringLiteral("Row %1").arg(i));
    QStringList prepared;
    view.OnUpdateObjects = TListViewItemEvent([&](QObject *, TListViewItem *item) {
        prepared << item->Text();
        // Rows as high as the list is narrow.
        item->SetHeight(int(30000 / view.Width()));
    });
    // At width 300 each row becomes 30000 / 300 = 100 pixels high.
    view.SetWidth(300);
    EXPECT_EQ(prepared, (QStringList{"Row 0", "Row 1", "Row 2"}));
    // A new height does not prepare the items again.
    view.SetHeight(500);
    EXPECT_EQ(prepared.size(), 3);
    // At width 200 the items are prepared a second time, so the height becomes 30000 / 200 = 150.
    view.SetWidth(200);
    EXPECT_EQ(prepared.size(), 6);
    show();
    EXPECT_EQ(rowRect(view, 2).height(), 150);
}

// ---- gestures ----------------------------------------------------------------------------------------------

class ListGestureTest : public ListViewTest {
protected:
    // Twelve rows of 50 pixels make 600 pixels of rows, taller than the 400-pixel view, so the
    // list can scroll. Every handler writes to heard in the order it runs, and OnDeletingItem
    // answers with allowDelete.
    void SetUp() override
    {
        view.ItemAppearance()->SetItemAppearance(QStringLiteral("ListItem"));
        view.ItemAppearance()->SetItemHeight(50);
        for (int i = 0; i < 12; ++i)
            view.Items()->Add()->SetText(QStringLiteral("Row %1").arg(i));
        view.OnItemClick = TListViewItemEvent([this](QObject *, TListViewItem *item) { heard << item->Text(); });
        view.OnDeletingItem = TListViewDeletingItem([this](QObject *, int index, bool &canDelete) {
            heard << QStringLiteral("deleting %1").arg(index);
            canDelete = allowDelete;
        });
        view.OnDeleteItem = TListViewDeleteItem([this](QObject *, int index) { heard << QStringLiteral("deleted %1").arg(index); });
        view.OnPullRefresh = TNotifyEvent([this](QObject *) { heard << QStringLiteral("pulled"); });
        show();
    }
    QWidget *viewport() const { return view.listWidget()->viewport(); }
    // Drags row `row` from its middle `dx` sideways.
    void swipe(int row, int dx)
    {
        const QRect r = rowRect(view, row);
        testsupport::DragOn(viewport(), QPointF(r.center()), QPointF(r.center()) + QPointF(dx, 0));
    }
    // Starts near the top of the viewport and drags dy down and dy/4 sideways, so the drag is
    // mostly vertical.
    void pull(int dy) { testsupport::DragOn(viewport(), QPointF(100, 30), QPointF(100 + dy / 4, 30 + dy)); }
    // rowRect takes a non-const view, hence the cast in this const helper.
    QPointF deleteButton(int row) const { return view.deleteButtonRect(rowRect(const_cast<TListView &>(view), row)).center(); }

    QStringList heard;
    bool allowDelete = false;
};

TEST_F(ListGestureTest, ASwipeRevealsTheDeleteButtonWhichAsksBeforeDeleting)
{
    // Only the label of the delete button changes; the gesture works the same.
    view.SetDeleteButtonText(QStringLiteral("Edit"));
    swipe(1, -120);  // not allowed yet: nothing shows
    EXPECT_EQ(view.swipedRow(), -1);
    view.SetCanSwipeDelete(true);
    swipe(1, -20);  // too short
    EXPECT_EQ(view.swipedRow(), -1);
    swipe(1, 120);  // the wrong way
    EXPECT_EQ(view.swipedRow(), -1);
    // None of the refused swipes ran any handler, not even a click.
    EXPECT_TRUE(heard.isEmpty()) << heard.join(u',').toStdString();

    swipe(1, -120);
    ASSERT_EQ(view.swipedRow(), 1);
    const QImage picture = view.view()->grab().toImage();
    picture.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/list_view_swipe.png"));
    // The grab is of the whole view, so the button's centre is moved from viewport coordinates to
    // the view's. A point 30 pixels left of the centre lies in the button's red fill.
    const QPoint button = deleteButton(1).toPoint() + view.listWidget()->viewport()->mapTo(view.view(), QPoint());
    EXPECT_EQ(picture.pixelColor(button + QPoint(-30, 0)), QColor(0xE5, 0x39, 0x35));

    // Refused: the row stays, and the button is gone.
    testsupport::TapOn(viewport(), deleteButton(1));
    EXPECT_EQ(heard, QStringList{"deleting 1"});
    EXPECT_EQ(view.Items()->Count(), 12);
    EXPECT_EQ(view.swipedRow(), -1);

    // A tap beside a revealed button only puts it away.
    swipe(2, -120);
    testsupport::TapOn(viewport(), QPointF(rowRect(view, 4).center()));
    EXPECT_EQ(view.swipedRow(), -1);
    EXPECT_EQ(heard, QStringList{"deleting 1"});

    allowDelete = true;
    swipe(2, -120);
    testsupport::TapOn(viewport(), deleteButton(2));
    EXPECT_EQ(heard, (QStringList{"deleting 1", "deleting 2", "deleted 2"}));
    // Row 2 is gone, so Row 3 now follows Row 1.
    EXPECT_EQ(texts(view).mid(1, 2), (QStringList{"Row 1", "Row 3"}));

    // Switched off, the revealed button goes.
    swipe(0, -120);
    view.SetCanSwipeDelete(false);
    EXPECT_EQ(view.swipedRow(), -1);
}

TEST_F(ListGestureTest, APullAtTheTopRefreshesAndAShortOrLowerOneDoesNot)
{
    // Pull to refresh is off, so even a 100-pixel pull runs nothing.
    pull(100);  // pull to refresh is off
    EXPECT_TRUE(heard.isEmpty());
    view.SetPullToRefresh(true);
    // A 30-pixel pull is too short to refresh.
    pull(30);
    EXPECT_TRUE(heard.isEmpty());
    // Held down far enough: a band above the rows.
    testsupport::SendMouse(viewport(), QEvent::MouseButtonPress, QPointF(100, 30), Qt::LeftButton, Qt::LeftButton);
    for (int y = 40; y <= 130; y += 10)
        testsupport::SendMouse(viewport(), QEvent::MouseMove, QPointF(100, y), Qt::NoButton, Qt::LeftButton);
    const QImage held = view.listWidget()->viewport()->grab().toImage();
    held.save(QStringLiteral(QT_TESTCASE_BUILDDIR "/list_view_pull.png"));
    // The band above the rows is drawn in light grey, and nothing refreshes until the button is
    // released.
    EXPECT_EQ(held.pixelColor(5, 5), QColor(0xEE, 0xEE, 0xEE));
    EXPECT_TRUE(heard.isEmpty());
    testsupport::SendMouse(viewport(), QEvent::MouseButtonRelease, QPointF(100, 130), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(heard, QStringList{"pulled"});
    // Scrolled down, a drag down is no pull.
    view.SetScrollViewPos(120);
    ASSERT_GT(view.ScrollViewPos(), 0);
    pull(100);
    EXPECT_EQ(heard, QStringList{"pulled"});
    // A tap is still a click.
    view.SetScrollViewPos(0);
    testsupport::TapOn(viewport(), QPointF(rowRect(view, 0).center()));
    EXPECT_EQ(heard, (QStringList{"pulled", "Row 0"}));
    // A double click: press, release, double click, release.
    const QPointF second = QPointF(rowRect(view, 1).center());
    testsupport::TapOn(viewport(), second);
    testsupport::SendMouse(viewport(), QEvent::MouseButtonDblClick, second, Qt::LeftButton, Qt::LeftButton);
    testsupport::SendMouse(viewport(), QEvent::MouseButtonRelease, second, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(heard, (QStringList{"pulled", "Row 0", "Row 1", "Row 1"}));
}

} // namespace
} // namespace toolkit
