// The template detail form against the stand-in cloud: its three callers,
// the parameters that shape the page, the post sequence with the record it
// sends, the restricted records and the delete.
#include "shell/templates/detail/frm_template_detail.h"

#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/controls/styled/pro_edit.h"
#include "host/overlays/overlay_frames.h"
#include "services/form_template.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "toolkit/testsupport/window_input.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/tab_control.h"
#include "toolkit/data/strings.h"
#include "toolkit/graphics/bitmap.h"

#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {

using namespace detailtest;
using namespace shell::templates::detail;
using host::controls::TMvLabel;
using host::controls::TMvSkinFMXEdit;

// Builds on DetailCloudTest, which supplies the cloud, dialogs, clock, parameters and request log
// used below, and adds helpers. They open an item record the way a template list would, find
// inputs by the column names they carry, and read the single row a post sends.
class TemplateDetail : public DetailCloudTest {
protected:
    // Opens the item kind from a template list. An empty guid opens a new record. back becomes the
    // back form GUID, which the post tests expect to find again as Rec_Reference_GUID in the sent
    // row.
    T_FrmBaseTemplateXDetail *openItem(const QString &guid, const QString &back = {})
    {
        TDetailCaller caller;
        caller.role = TDetailCallerRole::TemplateList;
        caller.caption = QStringLiteral("Items");
        caller.callTemplate = services::ftItems;
        caller.editGUID = guid;
        caller.backFormGUID = back;
        caller.prefix = QStringLiteral("Item");
        // Counts each refresh the form asks of its caller, so a test can tell whether a post or
        // delete went back. Tests reset it before the act they check.
        caller.refreshCaller = [this] { ++refreshes; };
        return ShowTemplateDetail(caller);
    }
    // Finds the input by the column name it carries. It throws rather than returning null, so a
    // renamed or missing field fails the test with its name instead of crashing.
    static TMvSkinFMXEdit &edit(T_FrmBaseTemplateXDetail *form, const char *name)
    {
        auto *found = qobject_cast<TMvSkinFMXEdit *>(form->FindComponent(QLatin1String(name)));
        if (!found)
            throw std::runtime_error(std::string("no edit ") + name);
        return *found;
    }
    // True only when the component exists, is a control and is visible. A name that was never
    // built therefore reads as hidden.
    static bool shown(T_FrmBaseTemplateXDetail *form, const char *name)
    {
        auto *control = qobject_cast<toolkit::TControl *>(form->FindComponent(QLatin1String(name)));
        return control && control->Visible();
    }
    // Parses the posted JSON array and returns its one row. Any other row count gives an empty
    // JSON value, so the later member checks cannot pass by accident.
    static nlohmann::ordered_json onlyRow(const QString &posted)
    {
        const auto rows = nlohmann::ordered_json::parse(posted.toStdString());
        return rows.size() == 1 ? rows.at(0) : nlohmann::ordered_json();
    }

    // Refreshes seen since the test last set it to zero.
    int refreshes = 0;
};

