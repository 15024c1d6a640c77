// The data-bound list view: loading by field names and by ListFieldDefs,
// the selection and checked-GUID readers, and the find helper's messages.

#include "host/controls/lists/mv_list_view.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "host/controls/testsupport/table_dataset.h"
#include "languages/app_scripter.h"
#include "platform/errors.h"
#include "platform/scripted_dialogs.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/list_view_appearance.h"
#include "toolkit/data/string_list.h"

#include <QFile>

#include <gtest/gtest.h>

namespace host {
namespace {

class MvListViewTest : public ::testing::Test {
protected:
    // Every test starts with four appearance objects, the texts NAME, CITY and MAIN_TEXT and the
    // image PHOTO. A load writes only to text objects whose name matches, so AGE and SUB_TEXT
    // never match.
    void SetUp() override
    {
        list.ItemAppearance()->SetItemAppearance(QStringLiteral("DynamicAppearance"));
        objects()->AddText(QStringLiteral("NAME"));
        objects()->AddText(QStringLiteral("CITY"));
        objects()->AddText(QStringLiteral("MAIN_TEXT"));
        objects()->AddImage(QStringLiteral("PHOTO"));
    }
    toolkit::TItemAppearanceObjects *objects() { return list.ItemAppearanceObjects()->ItemObjects(); }
    // Reads an item's data under an object name as text. A name with no text object on the item
    // reads as the empty string, which is how the tests show that nothing was written.
    QString data(int item, const char *name) { return list.Items()->Item(item)->Data(QString::fromLatin1(name)).toString(); }

