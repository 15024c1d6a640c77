// End to end against the stand-in cloud: a record added from a list, then
// changed in the detail form, then a thread entered for it; after each step
// the list procedure the list form loads shows the change.
#include "host/controls/wrappers/text_wrappers.h"
#include "services/cloud/cloud_procedures.h"
#include "services/form_template.h"
#include "services/json_query.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"

namespace {

using namespace detailtest;
using namespace shell::templates::detail;

// Adds a helper that reads back the item list that the list procedure returns.
class EntryFormsEndToEnd : public DetailCloudTest {
protected:
    // Name to GUID of every item the list shows.
    std::map<QString, QString> listedItems() const
    {
        // Keyed by Item_Name, so a repeated name keeps only the last GUID read; each name used in
        // this test is unique.
        std::map<QString, QString> items;
        std::unique_ptr<services::TMvJSONQuery> list = services::ListOfFirmProjectItems(QString(), QString());
        for (list->first(); !list->eof(); list->next())
            items[list->fieldByName(QStringLiteral("Item_Name")).asString()] =
                list->fieldByName(QStringLiteral("Item_GUID")).asString();
        return items;
    }
};

TEST_F(EntryFormsEndToEnd, AddEditAndEnterAThreadThenSeeEachInTheList)
{
    // Gives the thread kind an INPUTFIELDS parameter naming the columns that the thread form is
    // filled through below.
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"),
                QStringLiteral("Thread_GUID,Thread_Item_GUID,Thread_Quantity,Thread_Value_Str")}});
    toolkit::TForm list;
    list.SetName(QStringLiteral("ItemsList"));
    // Counts the caller refreshes; each successful step must add exactly one.
    int reloads = 0;

    TFrmAddNewRecord *frame = AddNewRecord(&list, ItemRecordOptions(), [&](int) { ++reloads; });
    frame->Record_Name->SetText(QStringLiteral("Kiwi"));
    // Posting Kiwi must call the add frame's reload callback once.
    frame->BtnPostNewRecordClick();
    EXPECT_EQ(reloads, 1);
    // The new record's GUID is found in the list by its name and is then used to open, check and
    // link the record.
    const QString kiwi = listedItems()[QStringLiteral("Kiwi")];
    ASSERT_FALSE(kiwi.isEmpty());

    // Filled as a list fills it for editing; the non-empty editGUID makes PageControlShowPage load
    // Kiwi instead of starting a new record.
    TDetailCaller caller;
    caller.form = &list;
    caller.caption = QStringLiteral("Items");
    caller.callTemplate = services::ftItems;
    caller.editGUID = kiwi;
    caller.prefix = QStringLiteral("Item");
    caller.refreshCaller = [&] { ++reloads; };
    T_FrmBaseTemplateXDetail *detail = ShowTemplateDetail(caller);
    auto *name = qobject_cast<host::controls::TMvSkinFMXEdit *>(detail->FindComponent(QStringLiteral("Item_Name")));
    ASSERT_EQ(name->Text(), QStringLiteral("Kiwi"));
    name->SetText(QStringLiteral("Golden kiwi"));
    // The send runs on a background task whose refresh comes back later, so the count is checked
    // only after settle().
    detail->BtnPostDetailClick();
    settle();
    EXPECT_EQ(reloads, 2);
    const auto items = listedItems();
    // The old name is gone and the new name maps to Kiwi's GUID, so the post changed the record
    // instead of adding a second one.
    EXPECT_EQ(items.count(QStringLiteral("Kiwi")), 0u);
    EXPECT_EQ(items.at(QStringLiteral("Golden kiwi")), kiwi) << "changed, not added";

    // The list's pick of the record opens the thread form for it.
    services::SetSelectedInfo(*services::SelectedInfo, services::ftItems, kiwi, QString(), QStringLiteral("Golden kiwi"));
    TThreadCaller threadCaller;
    threadCaller.form = &list;
    threadCaller.caption = QStringLiteral("Items");
    threadCaller.FormGUIDFieldValue = kiwi;
    threadCaller.FormNameFieldValue = QStringLiteral("Golden kiwi");
    threadCaller.refreshCaller = [&] { ++reloads; };
    TFrmThread *thread = OpenThreadForm(&threadCaller);
    thread->Edit(QStringLiteral("Thread_Quantity"))->SetText(QStringLiteral("4"));
    thread->Edit(QStringLiteral("Thread_Value_Str"))->SetText(QStringLiteral("first crate"));
    thread->BtnPostThreadClick();
    settle();
    EXPECT_EQ(reloads, 3);
    // Threads are filtered by the item's GUID. Exactly one must exist, with the typed text and
    // quantity and Kiwi as its Rec_Reference_GUID.
    std::unique_ptr<services::TMvJSONQuery> threads =
        services::ListOfFirmProjectThreads(QString(), QStringLiteral("Item_GUID = '") + kiwi + u'\'');
    ASSERT_EQ(threads->recordCount(), 1);
    threads->first();
    EXPECT_EQ(threads->fieldByName(QStringLiteral("Thread_Value_Str")).asString(), QStringLiteral("first crate"));
    EXPECT_DOUBLE_EQ(threads->fieldByName(QStringLiteral("Thread_Quantity")).asFloat(), 4);
    EXPECT_EQ(threads->fieldByName(QStringLiteral("Rec_Reference_GUID")).asString(), kiwi);
}

} // namespace
