// The styled list: loading through the designer panel's bound controls,
// pictures fetched once, items added by hand, the selection readers, the
// list-type words, the settings, and what the three layouts look like.

#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/testsupport/picture_server.h"
#include "host/controls/testsupport/table_dataset.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/testsupport/mouse_drag.h"

#include <QTest>

#include <gtest/gtest.h>

namespace host {
namespace {

// Fill colour the look fixture gives the designer panel's settings; the layout checks expect it
// inside every card.
constexpr toolkit::TAlphaColor kCard = 0xFFDCEBFA;
// Colour the picture tests expect at a downloaded picture's first pixel.
constexpr toolkit::TAlphaColor kPicture = 0xFF2050C0;

// Every test starts from a 300 by 60 designer panel: a NAME label on mvCaption, a CITY label on
// mvText and a PHOTO image on mvImage1. The panel is handed to the list, next to a three-row
// dataset whose column names match those controls.
class MvProListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The click test's offsets are chosen against these bounds: the photo at 5..55, the labels
        // from x 70, NAME on y 5..30 and CITY on y 30..55.
        panel->SetBounds(0, 0, 300, 60);
        // The label's name is the field it reads. Renaming it in the loading test empties every
        // caption.
        caption = addLabel("NAME", QRectF(70, 5, 220, 25), mvCaption);
        addLabel("CITY", QRectF(70, 30, 220, 25), mvText);
        // Named PHOTO so that the PHOTO column in the picture tests feeds it.
        photo = new controls::TMvProImage(panel);
        photo->SetName(QStringLiteral("PHOTO"));
        photo->SetBounds(5, 5, 50, 50);
        panel->AddPanelObject(photo, mvImage1);
        // From here the list reports this panel as its ItemDesignerPanel, which the first test
        // checks.
        list.SetDesignerPanel(panel);
    }

    // Creates a label owned by the panel, names it after a dataset field, places it and binds it
    // to the given slot. The label is returned so that a test can rename it.
    controls::TMvProLabel *addLabel(const char *name, const QRectF &bounds, int slot)
    {
        auto *label = new controls::TMvProLabel(panel);
        label->SetName(QString::fromLatin1(name));
        label->SetBounds(float(bounds.x()), float(bounds.y()), float(bounds.width()), float(bounds.height()));
        panel->AddPanelObject(label, slot);
        return label;
    }

    // Collects every item's caption in index order, so that a whole list can be compared at once.
    QStringList captions() const
    {
        QStringList result;
        for (int i = 0; i < list.ItemCount(); ++i)
            result.append(list.Item(i)->Caption());
        return result;
    }

    TMvProListView list;
    // Created with the list as its owner argument.
    TMvProListViewDesignerPanel *panel = new TMvProListViewDesignerPanel(&list);
    controls::TMvProLabel *caption = nullptr;
    controls::TMvProImage *photo = nullptr;
    // RECORD_GUID feeds each item's DataText. AGE is bound to no control and turns up in no
    // expectation.
    std::unique_ptr<platform::DataSet> people = testing::TableDataSet({
        {"NAME", "CITY", "AGE", "RECORD_GUID"},
        {"Ada", "London", "36", "G1"},
        {"Linus", "Helsinki", "54", "G2"},
        {"Grace", "Arlington", "85", "G3"},
    });
};

// The panel stays hidden. Its bound controls have it as their parent and hit testing turned off,
// so touches go to the item.
TEST_F(MvProListViewTest, TheDesignerPanelHoldsItsControlsHiddenAndTouchesReachTheItem)
{
    EXPECT_EQ(list.ItemDesignerPanel(), panel);
    EXPECT_FALSE(panel->Visible());
    EXPECT_EQ(caption->Parent(), panel);
    EXPECT_FALSE(caption->HitTest());
    EXPECT_FALSE(photo->HitTest());
    EXPECT_EQ(panel->Binding(mvCaption), caption);
    EXPECT_EQ(panel->Binding(mvImage1), photo);
    // The record slot binds nothing; a plain panel keeps its touches.
    auto *other = new controls::TMvProPanel(panel);
    // mvRecord_GUID gives no binding: slotOf answers -1, and the panel keeps hit testing on.
    panel->AddPanelObject(other, mvRecord_GUID);
    EXPECT_EQ(other->Parent(), panel);
    EXPECT_TRUE(other->HitTest());
    EXPECT_EQ(panel->slotOf(other), -1);
}

