// The template list hands over to the entry forms through the installed
// screens: a real items list against the stand-in cloud opens the detail
// form, the quick-add frame and the thread entry form, and reloads after
// their posts.
#include "shell/templates/detail/install_detail_screens.h"

#include "host/controls/wrappers/text_wrappers.h"
#include "platform/tasks.h"
#include "services/form_template.h"
#include "services/selected_info.h"
#include "shell/loading/location_manager.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/detail/program_location.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/list_view.h"
#include "shell/templates/testsupport/list_row_click.h"


#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

// A named namespace keeps the two using-directives, whose namespaces both
// hold a TRecordOptions, out of the sources batched after this one.
namespace installed_detail_screens {

using namespace detailtest;
using namespace shell::templates;
using namespace shell::templates::detail;

// Each test builds a real items list against the cloud fixture and drives it until the installed
// screens open their forms.
class InstalledDetailScreens : public DetailCloudTest {
protected:
    InstalledDetailScreens()
    {
        // The screens are installed before any list is created, so every hand-over in the tests
        // goes through the functions under test.
        InstallTemplateDetailScreens();
        setParams({{QStringLiteral("ITEMS.EditRecord"), QStringLiteral("Active"), {}, 1},
                   {QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"),
                    QStringLiteral("Thread_GUID,Thread_Item_GUID,Thread_Quantity,Thread_Value_Str")}});
    }
    // Pending work is settled first, then the list is destroyed, and only then is the table reset,
    // so the next test starts without installed handlers.
    ~InstalledDetailScreens() override
    {
        settle();
        list.reset();
        TemplateScreens() = TTemplateScreens();
    }

    // list.reset deletes any form returned by an earlier call, so references from that call must
    // not be used afterwards. CallRecordOption is set before SetFormOptions and LoadFormOnStyle,
    // which read it.
    T_FrmBaseTemplateForm &openItems(host::TFormDisplayType display, host::TFormRecordOption record)
    {
        list.reset(CreateTemplateForm(services::ftItems, nullptr));
        list->SetCaption(QStringLiteral("Items"));
        list->SetClientWidth(600);
        list->SetClientHeight(700);
        list->CallRecordOption = record;
        list->SetFormOptions();
        list->LoadFormOnStyle(display);
        list->Show();
        return *list;
    }
    // Reads the MAIN_TEXT data of every row in list order.
    QStringList listedNames() const
    {
        QStringList names;
        for (int i = 0; i < list->FormListView->Items()->Count(); ++i)
            names << list->FormListView->Items()->Item(i)->Data(QStringLiteral("MAIN_TEXT")).toString();
        return names;
    }
    // A row's GUID is the first ';'-separated field of its Detail text; -1 means no row carries
    // that GUID.
    int rowOf(const QString &guid) const
    {
        for (int i = 0; i < list->FormListView->Items()->Count(); ++i)
            if (list->FormListView->Items()->Item(i)->Detail().section(u';', 0, 0) == guid)
                return i;
        return -1;
    }
    // Waiting for the platform tasks and then settling lets the handlers started by the click
    // finish before the test checks their forms.
    void clickRow(int row, const char *object = nullptr)
    {
        templatestest::ClickListRow(*list->FormListView, row, object);
        platform::waitForTasks();
        settle();
    }
    // Returns null when no component has that name or when it is not this edit class.
    static host::controls::TMvSkinFMXEdit *input(toolkit::TComponent &form, const char *name)
    {
        return qobject_cast<host::controls::TMvSkinFMXEdit *>(form.FindComponent(QLatin1String(name)));
    }