// The caller always names items, Apple and the Item prefix, yet each role picks its own kind,
// record, prefix and page. The profile shows the member kAlice, and the thread form shows a new
// thread detail with an empty GUID.
TEST_F(TemplateDetail, EachCallerSetsCaptionKindRecordAndPrefix)
{
    struct Case {
        const char *name;
        TDetailCallerRole role;
        QString caption;
        int kind;
        QString guid;
        QString prefix;
        QString firstCommand;
        const char *page;
    };
    const Case cases[] = {
        {"profile", TDetailCallerRole::Profile, QStringLiteral("My Profile Detail"), services::ftMembers, kAlice,
         QStringLiteral("PMember"), QStringLiteral("ListOfFirmProjectMembers"), "TabMember"},
        {"list", TDetailCallerRole::TemplateList, QStringLiteral("Items Detail"), services::ftItems, kApple,
         QStringLiteral("Item"), QStringLiteral("ListOfFirmProjectItems"), "TabItem"},
        {"thread", TDetailCallerRole::ThreadForm, QStringLiteral("Threads Detail"), services::ftThreadDetails, QString(),
         QStringLiteral("Detail"), QStringLiteral("ListOfFirmProjectThreadDetails"), "TabThreadDetail"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Requests are cleared per case, so procedures().value(0) is the first command this form
        // sent: the list procedure of its kind.
        clearRequests();
        TDetailCaller caller;
        caller.role = c.role;
        caller.caption = c.role == TDetailCallerRole::ThreadForm ? QStringLiteral("Threads") : QStringLiteral("Items");
        caller.callTemplate = services::ftItems;
        caller.editGUID = kApple;
        caller.backFormGUID = kFirstThread;
        caller.prefix = QStringLiteral("Item");
        // The list and thread captions are the caller's caption with " Detail" added. The profile
        // has a caption of its own.
        T_FrmBaseTemplateXDetail *form = ShowTemplateDetail(caller);
        EXPECT_EQ(form->Caption(), c.caption);
        EXPECT_EQ(form->CallTemplateDetail, c.kind);
        EXPECT_EQ(form->CommonGUIDFieldValue, c.guid);
        EXPECT_EQ(form->FieldNamePrefixStr, c.prefix);
        EXPECT_EQ(procedures().value(0), c.firstCommand);
        // Only the thread form offers a new record button.
        EXPECT_EQ(form->BtnAddNewRecord->Visible(), c.role == TDetailCallerRole::ThreadForm);
        EXPECT_EQ(form->PageControl->ActiveTab(), form->FindComponent(QLatin1String(c.page)));
        // Exactly one page is visible, the one of the form's kind. Every other detail page stays
        // hidden.
        for (const TDetailPage &page : DetailPages())
            EXPECT_EQ(form->Page(page.kind)->Visible(), page.kind == c.kind) << page.tabName;
    }
    // The profile shows exactly the four member fields, filled from the cloud.
    TDetailCaller profile;
    // Only the role is set. Kind, record and prefix all follow from it, which is why PMember_GUID
    // holds kAlice.
    profile.role = TDetailCallerRole::Profile;
    T_FrmBaseTemplateXDetail *form = ShowTemplateDetail(profile);
    for (const char *name : {"PMember_GUID", "PMember_Name", "PMember_EMail", "PMember_Phone"})
        EXPECT_TRUE(shown(form, name)) << name;
    // Code and group are built on the page but hidden, since the profile shows only its four
    // fields.
    for (const char *name : {"PMember_Code", "PMember_Group_GUID"})
        EXPECT_FALSE(shown(form, name)) << name;
    EXPECT_EQ(edit(form, "PMember_GUID").Text(), kAlice);
    EXPECT_EQ(edit(form, "PMember_Name").Text(), QStringLiteral("Alice"));
}

TEST_F(TemplateDetail, ReplacedFormsAreFreed)
{
    // QPointer lets the test see the first form deleted. The previous form goes only once deferred
    // deletes are delivered, hence the explicit sendPostedEvents after settle.
    QPointer<T_FrmBaseTemplateXDetail> first = openItem(kApple);
    T_FrmBaseTemplateXDetail *second = openItem(kApple);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(CurrentTemplateDetail(), second);
}

TEST_F(TemplateDetail, InputFieldsDisabledInputsAndCaptionsShapeThePage)
{
    // INPUTFIELDS lists the shown columns and DISABLEINPUTS the read-only ones. FIELDCAPTIONS
    // relabels a field and, through Page_Title, the page, with spaces trimmed so that "  Fruits  "
    // becomes "Fruits". FIELDDEFAULTS presets a new record.
    setParams({{QStringLiteral("ITEMS"), QStringLiteral("INPUTFIELDS"), QStringLiteral("Item_Code,Item_Name")},
               {QStringLiteral("ITEMS"), QStringLiteral("DISABLEINPUTS"), QStringLiteral("Item_Code")},
               {QStringLiteral("ITEMS"), QStringLiteral("FIELDCAPTIONS"),
                QStringLiteral("\"Item_Name\":\"Fruit name\",\"Page_Title\":\"  Fruits  \"")},
               {QStringLiteral("ITEMS"), QStringLiteral("FIELDDEFAULTS"), QStringLiteral("\"Item_Code\":\"NEW\"")}});
    // An empty guid makes a new record, so the FIELDDEFAULTS value NEW fills Item_Code.
    T_FrmBaseTemplateXDetail *form = openItem(QString());
    struct Case {
        const char *name;
        bool visible;
        bool enabled;
    };
    // GUID and group are missing from INPUTFIELDS, so they are hidden but stay enabled. Item_Code
    // is shown yet disabled. Each Lbl_ label follows its field's visibility.
    for (const Case &c : {Case{"Item_GUID", false, true}, Case{"Item_Group_GUID", false, true},
                          Case{"Item_Code", true, false}, Case{"Item_Name", true, true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shown(form, c.name), c.visible);
        EXPECT_EQ(edit(form, c.name).Enabled(), c.enabled);
        EXPECT_EQ(shown(form, (std::string("Lbl_") + c.name).c_str()), c.visible);
    }
    EXPECT_FALSE(shown(form, "BtnItemGroup")) << "the guide button goes with its field";
    auto *label = qobject_cast<TMvLabel *>(form->FindComponent(QStringLiteral("Lbl_Item_Name")));
    EXPECT_EQ(label->Text(), QStringLiteral("Fruit name"));
    EXPECT_EQ(form->PageTitle, QStringLiteral("Fruits"));
    EXPECT_EQ(form->Page(services::ftItems)->Text(), QStringLiteral("Fruits"));
    EXPECT_EQ(edit(form, "Item_Code").Text(), QStringLiteral("NEW")) << "a new record starts from the defaults";

    // Broken captions are reported and the form still opens.
    setParams({{QStringLiteral("ITEMS"), QStringLiteral("FIELDCAPTIONS"), QStringLiteral("\"Item_Name\":")}});
    // The caption parameter ends after a key with no value. The record still loads, so Item_Name
    // holds Apple.
    T_FrmBaseTemplateXDetail *second = openItem(kApple);
    EXPECT_EQ(edit(second, "Item_Name").Text(), QStringLiteral("Apple"));
}

TEST_F(TemplateDetail, StyledCombosTakeTheirItemsFromTheKindsParameters)
{
    // Per-column parameters named TASKS.<column> carry combo items, with the fifth value as the
    // format. ";" splits "Open;High;Closed" into three items, and "JSON" reads ItemString objects,
    // giving one item.
    setParams({{QStringLiteral("TASKS.Task_Status"), QStringLiteral("Items"), QStringLiteral("Open;High;Closed"), 0,
                QStringLiteral(";")},
               {QStringLiteral("TASKS.Task_Priorty"), QStringLiteral("Items"),
                QStringLiteral("{\"ItemString\":\"Urgent\"}"), 0, QStringLiteral("JSON")}});
    TDetailCaller caller;
    caller.callTemplate = services::ftTasks;
    caller.caption = QStringLiteral("Tasks");
    caller.prefix = QStringLiteral("Task");
    T_FrmBaseTemplateXDetail *form = ShowTemplateDetail(caller);
    // The styled combo is found by its column name, like the edits.
    auto *status = qobject_cast<host::controls::TMvProComboBox *>(form->FindComponent(QStringLiteral("Task_Status")));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->Items()->Count(), 3);
    EXPECT_EQ(status->Items()->Strings(1), QStringLiteral("High"));
    EXPECT_EQ(status->ItemIndex(), 1) << "the designed preset stays chosen when it is still an item";
    auto *priority = qobject_cast<host::controls::TMvProComboBox *>(form->FindComponent(QStringLiteral("Task_Priorty")));
    EXPECT_EQ(priority->Items()->Count(), 1);
    // The JSON list gives one item, and none of it is chosen.
    EXPECT_EQ(priority->ItemIndex(), -1);
    auto *sendMail = qobject_cast<host::controls::TMvProComboBox *>(form->FindComponent(QStringLiteral("Task_SendEmail")));
    EXPECT_EQ(sendMail->Items()->Count(), 0) << "no parameter: one line of nothing";
}

TEST_F(TemplateDetail, PostSendsTheRowAndGoesBack)
{
    struct Case {
        const char *name;
        QString guid;          // the record opened; empty: a new one
        QString typedName;     // empty: left as loaded
        QString hook;          // the post's OnBeforeClick
        bool refuse;           // the cloud refuses the record
        bool sent;
        bool wentBack;
    };
    // Each case gives the record opened, the name typed (if any), the post hook, whether the cloud
    // refuses, and the expected outcome. sent and wentBack differ only for the refusal: it is sent
    // but stays.
    const Case cases[] = {
        {"new", QString(), QStringLiteral("Quince"), QString(), false, true, true},
        {"unchanged edit", kApple, QString(), QString(), false, true, true},
        {"edit", kApple, QStringLiteral("Green apple"), QString(), false, true, true},
        {"hook cancels", kApple, QStringLiteral("Kept"),
         QStringLiteral("begin Morvane.ResumeLocalEvent := False; end."), false, false, false},
        {"cloud refuses", kApple, QStringLiteral("Refused"), QString(), true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The post hook is set for every case. It is empty for all but "hook cancels", whose
        // script sets ResumeLocalEvent to False so that nothing is sent.
        setParams({{QStringLiteral("ITEMS.SCRIPT.BtnPostDetail"), QStringLiteral("OnBeforeClick"), c.hook}});
        refreshes = 0;
        // kFruitGroup as the back form is expected later as Rec_Reference_GUID.
        T_FrmBaseTemplateXDetail *form = openItem(c.guid, kFruitGroup);
        if (!c.typedName.isEmpty())
            edit(form, "Item_Name").SetText(c.typedName);
        // Makes the cloud refuse the next InsertUpdatePItem call. The delete test below uses the
        // same command name for its refusal.
        if (c.refuse)
            refuseNext(QStringLiteral("InsertUpdatePItem"));
        clearRequests();
        // The clock logs every pause, so only entries after this index belong to this post. A post
        // that goes back pauses once for 1500; the others do not pause at all.
        const qsizetype pausesBefore = clock.sleeps().size();
        form->BtnPostDetailClick();
        settle();
        const QStringList posted = postedRecords();
        ASSERT_EQ(posted.size(), c.sent ? 1 : 0);
        EXPECT_EQ(form->Visible(), !c.wentBack);
        EXPECT_EQ(refreshes, c.wentBack ? 1 : 0);
        EXPECT_EQ(clock.sleeps().mid(pausesBefore), c.wentBack ? QList<int>{1500} : QList<int>{});
        // Either the form went back, or its post button is enabled again for another try.
        EXPECT_TRUE(form->BtnPostDetail->Enabled() || c.wentBack) << "a post that did not go through can be repeated";
        if (!c.typedName.isEmpty()) {
            EXPECT_EQ(edit(form, "Item_Name").Text(), c.typedName) << "the input stays";
        }
        // A refusal shows the failed screen; going back shows the success screen.
        if (c.refuse) {
            EXPECT_FALSE(form->DetailFailedScreen.isNull());
        }
        if (c.wentBack) {
            EXPECT_FALSE(form->DetailSuccessScreen.isNull());
        }
        if (!c.sent)
            continue;
        // Each sent row holds the name as typed, or Apple when left as loaded.
        const auto row = onlyRow(posted[0]);
        EXPECT_EQ(row.value("Item_Name", ""), (c.typedName.isEmpty() ? QStringLiteral("Apple") : c.typedName).toStdString());
        EXPECT_EQ(row.value("Rec_Reference_GUID", ""), kFruitGroup.toStdString());
        // The default "x" tells a missing member from an empty one. Rec_Date and Rec_UpDate must
        // be present and empty.
        EXPECT_EQ(row.value("Rec_Date", "x"), "");
        EXPECT_EQ(row.value("Rec_UpDate", "x"), "");
        // Every post carries the current location "40.99|29.02" as Rec_UpLocation.
        EXPECT_EQ(row.value("Rec_UpLocation", ""), "40.99|29.02");
        // A new row takes the place; an edited one keeps its own.
        EXPECT_EQ(row.value("Rec_Location", ""), c.guid.isEmpty() ? "40.99|29.02" : "41.0|29.0");
        // A new row goes out under a key made for it, which the cloud keeps.
        if (c.guid.isEmpty()) {
            const QString key = QString::fromStdString(row.value("Item_GUID", ""));
            // The new key must be an uppercase 8-4-4-4-12 hex GUID, and the application's
            // fLastResultGUID must equal it.
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(key).hasMatch())
                << key.toStdString();
            EXPECT_EQ(app().fLastResultGUID, key);
        } else {
            // An edited record keeps the GUID it was opened with.
            EXPECT_EQ(row.value("Item_GUID", "x"), c.guid.toStdString());
        }
        // ordered_json keeps member order, so begin() is the first column as sent.
        EXPECT_EQ(row.begin().key(), "Item_GUID") << "the columns keep the cloud's order";
    }
}

TEST_F(TemplateDetail, RestrictedRecordsOfTopUsersAreReadOnlyForOthers)
{
    // This record is not among the seeded items. The canned answer queued below supplies it.
    const QString locked = QStringLiteral("1E000000-0000-4000-8000-000000000009");
    // A record a top user changed last, listed for someone who neither owns
    // nor last changed it.
    const std::string row = R"([{"Item_GUID":"1E000000-0000-4000-8000-000000000009","Item_Code":"L1",)"
                            R"("Item_Name":"Locked plum","Rec_IsTopUserModified":1,"Rec_IsRecordOwner":0,)"
                            R"("Rec_IsRecordModifier":0}])";
    // Restriction 0 leaves the record editable, while 2 and 3 lock it: the post button is hidden
    // and the page disabled. DISABLEINPUTS disables Item_Name, and EnableFieldsForTopUserOnEdit
    // enables it again only under a restriction. The form keeps that parameter only in that case.
    for (int restrict : {0, 2, 3}) {
        SCOPED_TRACE(restrict);
        setParams({{QStringLiteral("ITEMS"), QStringLiteral("RESTRICT_RECORDS"), QString(), restrict},
                   {QStringLiteral("ITEMS"), QStringLiteral("EnableFieldsForTopUserOnEdit"), QStringLiteral("Item_Name")},
                   {QStringLiteral("ITEMS"), QStringLiteral("DISABLEINPUTS"), QStringLiteral("Item_Name")}});
        // Answers the next item list call with the row above instead of the seeded list.
        cloud.queueCanned({{"path", kApiPath}, {"procedure", "PrgProc_QD_Cloud_ListOfFirmProjectItems"}, {"value", row}});
        T_FrmBaseTemplateXDetail *form = openItem(locked);
        const bool restricted = restrict != 0;
        EXPECT_EQ(edit(form, "Item_Name").Text(), QStringLiteral("Locked plum"));
        EXPECT_EQ(form->BtnPostDetail->Visible(), !restricted);
        EXPECT_EQ(form->Page(services::ftItems)->Enabled(), !restricted);
        EXPECT_EQ(edit(form, "Item_Name").Enabled(), restricted) << "enabled again for a record of someone else";
        EXPECT_EQ(form->ParamEnableFieldsForTopUserOnEdit.isEmpty(), !restricted);
    }
}

// The same rule on records as the cloud lists them: one a top user changed
// last (seeded so), which the signed-in member owns but did not change last.
TEST_F(TemplateDetail, SeededTopUserRecordsAreLockedUnderTheRestriction)
{
    const QString lockedPlum = QStringLiteral("1E000000-0000-4000-8000-000000000003");
    struct Case {
        const char *name;
        QString guid;
        int restrict;
        bool locked;
    };
    // Only a top user's record under a non-zero restriction is locked. An ordinary record under
    // restriction 2 stays editable.
    const Case cases[] = {
        {"top user's record, no restriction", lockedPlum, 0, false},
        {"top user's record, restriction 2", lockedPlum, 2, true},
        {"top user's record, restriction 3", lockedPlum, 3, true},
        {"ordinary record, restriction 2", kApple, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setParams({{QStringLiteral("ITEMS"), QStringLiteral("RESTRICT_RECORDS"), QString(), c.restrict}});
        clearRequests();
        T_FrmBaseTemplateXDetail *form = openItem(c.guid);
        // The record is still read through the item list procedure, even when it ends up locked.
        EXPECT_TRUE(procedures().contains(QStringLiteral("ListOfFirmProjectItems")));
        EXPECT_FALSE(edit(form, "Item_Name").Text().isEmpty()) << "the record is shown either way";
        EXPECT_EQ(form->BtnPostDetail->Visible(), !c.locked);
        EXPECT_EQ(form->Page(services::ftItems)->Enabled(), !c.locked);
        // A locked record also leaves the add button hidden.
        if (c.locked) {
            EXPECT_FALSE(form->BtnAddNewRecord->Visible());
        }
    }
}

TEST_F(TemplateDetail, DeleteSendsTheGuidNameAndDeletedFlagAsJson)
{
    // USERDEFINEDPARAMS CanDelete set to 1 shows the delete button. The later test shows that
    // without it nothing is deleted.
    setParams({{QStringLiteral("USERDEFINEDPARAMS"), QStringLiteral("CanDelete"), QString(), 1}});
    // This record's name begins with O'Neil, so a quote has to travel through the JSON unchanged.
    T_FrmBaseTemplateXDetail *form = openItem(kQuotedPear);
    EXPECT_TRUE(form->BtnDelete->Visible());
    ASSERT_TRUE(edit(form, "Item_Name").Text().startsWith(QStringLiteral("O'Neil")));
    const QString shownName = edit(form, "Item_Name").Text();
    // Queues the yes that answers the delete question.
    dialogs.answerYes();
    clearRequests();
    form->BtnDeleteClick();
    ASSERT_EQ(postedRecords().size(), 1);
    // The name travels exactly as the field holds it, and adds no member.
    const auto sent = nlohmann::ordered_json::parse(postedRecords()[0].toStdString());
    ASSERT_EQ(sent.size(), 1u);
    // The row has exactly three members, in this order: the GUID, the name, and Rec_Deleted as the
    // string "1".
    ASSERT_EQ(sent[0].size(), 3u);
    auto member = sent[0].begin();
    EXPECT_EQ(member.key(), "Item_GUID");
    EXPECT_EQ(member.value(), kQuotedPear.toStdString());
    EXPECT_EQ((++member).key(), "Item_Name");
    EXPECT_EQ(QString::fromStdString(member.value().get<std::string>()), shownName);
    EXPECT_EQ((++member).key(), "Rec_Deleted");
    EXPECT_EQ(member.value(), "1");
    // A delete that went through says Deleted, refreshes the caller once and hides the form.
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Deleted"));
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(form->Visible());

    // A refused delete keeps the form; an empty GUID asks nothing.
    form = openItem(kApple);
    dialogs.answerYes();
    refuseNext(QStringLiteral("InsertUpdatePItem"));
    // The refused delete uses up the queued yes and shows Failed.
    form->BtnDeleteClick();
    EXPECT_EQ(dialogs.messages().last(), QStringLiteral("Failed"));
    EXPECT_TRUE(form->Visible());
    // A new record has an empty GUID, so its delete sends nothing. unusedAnswers of 0 shows that
    // no queued answer is left over.
    form = openItem(QString());
    clearRequests();
    form->BtnDeleteClick();
    EXPECT_TRUE(postedRecords().isEmpty());
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}

TEST_F(TemplateDetail, ItsMessagesAndQuestionsSpeakTheUsersLanguage)
{
    // For each language: the record to remove, then the texts expected for a record that is not
    // found, for the delete question and for a done delete.
    const struct {
        const char *language;
        QString removed;
        QString notFound, remove, deleted;
    } cases[] = {
        {"en", kApple, QStringLiteral("The record to change was not found"),
         QStringLiteral("Are you sure you want to delete the record?"), QStringLiteral("Deleted")},
        {"tr", kQuotedPear, QStringLiteral("Değiştirilecek kayıt bulunamadı"), QStringLiteral("Kayıt Silinecek Emin Misiniz?"),
         QStringLiteral("Silindi")},
    };
    setParams({{QStringLiteral("USERDEFINEDPARAMS"), QStringLiteral("CanDelete"), QString(), 1}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        // The UI language is set for the scope of this case.
        services::ScopedUILanguage ui(QLatin1String(c.language));
        // A record that is no longer in the cloud.
        T_FrmBaseTemplateXDetail *form = openItem(QStringLiteral("1E000000-0000-4000-8000-0000000000EE"));
        // The click goes through window input, as a user's press would.
        windowinput::Click(*form->BtnPostDetail);
        settle();
        EXPECT_EQ(dialogs.messages().last(), c.notFound);
        // A post that found no record can be tried again.
        EXPECT_TRUE(form->BtnPostDetail->Enabled());

        // Each language deletes a different record.
        form = openItem(c.removed);
        dialogs.answerYes();
        windowinput::Click(*form->BtnDelete);
        QString asked;
        // The last question shown is taken as the delete's question.
        for (const auto &shown : dialogs.shown())
            if (shown.kind == platform::ScriptedDialogs::Kind::Question)
                asked = shown.text;
        EXPECT_EQ(asked, c.remove);
        EXPECT_EQ(dialogs.messages().last(), c.deleted);
    }
}

TEST_F(TemplateDetail, TheKeyboardReadsTheFormFromTheTopAndEscapeGoesBack)
{
    // A real list form at 240,120, sized 600 by 700, gives the detail form something to centre
    // over.
    toolkit::TForm list;
    list.SetName(QStringLiteral("ItemsList"));
    list.SetLeft(240);
    list.SetTop(120);
    list.SetClientWidth(600);
    list.SetClientHeight(700);
    list.Show();
    TDetailCaller caller;
    caller.role = TDetailCallerRole::TemplateList;
    caller.form = &list;
    caller.caption = QStringLiteral("Items");
    caller.callTemplate = services::ftItems;
    caller.editGUID = kApple;
    caller.prefix = QStringLiteral("Item");
    T_FrmBaseTemplateXDetail *form = ShowTemplateDetail(caller);
    ASSERT_TRUE(form->Visible());
    const QRect shown = form->window()->geometry();
    // The two centres may differ by at most 4 pixels, summed over x and y.
    EXPECT_LE((list.window()->geometry().center() - shown.center()).manhattanLength(), 4)
        << "centred over the list it came from";
    // The key is shown, not typed: the keyboard starts in the code.
    EXPECT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("Item_Code"));
    // Down the fields, round by the top bar and the page's tabs.
    const QStringList order{QStringLiteral("Item_Name"),     QStringLiteral("Item_Group_GUID"),
                            QStringLiteral("BtnItemGroup"),  QStringLiteral("BtnGoBack"),
                            QStringLiteral("BtnPostDetail"), QStringLiteral("PageControl"),
                            QStringLiteral("Item_GUID"),     QStringLiteral("Item_Code")};
    // Eight Tab presses make a full circle. They pass the fields, the group guide, the top bar
    // buttons, the page's tabs and Item_GUID, and end back on Item_Code.
    const QStringList walked = tabwalk::WalkTab(*form->BtnGoBack, *form, int(order.size()));
    EXPECT_EQ(walked, order) << walked.join(u',').toStdString();
    // Walking changes nothing: Escape goes back at once. A code typed and
    // not posted is asked for first.
    const std::size_t shownBefore = dialogs.shown().size();
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Escape);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(dialogs.shown().size(), shownBefore) << "asked with nothing typed";
    form = ShowTemplateDetail(caller);
    ASSERT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("Item_Code"));
    // Typing "9" into the focused code makes an entry that is not posted. The queued no to the
    // discard question keeps the form; a later yes lets it go.
    tabwalk::TypeHere(*form->BtnGoBack, QStringLiteral("9"));
    dialogs.answerNo();
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Escape);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, services::PickLangText(shell::kDiscardEntriesQuestion));
    EXPECT_TRUE(form->Visible());
    dialogs.answerYes();
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Escape);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(postedRecords().isEmpty()) << "Escape posts nothing";

    // At its smallest the widest row still fits: caption, input, guide.
    form = ShowTemplateDetail(caller);
    // A resize below the minimum is held at kDetailFormMinimum (340 by 300). The widest row and
    // the bar buttons must each lie inside it and be at least 30 wide.
    form->window()->resize(100, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->window()->size(), kDetailFormMinimum);
    for (const char *name : {"Item_Group_GUID", "BtnItemGroup", "BtnPostDetail", "BtnGoBack"}) {
        SCOPED_TRACE(name);
        auto *control = qobject_cast<toolkit::TControl *>(form->FindComponent(QLatin1String(name)));
        ASSERT_NE(control, nullptr);
        // Maps the control's view origin into window coordinates to get its place on the form.
        const QRect place(control->view()->mapTo(form->window(), QPoint(0, 0)), control->view()->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), kDetailFormMinimum).contains(place));
        EXPECT_GE(place.width(), 30);
    }
    list.Hide();
}