TEST_F(MvProListViewTest, LoadingFillsTheBoundSlotsFromTheCurrentRowOn)
{
    // Loading reads from the current row to the end. mvText fills Detail and RECORD_GUID fills
    // DataText, while Detail1 stays empty because no control is bound to its slot.
    list.mvLoadProListViewDataFromDataset(people.get());
    EXPECT_EQ(captions(), (QStringList{"Ada", "Linus", "Grace"}));
    EXPECT_EQ(list.Item(1)->Detail(), QStringLiteral("Helsinki"));
    EXPECT_EQ(list.Item(2)->DataText(), QStringLiteral("G3"));
    EXPECT_EQ(list.Item(0)->Detail1(), QString());
    EXPECT_TRUE(people->eof());

    // From the second row on: the earlier items go, the first row is skipped.
    people->first();
    people->next();
    list.mvLoadProListViewDataFromDataset(people.get());
    EXPECT_EQ(captions(), (QStringList{"Linus", "Grace"}));

    // An empty dataset leaves the items in place.
    auto empty = testing::TableDataSet({{"NAME", "CITY"}});
    // Only a header row, so there is nothing to read, and the two items from before stay.
    list.mvLoadProListViewDataFromDataset(empty.get());
    EXPECT_EQ(captions(), (QStringList{"Linus", "Grace"}));

    // A caption label named after no field leaves every caption empty.
    caption->SetName(QStringLiteral("TITLE"));
    people->first();
    list.mvLoadProListViewDataFromDataset(people.get());
    EXPECT_EQ(captions(), (QStringList{"", "", ""}));
    EXPECT_EQ(list.Item(0)->Detail(), QStringLiteral("London"));
}

TEST_F(MvProListViewTest, WithoutADesignerPanelOrADataSetNothingLoads)
{
    // A list with no designer panel: neither dataset load adds items or moves the cursor (eof
    // stays false), the null item is ignored, and only the item added by hand is kept.
    TMvProListView bare;
    bare.mvAddItem(nullptr);
    TMvProItems kept;
    kept.MvCaption = QStringLiteral("kept");
    bare.mvAddItem(&kept);
    bare.mvLoadProListViewDataFromDataset(people.get());
    bare.mvLoadProListViewDataFromDataset(nullptr);
    ASSERT_EQ(bare.ItemCount(), 1);
    EXPECT_EQ(bare.Item(0)->Caption(), QStringLiteral("kept"));
    EXPECT_FALSE(people->eof());
}

TEST_F(MvProListViewTest, SelectionReadersGiveTheSlotsTextsAndNothingForPictures)
{
    list.mvLoadProListViewDataFromDataset(people.get());
    // Before any selection the item is null and every slot reads as empty.
    EXPECT_EQ(list.mvSelectedItem(), nullptr);
    EXPECT_EQ(list.mvSelectedItemData(mvCaption), QString());
    list.SetItemIndex(1);
    EXPECT_EQ(list.mvSelectedItem(), list.Item(1));
    struct Case {
        int slot;
        const char *expected;
    };
    // Image slots, the unbound mvText6 and the unknown slot 42 all read as empty. The record slot
    // gives the row's GUID.
    for (const Case &c : {Case{mvCaption, "Linus"}, Case{mvText, "Helsinki"}, Case{mvText6, ""},
                          Case{mvImage1, ""}, Case{mvImage2, ""}, Case{mvRecord_GUID, "G2"}, Case{42, ""}})
        EXPECT_EQ(list.mvSelectedItemData(c.slot), QString::fromLatin1(c.expected)) << c.slot;
}

