// The template list forms against the stand-in cloud: the kind classes, the
// commands each kind sends, layout, rows, sorting, searching, picking, the
// user actions, the basket post and the CSV export.

#include "shell/templates/template_form.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/skin/skin_image_list.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/testsupport/host_standin.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/format_settings.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/service_settings.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"
#include "shell/loading/theme_style.h"
#include "shell/templates/basket_post.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_form_support.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/templates/template_screens.h"
#include "shell/templates/testsupport/list_row_click.h"
#include "toolkit/testsupport/window_input.h"
#include "shell/testsupport/shell_standin.h"
#include "host/overlays/overlay_frames.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/testsupport/mouse_drag.h"
#include "toolkit/controls/list_widget.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>
#include <QToolButton>
#include <QWaitCondition>

#include "shell/templates/detail/testsupport/tab_walk.h"
#include "shell/testsupport/screen_keys.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace shell::templates {
namespace {

// GUIDs that the seed data uses for the firm, the project and three items. Row details, edit tags
// and posted threads are compared against them.
const QString kListFirm = QStringLiteral("F7000000-0000-4000-8000-0000000000F7");
const QString kListProject = QStringLiteral("D7000000-0000-4000-8000-0000000000D7");
const QString kListApple = QStringLiteral("1E000000-0000-4000-8000-000000000001");
const QString kPear = QStringLiteral("1E000000-0000-4000-8000-000000000002");
const QString kQuince = QStringLiteral("1E000000-0000-4000-8000-000000000003");
// Typed with the characters that JSON and the cloud's command text escape.
const QString kAppleSubText = QStringLiteral("Fruit; \"red\" \\ Zo\u00eb's");
// The customer the basket tests open with; its threads are the ones prefilled, posted and read
// back.
const QString kShop = QStringLiteral("3E000000-0000-4000-8000-000000000001");

// The shell's stand-in with the templates' project added (items,
// products, a customer with a thread, sort, hook and action parameters),
// signed in as Ana with that project open.
class TemplateList : public shelltest::ShellStandInTest {
protected:
    // Sets up the cloud and the session. The seed file is posted to the cloud. The current
    // directory becomes the fixture's own directory, so files the forms write land there. The
    // active firm and project are set, the script host starts, and the user signs in. The project
    // and its parameters load, and their tasks are awaited before the recorded requests are
    // cleared, so each test sees only the requests it causes.
    TemplateList() : previousDir(QDir::currentPath())
    {
        QFile seed(QStringLiteral(MORVANE_TEST_DATA "/templates/testdata/templates_seed.json"));
        seed.open(QIODevice::ReadOnly);
        cloud.control("POST", QStringLiteral("seed"), cloudtest::ControlJson::parse(seed.readAll().toStdString()));
        QDir::setCurrent(dir.path());
        services::ActiveFirmGUID = kListFirm;
        services::ActiveProjectGUID = kListProject;
        host::InitScriptHost();
        signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
        app().Project_GUID = kListProject;
        app().LoadByProject();
        services::LoadProjectParams(QString(), QString());
        platform::waitForTasks();
        clearRequests();
    }
    // Tasks are awaited before the form goes, so none outlives it. Then the screens' hooks are
    // reset for the next test, the script host is released and the directory is restored.
    ~TemplateList() override
    {
        platform::waitForTasks();
        form.reset();
        TemplateScreens() = TTemplateScreens();
        host::ReleaseScriptHost();
        QDir::setCurrent(previousDir);
    }

    static host::TMrvApp &app() { return *host::MrvApp(); }
    void clearRequests() const { cloud.control("DELETE", QStringLiteral("requests")); }
    // Procedure names (without the common prefix) and commands sent since
    // the last clear.
    QStringList procedures() const
    {
        // Removes the common prefix, so a call shows as "ListOfFirmProjectItems".
        return proceduresCalled().replaceInStrings(QStringLiteral("PrgProc_QD_Cloud_"), QString());
    }
    QStringList commands() const
    {
        // Only requests with a string "command" field count, in the order they were sent.
        QStringList texts;
        for (const auto &request : cloud.requests())
            if (request.contains("command") && request["command"].is_string())
                texts.append(QString::fromStdString(request["command"].get<std::string>()));
        return texts;
    }

    T_FrmBaseTemplateForm &open(int kind, host::TFormDisplayType display,
                                host::TFormListObject list = host::loDefault,
                                host::TFormRecordOption record = host::froReadOnly)
    {
        // The list object and the record option are set before SetFormOptions. LoadFormOnStyle
        // then loads the records and fills the lists for the given display.
        form.reset(CreateTemplateForm(kind, nullptr));
        form->SetClientWidth(600);
        form->SetClientHeight(700);
        form->CallListObject = list;
        form->CallRecordOption = record;
        form->SetFormOptions();
        form->LoadFormOnStyle(display);
        return *form;
    }
    QStringList plainTexts(const char *object) const
    {
        QStringList texts;
        // One data field of every plain row, in list order.
        for (int i = 0; i < form->FormListView->Items()->Count(); ++i)
            texts << form->FormListView->Items()->Item(i)->Data(QLatin1String(object)).toString();
        return texts;
    }
    // Clicks a plain-list row and lets the delayed hand-over run.
    void clickRow(int row, const char *object = nullptr)
    {
        // The pick is handed over through a task, so the click is followed by waiting for tasks.
        templatestest::ClickListRow(*form->FormListView, row, object);
        platform::waitForTasks();
    }

    QString previousDir;
    std::unique_ptr<T_FrmBaseTemplateForm> form;
};

// ---------------------------------------------------------------- kinds

TEST_F(TemplateList, ClassNameAndKindTable)
{
    // Each entry gives a kind number, its class name, the template kind the form sets and its GUID
    // column. The custom kind 13 sets no kind and has no GUID column until it is set up.
    const struct {
        int kind;
        const char *className;
        int setKind;
        const char *guidColumn;
    } rows[] = {
        {1, "TFrmItem", 1, "Item_GUID"},         {2, "TFrmProduct", 2, "Product_GUID"},
        {3, "TFrmCustomer", 3, "Customer_GUID"}, {4, "TFrmTask", 4, "Task_GUID"},
        {5, "TFrmEmployee", 5, "Employee_GUID"}, {7, "TFrmType", 7, "TType_GUID"},
        {8, "TFrmMember", 8, "Member_GUID"},     {9, "TFrmGroup", 9, "Group_GUID"},
        {10, "TFrmMaster", 10, "Master_GUID"},   {11, "TFrmActivity", 11, "Activity_GUID"},
        {13, "TFrmBaseCustom", 0, ""},      {14, "TFrmThreadsView", 14, "Thread_GUID"},
        {15, "TFrmPollex", 15, "Pollex_GUID"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.className);
        std::unique_ptr<T_FrmBaseTemplateForm> made(CreateTemplateForm(row.kind, nullptr));
        ASSERT_TRUE(made);
        EXPECT_EQ(made->ClassName(), QLatin1String(row.className));
        EXPECT_EQ(TemplateFormClassName(row.kind), QLatin1String(row.className));
        EXPECT_EQ(int(made->CallTemplate), row.setKind);
        EXPECT_EQ(made->FieldNames().GUID, QLatin1String(row.guidColumn));
        EXPECT_TRUE(services::IsBaseTemplateForm(made.get()));
        // Each kind can also be made from its class name in lower case.
        std::unique_ptr<T_FrmBaseTemplateForm> byName(
            CreateTemplateFormOfClass(QString::fromLatin1(row.className).toLower(), nullptr));
        ASSERT_TRUE(byName);
        EXPECT_EQ(byName->ClassName(), QLatin1String(row.className));
    }
    // Numbers that belong to no kind give no form.
    for (int kind : {0, 6, 12, 16})
        EXPECT_EQ(CreateTemplateForm(kind, nullptr), nullptr) << kind;
    // The caption keeps a pair of texts separated by '|', from which PickLangText chooses.
    EXPECT_EQ(TemplateFormCaption(15), QStringLiteral("Pollex|AnketSoru"));
}

TEST_F(TemplateList, EachKindSendsItsCreationAndLoadCommands)
{
    // Each kind's list procedure, and the first field of its sort choices.
    const struct {
        int kind;
        const char *procedure;
        const char *sortField;
    } rows[] = {
        {1, "ListOfFirmProjectItems", "Item_Code"},          {2, "ListOfFirmProjectProducts", "Product_Name"},
        {3, "ListOfFirmProjectCustomers", "Customer_Name"},  {4, "ListOfFirmProjectTasks", "Task_Name"},
        {5, "ListOfFirmProjectEmployees", "Employee_Name"},  {7, "ListOfFirmProjectTTypes", "TType_Name"},
        {8, "ListOfFirmProjectMembers", "Member_Name"},      {9, "ListOfFirmProjectGroups", "Group_Name"},
        {10, "ListOfFirmProjectMasters", "Master_Name"},     {11, "ListOfFirmProjectActivities", "Activity_Name"},
        {14, "ListOfFirmProjectThreads", "Thread_Name"},     {15, "ListOfFirmProjectPollexs", "Pollex_Name"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.procedure);
        clearRequests();
        open(row.kind, host::fdtNone);
        // Opening sends exactly two procedures: the threads list first, then the kind's own list.
        EXPECT_EQ(procedures(), (QStringList{QStringLiteral("ListOfFirmProjectThreads"), QLatin1String(row.procedure)}));
        const QStringList sent = commands();
        ASSERT_EQ(sent.size(), 2);
        // The first command ends in fixed arguments. The second loads with the filter 1=1, ordered
        // by the kind's first sort field.
        EXPECT_TRUE(sent[0].endsWith(QStringLiteral(",'C20070707Y',''"))) << sent[0].toStdString();
        EXPECT_TRUE(sent[1].endsWith(QStringLiteral(",'','1=1 ORDER BY %1'").arg(QLatin1String(row.sortField))))
            << sent[1].toStdString();
    }
}

// --------------------------------------------------------- layout and rows

TEST_F(TemplateList, LayoutMatrix)
{
    using host::TFormDisplayType;
    using host::TFormListObject;
    // For each display type and list object, the table gives which of the plain list, the styled
    // list and the basket show, whether the bottom bar shows, and how many rows each list holds.
    // The basket display with loDefault shows the plain list yet fills the basket, because rows go
    // by display type. The guide display with loAlListView fills nothing.
    const struct {
        TFormDisplayType display;
        TFormListObject list;
        bool plain, styled, basket, bottomBar;
        int plainRows, styledRows, basketRows;
    } rows[] = {
        {host::fdtNone, host::loDefault, true, false, false, false, 3, 0, 0},
        {host::fdtSingle, host::loProListView, false, true, false, false, 0, 3, 0},
        {host::fdtGuide, host::loAlListView, true, false, false, false, 0, 0, 0},
        {host::fdtBasket, host::loDefault, true, false, false, false, 0, 0, 3},
        {host::fdtBasket, host::loAlListView, false, false, true, true, 0, 0, 3},
        {host::fdtBasketPopup, host::loTmListView, false, false, true, true, 0, 0, 0},
        {host::fdtBasketCheckList, host::loDefault, true, false, false, false, 0, 0, 0},
        {host::fdtBasketWithMaster, host::loAlListView, true, false, false, false, 0, 0, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << "display " << row.display << ", list " << row.list);
        T_FrmBaseTemplateForm &f = open(services::ftItems, row.display, row.list);
        EXPECT_EQ(f.FormListView->Visible(), row.plain);
        EXPECT_EQ(f.LytProListView->Visible(), row.styled);
        EXPECT_EQ(f.FormListBasket->Visible(), row.basket);
        EXPECT_EQ(f.RecBottomBar->Visible(), row.bottomBar);
        EXPECT_EQ(f.FormListView->Items()->Count(), row.plainRows);
        EXPECT_EQ(f.FormProlistView->ItemCount(), row.styledRows);
        EXPECT_EQ(f.FormListBasket->Count(), row.basketRows);
    }
}

TEST_F(TemplateList, PlainRowsCarryTheViewColumns)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // SORT_FIELD_DEFS sorts on the code first.
    EXPECT_EQ(plainTexts("MAIN_TEXT"), (QStringList{"Apple", "Pear Williams", "Quince"}));
    // The cloud shows the code as the sub text when a record sets none.
    EXPECT_EQ(plainTexts("SUB_TEXT"), (QStringList{kAppleSubText, "B2", "C3"}));
    // Only the apple has a top side text. The symbol indexes are the places in ImgList that the
    // records give.
    EXPECT_EQ(plainTexts("SIDE_TEXT_TOP"), (QStringList{"12 kg", "", ""}));
    EXPECT_EQ(plainTexts("IMG_SYMBOL"), (QStringList{"2", "0", "1"}));
    // The item's detail is the record's GUID and code, joined by ';'.
    EXPECT_EQ(f.FormListView->Items()->Item(0)->Detail(), kListApple + QStringLiteral(";A1"));
    // The count label shows how many rows were filled.
    EXPECT_EQ(f.LblRecordCount->Text(), QStringLiteral("3"));
    // A footer of 51 characters grows its row, one of 50 does not.
    EXPECT_GT(f.FormListView->Items()->Item(1)->Height(), 90);
    EXPECT_EQ(f.FormListView->Items()->Item(2)->Height(), 0);
    // EditRecord.Active = 1: the edit button keeps the GUID.
    toolkit::TListItemDrawable *edit = f.FormListView->Items()->Item(0)->Objects()->FindDrawable(QStringLiteral("BTN_EDIT"));
    EXPECT_TRUE(edit->Visible());
    EXPECT_EQ(edit->TagString(), kListApple);
}