TEST_F(TemplateDetail, WithoutCanDeleteNothingIsDeleted)
{
    // Without CanDelete the button is hidden. Even a direct call to the handler sends nothing.
    T_FrmBaseTemplateXDetail *form = openItem(kApple);
    EXPECT_FALSE(form->BtnDelete->Visible());
    clearRequests();
    form->BtnDeleteClick();
    EXPECT_TRUE(postedRecords().isEmpty());
}

TEST_F(TemplateDetail, AGroupGuideFillsItsFieldWithTheSelectedGroup)
{
    T_FrmBaseTemplateXDetail *form = openItem(kApple);
    int guided = -1;
    // Records the guided kind instead of opening a guide list.
    form->OpenGuide = [&](int kind) { guided = kind; };
    auto *button = qobject_cast<toolkit::TControl *>(form->FindComponent(QStringLiteral("BtnItemGroup")));
    ASSERT_NE(button, nullptr);
    // The group field now waits for a pick of the groups kind.
    form->GuideButtonClick(&edit(form, "Item_Group_GUID"), services::ftGroups);
    EXPECT_EQ(guided, services::ftGroups);
    // Plays the guide list's pick: kind, GUID, code and name. GuideCallAfterDo then writes the
    // name into the waiting field's text and the GUID into its TagString.
    services::SetSelectedInfo(*services::SelectedInfo, services::ftGroups, kFruitGroup, QStringLiteral("G1"),
                              QStringLiteral("Fruit"));
    form->GuideCallAfterDo();
    EXPECT_EQ(edit(form, "Item_Group_GUID").Text(), QStringLiteral("Fruit"));
    EXPECT_EQ(edit(form, "Item_Group_GUID").TagString(), kFruitGroup);
}