    // The scripted dialogs collect the messages the list shows, read back through shown().
    // installed is declared after dialogs, so it is built after them and torn down before them.
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs installed{dialogs};
    TMvListView list;
    // Three rows whose guid column is spelled Record_Guid, while other tests spell it RECORD_GUID;
    // the loads find it either way.
    std::unique_ptr<platform::DataSet> people = testing::TableDataSet({
        {"NAME", "CITY", "PHOTO", "AGE", "Record_Guid"},
        {"Ada", "London", "a.png", "36", "G1"},
        {"Linus", "Helsinki", "l.png", "54", "G2"},
        {"Grace", "Arlington", "g.png", "85", "G3"},
    });
};

TEST_F(MvListViewTest, FieldsFillTheTextObjectsOfTheirNameFromTheFirstRow)
{
    // The cursor is put on the last row and a stray item is added first, yet the load still starts
    // at Ada and replaces the stray item, leaving exactly three.
    people->last();
    list.Items()->Add();
    list.mvLoadListViewDataFromDataset(people.get());
    ASSERT_EQ(list.Items()->Count(), 3);
    EXPECT_EQ(data(0, "NAME"), QStringLiteral("Ada"));
    EXPECT_EQ(data(2, "CITY"), QStringLiteral("Arlington"));
    // No text object for AGE; PHOTO is an image, not a text.
    EXPECT_EQ(data(1, "AGE"), QString());
    EXPECT_EQ(data(1, "PHOTO"), QString());
    // Detail carries the row's guid, G2 for the second row.
    EXPECT_EQ(list.Items()->Item(1)->Detail(), QStringLiteral("G2"));
    EXPECT_FALSE(list.loading());
    EXPECT_TRUE(dialogs.shown().empty());

    // The texts are drawn: the first row holds dark text pixels.
    objects()->FindObject(QStringLiteral("CITY"))->PlaceOffset()->SetX(120);
    list.SetWidth(320);
    list.SetHeight(200);
    // The grab is also written to mv_list_view.png. The count covers the top 40 pixel rows at full
    // width, where drawn text gives more than 20 pixels with a gray level under 100.
    const QImage image = testing::GrabAndSave(*list.view(), QSize(320, 200), QStringLiteral("mv_list_view.png"));
    int dark = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 320; ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(dark, 20);
}

TEST_F(MvListViewTest, FieldsThatMatchNoTextObjectStillMakeOneItemPerRowWithItsGuid)
{
    // Neither X nor RECORD_GUID names a text object, yet each of the two rows still gets an item
    // and its guid still reaches Detail.
    auto other = testing::TableDataSet({{"X", "RECORD_GUID"}, {"1", "A"}, {"2", "B"}});
    list.mvLoadListViewDataFromDataset(other.get());
    ASSERT_EQ(list.Items()->Count(), 2);
    EXPECT_EQ(data(0, "X"), QString());
    EXPECT_EQ(list.Items()->Item(1)->Detail(), QStringLiteral("B"));
}

TEST_F(MvListViewTest, ListFieldDefsFillOnlyTheTextsTheyName)
{
    // The JSON maps an appearance object name to a field name; DETAIL is not an object but fills
    // the item's Detail. With a mapping, NAME stays empty even though a NAME field exists.
    list.ListFieldDefs = QStringLiteral(R"({"MAIN_TEXT":"CITY","DETAIL":"RECORD_GUID"})");
    list.mvLoadListViewDataFromDataset(people.get());
    ASSERT_EQ(list.Items()->Count(), 3);
    EXPECT_EQ(data(0, "MAIN_TEXT"), QStringLiteral("London"));
    EXPECT_EQ(data(0, "NAME"), QString());
    EXPECT_EQ(data(0, "SUB_TEXT"), QString());
    EXPECT_EQ(list.Items()->Item(2)->Detail(), QStringLiteral("G3"));
}

TEST_F(MvListViewTest, AMappedFieldMissingFromTheDataSetRaisesAndTheLoadStillEnds)
{
    // COUNTRY is not a field of the people dataset.
    list.ListFieldDefs = QStringLiteral(R"({"MAIN_TEXT":"COUNTRY"})");
    try {
        list.mvLoadListViewDataFromDataset(people.get());
        FAIL() << "no error";
    } catch (const platform::EDatabaseError &e) {
        // The error names the missing field in quotes.
        EXPECT_EQ(e.message(), QStringLiteral("Field 'COUNTRY' not found"));
    }
    EXPECT_FALSE(list.loading());
    // The list takes items again: its update is over.
    list.ListFieldDefs.clear();
    // Clearing the mapping returns to matching by name.
    list.mvLoadListViewDataFromDataset(people.get());
    EXPECT_EQ(list.Items()->Count(), 3);
    list.SetItemIndex(2);
    // The field name is trimmed before matching, so " NAME " reads the NAME text of item 2, Grace.
    EXPECT_EQ(list.mvSelectedItemData(QStringLiteral(" NAME ")), QStringLiteral("Grace"));
}

TEST_F(MvListViewTest, SelectionReadersAnswerEmptyWithoutASelection)
{
    // A load selects nothing, so without SetItemIndex both readers answer empty.
    list.mvLoadListViewDataFromDataset(people.get());
    EXPECT_EQ(list.mvSelectedItem(), nullptr);
    EXPECT_EQ(list.mvSelectedItemData(QStringLiteral("NAME")), QString());
    list.SetItemIndex(1);
    EXPECT_EQ(list.mvSelectedItem(), list.Items()->Item(1));
    // Names are matched regardless of case, and the guid field answers with the item's guid, G2.
    EXPECT_EQ(list.mvSelectedItemData(QStringLiteral("record_guid")), QStringLiteral("G2"));
    EXPECT_EQ(list.mvSelectedItemData(QStringLiteral("CITY")), QStringLiteral("Helsinki"));
}

TEST_F(MvListViewTest, FindTextObjectAnswersNilWithAMessageOnlyForUnknownNames)
{
    // An empty list has no item whose object could be handed out.
    EXPECT_EQ(list.mvFindTextItemDataObject(QStringLiteral("NAME"), nullptr), nullptr);
    // Asking on an empty list added no item and showed no message for NAME, a known text object.
    EXPECT_EQ(list.Items()->Count(), 0);
    EXPECT_TRUE(dialogs.shown().empty());
    // An unknown name shows a message even while the list is empty; it is the first of the two
    // recorded.
    EXPECT_EQ(list.mvFindTextItemDataObject(QStringLiteral("NOSUCH"), nullptr), nullptr);

    list.mvLoadListViewDataFromDataset(people.get());
    toolkit::TListItemText *name = list.mvFindTextItemDataObject(QStringLiteral("NAME"), nullptr);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->Text(), QStringLiteral("Ada"));
    // With an item given, the object comes from that item, here the third row; with nullptr it
    // came from the first item.
    toolkit::TListItemText *city = list.mvFindTextItemDataObject(QStringLiteral("CITY"), list.Items()->Item(2));
    ASSERT_TRUE(city);
    EXPECT_EQ(city->Text(), QStringLiteral("Arlington"));
    // PHOTO exists but is an image, so it counts as not found and shows the second message.
    EXPECT_EQ(list.mvFindTextItemDataObject(QStringLiteral("PHOTO"), nullptr), nullptr);