// The rows' symbols are the pictures of the form's ImgList, which scripts
// reach by name: blue, green, red and yellow circles, and a picture put in
// the place of one shows on the rows after a refresh. The plain list's
// search box takes the "editstyle" look.
TEST_F(TemplateList, RowSymbolsAreThePicturesOfTheNamedImageList)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // ImgList is found by name, as scripts find it, and its four pictures are told apart by the
    // colour of their centre pixel.
    auto *images = qobject_cast<host::controls::TSkinImageList *>(f.FindComponent(QStringLiteral("ImgList")));
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->Count(), 4);
    const auto middle = [](const QImage &picture) { return QColor(picture.pixel(picture.width() / 2, picture.height() / 2)); };
    const QColor blue = middle(images->Picture(0)->image());
    const QColor green = middle(images->Picture(1)->image());
    const QColor red = middle(images->Picture(2)->image());
    const QColor yellow = middle(images->Picture(3)->image());
    EXPECT_TRUE(blue.blue() > 200 && blue.red() < 100) << "blue";
    EXPECT_TRUE(green.green() > 150 && green.red() < 100 && green.blue() < 100) << "green";
    EXPECT_TRUE(red.red() > 200 && red.green() < 100 && red.blue() < 100) << "red";
    EXPECT_TRUE(yellow.red() > 200 && yellow.green() > 150 && yellow.blue() < 100) << "yellow";
    ASSERT_TRUE(f.ListViewSearchBox);
    EXPECT_EQ(f.ListViewSearchBox->StyleLookup(), QStringLiteral("editstyle"));

    // The apple row is marked red: its symbol follows the list's red place.
    QImage purple(16, 16, QImage::Format_ARGB32);
    // Replacing ImgList's picture at index 2 and refreshing through the window shows the new
    // picture as the apple's symbol, because the fill reads ImgList each time.
    purple.fill(qRgb(0x80, 0x00, 0x80));
    images->Picture(2)->setImage(purple);
    f.Show();
    QCoreApplication::processEvents();
    // The refresh is clicked through the window, after the form is shown and its events are
    // processed.
    windowinput::Click(*f.ImgRefresh);
    ASSERT_GE(f.FormListView->Items()->Count(), 1);
    toolkit::TListViewItem *apple = f.FormListView->Items()->Item(0);
    ASSERT_EQ(apple->Data(QStringLiteral("MAIN_TEXT")).toString(), QStringLiteral("Apple"));
    auto *symbol = qobject_cast<toolkit::TListItemImage *>(apple->Objects()->FindDrawable(QStringLiteral("IMG_SYMBOL")));
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(middle(symbol->Bitmap()->image()), QColor(0x80, 0x00, 0x80));
    f.Hide();
}

TEST_F(TemplateList, OfflineTheListStaysEmptyAndNothingFails)
{
    // With kProbePort set to 0 the form works offline: the query is null and the basket stays
    // empty.
    setSetting(services::kProbePort, 0);
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtBasket, host::loAlListView);
    EXPECT_EQ(f.LoadFormDataQry(), nullptr);
    EXPECT_EQ(f.FormListBasket->Count(), 0);
    // Reloading with a calling record and clicking sort must not fail. The direction stays ":A"
    // and the plain list stays empty.
    f.BackFormGUIDFiledValue = kShop;
    f.LoadFormOnStyle(host::fdtNone);
    f.BtnSortDataClick();
    EXPECT_EQ(f.CmbSortField->TagString(), QStringLiteral(":A"));
    EXPECT_EQ(f.FormListView->Items()->Count(), 0);
}

// ------------------------------------------------------------------ sorting

// The sort button shows the direction as a picture, and a click through the
// window turns it to the other direction's.
TEST_F(TemplateList, TheSortButtonShowsItsDirectionAsAPicture)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    auto *button = qobject_cast<QToolButton *>(f.BtnSortData->view());
    ASSERT_NE(button, nullptr);
    // The button shows only an icon. The ascending and descending icons are both drawn, and they
    // differ.
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    const QImage ascending = button->icon().pixmap(24).toImage();
    EXPECT_FALSE(ascending.isNull());
    // The click goes through the window, as a user's would, and flips the direction to ":D".
    windowinput::Click(*f.BtnSortData);
    EXPECT_EQ(f.CmbSortField->TagString(), QStringLiteral(":D"));
    const QImage descending = button->icon().pixmap(24).toImage();
    EXPECT_FALSE(descending.isNull());
    EXPECT_NE(descending, ascending);
}

TEST_F(TemplateList, SortingFlipsAndReordersTheLoadedRows)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // There are two sort choices, code and then name. The first is chosen on opening and sorts
    // ascending.
    ASSERT_EQ(f.SortChoiceList().size(), 2u);
    EXPECT_EQ(f.CmbSortField->Items()->Strings(0), QStringLiteral("Code"));
    EXPECT_EQ(f.CmbSortField->Items()->Strings(1), QStringLiteral("Name"));
    EXPECT_EQ(f.GetSortOrderStrForSQL(), QStringLiteral(" ORDER BY Item_Code"));

    // A click sorts the loaded rows descending without loading them again, and the clause for the
    // next load gains DESC.
    f.BtnSortDataClick();
    EXPECT_EQ(f.CmbSortField->TagString(), QStringLiteral(":D"));
    EXPECT_EQ(f.BtnSortData->Tag(), 1);
    EXPECT_EQ(f.LoadFormDataQry()->indexFieldNames(), QStringLiteral("Item_Code:D"));
    EXPECT_EQ(plainTexts("MAIN_TEXT"), (QStringList{"Quince", "Pear Williams", "Apple"}));
    EXPECT_EQ(f.GetSortOrderStrForSQL(), QStringLiteral(" ORDER BY Item_Code DESC"));

    // Choosing the second field flips the direction as well.
    f.CmbSortField->SetItemIndex(1);
    EXPECT_EQ(f.CmbSortField->TagString(), QStringLiteral(":A"));
    // The index follows the newly chosen field, and the rows come back in name order.
    EXPECT_EQ(f.LoadFormDataQry()->indexFieldNames(), QStringLiteral("Item_Name:A"));
    EXPECT_EQ(plainTexts("MAIN_TEXT"), (QStringList{"Apple", "Pear Williams", "Quince"}));

    // The clause reaches the cloud with the next load.
    clearRequests();
    f.ImgRefreshClick();
    // The ascending clause adds nothing after the field name.
    EXPECT_TRUE(commands().last().endsWith(QStringLiteral(",'','1=1 ORDER BY Item_Name'")));
}