// 2000 rows give the list far more items than the view shows, so selecting the last one has to
// scroll.
TEST_F(MvProListViewTest, AClickSelectsTheItemAndAChosenItemIsScrolledIntoSight)
{
    std::vector<QStringList> rows{{"NAME"}};
    for (int i = 0; i < 2000; ++i)
        rows.push_back({QStringLiteral("Row %1").arg(i)});
    auto many = testing::TableDataSet(rows);
    list.mvLoadProListViewDataFromDataset(many.get());
    TSkinItem *clicked = nullptr;
    // The handler keeps the item it is given, so the test can check it is the one clicked.
    list.OnClickItem = TSkinItemEvent([&](QObject *, TSkinItem *item) { clicked = item; });
    testing::GrabAndSave(*list.view(), QSize(300, 200), QStringLiteral("pro_list_view_click.png"));
    toolkit::TListViewWidget &widget = *list.listWidget();

    // The centre of row 1's own rectangle, taken from the widget, so the click lands on that row
    // however the rows are laid out.
    const QPoint second = widget.visualRect(widget.model()->index(1, 0)).center();
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(clicked, list.Item(1));
    EXPECT_EQ(list.mvSelectedItemData(mvCaption), QStringLiteral("Row 1"));

    // Row 1999 is the last of the 2000. Its rectangle has to fall wholly inside the viewport, and
    // hit testing its centre must find it again.
    list.SetItemIndex(1999);
    const QRect last = widget.visualRect(widget.model()->index(1999, 0));
    EXPECT_TRUE(widget.viewport()->rect().contains(last)) << last.y();
    EXPECT_EQ(widget.indexAt(last.center()).row(), 1999);
}

// The child event names the innermost panel control under the click, nested ones included, or a
// null child (shown as "-") where there is none.
TEST_F(MvProListViewTest, AClickNamesThePanelControlUnderIt)
{
    // A button on a layout of its own, right of the texts: nested controls
    // count too.
    auto *side = new controls::TMvProPanel(panel);
    side->SetParent(panel);
    side->SetAlign(toolkit::TAlignLayout::Right);
    side->SetWidth(70);
    auto *edit = new controls::TMvProButton(panel);
    edit->SetName(QStringLiteral("BTN_EDIT"));
    edit->SetParent(side);
    edit->SetAlign(toolkit::TAlignLayout::Client);
    // 60 matches the panel's height, the layout the click offsets below are chosen against.
    list.SetItemHeight(60);
    list.mvLoadProListViewDataFromDataset(people.get());
    QStringList heard;
    list.OnClickItemDesignerPanelChild = TSkinItemDesignerPanelChildEvent(
        [&](QObject *, TSkinItem *item, TSkinFMXItemDesignerPanel *from, toolkit::TFmxObject *child) {
            // Every report has to come from the fixture's panel.
            EXPECT_EQ(from, panel);
            heard << item->Caption() + u' ' + (child ? child->Name() : QStringLiteral("-"));
        });
    testing::GrabAndSave(*list.view(), QSize(300, 200), QStringLiteral("pro_list_view_children.png"));
    toolkit::TListViewWidget &widget = *list.listWidget();
    const QRect second = widget.visualRect(widget.model()->index(1, 0));
    // Offsets from the second item's corner: (20,20) lies in PHOTO, (100,10) in NAME, (100,40) in
    // CITY, 20 in from the right edge in the right-aligned side panel's button, and (60,57) lies
    // between the photo and the labels, below both.
    for (const QPoint inItem : {QPoint(20, 20), QPoint(100, 10), QPoint(100, 40), QPoint(second.width() - 20, 30),
                                QPoint(60, 57)})
        QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, second.topLeft() + inItem);
    EXPECT_EQ(heard, (QStringList{"Linus PHOTO", "Linus NAME", "Linus CITY", "Linus BTN_EDIT", "Linus -"}));
}