    const auto shown = dialogs.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Item Data Object Not Found : NOSUCH"));
    EXPECT_EQ(shown[1].text, QStringLiteral("Item Data Object Not Found : PHOTO"));
}

TEST_F(MvListViewTest, CheckedGuidsCountOnlyWhenCheckingIsOn)
{
    list.CheckedItemGUIDs()->Add(QStringLiteral("G1"));
    list.CheckedItemGUIDs()->Add(QStringLiteral("G3"));
    // While CheckedProperty is false the stored GUIDs are ignored: the count is 0 and index 0
    // reads empty.
    EXPECT_EQ(list.GetCheckedItemCount(), 0);
    EXPECT_EQ(list.GetCheckedItem(0), QString());
    list.CheckedProperty = true;
    EXPECT_EQ(list.GetCheckedItemCount(), 2);
    // Indexes follow the order of adding; 2 and -1 fall outside the two entries and read empty
    // rather than raising.
    EXPECT_EQ(list.GetCheckedItem(1), QStringLiteral("G3"));
    EXPECT_EQ(list.GetCheckedItem(2), QString());
    EXPECT_EQ(list.GetCheckedItem(-1), QString());
}

TEST_F(MvListViewTest, SearchBoxAndAppearanceObjectsAreReachable)
{
    // The search box exists only once the search is made visible, and that same box is handed out
    // afterwards.
    EXPECT_EQ(list.GetSearchBox(), nullptr);
    list.SetSearchVisible(true);
    toolkit::TSearchBox *box = list.GetSearchBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(list.GetSearchBox(), box);
    const int nameIndex = objects()->indexOf(QStringLiteral("NAME"));
    // mvGetItem takes an index into the appearance objects, as indexOf gives it, and returns the
    // object of that name.
    ASSERT_TRUE(list.mvGetItem(nameIndex));
    EXPECT_EQ(list.mvGetItem(nameIndex)->Name(), QStringLiteral("NAME"));
}

TEST_F(MvListViewTest, ClearListAndAnEmptyDataSetLeaveNoItems)
{
    list.mvLoadListViewDataFromDataset(people.get());
    list.ClearList();
    EXPECT_EQ(list.Items()->Count(), 0);
    auto empty = testing::TableDataSet({{"NAME"}});
    // A dataset with a NAME field but no rows empties a list that held three items.
    list.mvLoadListViewDataFromDataset(people.get());
    list.mvLoadListViewDataFromDataset(empty.get());
    EXPECT_EQ(list.Items()->Count(), 0);
}

// A script loads a list from a JSON file, as project scripts do, once with
// rows and then from a file whose text is empty (or blank): the dataset made
// from no rows stays empty and closed, and the list shows no rows.
class MvListViewScriptTest : public hosttest::ScriptHostTest {
protected:
    // Writes text to a file under a relative name; a failed open ends only this helper, with a
    // test failure.
    static void writeFile(const QString &name, const QByteArray &text)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QString loadTwice(const QString &first, const QString &second)
    {
        // Runs a Pascal script on a fresh scripter prepared by the app. Load builds a dataset from
        // the file's JSON, loads the list, appends the item count and whether the dataset is
        // active, then frees the dataset. The two file names are put into the script text by arg,
        // and the joined record is the result.
        KSTScripter scripter(slPascal);
        app().PrepareScripter(scripter, nullptr, QString());
        return scriptResult(scripter, QStringLiteral(
            "var Form, List, Data, Seen;\r\n"
            "procedure Load(AFileName: string);\r\n"
            "begin\r\n"
            "  Data := Morvane.MvDataSetFromJSON(mvLoadFromFile(AFileName));\r\n"
            "  List.mvLoadListViewDataFromDataset(Data);\r\n"
            "  Seen := Seen + IntToStr(List.Items.Count);\r\n"
            "  if Data.Active then Seen := Seen + ' open; ' else Seen := Seen + ' closed; ';\r\n"
            "  Data.Free;\r\n"
            "end;\r\n"
            "begin\r\n"
            "  Seen := '';\r\n"
            "  Form := TForm.Create(Application);\r\n"
            "  List := TMvListView.Create(Form);\r\n"
            "  List.Parent := Form;\r\n"
            "  Load('%1');\r\n"
            "  Load('%2');\r\n"
            "  Form.Free;\r\n"
            "  Result := Seen;\r\n"
            "end.").arg(first, second));
    }
};

TEST_F(MvListViewScriptTest, AnEmptyJSONTextGivesAnEmptyList)
{
    writeFile(QStringLiteral("rows.json"), R"([{"MAIN_TEXT":"A","RECORD_GUID":"G1"},{"MAIN_TEXT":"B","RECORD_GUID":"G2"}])");
    writeFile(QStringLiteral("empty.json"), "");
    writeFile(QStringLiteral("blank.json"), "  \r\n");
    // Two rows give an open dataset and two items; the empty file then gives a closed dataset and
    // a list cleared to 0.
    EXPECT_EQ(loadTwice(QStringLiteral("rows.json"), QStringLiteral("empty.json")), QStringLiteral("2 open; 0 closed; "));
    EXPECT_EQ(loadTwice(QStringLiteral("rows.json"), QStringLiteral("blank.json")), QStringLiteral("2 open; 0 closed; "));
    // A file that is not there reads as the empty text.
    EXPECT_EQ(loadTwice(QStringLiteral("missing.json"), QStringLiteral("rows.json")), QStringLiteral("0 closed; 2 open; "));
    EXPECT_TRUE(dialogs.shown().empty());
}

// A closed dataset that has its fields is a script's mistake, and says so.
TEST_F(MvListViewTest, AClosedDataSetWithFieldsIsStillRefused)
{
    people->close();
    // The load raises, adds no items and still ends its update.
    EXPECT_THROW(list.mvLoadListViewDataFromDataset(people.get()), std::exception);
    EXPECT_EQ(list.Items()->Count(), 0);
    EXPECT_FALSE(list.loading());
}

} // namespace
} // namespace host