TEST_F(TemplateList, SortingAnEmptyListChangesNothing)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // A calling record that no row belongs to, with filtering on, loads no rows. The sort click
    // then changes neither the tag nor the button.
    f.BackFormGUIDFiledValue = QStringLiteral("nobody's");
    f.CallFilterOption = host::ffoDoFilter;
    f.LoadFormOnStyle(host::fdtNone);
    EXPECT_EQ(f.FormListView->Items()->Count(), 0);
    f.BtnSortDataClick();
    EXPECT_EQ(f.CmbSortField->TagString(), QStringLiteral(":A"));
    EXPECT_EQ(f.BtnSortData->Tag(), 0);
}

// ---------------------------------------------------------------- searching

TEST_F(TemplateList, PlainSearchFiltersAndCountsAfterTheDelay)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    ASSERT_TRUE(f.ListViewSearchBox);
    // Sets the text and fires the change-tracking handler, as typing would.
    f.ListViewSearchBox->SetText(QStringLiteral("pe"));
    (void)f.ListViewSearchBox->OnChangeTracking.fire(f.ListViewSearchBox.data());
    // Once the tasks end, the 200 ms wait has been taken, and the label counts the one row left:
    // only the pear row stays shown.
    platform::waitForTasks();
    EXPECT_TRUE(clock.sleeps().contains(200));
    EXPECT_EQ(f.LblRecordCount->Text(), QStringLiteral("1"));
    EXPECT_TRUE(f.FormListView->isShown(1));
    EXPECT_FALSE(f.FormListView->isShown(0));
}

TEST_F(TemplateList, StyledSearchMatchesDetailsAndCaption)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone, host::loProListView);
    // Captions of the styled items that are still visible, in list order.
    const auto shown = [&f] {
        QStringList captions;
        for (int i = 0; i < f.FormProlistView->ItemCount(); ++i)
            if (f.FormProlistView->Item(i)->Visible())
                captions << f.FormProlistView->Item(i)->Caption();
        return captions;
    };
    // "Fruit" appears only in the apple's sub text.
    f.EdtSearch->SetText(QStringLiteral("Fruit"));
    f.EdtSearchChange();
    EXPECT_EQ(shown(), QStringList{"Apple"});
    // The spaces around the text are trimmed, and the caption matches without regard to case.
    f.EdtSearch->SetText(QStringLiteral(" quince "));
    f.EdtSearchChange();
    EXPECT_EQ(shown(), QStringList{"Quince"});
    f.EdtSearch->SetText(QStringLiteral("fruit"));  // details compare with case
    f.EdtSearchChange();
    EXPECT_EQ(shown(), QStringList());
    // An empty search shows all three items again.
    f.EdtSearch->SetText(QString());
    f.EdtSearchChange();
    EXPECT_EQ(shown().size(), 3);
}

// ------------------------------------------------------------------ picking

TEST_F(TemplateList, PickTable)
{
    int threadEntries = 0;
    int guideHandBacks = 0;
    // The thread entry and the guide's hand-back are replaced by counters, so each row shows which
    // way a pick went.
    TemplateScreens().ShowThreadEntry = [&](T_FrmBaseTemplateForm &) { ++threadEntries; };
    TemplateScreens().GuideToThreadForm = [&](toolkit::TForm &) { ++guideHandBacks; };
    toolkit::TForm threadForm(nullptr);
    threadForm.setObjectName(QStringLiteral("threadForm"));

    // For each kind and display, the table gives whether a row click opens the thread entry, how
    // many hook runs fGlobalVariableInteger must show, and whether the form still counts its item
    // as clicked. "stop" in the hook answer cancels the pick; with the none display a click opens
    // nothing.
    const struct {
        const char *what;
        int kind;
        host::TFormDisplayType display;
        const char *hookAnswer;  // "go": the products hook lets the pick go on
        int threadEntries, guideHandBacks, hookRuns;
        bool stillClicked;
    } rows[] = {
        {"single, no hook", services::ftItems, host::fdtSingle, "", 1, 0, 0, true},
        {"single, hook goes on", services::ftProducts, host::fdtSingle, "go", 1, 0, 1, true},
        {"single, hook cancels", services::ftProducts, host::fdtSingle, "stop", 0, 0, 1, false},
        {"guide, no hook", services::ftItems, host::fdtGuide, "", 0, 0, 0, true},
        {"guide, hook cancels: released", services::ftProducts, host::fdtGuide, "stop", 0, 0, 1, false},
        {"none, no hook: nothing", services::ftItems, host::fdtNone, "", 0, 0, 0, true},
        {"none, hook runs only", services::ftProducts, host::fdtNone, "go", 0, 0, 1, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        threadEntries = guideHandBacks = 0;
        // Both globals are set before the form opens, for the hook to read.
        app().fGlobalVariableInteger = 0;
        app().fGlobalVariableString = QLatin1String(row.hookAnswer);
        T_FrmBaseTemplateForm &f = open(row.kind, row.display);
        f.BackForm = &threadForm;
        clickRow(0);
        EXPECT_EQ(threadEntries, row.threadEntries);
        EXPECT_EQ(guideHandBacks, row.guideHandBacks);
        EXPECT_EQ(app().fGlobalVariableInteger, row.hookRuns);
        EXPECT_EQ(f.IsFormItemClicked(), row.stillClicked);
        // Where a pick was made, several things hold. The GUID comes from the first part of the
        // row's detail. The filter names the kind's GUID column with that GUID in quotes. The
        // progress screen shown for the pick is hidden again.
        if (row.display != host::fdtNone) {
            EXPECT_EQ(f.FormGUIDFieldValue, f.FormListView->Items()->Item(0)->Detail().section(u';', 0, 0));
            EXPECT_EQ(f.FormSelectedFilter, f.FieldNames().GUID + QStringLiteral(" = '") + f.FormGUIDFieldValue + u'\'');
            ASSERT_TRUE(f.FrmProgressScreenBaseTemplate);
            EXPECT_FALSE(f.FrmProgressScreenBaseTemplate->Visible());
        }
    }
    // The 50 ms pick delay (kPickDelayMs) was taken, and the last product pick filled
    // SelectedInfo.
    EXPECT_TRUE(clock.sleeps().contains(50));
    EXPECT_EQ(services::SelectedInfo->Rec_Product_Name, QStringLiteral("Bread"));
}

TEST_F(TemplateList, TwoClicksWithinOneSecondOpenTheRecordOnce)
{
    int threadEntries = 0;
    TemplateScreens().ShowThreadEntry = [&](T_FrmBaseTemplateForm &) { ++threadEntries; };
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtSingle);
    clickRow(0);
    // The first click opens the record and starts the click guard.
    ASSERT_TRUE(f.ClickGuardTimer());
    // The guard's ticks come from the test alone: a click through the
    // window lets real time pass.
    f.ClickGuardTimer()->qtTimer()->stop();
    f.ClickGuardTimer()->SetTag(0);
    // Within the guard, a second click opens nothing.
    clickRow(1);
    EXPECT_EQ(threadEntries, 1);
    // Nine ticks of 100 ms (kClickGuardStepMs) make 900 ms, still under kClickGuardMs.
    for (int tick = 0; tick < 9; ++tick)
        (void)f.ClickGuardTimer()->OnTimer.fire(f.ClickGuardTimer());
    clickRow(1);
    EXPECT_EQ(threadEntries, 1);
    (void)f.ClickGuardTimer()->OnTimer.fire(f.ClickGuardTimer());  // one second
    // At 1000 ms the guard's timer is off, so the next click opens the pear's record, whose code
    // is B2.
    EXPECT_FALSE(f.ClickGuardTimer()->Enabled());
    clickRow(1);
    EXPECT_EQ(threadEntries, 2);
    EXPECT_EQ(f.FormCodeFieldValue, QStringLiteral("B2"));
}

TEST_F(TemplateList, EditButtonAndAddButtonOpenTheDetailForm)
{
    QStringList opened;
    TemplateScreens().ShowTemplateDetail = [&](T_FrmBaseTemplateForm &caller) { opened << caller.EditGUIDFieldValue; };
    // froAddNewDetail shows the add button.
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtSingle, host::loDefault, host::froAddNewDetail);
    EXPECT_TRUE(f.BtnAddNewRecord->Visible());
    f.Show();
    // The row's Edit, clicked through the window.
    QWidget *rows = f.FormListView->listWidget()->viewport();
    // The click lands 40 pixels in from the third row's right edge, on its edit button, and opens
    // the detail with the quince's GUID.
    const QRect third = f.FormListView->listWidget()->visualRect(f.FormListView->listWidget()->model()->index(2, 0));
    QApplication::setActiveWindow(f.window());
    QTest::mouseClick(f.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      rows->mapTo(f.window(), QPoint(third.right() - 40, third.center().y())));
    platform::waitForTasks();
    EXPECT_EQ(opened, QStringList{kQuince});
    // The add button opens the detail form with no GUID.
    windowinput::Click(*f.BtnAddNewRecord);
    EXPECT_EQ(opened, (QStringList{kQuince, QString()}));
    f.Hide();
    // Members never offer the add button.
    EXPECT_FALSE(open(services::ftMembers, host::fdtNone, host::loDefault, host::froAddNew).BtnAddNewRecord->Visible());
}