TEST_F(TemplateDetail, ThreadDetailsListInTheGridAndPostForTheThread)
{
    TDetailCaller caller;
    caller.role = TDetailCallerRole::ThreadForm;
    caller.caption = QStringLiteral("Threads");
    caller.backFormGUID = kFirstThread;
    // The thread form with back GUID kFirstThread lists that thread's details in the grid, with
    // each detail's GUID in column 0.
    T_FrmBaseTemplateXDetail *form = ShowTemplateDetail(caller);
    ASSERT_EQ(form->StringGridDetail->RowCount(), 1);
    EXPECT_EQ(form->StringGridDetail->Cells(0, 0), QStringLiteral("DE000000-0000-4000-8000-000000000001"));
    // Clicking row 0 loads that detail into the fields. The add button then clears them for a new
    // one.
    form->StringGridDetailCellClick(0);
    EXPECT_EQ(edit(form, "Detail_Name").Text(), QStringLiteral("Box"));
    form->BtnAddNewRecordClick();
    EXPECT_EQ(edit(form, "Detail_GUID").Text(), QString());
    edit(form, "Detail_Name").SetText(QStringLiteral("Crate"));
    clearRequests();
    form->BtnPostDetailClick();
    settle();
    ASSERT_EQ(postedRecords().size(), 1);
    const auto row = onlyRow(postedRecords()[0]);
    EXPECT_EQ(row.value("Detail_Name", ""), "Crate");
    // The new detail carries the thread's GUID both as Detail_Thread_GUID and as
    // Rec_Reference_GUID.
    EXPECT_EQ(row.value("Detail_Thread_GUID", ""), kFirstThread.toStdString());
    EXPECT_EQ(row.value("Rec_Reference_GUID", ""), kFirstThread.toStdString());
}

} // namespace