    std::unique_ptr<T_FrmBaseTemplateForm> list;
};

TEST_F(InstalledDetailScreens, TheEditButtonOpensTheRecordAndItsPostReloadsTheList)
{
    T_FrmBaseTemplateForm &items = openItems(host::fdtSingle, host::froReadOnly);
    const int apple = rowOf(kApple);
    ASSERT_GE(apple, 0);
    // Clicking the row's BTN_EDIT object takes the edit path instead of the plain row pick used in
    // the thread test.
    clickRow(apple, "BTN_EDIT");

    auto *detail = qobject_cast<T_FrmBaseTemplateXDetail *>(items.FrmTemplateDetail.data());
    ASSERT_NE(detail, nullptr) << "the list keeps the detail form it opened";
    EXPECT_EQ(detail, CurrentTemplateDetail());
    EXPECT_EQ(detail->Caption(), QStringLiteral("Items Detail"));
    EXPECT_EQ(detail->CallTemplateDetail, services::ftItems);
    EXPECT_EQ(detail->CommonGUIDFieldValue, kApple);
    EXPECT_EQ(detail->BackForm, &items);
    auto *name = input(*detail, "Item_Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Text(), QStringLiteral("Apple"));

    name->SetText(QStringLiteral("Red apple"));
    clearRequests();
    detail->BtnPostDetailClick();
    settle();
    settle();  // the list's reload runs after the post's hand-over
    // The seeded rows keep their list texts; the stored name and the
    // reload that follows the post show the hand-over.
    bool stored = false;
    // The stored row is checked in the table itself, because the seeded rows keep their list texts
    // after the post.
    for (const auto &row : table(QStringLiteral("rec_items")))
        stored |= row.value("Item_GUID", "") == kApple.toStdString() && row.value("Item_Name", "") == "Red apple";
    EXPECT_TRUE(stored);
    const QStringList sent = procedures();
    // clearRequests before the post leaves exactly two calls: the record update, then the list
    // reload triggered by the refresh callback.
    ASSERT_EQ(sent.size(), 2) << sent.join(u',').toStdString();
    EXPECT_TRUE(sent[0].contains(QStringLiteral("InsertUpdatePItem")));
    EXPECT_TRUE(sent[1].contains(QStringLiteral("ListOfFirmProjectItems"))) << "the list reloads";
}

TEST_F(InstalledDetailScreens, TheAddButtonOpensQuickAddOrAnEmptyDetailByTheRecordOption)
{
    T_FrmBaseTemplateForm &items = openItems(host::fdtSingle, host::froAddNew);
    // With froAddNew the add button opens the quick-add frame as a child of the list instead of a
    // detail form.
    items.BtnAddNewRecordClick();
    auto *frame = items.findChild<TFrmAddNewRecord *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->FrmRecordOptions.CallTemplate, services::ftItems);
    EXPECT_EQ(frame->FrmRecordOptions.FormCodeFieldName, QStringLiteral("Item_Code"));
    EXPECT_EQ(frame->FrmRecordOptions.FormNameFieldName, QStringLiteral("Item_Name"));
    EXPECT_EQ(frame->FrmRecordOptions.CallDisplayType, host::fdtSingle);
    frame->Record_Name->SetText(QStringLiteral("Kiwi"));
    // The grab is expected at 600 by 700, the client size openItems sets, which shows the frame is
    // drawn over the list without resizing it.
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    const QImage shot = items.window()->grab().toImage();
    shot.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/quick_add_over_items_list.png"));
    EXPECT_EQ(shot.size(), QSize(600, 700));
    const int before = items.FormListView->Items()->Count();
    frame->BtnPostNewRecordClick();
    settle();
    EXPECT_EQ(items.FormListView->Items()->Count(), before + 1);
    EXPECT_TRUE(listedNames().contains(QStringLiteral("Kiwi"))) << listedNames().join(u',').toStdString();

    // This second list replaces the first one, which is deleted; froAddNewDetail makes the add
    // button open a detail form.
    T_FrmBaseTemplateForm &detailed = openItems(host::fdtSingle, host::froAddNewDetail);
    detailed.EditGUIDFieldValue = kApple;
    detailed.BtnAddNewRecordClick();
    auto *detail = qobject_cast<T_FrmBaseTemplateXDetail *>(detailed.FrmTemplateDetail.data());
    ASSERT_NE(detail, nullptr);
    // Even with EditGUIDFieldValue set on the list, the detail form starts without a record GUID
    // and with empty inputs.
    EXPECT_EQ(detail->CommonGUIDFieldValue, QString()) << "a new record";
    EXPECT_EQ(input(*detail, "Item_Name")->Text(), QString());
}

TEST_F(InstalledDetailScreens, APickOpensTheThreadFormForTheRecordAndAGuidePickComesBack)
{
    T_FrmBaseTemplateForm &items = openItems(host::fdtSingle, host::froReadOnly);
    const int apple = rowOf(kApple);
    ASSERT_GE(apple, 0);
    // A click without an object name is a plain pick, which opens the thread entry form for that
    // row.
    clickRow(apple);

    TFrmThread *thread = CurrentThreadForm();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->Visible());
    EXPECT_EQ(thread->BackForm, &items);
    // The picked row's GUID reaches the thread form as its back-form value.
    EXPECT_EQ(thread->BackFormGUIDFiledValue, kApple);
    EXPECT_TRUE(thread->Caption().startsWith(QStringLiteral("Items"))) << thread->Caption().toStdString();
    EXPECT_TRUE(thread->LblBrowse->Text().endsWith(QStringLiteral("Apple"))) << thread->LblBrowse->Text().toStdString();