TEST_F(TemplateList, ItsTextsSpeakTheUsersLanguage)
{
    // For each language the test checks five texts: the search prompt, the edit text shared by the
    // row button and the swipe button, the total, the user-actions button and the first sort
    // caption.
    const struct {
        const char *language;
        QString search;
        QString edit;
        QString total;
        QString userActions;  // English in both languages, as on the thread form and the report
        QString sortByCode;  // a caption the project gives in both languages
    } cases[] = {
        {"en", QStringLiteral("Search Something ..."), QStringLiteral("Edit"), QStringLiteral("Total : 7"),
         QStringLiteral("Run User Actions"), QStringLiteral("Code")},
        {"tr", QStringLiteral("Bir Şey Ara..."), QStringLiteral("Düzenle"), QStringLiteral("Toplam : 7"),
         QStringLiteral("Run User Actions"), QStringLiteral("Kod")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        services::ScopedUILanguage ui(QLatin1String(c.language));
        T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtSingle);
        ASSERT_TRUE(f.ListViewSearchBox);
        EXPECT_EQ(f.ListViewSearchBox->TextPrompt(), c.search);
        EXPECT_EQ(f.FormListView->Items()->Item(2)->Data(QStringLiteral("BTN_EDIT")).toString(), c.edit);
        EXPECT_EQ(f.FormListView->DeleteButtonText(), c.edit);
        EXPECT_EQ(f.BtnUserActions->Text(), c.userActions);
        ASSERT_GT(f.CmbSortField->Items()->Count(), 0);
        EXPECT_EQ(f.CmbSortField->Items()->Strings(0), c.sortByCode);

        // A basket for the shop. Its pear thread brings an amount of 4, so typing 3 into the
        // apple's amount gives a total of 7, written in the language's words.
        form.reset(CreateTemplateForm(services::ftItems, nullptr));
        form->CallListObject = host::loAlListView;
        form->BackFormSelectedFilter = QStringLiteral("Customer_GUID = '%1'").arg(kShop);
        form->SetFormOptions();
        form->LoadFormOnStyle(host::fdtBasket);
        ASSERT_GT(form->FormListBasket->Count(), 0);
        auto *amount = qobject_cast<host::controls::TSkinFMXEdit *>(
            form->FormListBasket->ListItems(0)->FindComponent(QStringLiteral("EdtAmount")));
        amount->SetText(QStringLiteral("3"));  // beside the pear's 4 of the shop's thread
        (void)amount->OnChangeTracking.fire(amount);
        EXPECT_EQ(form->LblTotal->Text(), c.total);
    }
}

TEST_F(TemplateList, UserActionsRunTheirScripts)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // The project gives three user actions, in this order.
    EXPECT_EQ(f.UserActionNames(), (QStringList{"MARK", "EMPTY", "BROKEN"}));
    EXPECT_TRUE(f.PnlFormActions->Visible());
    // EMPTY leaves the global text empty; MARK sets it to "marked".
    f.CmbUserActionList->SetItemIndex(1);
    f.BtnUserActionsClick();
    EXPECT_EQ(app().fGlobalVariableString, QString());
    f.CmbUserActionList->SetItemIndex(0);
    f.BtnUserActionsClick();
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("marked"));
    // Products have no user actions, so their action panel stays hidden.
    EXPECT_FALSE(open(services::ftProducts, host::fdtNone).PnlFormActions->Visible());
}

// ------------------------------------------------------------------- basket

class TemplateBasket : public TemplateList, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // With the parameter true the suite runs with Turkish number formats, which use a comma
        // for decimals; with false it uses English formats. saved is taken when the fixture is
        // made, before SetUp, and is put back in TearDown.
        rtl::setDefaultFormatSettings(GetParam() ? rtl::turkishFormatSettings() : rtl::englishFormatSettings());
    }
    void TearDown() override { rtl::setDefaultFormatSettings(saved); }
    rtl::FormatSettings saved = rtl::defaultFormatSettings();

    T_FrmBaseTemplateForm &openBasket()
    {
        // A basket of items for the shop. The calling filter names the shop's customer, and
        // SelectedInfo holds the shop as the chosen customer.
        form.reset(CreateTemplateForm(services::ftItems, nullptr));
        form->CallListObject = host::loAlListView;
        form->BackFormSelectedFilter = QStringLiteral("Customer_GUID = '%1'").arg(kShop);
        services::SetSelectedInfo(*services::SelectedInfo, services::ftCustomers, kShop, QStringLiteral("C1"),
                                  QStringLiteral("Corner shop"));
        form->SetFormOptions();
        form->LoadFormOnStyle(host::fdtBasket);
        return *form;
    }
    void type(int row, const char *edit, const QString &text)
    {
        // Sets the text of an edit in a row and fires its change tracking, as typing does.
        auto *control = qobject_cast<host::controls::TSkinFMXEdit *>(
            form->FormListBasket->ListItems(row)->FindComponent(QLatin1String(edit)));
        control->SetText(text);
        (void)control->OnChangeTracking.fire(control);
    }
    // Thread amounts of the shop's threads by item.
    QMap<QString, double> shopAmounts() const
    {
        // Reads the shop's threads from the cloud, not from the form, keyed by item GUID.
        QMap<QString, double> amounts;
        auto threads = services::ListOfFirmProjectThreads(QString(), QStringLiteral("Customer_GUID = '%1'").arg(kShop));
        for (threads->first(); !threads->eof(); threads->next())
            amounts[threads->fieldByName(QStringLiteral("Thread_Item_GUID")).asString()] =
                threads->fieldByName(QStringLiteral("Thread_Amount")).asFloat();
        return amounts;
    }
    // The decimal mark of the suite's locale.
    QString mark() const { return GetParam() ? QStringLiteral(",") : QStringLiteral("."); }
};

TEST_P(TemplateBasket, RowsArePrefilledAndTheTotalFollowsTheAmounts)
{
    T_FrmBaseTemplateForm &f = openBasket();
    // There are three items. The pear's thread prefills its amount of 4 and quantity of 2; the
    // apple has no thread.
    ASSERT_EQ(f.FormListBasket->Count(), 3);
    const std::vector<TBasketRowValues> rows = f.BasketRows();
    EXPECT_EQ(rows[1].RecordGUID, kPear);
    EXPECT_EQ(BasketNumber(rows[1].Amount), 4);
    EXPECT_EQ(BasketNumber(rows[1].Quantity), 2);
    EXPECT_EQ(rows[0].Amount, QString());
    // A quantity alone leaves the total empty, because the total follows only the amounts.
    type(0, "EdtQuantity", QStringLiteral("7"));
    EXPECT_EQ(f.LblTotal->Text(), QString());
    // 1.5 beside the pear's 4 gives 5.5, shown with the locale's decimal mark.
    type(0, "EdtAmount", QStringLiteral("1") + mark() + QStringLiteral("5"));
    EXPECT_EQ(f.LblTotal->Text(), QStringLiteral("Total : 5") + mark() + QStringLiteral("5"));
}

TEST_P(TemplateBasket, RowsLieOnAlternatingGrounds)
{
    T_FrmBaseTemplateForm &f = openBasket();
    ASSERT_GE(f.FormListBasket->Count(), 3);
    f.SetClientWidth(600);
    f.SetClientHeight(700);
    f.Show();
    QCoreApplication::processEvents();
    // The colours are read from a grab of the whole window.
    const QImage shot = f.window()->grab().toImage();
    // The row's left edge, beside its symbol, halfway down.
    const auto groundOf = [&](int row) {
        QWidget *item = f.FormListBasket->ListItems(row)->view();
        const QPoint spot = item->mapTo(f.window(), QPoint(1, item->height() / 2));
        // The alpha is forced to opaque so the pixel compares with the colour constants.
        return shot.pixel(spot) | 0xFF000000u;
    };
    // Rows alternate from the first one: rows 0 and 2 lie on kBasketRowColour and row 1 on the
    // alternate colour.
    EXPECT_EQ(groundOf(0), detail::kBasketRowColour);
    EXPECT_EQ(groundOf(1), detail::kBasketAlternateRowColour);
    EXPECT_EQ(groundOf(2), detail::kBasketRowColour);
    f.Hide();
}