namespace {

TEST_F(TemplateDetail, AChosenPictureIsUploadedFirstAndItsPathPosted)
{
    // ITEMS.DetailAddImage with Active 1 shows the record picture.
    setParams({{QStringLiteral("ITEMS.DetailAddImage"), QStringLiteral("Active"), QString(), 1}});
    T_FrmBaseTemplateXDetail *form = openItem(kApple);
    ASSERT_TRUE(form->Record_Image->Visible());
    clearRequests();
    // The picture shown on load is not new, so this post uploads nothing.
    form->BtnPostDetailClick();
    settle();
    EXPECT_TRUE(cloud.requests(QStringLiteral("/upload/")).empty()) << "no picture was chosen";

    form = openItem(kApple);
    // Opening the chooser remembers the picture shown. Changing the bitmap afterwards makes it
    // differ, so the post uploads it first (one request under /upload/) and sends its path, which
    // starts with the firm and a slash.
    form->Record_ImageClick();
    // What the chooser's OK leaves in the image.
    form->Record_Image->Bitmap()->SetSize(12, 12);
    form->Record_Image->Bitmap()->Clear(0xFF884422);
    clearRequests();
    form->BtnPostDetailClick();
    settle();
    ASSERT_EQ(cloud.requests(QStringLiteral("/upload/")).size(), 1u);
    ASSERT_EQ(postedRecords().size(), 1);
    const auto row = onlyRow(postedRecords()[0]);
    EXPECT_TRUE(QString::fromStdString(row.value("Item_Images_List", "")).startsWith(kFirm + u'/'));
}

TEST_F(TemplateDetail, APictureTheMediaServerRefusesIsToldAndTheRecordKept)
{
    // In both languages: a refused upload still posts the record with the typed name and tells the
    // user the picture was not stored. No success screen is shown, the form stays, the post button
    // is enabled, and Tag stays 1 so the picture is still new for the next post.
    setParams({{QStringLiteral("ITEMS.DetailAddImage"), QStringLiteral("Active"), QString(), 1}});
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        services::ScopedUILanguage ui{QLatin1String(language)};
        const QString name = QStringLiteral("Plum ") + QLatin1String(language);
        T_FrmBaseTemplateXDetail *form = openItem(kApple);
        edit(form, "Item_Name").SetText(QString());
        windowinput::Type(edit(form, "Item_Name"), name);
        // What the chooser's OK leaves: a new picture, marked as such.
        form->Record_Image->Bitmap()->SetSize(12, 12);
        form->Record_Image->Bitmap()->Clear(0xFF884422);
        // Tag 1 marks the picture as new without opening the chooser.
        form->Record_Image->SetTag(1);
        // path_is_prefix makes every path under /upload/ get the canned 503.
        cloud.queueCanned({{"path", "/upload/"}, {"path_is_prefix", true}, {"status", 503}, {"body", "busy"}});
        clearRequests();
        windowinput::Click(*form->BtnPostDetail);
        settle();
        ASSERT_EQ(postedRecords().size(), 1) << "the record is kept";
        EXPECT_EQ(nlohmann::json::parse(postedRecords()[0].toStdString()).at(0).value("Item_Name", ""),
                  name.toStdString());
        EXPECT_EQ(dialogs.messages().last(),
                  QLatin1String(language) == QLatin1String("en")
                      ? QStringLiteral("The record is saved, its picture is not: the media server did not take it. "
                                       "Post again to send the picture.")
                      : QStringLiteral("Kayıt kaydedildi, resmi kaydedilemedi: resim sunucusu resmi almadı. Resmi "
                                       "göndermek için yeniden kaydedin."));
        EXPECT_TRUE(form->DetailSuccessScreen.isNull()) << "no success is claimed";
        EXPECT_TRUE(form->Visible());
        EXPECT_TRUE(form->BtnPostDetail->Enabled()) << "the picture can be sent again";
        EXPECT_EQ(form->Record_Image->Tag(), 1);
    }
}

TEST_F(TemplateDetail, ADeadMediaServerSendsNothingAndKeepsTheInput)
{
    setParams({{QStringLiteral("ITEMS.DetailAddImage"), QStringLiteral("Active"), QString(), 1}});
    // Points the media server at a place where the upload cannot succeed. No record is sent, the
    // failed screen shows, and the typed name and the post button stay for another try.
    setSetting(host::controls::kMediaServerURL, QStringLiteral("https://127.0.0.1:1"));
    T_FrmBaseTemplateXDetail *form = openItem(kApple);
    form->Record_ImageClick();
    form->Record_Image->Bitmap()->SetSize(12, 12);
    form->Record_Image->Bitmap()->Clear(0xFF228844);
    edit(form, "Item_Name").SetText(QStringLiteral("Kept"));
    clearRequests();
    form->BtnPostDetailClick();
    settle();
    EXPECT_TRUE(postedRecords().isEmpty());
    EXPECT_FALSE(form->DetailFailedScreen.isNull());
    EXPECT_TRUE(form->BtnPostDetail->Enabled());
    EXPECT_EQ(edit(form, "Item_Name").Text(), QStringLiteral("Kept"));
}

} // namespace