    thread->Edit(QStringLiteral("Thread_Quantity"))->SetText(QStringLiteral("4"));
    clearRequests();
    thread->BtnPostThreadClick();
    settle();
    // The post's refresh callback clicks the list's refresh image, so the requests sent afterwards
    // include the items list call.
    EXPECT_TRUE(procedures().join(u',').contains(QStringLiteral("Items"))) << "the list reloaded: " << procedures().join(u',').toStdString();

    // The thread form asks for an item through a guide list; the pick
    // returns to it.
    T_FrmBaseTemplateForm &guide = openItems(host::fdtGuide, host::froReadOnly);
    // A guide list with the thread form as its back form routes a row pick to guideToThreadForm,
    // which shows the hidden thread form again.
    guide.BackForm = thread;
    thread->Hide();
    clickRow(rowOf(kQuotedPear));
    EXPECT_TRUE(thread->Visible());
    EXPECT_FALSE(guide.Visible());
}

TEST_F(InstalledDetailScreens, ClearingWithLocationStartsTheProgramsSensor)
{
    // Releasing the manager makes the next call build a fresh one, so permission state does not
    // carry over from other tests.
    ReleaseProgramLocationManager();
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), QStringLiteral("Thread_GUID,Rec_Location")}});
    app().fLocationIsActive = true;
    TFrmThread *thread = OpenThreadForm(nullptr);

    // No receiver log: nothing granted, the place stays.
    thread->ClearForm(true);
    settle();
    // Without a receiver log no permission is granted, and the location value stays as it was.
    EXPECT_FALSE(ProgramLocationManager().wasPermissonGranted);
    EXPECT_EQ(app().fLocationValue, QStringLiteral("40.99|29.02"));

    ReleaseProgramLocationManager();
    setSetting(kLocationNmeaFile, QStringLiteral(MORVANE_TEST_DATA "/loading/location_drive.nmea"));
    thread->ClearForm(true);
    // ClearForm fills the field with the place already held and returns without waiting for the
    // receiver.
    EXPECT_EQ(thread->Edit(QStringLiteral("Rec_Location"))->Text(), QStringLiteral("40.99|29.02"))
        << "the place held so far, not awaited";
    settle();
    EXPECT_TRUE(ProgramLocationManager().wasPermissonGranted);
    EXPECT_EQ(app().fLocationValue, QStringLiteral("41.0082|28.9784")) << "the receiver's first fix";
    // Repeated calls return the same manager until it is released.
    EXPECT_EQ(&ProgramLocationManager(), &ProgramLocationManager());
    ReleaseProgramLocationManager();
}

} // namespace installed_detail_screens