TEST_P(TemplateBasket, PostUpdatesExistingRowsAndAddsPositiveOnes)
{
    T_FrmBaseTemplateForm &f = openBasket();
    // The apple gets 2.5, written with the locale's mark, and the pear, which already has a
    // thread, gets 0.
    type(0, "EdtAmount", QStringLiteral("2") + mark() + QStringLiteral("5"));
    type(1, "EdtAmount", QStringLiteral("0"));
    clearRequests();
    f.BtnPostClick();
    // One InsertUpdatePThread posts both rows, and then the threads are listed again, with no
    // message shown.
    EXPECT_EQ(procedures(), (QStringList{"InsertUpdatePThread", "ListOfFirmProjectThreads"}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'\n').toStdString();
    const QMap<QString, double> amounts = shopAmounts();
    // The shop now has two threads: the new apple thread and the pear thread set to 0.
    EXPECT_EQ(amounts.size(), 2);
    EXPECT_DOUBLE_EQ(amounts.value(kListApple), 2.5);
    EXPECT_DOUBLE_EQ(amounts.value(kPear), 0);
    ASSERT_TRUE(f.TemplateSuccessScreen);

    // The apple row now exists: a second post updates it, adds no other.
    type(0, "EdtAmount", QStringLiteral("3"));
    f.BtnPostClick();
    // Still two threads, with the apple's amount now 3.
    EXPECT_EQ(shopAmounts().size(), 2);
    EXPECT_DOUBLE_EQ(shopAmounts().value(kListApple), 3);
}

TEST_P(TemplateBasket, WithoutACallingRecordNoOtherThreadIsRewritten)
{
    // No calling filter means no thread query, so the pear's edits start empty.
    form.reset(CreateTemplateForm(services::ftItems, nullptr));
    form->CallListObject = host::loAlListView;
    form->SetFormOptions();
    form->LoadFormOnStyle(host::fdtBasket);
    EXPECT_EQ(form->FormThreadDataQry(), nullptr);
    EXPECT_EQ(form->BasketRows()[1].Amount, QString());
    type(1, "EdtAmount", QStringLiteral("9"));
    form->BtnPostClick();
    // The shop's pear thread keeps its amount; a new thread is made.
    EXPECT_DOUBLE_EQ(shopAmounts().value(kPear), 4);
}

TEST_P(TemplateBasket, AFailedPostKeepsTheInput)
{
    T_FrmBaseTemplateForm &f = openBasket();
    type(0, "EdtAmount", QStringLiteral("5"));
    // The cloud becomes unreachable only after the basket has loaded.
    setSetting(services::kProbePort, 0);
    f.BtnPostClick();
    // No success screen appears, an "Error" message is shown, and the typed 5 is still in the
    // apple's row.
    EXPECT_FALSE(f.TemplateSuccessScreen);
    EXPECT_TRUE(dialogs.messages().contains(QStringLiteral("Error")));
    EXPECT_EQ(f.BasketRows()[0].Amount, QStringLiteral("5"));
}

// The keyboard fills the basket in as the eye reads it: it starts in the
// first row's quantity, Tab goes down each row's five amounts and on to the
// next row, then to the post button and the action row, round to the sort
// choice and the basket's search; typed amounts count, and Escape goes back
// to the screen the basket was opened from.
TEST_P(TemplateBasket, TheKeyboardWalksTheRowsAndEscapeGoesBack)
{
    // A calling form is shown first, so Escape has somewhere to go back to.
    toolkit::TForm caller(nullptr);
    caller.Show();
    T_FrmBaseTemplateForm &f = openBasket();
    f.BackForm = &caller;
    ASSERT_EQ(f.FormListBasket->Count(), 3);
    ASSERT_TRUE(f.PnlFormActions->Visible());
    f.Show();
    QApplication::setActiveWindow(f.window());
    QCoreApplication::processEvents();
    // Row and edit for a row's amount, else the control's name.
    const auto focused = [&f] {
        const QWidget *focus = f.window()->focusWidget();
        for (int row = 0; row < f.FormListBasket->Count(); ++row)
            for (const char *name : detail::kBasketEdits) {
                // A row's edits are checked in the order of kBasketEdits; focus on an edit's view,
                // or on anything inside it, counts.
                auto *edit = qobject_cast<toolkit::TControl *>(
                    f.FormListBasket->ListItems(row)->FindComponent(QLatin1String(name)));
                if (focus && (focus == edit->view() || edit->view()->isAncestorOf(focus)))
                    return QStringLiteral("%1.%2").arg(row).arg(QLatin1String(name));
            }
        return tabwalk::FocusedControlName(f);
    };
    // The basket opens with the focus in the first row's quantity.
    EXPECT_EQ(focused().toStdString(), "0.EdtQuantity");
    QStringList amounts;
    for (int row = 0; row < 3; ++row)
        for (const char *name : detail::kBasketEdits)
            amounts << QStringLiteral("%1.%2").arg(row).arg(QLatin1String(name));
    // Tab passes through every row's five edits, starting from 0.EdtPiece. It then visits the post
    // button, the action choice and its button, the sort choice and the search box, and returns to
    // the first quantity.
    const QStringList expected =
        amounts.mid(1) + QStringList{QStringLiteral("BtnPost"), QStringLiteral("CmbUserActionList"),
                                     QStringLiteral("BtnUserActions"), QStringLiteral("CmbSortField"),
                                     QStringLiteral("FormSearchBox"), QStringLiteral("0.EdtQuantity")};
    QStringList walked;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        tabwalk::PressKey(*f.BtnPost, Qt::Key_Tab);
        walked << focused();
    }
    EXPECT_EQ(walked.join(u',').toStdString(), expected.join(u',').toStdString());

    // Three Tabs from the first quantity pass the piece and the discount and reach the amount.
    for (int i = 0; i < 3; ++i)
        tabwalk::PressKey(*f.BtnPost, Qt::Key_Tab);
    ASSERT_EQ(focused().toStdString(), "0.EdtAmount");
    // Typing 2 there gives 2 plus the pear's 4, a total of 6.
    tabwalk::TypeHere(*f.BtnPost, QStringLiteral("2"));
    EXPECT_EQ(f.LblTotal->Text().toStdString(), "Total : 6");

    // An amount typed and not posted: Escape asks first; No keeps the
    // basket and the amount.
    dialogs.answerNo();
    tabwalk::PressKey(*f.BtnPost, Qt::Key_Escape);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, services::PickLangText(shell::kDiscardEntriesQuestion));
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(f.LblTotal->Text().toStdString(), "Total : 6");
    // Yes closes the form and empties the basket. No answer is left over, so exactly two questions
    // were asked.
    dialogs.answerYes();
    tabwalk::PressKey(*f.BtnPost, Qt::Key_Escape);
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.FormListBasket->Count(), 0);
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    caller.Hide();
}

// The basket's search box lies in the basket above its rows; typing keeps
// the rows whose name holds the text, in the first places, while the rows
// out of sight keep their amounts for the post.
TEST_P(TemplateBasket, ItsSearchBoxLiesAboveTheRowsAndKeepsTheMatchingOnes)
{
    T_FrmBaseTemplateForm &f = openBasket();
    f.SetClientWidth(600);
    f.SetClientHeight(700);
    f.Show();
    QApplication::setActiveWindow(f.window());
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.FormSearchBox->Visible());
    // The search box is a child of the basket's view and lies wholly above the first row.
    EXPECT_TRUE(f.FormListBasket->view()->isAncestorOf(f.FormSearchBox->view()));
    const auto placed = [&f](toolkit::TControl &control) {
        QWidget *view = control.view();
        return QRect(view->mapTo(f.window(), QPoint(0, 0)), view->size());
    };
    const QRect box = placed(*f.FormSearchBox);
    const QRect firstRow = placed(*f.FormListBasket->ListItems(0));
    EXPECT_FALSE(box.intersects(firstRow));
    EXPECT_LE(box.bottom(), firstRow.top());

    windowinput::Click(*f.FormSearchBox);
    // "PE" keeps only the pear row, whatever the case.
    tabwalk::TypeHere(*f.FormSearchBox, QStringLiteral("PE"));
    QCoreApplication::processEvents();
    QStringList shown;
    for (int row = 0; row < f.FormListBasket->Count(); ++row)
        if (f.FormListBasket->ListItems(row)->Visible())
            shown << f.FormListBasket->ListItems(row)->Text();
    EXPECT_EQ(shown.join(u',').toStdString(), "Pear");
    // The pear row moves up into the first row's place.
    EXPECT_EQ(placed(*f.FormListBasket->ListItems(1)).top(), firstRow.top());
    // The one row left is the first in sight: it lies on the first ground.
    QWidget *pear = f.FormListBasket->ListItems(1)->view();
    const QImage shot = f.window()->grab().toImage();
    EXPECT_EQ(shot.pixel(pear->mapTo(f.window(), QPoint(1, pear->height() / 2))) | 0xFF000000u,
              detail::kBasketRowColour);
    // BasketRows still gives all three items, the hidden ones included.
    EXPECT_EQ(f.BasketRows().size(), 3u);
    f.Hide();
}

// Runs every basket test twice, with English and with Turkish formats, naming each run after its
// locale.
INSTANTIATE_TEST_SUITE_P(Locales, TemplateBasket, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Turkish" : "English"; });

// --------------------------------------------------------------------- CSV

TEST_F(TemplateList, CsvExportOfThePlainListAndOfTheBasket)
{
    QList<QUrl> openedFiles;
    // URLs that the export asks to open are collected instead of opened.
    toolkit::TScopedUrlOpener opener([&](const QUrl &url) {
        openedFiles << url;
        return true;
    });
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // The file name is made from the browse text; here the file comes out as North___Items.csv in
    // the application's files path.
    f.LblBrowse->SetText(QStringLiteral("North\\..\\Items"));
    f.ListViewToExcel();
    const QString path = app().fAppFilesPath + QStringLiteral("North___Items.csv");
    ASSERT_EQ(openedFiles, QList<QUrl>{QUrl::fromLocalFile(path)});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each row becomes one CRLF-ended line: the six texts in the order of kRowTexts, then the GUID
    // and the code. The apple's sub text holds ';' and '"', so it is quoted with its quotes
    // doubled. The pear's footer is 51 characters and the quince's 50.
    const QByteArray expected = QStringLiteral(
        "Apple;\"Fruit; \"\"red\"\" \\ Zo\u00eb's\";12 kg;;;;%1;A1\r\n"
        "Pear Williams;B2;;;%2;;%3;B2\r\n"
        "Quince;C3;;;%4;;%5;C3\r\n")
        .arg(kListApple, QString(51, u'x'), kPear, QString(50, u'y'), kQuince).toUtf8();
    EXPECT_EQ(file.readAll(), expected);

    // The styled list writes nothing.
    openedFiles.clear();
    open(services::ftItems, host::fdtNone, host::loProListView).ListViewToExcel();
    EXPECT_TRUE(openedFiles.isEmpty());

    // The basket: the six texts and the amount, named after the kind.
    T_FrmBaseTemplateForm &basket = open(services::ftItems, host::fdtBasket, host::loAlListView);
    basket.ListViewToExcel();
    // The basket file is named after the kind's list. Its first line is the apple's six texts
    // followed by an empty amount.
    QFile basketFile(app().fAppFilesPath + QStringLiteral("Item List.csv"));
    ASSERT_TRUE(basketFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(basketFile.readAll().split('\n').first(),
              QStringLiteral("Apple;\"Fruit; \"\"red\"\" \\ Zo\u00eb's\";12 kg;;;;\r").toUtf8());
}

} // namespace
} // namespace shell::templates

namespace shell::templates {
namespace {

// --------------------------------------------------------- progress screen

TEST_F(TemplateList, ProgressScreenIsReplacedOnEachShowingAndKeptWhenHidden)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    QPointer<TFrmProgressScreen> screen;
    HideProgressScreen(screen);  // none shown yet: nothing happens
    // Showing makes a screen that is owned by the form and covers it.
    ShowProgressScreen(screen, f);
    QPointer<TFrmProgressScreen> first = screen;
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->Visible());
    EXPECT_EQ(first->Owner(), &f);
    EXPECT_EQ(first->Align(), toolkit::TAlignLayout::Contents);
    // Hiding keeps the screen; it only becomes invisible.
    HideProgressScreen(screen);
    EXPECT_TRUE(first);
    EXPECT_FALSE(first->Visible());
    // Showing again deletes the kept screen, so its QPointer reads null. The new screen has a body
    // at 0.9 opacity and a centre 220 wide.
    ShowProgressScreen(screen, f);
    EXPECT_FALSE(first);
    EXPECT_TRUE(screen->Visible());
    EXPECT_EQ(screen->RecBody->Opacity(), 0.9f);
    EXPECT_EQ(screen->LytCenter->Width(), 220);
}