TEST_F(MvProListViewTest, APullDownAtTheTopRefreshesUntilStopped)
{
    list.mvLoadProListViewDataFromDataset(people.get());
    // The caption the pull panel shows, checked through pullCaption once the pull is decided.
    list.PullDownRefreshPanel()->setCaptions(QStringLiteral("Refreshing ..."));
    int refreshes = 0;
    bool stop = false;
    // The handler runs with the state already Loading. Once stop is set, it ends the refresh
    // itself.
    list.OnPullDownRefresh = toolkit::TNotifyEvent([&](QObject *) {
        ++refreshes;
        EXPECT_EQ(list.pullState(), TSkinFMXListView::TPullState::Loading);
        if (stop)
            list.StopPullDownRefresh();
    });
    int clicks = 0;
    list.OnClickItem = TSkinItemEvent([&](QObject *, TSkinItem *) { ++clicks; });
    testing::GrabAndSave(*list.view(), QSize(300, 200), QStringLiteral("pro_list_view_pull_before.png"));
    QWidget *viewport = list.listWidget()->viewport();

    // 25 pixels of drag do not reach the pull, so no refresh starts and the state stays Idle.
    toolkit::testsupport::DragOn(viewport, QPointF(150, 20), QPointF(150, 45));  // too short
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(list.pullState(), TSkinFMXListView::TPullState::Idle);

    // Held far enough: the panel shows its caption above the items.
    toolkit::testsupport::SendMouse(viewport, QEvent::MouseButtonPress, QPointF(150, 20), Qt::LeftButton, Qt::LeftButton);
    for (int y = 30; y <= 120; y += 10)
        toolkit::testsupport::SendMouse(viewport, QEvent::MouseMove, QPointF(150, y), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(list.pullState(), TSkinFMXListView::TPullState::Decided);
    EXPECT_EQ(list.pullCaption(), QStringLiteral("Refreshing ..."));
    const QImage pulled = testing::GrabAndSave(*list.view(), QSize(300, 200), QStringLiteral("pro_list_view_pull.png"));
    // The top-left pixel is expected to show the pull panel's colour above the items.
    EXPECT_EQ(pulled.pixel(5, 5), qRgb(0xF0, 0xF0, 0xF0));
    toolkit::testsupport::SendMouse(viewport, QEvent::MouseButtonRelease, QPointF(150, 120), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(refreshes, 1);
    // Nobody stopped it: the panel stays, and a second pull starts nothing.
    EXPECT_EQ(list.pullState(), TSkinFMXListView::TPullState::Loading);
    toolkit::testsupport::DragOn(viewport, QPointF(150, 20), QPointF(150, 120));
    EXPECT_EQ(refreshes, 1);
    list.StopPullDownRefresh();

    // From here the handler stops each refresh itself, so a pull ends back at Idle.
    stop = true;
    toolkit::testsupport::DragOn(viewport, QPointF(150, 20), QPointF(150, 120));
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(list.pullState(), TSkinFMXListView::TPullState::Idle);
    // None of the drags counted as an item click.
    EXPECT_EQ(clicks, 0);
}

TEST_F(MvProListViewTest, AddedItemsCarryTheirTextsGuidAndCopiesOfTheirPictures)
{
    TMvProItems source;
    source.RECORD_GUID = QStringLiteral("G9");
    source.MvCaption = QStringLiteral("Title");
    source.MvText = QStringLiteral("Body");
    source.MvText6 = QStringLiteral("Footer");
    toolkit::TBitmap picture;
    picture.SetSize(4, 2);
    source.SetMvImage1(&picture);
    // The item takes over the GUID as DataText, the captions and texts, and the picture.
    list.mvAddItem(&source);
    // Resizing the source after adding leaves the item's picture at 4 by 2, so the item holds its
    // own copy.
    picture.SetSize(8, 8);
    ASSERT_EQ(list.ItemCount(), 1);
    const TSkinItem &item = *list.Item(0);
    EXPECT_EQ(item.DataText(), QStringLiteral("G9"));
    EXPECT_EQ(item.Caption(), QStringLiteral("Title"));
    EXPECT_EQ(item.Detail(), QStringLiteral("Body"));
    EXPECT_EQ(item.Detail6(), QStringLiteral("Footer"));
    EXPECT_EQ(item.Pic().size(), QSize(4, 2));
    // A picture set through SetMvImage1 is expected as Pic, while Icon stays empty.
    EXPECT_TRUE(item.Icon().isNull());
    list.ClearList();
    EXPECT_EQ(list.ItemCount(), 0);
}

// Rows a and c share one address, so three rows make two downloads.
TEST_F(MvProListViewTest, EachPictureIsDownloadedOnce)
{
    controlstest::PictureServer server;
    controlstest::QuietDialogs quiet;
    auto rows = testing::TableDataSet({
        {"NAME", "PHOTO"},
        {"a", "https://pictures.invalid/one.png"},
        {"b", "https://pictures.invalid/two.png"},
        {"c", "https://pictures.invalid/one.png"},
    });
    {
        // No project folder yet: straight from the address, once per address.
        list.mvLoadProListViewDataFromDataset(rows.get());
        EXPECT_EQ(server.requests.size(), 2);
        // Row c's picture is the same one fetched for row a.
        EXPECT_EQ(list.Item(2)->Pic().pixel(0, 0), kPicture);
    }
    {
        // With the project's folder: through the image cache, into files that
        // later loads read.
        controlstest::TempProject project;
        server.requests.clear();
        // Each load leaves the dataset at its end, so it is rewound before every load.
        rows->first();
        list.mvLoadProListViewDataFromDataset(rows.get());
        rows->first();
        list.mvLoadProListViewDataFromDataset(rows.get());
        // Two requests across two full loads: the second load finds the pictures in the project's
        // cache files.
        EXPECT_EQ(server.requests.size(), 2);
        // The second load replaces the first load's items rather than adding to them.
        EXPECT_EQ(list.ItemCount(), 3);
        EXPECT_EQ(list.Item(1)->Pic().pixel(0, 0), kPicture);
    }
}

TEST_F(MvProListViewTest, ListTypeWordsIgnoreCaseAndOtherWordsChangeNothing)
{
    struct Case {
        const char *word;
        const char *stored;
        bool horizontal;
        int colCount;
    };
    // The cases run in order on one list: an unknown word or an empty one keeps the value stored
    // by the case before. Vertical gives one column; horizontal gives ItemsHorizontal and a column
    // count of -1.
    const Case cases[] = {
        {"Vertical", "vertical", false, 1},  {"HORIZONTAL", "horizontal", true, -1},
        {"diagonal", "horizontal", true, -1}, {"", "horizontal", true, -1},
        {"vertical", "vertical", false, 1},
    };
    for (const Case &c : cases) {
        list.SetListType(QString::fromLatin1(c.word));
        EXPECT_EQ(list.ListType(), QString::fromLatin1(c.stored)) << c.word;
        EXPECT_EQ(list.ItemsHorizontal(), c.horizontal) << c.word;
        EXPECT_EQ(list.ColCount(), c.colCount) << c.word;
    }
    // A list that never had a known word keeps an empty list type.
    TMvProListView fresh;
    fresh.SetListType(QStringLiteral("sideways"));
    EXPECT_EQ(fresh.ListType(), QString());
}

TEST_F(MvProListViewTest, SettingsSetTheItemSizesAndAlwaysTheViewType)
{
    // The settings object belongs to the list. It is changed in place and handed back.
    controls::TMVProSettings &settings = *list.mvProSettings();
    settings.ItemSpace = 6;
    settings.ItemHeight = 70;
    settings.ItemWidth = 120;
    settings.ColCount = 3;
    settings.ViewType = controls::lvtIcon;
    list.SetmvProSettings(&settings);
    EXPECT_EQ(list.ItemSpace(), 6);
    EXPECT_EQ(list.ItemHeight(), 70);
    EXPECT_EQ(list.ItemWidth(), 120);
    EXPECT_EQ(list.ColCount(), 3);
    EXPECT_EQ(list.ViewType(), controls::lvtIcon);
    // Nothing else changed: the view type is set all the same.
    list.SetViewType(controls::lvtWaterfall);
    list.SetmvProSettings(&settings);
    EXPECT_EQ(list.ViewType(), controls::lvtIcon);
    // A null settings object throws.
    EXPECT_THROW(list.SetmvProSettings(nullptr), std::exception);
}

// A list of cards drawn through the panel: the panel's fill behind each
// card, the bound picture at its place in every item.
class MvProListViewLook : public MvProListViewTest {
protected:
    // Cards filled with kCard through the panel's settings, and twelve rows in which rows 1, 4, 7
    // and 10 carry a picture address while the others have none.
    void SetUp() override
    {
        MvProListViewTest::SetUp();
        controls::TMVProSettings &card = *panel->mvProSettings();
        card.BackgroundColor = kCard;
        card.IsFill = true;
        panel->SetmvProSettings(&card);
        auto rows = std::vector<QStringList>{{"NAME", "CITY", "PHOTO"}};
        for (int i = 0; i < 12; ++i)
            rows.push_back({QStringLiteral("Item %1").arg(i), QStringLiteral("City %1").arg(i),
                            i % 3 == 1 ? QStringLiteral("https://p.invalid/tall.png") : QString()});
        data = testing::TableDataSet(rows);
        list.SetListType(QStringLiteral("vertical"));
    }

    // Renders one layout on a white, filled background with 60-high, 100-wide items 8 apart. The
    // data is rewound and loaded again for each layout, then grabbed at 320 by 300.
    QImage render(controls::TMVListViewType type, int colCount, const QString &file)
    {
        controls::TMVProSettings &settings = *list.mvProSettings();
        settings.ViewType = type;
        settings.ItemHeight = 60;
        settings.ItemWidth = 100;
        settings.ItemSpace = 8;
        settings.ColCount = colCount;
        settings.IsTransparent = false;
        settings.IsFill = true;
        settings.BackgroundColor = toolkit::claWhite;
        list.SetmvProSettings(&settings);
        data->first();
        list.mvLoadProListViewDataFromDataset(data.get());
        return testing::GrabAndSave(*list.view(), QSize(320, 300), file);
    }

    controlstest::PictureServer server;
    controlstest::QuietDialogs quiet;
    std::unique_ptr<platform::DataSet> data;
};

TEST_F(MvProListViewLook, ListIconGridAndWaterfall)
{
    const QRgb card = toolkit::ToQColor(kCard).rgb();
    const QRgb white = qRgb(255, 255, 255);
    const QRgb picture = toolkit::ToQColor(kPicture).rgb();

    // List: cards across the whole width, 8 pixels apart; the second card's
    // picture where the panel puts it.
    QImage image = render(controls::lvtList, 1, QStringLiteral("pro_list_view_list.png"));
    // The viewport's width, not the grab's, sets the card width, since the cards span the
    // viewport.
    const int width = list.listWidget()->viewport()->width();
    EXPECT_EQ(image.pixel(width - 10, 30), card);
    // y 64 falls in the 8-pixel gap between the first card (0..60) and the second (68..128). Row
    // 1's picture shows at y 98 inside the second card, while row 0 has none.
    EXPECT_EQ(image.pixel(width - 10, 64), white);
    EXPECT_EQ(image.pixel(30, 68 + 30), picture);
    EXPECT_EQ(image.pixel(30, 30), card);

    // Icon grid: 3 columns sharing the width.
    image = render(controls::lvtIcon, 3, QStringLiteral("pro_list_view_icon.png"));
    // Three columns share the width less two 8-pixel gaps. A point 3 inside a cell's right edge is
    // card; 4 past it is in the gap; the second cell starts at cell + 8.
    const double cell = (list.listWidget()->viewport()->width() - 16) / 3.0;
    EXPECT_EQ(image.pixel(int(cell) - 3, 20), card);
    EXPECT_EQ(image.pixel(int(cell) + 4, 20), white);
    EXPECT_EQ(image.pixel(int(cell + 8) + 30, 30), picture);
    // The second line of cells starts at 60 + 8 = 68, so y 64 is gap and y 72 is card.
    EXPECT_EQ(image.pixel(20, 64), white);
    EXPECT_EQ(image.pixel(20, 72), card);

    // Waterfall: the square picture makes the second column's first card as
    // tall as the column is wide, so the column goes on lower than the others.
    image = render(controls::lvtWaterfall, 3, QStringLiteral("pro_list_view_waterfall.png"));
    const double column = (list.listWidget()->viewport()->width() - 16) / 3.0;
    // Row 1 has the picture and lands in the second column, whose card ends at the column's width.
    // The rows without one keep the first column's second card at 68.
    const int x = int(column + 8) + 60;
    EXPECT_EQ(image.pixel(x, int(column) - 5), card);
    EXPECT_EQ(image.pixel(x, int(column) + 4), white);
    EXPECT_EQ(image.pixel(20, 64), white);
    EXPECT_EQ(image.pixel(20, 72), card);
}

} // namespace
} // namespace host