// ------------------------------------------------------------ opening road

// A script opens the items list through the application object; the test's
// opener makes the form as the project's opener does and keeps it open.
TEST_F(TemplateList, AScriptOpensTheItemsListAndPicksARecordForAThread)
{
    int threadEntries = 0;
    TemplateScreens().ShowThreadEntry = [&](T_FrmBaseTemplateForm &list) {
        ++threadEntries;
        app().fGlobalVariableString = list.FormNameFieldValue;
    };
    // Opens the form as a project's opener would, taking the kind, display, record option and
    // filter option from the script's call, and keeps the form in the fixture.
    app().OpenFormEvent = [this](int kind, int display, int record, int filter) {
        form.reset(CreateTemplateForm(kind, nullptr));
        form->SetCaption(services::PickLangText(TemplateFormCaption(kind)));
        form->CallRecordOption = host::TFormRecordOption(record);
        form->CallFilterOption = host::TFormFilterOption(filter);
        form->SetFormOptions();
        form->LoadFormOnStyle(host::TFormDisplayType(display));
        form->Show();
    };
    // The script's call gives kind 1 and display 1, with 0 for both the record option and the
    // filter option.
    ASSERT_TRUE(app().ExecScriptInNewScripter(QStringLiteral("begin\r\n  Morvane.OpenForm(1, 1, 0, 0);\r\nend;")));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->Caption(), QStringLiteral("Items"));
    ASSERT_EQ(form->FormListView->Items()->Count(), 3);
    // With a search text set, a sort click (descending by code) brings the quince to the first
    // place.
    form->ListViewSearchBox->SetText(QStringLiteral("quince"));
    form->BtnSortDataClick();
    EXPECT_EQ(plainTexts("MAIN_TEXT").first(), QStringLiteral("Quince"));
    // Clicking the quince opens the thread entry with the quince as the chosen item.
    clickRow(0);
    EXPECT_EQ(threadEntries, 1);
    EXPECT_EQ(app().fGlobalVariableString, QStringLiteral("Quince"));
    EXPECT_EQ(services::SelectedInfo->Rec_Item_GUID, kQuince);
    form->Hide();
}

// --------------------------------------------------------------- pictures

QImage shoot(T_FrmBaseTemplateForm &form, const char *name)
{
    // Shows the form and grabs its window. The picture is saved in the test work folder under the
    // given name, the form is hidden again, and the picture is returned.
    form.Show();
    const QImage picture = form.window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/") + QLatin1String(name));
    form.Hide();
    return picture;
}

// Whether a pixel of about that colour lies in the rectangle.
bool holdsColour(const QImage &picture, const QRect &area, QColor colour)
{
    // Scans only the part of the rectangle that lies inside the picture. A pixel counts when each
    // channel is within 29 of the colour.
    for (int y = qMax(0, area.top()); y <= qMin(picture.height() - 1, area.bottom()); ++y)
        for (int x = qMax(0, area.left()); x <= qMin(picture.width() - 1, area.right()); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (qAbs(pixel.red() - colour.red()) < 30 && qAbs(pixel.green() - colour.green()) < 30 &&
                qAbs(pixel.blue() - colour.blue()) < 30)
                return true;
        }
    return false;
}

TEST_F(TemplateList, PicturesOfThePlainStyledAndBasketLists)
{
    T_FrmBaseTemplateForm &plain = open(services::ftItems, host::fdtNone);
    const QImage plainPicture = shoot(plain, "template_list_plain.png");
    // The apple's red symbol sits at the left of the first row.
    const QPoint list = plain.FormListView->view()->mapTo(plain.window(), QPoint(0, 0));
    // Within 40 by 115 pixels, starting 30 below the list's top-left corner, a red pixel marks the
    // apple's symbol.
    EXPECT_TRUE(holdsColour(plainPicture, QRect(list.x(), list.y() + 30, 40, 115), QColor(255, 0, 0)));

    shoot(open(services::ftItems, host::fdtNone, host::loProListView), "template_list_styled.png");

    T_FrmBaseTemplateForm &basket = open(services::ftItems, host::fdtBasket, host::loAlListView);
    const QImage basketPicture = shoot(basket, "template_basket.png");
    EXPECT_TRUE(basket.RecBottomBar->Visible());
    const QPoint bottom = basket.RecBottomBar->view()->mapTo(basket.window(), QPoint(0, 0));
    // Near its left edge, the basket's bottom bar shows a light grey.
    EXPECT_TRUE(holdsColour(basketPicture, QRect(bottom.x(), bottom.y() + 10, 40, 20), QColor(0xE0, 0xE0, 0xE0)));
}

// A project theme: its picture fills the form, and the add button and the
// styled rows' edit buttons take its main colour.
TEST_F(TemplateList, TheProjectThemeFillsTheFormAndColoursItsButtons)
{
    // Clears the cached theme styles before the test. After the test, once pending tasks end, it
    // clears them again, so this theme reaches no other test.
    struct ForgetThemes {
        ForgetThemes() { ForgetThemeStyles(); }
        ~ForgetThemes()
        {
            platform::waitForTasks();
            ForgetThemeStyles();
        }
    } forgetThemes;
    // The stand-in's generated tile is (30, 120, 200).
    cloud.control("POST", QStringLiteral("seed"), {{"images", {{"theme_tile.png", nullptr}}}});
    // Adds a theme parameter to the project's parameters: the main colour goes in Value_Str and
    // the tile's address in Value_Text.
    auto params = nlohmann::ordered_json::parse(app().Global_ProjectParamJSON.toStdString());
    params.push_back({{"Module_Name", "USERDEFINEDPARAMS"},
                      {"Param_Name", "Morvane_Theme"},
                      {"Value_Str", "#C0208A"},
                      {"Value_Text", (httpsBase() + QStringLiteral("/media/theme_tile.png")).toStdString()},
                      {"Value_Integer", 0}});
    app().Global_ProjectParamJSON = QString::fromStdString(params.dump());

    T_FrmBaseTemplateForm &themed = open(services::ftItems, host::fdtNone, host::loProListView, host::froAddNew);
    // The theme picture loads in a task, so tasks are awaited before the form's fill is checked.
    platform::waitForTasks();
    QCoreApplication::processEvents();
    // The form is filled with the tile picture, tiled and stretched.
    EXPECT_EQ(themed.Fill()->Kind(), toolkit::TBrushKind::Bitmap);
    EXPECT_EQ(themed.Fill()->Bitmap()->WrapMode(), toolkit::TWrapMode::TileStretch);
    const QImage picture = shoot(themed, "template_list_themed.png");
    const QColor main(0xC0, 0x20, 0x8A);

    ASSERT_TRUE(themed.BtnAddNewRecord->Visible());
    const QPoint add = themed.BtnAddNewRecord->view()->mapTo(themed.window(), QPoint(0, 0));
    // Six pixels into the add button, the colour is exactly the theme's main colour.
    EXPECT_EQ(picture.pixelColor(add + QPoint(6, 6)), main);
    // The first row's edit button sits at its right edge.
    const QPoint list = themed.FormProlistView->view()->mapTo(themed.window(), QPoint(0, 0));
    const int listWidth = themed.FormProlistView->view()->width();
    // Within the last 70 pixels of the first styled row, the edit button shows the main colour.
    EXPECT_TRUE(holdsColour(picture, QRect(list.x() + listWidth - 70, list.y() + 10, 60, 110), main));
    // The top bar lets the form's picture through.
    const QPoint bar = themed.LytTopBar->view()->mapTo(themed.window(), QPoint(0, 0));
    EXPECT_TRUE(holdsColour(picture, QRect(bar.x() + 60, bar.y() + 2, 8, 8), QColor(30, 120, 200)));
}

} // namespace
} // namespace shell::templates

namespace shell::templates {
namespace {

// A clock whose waits last until the test lets them end, so that a pool
// task's pause outlasts what the test does meanwhile.
class PickWaitGate final : public platform::Clock {
public:
    // Blocks the calling thread until open() is called. Once the gate is open, every later sleep
    // returns at once.
    void sleep(int) override
    {
        QMutexLocker lock(&mutex_);
        while (!open_)
            opened_.wait(&mutex_);
    }
    // Time stands still for this clock.
    qint64 monotonicMs() const override { return 0; }
    void open()
    {
        // Wakes every thread waiting in sleep.
        QMutexLocker lock(&mutex_);
        open_ = true;
        opened_.wakeAll();
    }

private:
    QMutex mutex_;
    QWaitCondition opened_;
    bool open_ = false;
};

TEST_F(TemplateList, AFormGoneBeforeTheDelayedPickIsNotTouched)
{
    int threadEntries = 0;
    TemplateScreens().ShowThreadEntry = [&](T_FrmBaseTemplateForm &) { ++threadEntries; };
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtSingle);
    // The gate keeps the pick's delay going while the form is destroyed.
    PickWaitGate gate;
    {
        // The gate is the clock only inside this block.
        platform::ScopedClock slowPick(gate);
        templatestest::ClickListRow(*f.FormListView, 0);
        form.reset();
        // The delay ends after the form is gone, so the pick must then open nothing.
        gate.open();
        platform::waitForTasks();
    }
    EXPECT_EQ(threadEntries, 0);
}

TEST_F(TemplateList, CustomRecordsComeFromTheCustomDataSource)
{
    // Custom open parameters name the fields of a record source that the test builds from JSON.
    host::TOpenFormParams params;
    params.CustomFormDisplayName = QStringLiteral("Stock List");
    params.CustomFormGUIDFieldName = QStringLiteral("Stock_GUID");
    params.CustomFormNameFieldName = QStringLiteral("Stock_Name");
    params.CustomFormCodeFieldName = QStringLiteral("Stock_Code");
    params.CustomFormReferenceFieldName = QStringLiteral("Stock_Ref");
    params.CustomParamID = QStringLiteral(".S1");
    services::TMvJSONQuery source;
    source.LoadFromJSONText(QStringLiteral(R"([{"Stock_GUID":"S-1","Stock_Name":"Shelf","Stock_Code":"SH"}])"));
    params.CustomDataSource = &source;

    form.reset(CreateTemplateForm(services::ftBaseCustoms, nullptr));
    // The template name stays empty until SetupTemplate, which joins "BaseCustoms" and the
    // parameter ID.
    EXPECT_EQ(form->fFormTemplateName(), QString());
    form->CustomOpenParams = &params;
    form->SetupTemplate(services::ftBaseCustoms);
    EXPECT_EQ(form->fFormTemplateName(), QStringLiteral("BaseCustoms.S1"));
    EXPECT_EQ(form->FieldNames().Reference, QStringLiteral("Stock_Ref"));
    clearRequests();
    form->SetFormOptions();
    form->LoadFormOnStyle(host::fdtNone);
    // The records come from the source, so no procedure is called.
    EXPECT_EQ(procedures(), QStringList());
    EXPECT_EQ(plainTexts("MAIN_TEXT"), QStringList{"Shelf"});
    // The detail joins the custom GUID and code fields with ';'.
    EXPECT_EQ(form->FormListView->Items()->Item(0)->Detail(), QStringLiteral("S-1;SH"));
}

TEST_F(TemplateList, AFailingUserActionShowsTheScriptLog)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // The third action's script fails, and the message shown is the script log.
    f.CmbUserActionList->SetItemIndex(2);
    f.BtnUserActionsClick();
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last(), app().LocalScripterLog);
}

} // namespace
} // namespace shell::templates

namespace shell::templates {
namespace {

TEST_F(TemplateList, ListFormsOfOneOwnerTakeDistinctNames)
{
    toolkit::TComponent owner(nullptr);
    T_FrmBaseTemplateForm *items = CreateTemplateForm(services::ftItems, &owner);
    T_FrmBaseTemplateForm *customers = CreateTemplateForm(services::ftCustomers, &owner);
    EXPECT_EQ(items->Name(), QStringLiteral("FrmBaseTemplateForm"));
    // The second form made for the same owner gets the _1 suffix, so the names under one owner
    // stay distinct.
    EXPECT_EQ(customers->Name(), QStringLiteral("FrmBaseTemplateForm_1"));
    EXPECT_EQ(items->Owner(), &owner);
}

} // namespace
} // namespace shell::templates

// ------------------------------------------------------------- gestures

namespace shell::templates {
namespace {

QPointF rowCentre(toolkit::TListView &list, int row)
{
    // The centre of a row's rectangle, in the coordinates of the list's viewport.
    return QRectF(list.listWidget()->visualRect(list.listWidget()->model()->index(row, 0))).center();
}

TEST_F(TemplateList, ASwipedRowOffersEditWhichOpensTheRecordAndDeletesNothing)
{
    QStringList opened;
    TemplateScreens().ShowTemplateDetail = [&](T_FrmBaseTemplateForm &caller) { opened << caller.EditGUIDFieldValue; };
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtSingle);
    f.Show();
    QWidget *rows = f.FormListView->listWidget()->viewport();
    // The swipe button says Edit, not delete.
    EXPECT_EQ(f.FormListView->DeleteButtonText(), QStringLiteral("Edit"));
    // A 150-pixel drag to the left on the pear row reveals its button.
    toolkit::testsupport::DragOn(rows, rowCentre(*f.FormListView, 1), rowCentre(*f.FormListView, 1) - QPointF(150, 0));
    ASSERT_EQ(f.FormListView->swipedRow(), 1);
    const QImage picture = shoot(f, "template_list_swipe.png");
    f.Show();
    const QRectF button = f.FormListView->deleteButtonRect(
        QRectF(f.FormListView->listWidget()->visualRect(f.FormListView->listWidget()->model()->index(1, 0))));
    const QPoint origin = rows->mapTo(f.window(), QPoint());
    // The button is drawn in its red.
    EXPECT_TRUE(holdsColour(picture, button.toRect().translated(origin), QColor(0xE5, 0x39, 0x35)));

    // Tapping it opens the pear's detail, leaves all three rows in place and closes the swipe.
    toolkit::testsupport::TapOn(rows, button.center());
    EXPECT_EQ(opened, QStringList{kPear});
    EXPECT_EQ(f.FormListView->Items()->Count(), 3);
    EXPECT_EQ(f.FormListView->swipedRow(), -1);
    f.Hide();

    // Without EditRecord.Active a swipe reveals nothing.
    T_FrmBaseTemplateForm &products = open(services::ftProducts, host::fdtSingle);
    products.Show();
    // Products have EditRecord.Active off, so swiping is off, because the list's swipe follows
    // ParamEditRecordIsActive.
    toolkit::testsupport::DragOn(products.FormListView->listWidget()->viewport(), rowCentre(*products.FormListView, 0),
                                 rowCentre(*products.FormListView, 0) - QPointF(150, 0));
    EXPECT_EQ(products.FormListView->swipedRow(), -1);
    products.Hide();
}

TEST_F(TemplateList, PullingThePlainListAtItsTopReloads)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    // A short window, so the list can scroll.
    f.SetClientHeight(330);
    f.Show();
    QWidget *rows = f.FormListView->listWidget()->viewport();
    // A record added in the cloud shows only after a reload.
    ASSERT_TRUE(services::CloudInsertUpdateRecord(services::ftItems, QStringLiteral(R"([{"Item_Code":"D4","Item_Name":"Date"}])")));
    // Dragging 120 pixels down from the list's top pulls and reloads, and the new Date row comes
    // last.
    toolkit::testsupport::DragOn(rows, QPointF(200, 20), QPointF(205, 140));
    EXPECT_EQ(plainTexts("MAIN_TEXT"), (QStringList{"Apple", "Pear Williams", "Quince", "Date"}));

    // Scrolled down, the same drag is no pull.
    f.FormListView->SetScrollViewPos(80);
    ASSERT_GT(f.FormListView->ScrollViewPos(), 0);
    ASSERT_TRUE(services::CloudInsertUpdateRecord(services::ftItems, QStringLiteral(R"([{"Item_Code":"E5","Item_Name":"Elderberry"}])")));
    clearRequests();
    toolkit::testsupport::DragOn(rows, QPointF(200, 20), QPointF(205, 140));
    EXPECT_EQ(plainTexts("MAIN_TEXT").size(), 4);
    // No reload happened: the list still has four rows and no procedure was called.
    EXPECT_EQ(procedures(), QStringList());
    f.Hide();
}

TEST_F(TemplateList, ALongFooterGrowsItsRowWithTheLinesItTakes)
{
    // 51 and 50 characters, in words that wrap.
    const QString longFooter = QStringLiteral("one two three four five six seven eight nine ten el");
    const QString footer = longFooter.left(50);
    host::TOpenFormParams params;
    params.CustomFormGUIDFieldName = QStringLiteral("Stock_GUID");
    params.CustomFormNameFieldName = QStringLiteral("Stock_Name");
    params.CustomFormCodeFieldName = QStringLiteral("Stock_Code");
    services::TMvJSONQuery source;
    // Custom records whose MAINVIEW_FOOTERTEXT fills the row's footer.
    source.LoadFromJSONText(QStringLiteral(R"([{"Stock_GUID":"S-1","Stock_Name":"Long","Stock_Code":"L","MAINVIEW_FOOTERTEXT":"%1"},)"
                                           R"({"Stock_GUID":"S-2","Stock_Name":"Short","Stock_Code":"S","MAINVIEW_FOOTERTEXT":"%2"}])")
                                .arg(longFooter, footer));
    params.CustomDataSource = &source;
    form.reset(CreateTemplateForm(services::ftBaseCustoms, nullptr));
    form->CustomOpenParams = &params;
    form->SetupTemplate(services::ftBaseCustoms);
    form->SetClientWidth(600);
    form->SetFormOptions();
    form->LoadFormOnStyle(host::fdtNone);
    toolkit::TListView &list = *form->FormListView;
    ASSERT_EQ(list.Items()->Count(), 2);
    ASSERT_EQ(longFooter.size(), 51);

    // Footer height: the text laid out in the list's width less its item
    // spaces, plus a line; the row is 90 more.
    const auto expectedHeight = [&list](const QString &text) {
        const auto *footerText = qobject_cast<toolkit::TListItemText *>(
            list.Items()->Item(0)->Objects()->FindDrawable(QStringLiteral("FOOTER_TEXT")));
        const QFontMetricsF metrics(footerText->Font()->toQFont());
        const float width = list.Width() - list.ItemSpaces()->Left() - list.ItemSpaces()->Right();
        const QRectF laidOut =
            metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
        return qRound(laidOut.height() + metrics.height()) + 90;
    };
    const int wide = list.Items()->Item(0)->Height();
    EXPECT_EQ(wide, expectedHeight(longFooter));
    // The 50-character footer leaves its row at height 0, which the list draws at 115.
    EXPECT_EQ(list.Items()->Item(1)->Height(), 0);
    EXPECT_EQ(list.listWidget()->visualRect(list.listWidget()->model()->index(0, 0)).height(), wide);
    EXPECT_EQ(list.listWidget()->visualRect(list.listWidget()->model()->index(1, 0)).height(), 115);

    // Narrower, the footer takes more lines and its row grows with them.
    form->SetClientWidth(150);
    // The new width reaches the footer through the list's update-objects handler, which measures
    // it again.
    EXPECT_GT(list.Items()->Item(0)->Height(), wide);
    EXPECT_EQ(list.Items()->Item(0)->Height(), expectedHeight(longFooter));
    EXPECT_EQ(list.Items()->Item(1)->Height(), 0);
}

// The styled list over a custom data source whose second record has a
// picture (a thumbnail of size 200), with edit buttons and pictures on.
class StyledTemplateList : public TemplateList {
protected:
    StyledTemplateList()
    {
        // Media addresses point at the cloud's HTTPS port.
        const QString media = QStringLiteral("https://127.0.0.1:%1/media/").arg(cloud.httpsPort());
        // Both the picture and its _200 thumbnail are seeded.
        cloud.control("POST", QStringLiteral("seed"),
                      cloudtest::ControlJson::parse(R"({"images": {"pear.jpg": null, "pear_200.JPG": null}})"));
        source.LoadFromJSONText(
            QStringLiteral(R"([{"Stock_GUID":"S-1","Stock_Name":"Shelf","Stock_Code":"SH","MetaFile_LINK":""},)"
                           R"({"Stock_GUID":"S-2","Stock_Name":"Pear","Stock_Code":"PE","MetaFile_LINK":"%1pear.jpg"}])")
                .arg(media));
        params.CustomFormGUIDFieldName = QStringLiteral("Stock_GUID");
        params.CustomFormNameFieldName = QStringLiteral("Stock_Name");
        params.CustomFormCodeFieldName = QStringLiteral("Stock_Code");
        params.CustomDataSource = &source;
        form.reset(CreateTemplateForm(services::ftBaseCustoms, nullptr));
        form->CustomOpenParams = &params;
        form->SetupTemplate(services::ftBaseCustoms);
        form->SetClientWidth(600);
        form->SetClientHeight(700);
        form->CallListObject = host::loProListView;
        form->SetFormOptions();
        // Editing and pictures are switched on after SetFormOptions, so LoadFormOnStyle fills the
        // list with them on. "_200" asks for the thumbnail, as the pear's PicGroupText shows.
        form->ParamEditRecordIsActive = true;
        form->ParamImageInListView = true;
        form->ParamImageSizeInListView = QStringLiteral("_200");
        form->LoadFormOnStyle(host::fdtNone);
        form->Show();
    }
    ~StyledTemplateList() override
    {
        // The form is only hidden here; the base fixture destroys it afterwards.
        if (form)
            form->Hide();
    }
    // A point of item `row` (list viewport pixels) on the designer panel's
    // control of that name ("": on the panel itself).
    QPoint pointOn(int row, const QString &name) const
    {
        // Scans the row in 3-pixel steps and asks the designer panel which control lies at each
        // point. The first point on a control with that name is returned, in viewport pixels. If
        // none is found, the test fails and the row's centre is used.
        toolkit::TListViewWidget &widget = *form->FormProlistView->listWidget();
        const QRect box = widget.visualRect(widget.model()->index(row, 0));
        for (int y = 2; y < box.height(); y += 3)
            for (int x = 2; x < box.width(); x += 3) {
                toolkit::TControl *child = form->ProListDesigner->childAt(QRectF(QPointF(), box.size()), QPointF(x, y));
                if ((child ? child->Name() : QString()) == name)
                    return box.topLeft() + QPoint(x, y);
            }
        ADD_FAILURE() << "nothing named " << name.toStdString() << " in row " << row;
        return box.center();
    }
    void clickOn(int row, const QString &name)
    {
        // Clicks at that point and waits for the tasks the click starts.
        QTest::mouseClick(form->FormProlistView->listWidget()->viewport(), Qt::LeftButton, {}, pointOn(row, name));
        platform::waitForTasks();
    }

    host::TOpenFormParams params;
    services::TMvJSONQuery source;
};

TEST_F(StyledTemplateList, ClicksOnTheEditButtonThePictureAndElsewhere)
{
    QStringList opened;
    TemplateScreens().ShowTemplateDetail = [&](T_FrmBaseTemplateForm &caller) { opened << caller.EditGUIDFieldValue; };
    QList<QUrl> shown;
    // URLs that the picture click opens are collected.
    toolkit::TScopedUrlOpener opener([&](const QUrl &url) {
        shown << url;
        return true;
    });
    // The pear's picture link is the thumbnail's address, and its picture has loaded.
    host::TSkinItem *pear = form->FormProlistView->Item(1);
    EXPECT_EQ(pear->PicGroupText(), QStringLiteral("https://127.0.0.1:%1/media/pear_200.JPG").arg(cloud.httpsPort()));
    EXPECT_FALSE(pear->Pic().isNull());
    shoot(*form, "template_list_styled_buttons.png");
    form->Show();

    // The edit button opens the pear's detail.
    clickOn(1, QStringLiteral("BTN_EDIT"));
    EXPECT_EQ(opened, QStringList{"S-2"});
    // The picture opens a local copy, imageTemp.jpg, which holds a readable image.
    clickOn(1, QStringLiteral("IMG_CONTENT"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].toLocalFile().endsWith(QStringLiteral("imageTemp.jpg")));
    EXPECT_FALSE(QImage(shown[0].toLocalFile()).isNull());
    // The first record has no picture: its picture place shows nothing.
    clickOn(0, QStringLiteral("IMG_CONTENT"));
    EXPECT_EQ(shown.size(), 1);

    // Elsewhere: the pick (here only the hook's, which this kind has not).
    int threadEntries = 0;
    TemplateScreens().ShowThreadEntry = [&](T_FrmBaseTemplateForm &) { ++threadEntries; };
    // With the single display, a click elsewhere on the row picks it. The thread entry opens with
    // the pear's GUID and name, and the detail form is not opened again.
    form->CallDisplayType = host::fdtSingle;
    clickOn(1, QStringLiteral("MAIN_TEXT"));
    EXPECT_EQ(threadEntries, 1);
    EXPECT_EQ(form->FormGUIDFieldValue, QStringLiteral("S-2"));
    EXPECT_EQ(form->FormNameFieldValue, QStringLiteral("Pear"));
    EXPECT_EQ(opened, QStringList{"S-2"});
}

TEST_F(StyledTemplateList, PullingTheStyledListReloadsAndEndsThePull)
{
    host::TSkinFMXListView &list = *form->FormProlistView;
    EXPECT_EQ(list.PullDownRefreshPanel()->LoadingCaption(), QStringLiteral("Refreshing ... "));
    // The next load reads a source that holds one quince record.
    services::TMvJSONQuery reloaded;
    reloaded.LoadFromJSONText(QStringLiteral(R"([{"Stock_GUID":"S-3","Stock_Name":"Quince","Stock_Code":"QU"}])"));
    params.CustomDataSource = &reloaded;
    QWidget *viewport = list.listWidget()->viewport();
    // The mouse is pressed and then dragged down in 10-pixel steps to 140, which shows the light
    // grey pull panel at the top.
    toolkit::testsupport::SendMouse(viewport, QEvent::MouseButtonPress, QPointF(300, 20), Qt::LeftButton, Qt::LeftButton);
    for (int y = 30; y <= 140; y += 10)
        toolkit::testsupport::SendMouse(viewport, QEvent::MouseMove, QPointF(300, y), Qt::NoButton, Qt::LeftButton);
    const QImage pulled = shoot(*form, "template_list_styled_pull.png");
    form->Show();
    const QPoint top = viewport->mapTo(form->window(), QPoint());
    EXPECT_TRUE(holdsColour(pulled, QRect(top.x() + 5, top.y() + 5, 20, 20), QColor(0xF0, 0xF0, 0xF0)));
    // Release reloads the list from the new source, and the pull returns to Idle.
    toolkit::testsupport::SendMouse(viewport, QEvent::MouseButtonRelease, QPointF(300, 140), Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(list.ItemCount(), 1);
    EXPECT_EQ(list.Item(0)->Caption(), QStringLiteral("Quince"));
    EXPECT_EQ(list.pullState(), host::TSkinFMXListView::TPullState::Idle);
}

// Tab reads the list screen top down and each row left to right: the
// sort choice, the search, the list, then the action choice before the
// button that runs it.
TEST_F(TemplateList, TabWalksTheScreenTopDownAndLeftToRight)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    ASSERT_TRUE(f.ListViewSearchBox);
    ASSERT_TRUE(f.PnlFormActions->Visible());
    // The walk starts at the sort choice and takes four Tabs.
    f.CmbSortField->SetFocus();
    const QStringList walked =
        screenkeys::Walk(*f.window(),
                         {f.CmbSortField, f.ListViewSearchBox.data(), f.FormListView, f.CmbUserActionList,
                          f.BtnUserActions},
                         4);
    EXPECT_EQ(walked, (QStringList{QStringLiteral("CmbSortField"), f.ListViewSearchBox->Name(),
                                   QStringLiteral("FormListView"), QStringLiteral("CmbUserActionList"),
                                   QStringLiteral("BtnUserActions")}));
}

// At its smallest the list screen keeps its top bar and its action row
// inside the window.
TEST_F(TemplateList, AtItsSmallestEveryBarControlStaysInside)
{
    T_FrmBaseTemplateForm &f = open(services::ftItems, host::fdtNone);
    ASSERT_TRUE(f.PnlFormActions->Visible());
    f.Show();
    // The window is asked for 60 by 60 pixels. Every control of the top bar, the list and the
    // action row must stay inside the window without being empty, and the sort choice must stay at
    // least 80 wide.
    f.window()->resize(60, 60);
    QCoreApplication::processEvents();
    const QRect inside = f.window()->rect();
    for (toolkit::TControl *control : std::initializer_list<toolkit::TControl *>{
             f.BtnGoBack, f.CmbSortField, f.ImgRefresh, f.BtnSortData, f.BtnFormMenu, f.FormListView,
             f.CmbUserActionList, f.BtnUserActions}) {
        const QWidget *view = control->view();
        const QRect placed(view->mapTo(f.window(), QPoint()), view->size());
        EXPECT_TRUE(inside.contains(placed) && !placed.isEmpty()) << control->Name().toStdString();
    }
    EXPECT_GE(f.CmbSortField->view()->width(), 80);
}


} // namespace
} // namespace shell::templates
