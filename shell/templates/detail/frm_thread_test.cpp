// The thread entry form against the stand-in cloud: the THREADS parameters,
// navigation, the post with its four hooks, pictures, the location
// question, delete, guides and reopening.
#include "shell/templates/detail/frm_thread.h"

#include "host/controls/styled/pro_image_list.h"
#include "host/controls/skin/skin_controls.h"
#include "services/lang_texts.h"
#include "host/overlays/overlay_frames.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "services/form_template.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "shell/loading/theme_style.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/detail/testsupport/tab_walk.h"
#include "toolkit/testsupport/window_input.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"

#include "rtl/date_time.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QTest>

#include <nlohmann/json.hpp>

namespace {

using namespace detailtest;
using namespace shell::templates::detail;

// The input list most tests pass as INPUTFIELDS: the GUID, item, customer, quantity, text,
// location and picture inputs, separated by commas. One parameters case separates its names with a
// space instead, so the form's reading of this list is expected to accept either separator.
const QString kAllInputs = QStringLiteral("Thread_GUID,Thread_Item_GUID,Thread_Customer_GUID,Thread_Quantity,"
                                          "Thread_Value_Str,Rec_Location,Thread_Img_GUID");

// Every test opens the single shared thread form through open(), as if it came from a list form
// named ItemsList that shows the item kApple. refreshes counts the calls the form makes back to
// that list; a stored post should make exactly one.
class ThreadForm : public DetailCloudTest {
protected:
    ThreadForm() { listForm.SetName(QStringLiteral("ItemsList")); }

    // The caller is a local that dies when OpenThreadForm returns. Whatever the form keeps from it
    // must therefore be copied during that call, such as the refresh callback the post tests count
    // later. Each call answers the same reused form and runs its creation handler again.
    TFrmThread *open()
    {
        TThreadCaller caller;
        caller.form = &listForm;
        caller.caption = QStringLiteral("Items");
        caller.FormGUIDFieldValue = kApple;
        caller.FormNameFieldValue = QStringLiteral("Apple");
        // This filter text is not what navigation sends. The navigation test expects the command
        // to filter on Threads.Rec_Reference_GUID with the GUID value, quoted again inside the
        // command.
        caller.FormSelectedFilter = QStringLiteral("Item_GUID = '") + kApple + u'\'';
        // Counted so a test can tell a stored post, which refreshes the list once, from a refused
        // or cancelled one, which must not refresh it.
        caller.refreshCaller = [this] { ++refreshes; };
        return OpenThreadForm(&caller);
    }
    // The name must belong to an edit input on the form, because the answer of Edit is
    // dereferenced without a check.
    static QString text(TFrmThread *form, const char *name) { return form->Edit(QLatin1String(name))->Text(); }
    // Empty when no thread is loaded, for example after a delete or after NEXT_REC is asked from
    // no thread.
    static QString guid(TFrmThread *form) { return form->ThreadGUID(); }
    // A post's payload is a JSON array of rows. Any count other than one yields a null json, and
    // reading fields from a null json throws, so the test fails instead of checking the wrong row.
    static nlohmann::json onlyRow(const QString &posted)
    {
        const auto rows = nlohmann::json::parse(posted.toStdString());
        return rows.size() == 1 ? rows.at(0) : nlohmann::json();
    }
    // Collects, in request order, the command text of every recorded request sent to
    // PrgProc_QD_Cloud_ plus the given name. A request without a procedure compares as an empty
    // string and is skipped.
    QStringList commands(const QString &procedure) const
    {
        QStringList found;
        for (const auto &request : cloud.requests())
            if (request.value("procedure", "") == ("PrgProc_QD_Cloud_" + procedure).toStdString())
                found.append(QString::fromStdString(request["command"].get<std::string>()));
        return found;
    }

    // The form the thread form comes from. The keyboard test places and shows it to check that the
    // thread form opens centred over it.
    toolkit::TForm listForm;
    int refreshes = 0;
};

// Each case sets the THREADS parameters and opens the one reused form again. Because the cases run
// in order on the same object, each also checks that what the case before it showed or hid has
// been reset.
TEST_F(ThreadForm, ParametersChooseTheInputsButtonsAndActions)
{
    // shown and hidden hold component names. The five flags give the expected visibility of the
    // post, details and delete buttons, the coordinate label and the user action list.
    struct Case {
        const char *name;
        std::vector<Param> params;
        QStringList shown;
        QStringList hidden;
        bool post;
        bool details;
        bool remove;
        bool coordinate;
        bool actions;
    };
    // Thread_Amount and Thread_Total_Factor share LytField14: listing either one shows the layout
    // and hides the other input. The last case lists neither Thread_GUID nor any add option, and
    // expects BtnAddNewRecord to be hidden. Its USERDEFINED parameter gives a script and the
    // caption the action list shows.
    const Case cases[] = {
        {"no input list hides every input and the post button", {}, {},
         {QStringLiteral("Thread_GUID"), QStringLiteral("Thread_Quantity"), QStringLiteral("Rec_Location")},
         false, false, false, false, false},
        {"an input listed without the one sharing its layout",
         {{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), QStringLiteral("Thread_Amount")}},
         {QStringLiteral("Thread_Amount"), QStringLiteral("LytField14"), QStringLiteral("Lbl_Thread_Amount")},
         {QStringLiteral("Thread_Total_Factor"), QStringLiteral("LytField13")},
         true, false, false, false, false},
        {"the shared layout's other input alone",
         {{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), QStringLiteral("Thread_Total_Factor")}},
         {QStringLiteral("Thread_Total_Factor"), QStringLiteral("LytField14")},
         {QStringLiteral("Thread_Amount"), QStringLiteral("Lbl_Thread_Amount")},
         true, false, false, false, false},
        {"listed inputs, details, delete, map, an action",
         {{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), QStringLiteral("Thread_Quantity Thread_Item_GUID")},
          {QStringLiteral("THREADS.DETAILS"), QStringLiteral("Active"), QString(), 1},
          {QStringLiteral("THREADS.CanDeleteThread"), QStringLiteral("Active"), QString(), 1},
          {QStringLiteral("THREADS.FormMapView"), QStringLiteral("Active"), QString(), 1},
          {QStringLiteral("THREADS.SCRIPT.USERDEFINED"), QStringLiteral("Greet"), QStringLiteral("begin end."), 0,
           QStringLiteral("Say hello")}},
         {QStringLiteral("Thread_Quantity"), QStringLiteral("Thread_Item_GUID"), QStringLiteral("LytField10"),
          QStringLiteral("Lbl_Thread_Quantity"), QStringLiteral("BtnItem")},
         {QStringLiteral("Thread_GUID"), QStringLiteral("LytField1"), QStringLiteral("Thread_Value_Str"),
          QStringLiteral("Lbl_Thread_Value_Str"), QStringLiteral("BtnAddNewRecord")},
         true, true, true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // setParams replaces the whole parameter set, so no parameter from the previous case
        // carries over.
        setParams(c.params);
        TFrmThread *form = open();
        for (const QString &name : c.shown)
            EXPECT_TRUE(qobject_cast<toolkit::TControl *>(form->FindComponent(name))->Visible()) << name.toStdString();
        for (const QString &name : c.hidden)
            EXPECT_FALSE(qobject_cast<toolkit::TControl *>(form->FindComponent(name))->Visible()) << name.toStdString();
        EXPECT_EQ(form->BtnPostThread->Visible(), c.post);
        EXPECT_EQ(form->BtnThreadDetails->Visible(), c.details);
        EXPECT_EQ(form->BtnDeleteRecord->Visible(), c.remove);
        EXPECT_EQ(form->LblCoordinate->Visible(), c.coordinate);
        EXPECT_EQ(form->CmbUserActionList->Visible(), c.actions);
        EXPECT_FALSE(form->Edit(QStringLiteral("Thread_Img_GUID"))->Visible());
    }
    // After the loop the form is the one the last case opened. Its caption is the caller's caption
    // plus " Threads", and the browse label is ">>" plus the caller's record name.
    TFrmThread *form = CurrentThreadForm();
    EXPECT_EQ(form->Caption(), QStringLiteral("Items Threads"));
    EXPECT_EQ(form->LblBrowse->Text(), QStringLiteral(">>Apple"));
    // The action list's first item is the caption of the USERDEFINED parameter, not its name
    // Greet.
    EXPECT_EQ(form->CmbUserActionList->Items()->Strings(0), QStringLiteral("Say hello"));
}

TEST_F(ThreadForm, FieldCaptionsNameTheLabelsAndPromptsAndTheAreaFitsTheShownFields)
{
    // FIELDCAPTIONS pairs input names with captions in quoted name:caption form. Each caption goes
    // both to the field's label and to its input's prompt.
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), QStringLiteral("Thread_Quantity,Thread_Value_Str")},
               {QStringLiteral("THREADS"), QStringLiteral("FIELDCAPTIONS"),
                QStringLiteral(R"("Thread_Quantity":"Boxes","Thread_Value_Str":"Note")")}});
    TFrmThread *form = open();
    const auto caption = [form](const char *name) {
        return qobject_cast<host::controls::TMvOrLabel *>(form->FindComponent(QLatin1String(name)))->Caption();
    };
    EXPECT_EQ(caption("Lbl_Thread_Quantity"), QStringLiteral("Boxes"));
    EXPECT_EQ(caption("Lbl_Thread_Value_Str"), QStringLiteral("Note"));
    // A field that the captions do not name keeps the caption its label already had.
    EXPECT_EQ(caption("Lbl_Thread_Piece"), QStringLiteral("Piece")) << "an uncaptioned field keeps its own";
    EXPECT_EQ(form->Edit(QStringLiteral("Thread_Value_Str"))->TextPrompt(), QStringLiteral("Note"));
    // The date picker is not among the inputs the list hides.
    const float shown =
        form->FieldLayout(9)->Height() + form->FieldLayout(10)->Height() + form->FieldLayout(15)->Height();
    // Three layouts count: LytField10 holds the quantity, as the parameters test shows, next to
    // the text field's layout and the date layout that stays shown. No hidden layout may add to
    // the area's height.
    EXPECT_FLOAT_EQ(form->LytThreadFields->Height(), shown) << "no blank space below the two fields";
}

// The one thread form serves every opening: fields an earlier opening hid
// come back in their places, not where they were last seen.
TEST_F(ThreadForm, FieldsAnEarlierOpeningHidComeBackInTheirOrder)
{
    // everyField lists every input. fromTheTop gives the layout numbers in the top-to-bottom order
    // expected once all of them are shown. Numbers 22 and 24 are absent and 23 comes last, so a
    // layout's number is not its place on screen.
    const QString everyField = QStringLiteral(
        "Thread_GUID,Thread_TType_GUID,Thread_Item_GUID,Thread_Group_GUID,Thread_Product_GUID,Thread_Task_GUID,"
        "Thread_Customer_GUID,Thread_Employee_GUID,Thread_Date,Thread_Quantity,Thread_Piece,Thread_Price,"
        "Thread_Discount,Thread_Amount,Thread_Value_Str,Thread_Value_Text,Thread_Value_Float,Rec_Location,"
        "Thread_Value_Date,Thread_Value_Start_Date,Thread_Value_End_Date,Thread_Master_GUID,Thread_Value_Integer,"
        "Thread_Code,Thread_Activity_GUID,Thread_Img_GUID");
    const std::vector<int> fromTheTop{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                      15, 16, 17, 18, 19, 20, 21, 25, 26, 27, 28, 23};
    // The first opening hides most layouts. The second opening, with every field, must put each
    // layout back in its order, checked by each Top being strictly greater than the one above it.
    for (const QString &earlier : {QString(), QStringLiteral("Thread_Employee_GUID,Thread_Value_Str")}) {
        SCOPED_TRACE(earlier.isEmpty() ? "after an opening with no field" : "after an opening with two fields");
        setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), earlier}});
        open();
        setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), everyField}});
        TFrmThread *form = open();
        // Starting at -1 lets the first layout pass the strict comparison even when its Top is 0.
        float above = -1;
        for (int number : fromTheTop) {
            const float top = form->FieldLayout(number)->BoundsRect().Top;
            EXPECT_GT(top, above) << "LytField" << number;
            above = top;
        }
    }
}

// The theme parameter carries a picture address on the test server and a colour. The style cache
// is forgotten before and after, so a theme loaded by another test neither satisfies nor leaks
// into this one.
TEST_F(ThreadForm, TheFormTakesTheGeneralThemesPicture)
{
    shell::ForgetThemeStyles();
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs},
               {QStringLiteral("USERDEFINEDPARAMS"), QStringLiteral("Morvane_Theme"),
                httpsBase() + QStringLiteral("/media/project_default_icon.png"), 0, QStringLiteral("#123456")}});
    TFrmThread *form = open();
    // settle lets the picture's download finish before the form's fill is checked.
    settle();
    EXPECT_EQ(form->Fill()->Kind(), toolkit::TBrushKind::Bitmap);
    EXPECT_EQ(form->Fill()->Bitmap()->WrapMode(), toolkit::TWrapMode::TileStretch);
    EXPECT_FALSE(form->Fill()->Bitmap()->Bitmap()->image().isNull());
    shell::ForgetThemeStyles();
}

// Each command sends ListOfFirmProjectThreads with the command and one last argument. NEXT_REC
// from no thread sends an empty argument and loads nothing. FIRST_REC sends the reference filter.
// NEXT_REC from a thread sends that thread's GUID. Five commands are sent in all: next, first,
// next, prior and last.
TEST_F(ThreadForm, NavigationCommandsGoThroughTheListFirstFilter)
{
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs}});
    TFrmThread *form = open();
    // The requests made while opening are dropped, so exactly the five navigation commands are
    // counted.
    clearRequests();
    form->Navigate(QStringLiteral("NEXT_REC"));
    EXPECT_TRUE(guid(form).isEmpty()) << "from no thread there is no next one";
    form->Navigate(QStringLiteral("FIRST_REC"));
    EXPECT_EQ(guid(form), kFirstThread);
    EXPECT_EQ(text(form, "Thread_Quantity").toDouble(), 3);
    // The GUID input shows the record's name, not its key: "First visit" is the first thread's
    // name.
    EXPECT_EQ(text(form, "Thread_GUID"), QStringLiteral("First visit")) << "a GUID input shows the record's name";
    EXPECT_TRUE(form->BtnNextThread->Enabled());
    form->Navigate(QStringLiteral("NEXT_REC"));
    EXPECT_EQ(guid(form), kSecondThread);
    form->Navigate(QStringLiteral("PRIOR_REC"));
    EXPECT_EQ(guid(form), kFirstThread);
    form->Navigate(QStringLiteral("LAST_REC"));
    EXPECT_EQ(guid(form), kSecondThread);
    const QStringList sent = commands(QStringLiteral("ListOfFirmProjectThreads"));
    // Asserted so the indexing below stays within the list.
    ASSERT_EQ(sent.size(), 5);
    EXPECT_TRUE(sent[0].endsWith(QStringLiteral(",'NEXT_REC',''"))) << sent[0].toStdString();
    // The filter sits inside a quoted string in the command, so its own quotes are doubled:
    // ''GUID'' and a closing '''.
    EXPECT_TRUE(sent[1].endsWith(QStringLiteral(",'FIRST_REC','Threads.Rec_Reference_GUID=''") + kApple +
                                 QStringLiteral("'''")))
        << sent[1].toStdString();
    EXPECT_TRUE(sent[2].endsWith(QStringLiteral(",'NEXT_REC','") + kFirstThread + u'\'')) << sent[2].toStdString();
}

// The stand-in's threads hold no dates: a date field that had today's date
// shows none once such a thread is navigated to, whichever kind of date
// edit the field is.
TEST_F(ThreadForm, ANavigatedThreadWithoutDatesShowsNoDayInItsDateFields)
{
    // The four date inputs are added to kAllInputs, so each date field is shown next to the usual
    // inputs.
    const char *dateFields[] = {"Thread_Date", "Thread_Value_Date", "Thread_Value_Start_Date", "Thread_Value_End_Date"};
    QString inputs = kAllInputs;
    for (const char *name : dateFields)
        inputs += u',' + QLatin1String(name);
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), inputs}});
    TFrmThread *form = open();
    // A real click goes through the first-thread button's handler rather than calling Navigate
    // directly.
    windowinput::Click(*form->BtnFirstThread);
    ASSERT_EQ(guid(form), kFirstThread);
    // The day the calendars must open on, since the navigated thread gives them none.
    const QDate today = rtl::QDateTimeFromDateTime(rtl::Date()).date();
    for (const char *name : dateFields) {
        SCOPED_TRACE(name);
        auto *field = qobject_cast<toolkit::TControl *>(form->FindComponent(QLatin1String(name)));
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->Visible());
        // view() is the widget behind the control. Every kind of date field must be a
        // QDateTimeEdit whose text is blank when it holds no date.
        const auto *shown = qobject_cast<QDateTimeEdit *>(field->view());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text().trimmed().toStdString(), "");
        // Its calendar opens where a user picks days, not at the editor's
        // earliest day that stands for no day.
        QCalendarWidget *calendar = windowinput::OpenCalendarOf(*field);
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->yearShown(), today.year());
        EXPECT_EQ(calendar->monthShown(), today.month());
        // The popup is closed so the next field's calendar is opened, and checked, on its own.
        calendar->window()->close();
    }
}

TEST_F(ThreadForm, PostRunsItsFourHooksAndEachCanStopIt)
{
    // Each hook appends its mark to GlobalVariableString. When cancel is set, it also sets
    // ResumeLocalEvent to False, which tells the post not to go on.
    const auto hook = [](const char *mark, bool cancel) {
        return QStringLiteral("begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + '%1';%2 end.")
            .arg(QLatin1String(mark), cancel ? QStringLiteral(" Morvane.ResumeLocalEvent := False;") : QString());
    };
    struct Case {
        const char *cancelAt;  // "" for none
        QString trace;
        bool sent;
        bool hidden;
    };
    // The hooks run in the order B (OnBeforeClick), D (OnDataEvent), P (OnProcesskEvent), A
    // (OnAfterClick). Cancelling at B or D stops the later ones. Cancelling at P still runs A but
    // sends nothing. Cancelling at A lets the row be stored and the list refreshed, but keeps the
    // form shown.
    const Case cases[] = {
        {"", QStringLiteral("BDPA"), true, true},
        {"B", QStringLiteral("B"), false, false},
        {"D", QStringLiteral("BD"), false, false},
        {"P", QStringLiteral("BDPA"), false, false},
        {"A", QStringLiteral("BDPA"), true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cancelAt);
        // Only the hook whose mark matches the case's cancelAt cancels; with an empty cancelAt no
        // hook does.
        const auto at = [&](const char *mark) { return hook(mark, QLatin1String(c.cancelAt) == QLatin1String(mark)); };
        setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs},
                   {QStringLiteral("THREADS.SCRIPT.BtnPost"), QStringLiteral("OnBeforeClick"), at("B")},
                   {QStringLiteral("THREADS.SCRIPT.BtnPost"), QStringLiteral("OnDataEvent"), at("D")},
                   {QStringLiteral("THREADS.SCRIPT.BtnPost"), QStringLiteral("OnProcesskEvent"), at("P")},
                   {QStringLiteral("THREADS.SCRIPT.BtnPost"), QStringLiteral("OnAfterClick"), at("A")}});
        // The fixture lives across the cases, so the refresh count is reset for each one.
        refreshes = 0;
        TFrmThread *form = open();
        form->Edit(QStringLiteral("Thread_Value_Str"))->SetText(QStringLiteral("typed"));
        form->Edit(QStringLiteral("Thread_Quantity"))->SetText(QStringLiteral("7"));
        // The trace and the requests are cleared after opening, so only the post's hooks and
        // requests are checked.
        app().fGlobalVariableString.clear();
        clearRequests();
        form->BtnPostThreadClick();
        settle();
        EXPECT_EQ(app().fGlobalVariableString, c.trace);
        EXPECT_EQ(postedRecords().size(), c.sent ? 1 : 0);
        EXPECT_EQ(form->Visible(), !c.hidden);
        EXPECT_EQ(refreshes, c.sent ? 1 : 0);
        // After any case, either the row was sent or the post button is enabled again for another
        // try.
        EXPECT_TRUE(form->BtnPostThread->Enabled() || c.sent) << "an entry not sent can be sent again";
        if (!c.sent) {
            EXPECT_EQ(text(form, "Thread_Value_Str"), QStringLiteral("typed"));
            continue;
        }
        const auto row = onlyRow(postedRecords()[0]);
        EXPECT_EQ(row.value("Thread_Value_Str", ""), "typed");
        // "000" is the value expected from a post whose picture list holds nothing.
        EXPECT_EQ(row.value("Thread_Images_List", ""), "000") << "a thread without pictures";
        // Rec_Reference_GUID ties the thread to the record the list showed, the caller's kApple.
        EXPECT_EQ(row.value("Rec_Reference_GUID", ""), kApple.toStdString());
        EXPECT_EQ(row.value("Rec_UpLocation", ""), "40.99|29.02");
    }
}

TEST_F(ThreadForm, PostingAgainAfterAFailedPostStoresTheThreadOnce)
{
    // Each kind of failure leaves the entry on the form; pressing Post once
    // more must store one thread, not the failed row beside the new one.
    const QString cancelOnce = QStringLiteral(
        "begin if Morvane.GlobalVariableInteger = 0 then begin Morvane.GlobalVariableInteger := 1; "
        "Morvane.ResumeLocalEvent := False; end; end.");
    const std::string api = shelltest::kApiPath;
    const std::string procedure = "PrgProc_QD_Cloud_InsertUpdatePThread";
    struct Case {
        const char *name;
        const char *cancellingHook;  // "" for none
        cloudtest::ControlJson canned;
    };
    // The canned reply answers the first InsertUpdatePThread request; the second press must then
    // store normally. The "refused" case answers a Result_ID of -1, the "unconfirmed reply" case
    // answers no rows, and the "network error" case answers HTTP 500.
    const Case cases[] = {
        {"refused", "", {{"path", api}, {"procedure", procedure}, {"value", R"([{"Result_ID":-1,"Result_Description":"Refused"}])"}}},
        {"data hook cancels", "OnDataEvent", {}},
        {"process hook cancels", "OnProcesskEvent", {}},
        {"unconfirmed reply", "", {{"path", api}, {"procedure", procedure}, {"value", "[]"}}},
        {"network error", "", {{"path", api}, {"procedure", procedure}, {"status", 500}, {"body", "gateway down"}}},
    };
    // A numbered text per case keeps rows that earlier cases stored from being counted with this
    // case's row in rec_threads.
    int attempt = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Param> params{{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs}};
        // A non-empty hook name adds that one cancelling hook; an empty name leaves only the input
        // list.
        if (*c.cancellingHook)
            params.push_back({QStringLiteral("THREADS.SCRIPT.BtnPost"), QLatin1String(c.cancellingHook), cancelOnce});
        setParams(params);
        // The flag is reset so cancelOnce cancels again in this case.
        app().fGlobalVariableInteger = 0;
        if (!c.canned.is_null())
            cloud.queueCanned(c.canned);
        const QString typed = QStringLiteral("retry%1").arg(++attempt);
        TFrmThread *form = open();
        windowinput::Type(*form->Edit(QStringLiteral("Thread_Value_Str")), typed);
        windowinput::Click(*form->BtnPostThread);
        settle();
        ASSERT_TRUE(form->Visible()) << "the entry stays for another try";
        ASSERT_TRUE(form->BtnPostThread->Enabled());
        // The failure message has played and gone (its timers do not run here).
        if (form->ThreadFailedScreen)
            form->ThreadFailedScreen->SetVisible(false);
        windowinput::Click(*form->BtnPostThread);
        settle();
        // Exactly one stored row is expected, because the header's entryKey_ is kept while a post
        // is tried again. The retry then writes under the same key instead of adding a second
        // thread.
        int stored = 0;
        for (const auto &thread : table(QStringLiteral("rec_threads")))
            stored += thread["Thread_Value_Str"].is_string() && thread["Thread_Value_Str"] == typed.toStdString() ? 1 : 0;
        EXPECT_EQ(stored, 1);
        EXPECT_FALSE(form->Visible()) << "the second post went through";
        // The success overlay is hidden so it does not lie over the next case's form.
        if (form->ThreadSuccessScreen)
            form->ThreadSuccessScreen->SetVisible(false);
    }
}

// In each language, the caption suffix, the delete question and its failure message, the overwrite
// question and the post failure text come from the language in use.
TEST_F(ThreadForm, ItsTextsAndQuestionsSpeakTheUsersLanguage)
{
    struct Case {
        const char *language;
        QString caption;
        QString overwrite;
        QString postFailed;
        QString remove;
        QString removeFailed;
    };
    const Case cases[] = {
        {"en", QStringLiteral("Items Threads"), QStringLiteral("New Location Is Empty, Overwrite Current Location?"),
         QStringLiteral("Error while posting the Template Record"),
         QStringLiteral("Are you sure you want to delete the record?"), QStringLiteral("Failed")},
        {"tr", QStringLiteral("Items Kayıtlar"), QStringLiteral("Yeni Konum Boş, Mevcut Konum Üzerine Yazılsın Mı?"),
         QStringLiteral("Kayıt Yapılırken Hata Oluştu"), QStringLiteral("Kayıt Silinecek Emin Misiniz?"),
         QStringLiteral("Başarsız")},
    };
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs},
               {QStringLiteral("THREADS.CanDeleteThread"), QStringLiteral("Active"), QString(), 1}});
    // Answers the text of the latest Question dialog shown, skipping messages, or an empty string
    // when none was asked.
    const auto lastQuestion = [this] {
        QString text;
        for (const auto &shown : dialogs.shown())
            if (shown.kind == platform::ScriptedDialogs::Kind::Question)
                text = shown.text;
        return text;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        services::ScopedUILanguage ui(QLatin1String(c.language));
        TFrmThread *form = open();
        EXPECT_EQ(form->Caption(), c.caption);
        // The user actions' caption is English in both languages.
        EXPECT_EQ(form->BtnUserActions->Text(), QStringLiteral("Run User Actions"));

        // LAST_REC loads a thread to delete. The refusal queued next is met by the delete, which
        // the delete test shows goes through InsertUpdatePThread with Rec_Deleted.
        form->Navigate(QStringLiteral("LAST_REC"));
        dialogs.answerYes();
        refuseNext(QStringLiteral("InsertUpdatePThread"));
        windowinput::Click(*form->BtnDeleteRecord);
        EXPECT_EQ(lastQuestion(), c.remove);
        EXPECT_EQ(dialogs.messages().last(), c.removeFailed);

        // The device has no place while the field holds one: asked first.
        app().fLocationValue = QStringLiteral("0|0");
        // Typed into the field, the place differs from the device's "0|0". Answering No keeps the
        // field's place, and the refused post then brings up the failure screen.
        windowinput::Type(*form->Edit(QStringLiteral("Rec_Location")), QStringLiteral("41.01|28.97"));
        dialogs.answerNo();
        refuseNext(QStringLiteral("InsertUpdatePThread"));
        windowinput::Click(*form->BtnPostThread);
        settle();
        EXPECT_EQ(lastQuestion(), c.overwrite);
        ASSERT_FALSE(form->ThreadFailedScreen.isNull());
        EXPECT_EQ(form->ThreadFailedScreen->LblErrorMsg()->Caption(), c.postFailed);
        // No queued answer is left over: the delete question and the overwrite question were each
        // asked once.
        EXPECT_EQ(dialogs.unusedAnswers(), 0);
        // Hidden so the next language's opening does not find the old failure screen shown.
        form->ThreadFailedScreen->SetVisible(false);
    }
}

TEST_F(ThreadForm, ANavigatedThreadIsChangedAndItsPicturesComeFromItsMetaFiles)
{
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs}});
    TFrmThread *form = open();
    // The navigated thread becomes the one posted, as the header says: the row below must carry
    // its GUID.
    form->Navigate(QStringLiteral("FIRST_REC"));
    ASSERT_EQ(guid(form), kFirstThread);
    // The first thread starts with no pictures.
    EXPECT_EQ(form->FImageList->Count(), 0);
    // A new picture is uploaded and posted with the thread.
    toolkit::TBitmap picture(8, 8);
    picture.Clear(0xFF3366CC);
    form->MvOrImageList->Clear();
    // The picture list and FImageList are kept in step, one line for each picture. A line that is
    // not a cloud entry marks a picture still to upload.
    form->MvOrImageList->Add(&picture);
    form->FImageList->Add(QStringLiteral("chosen on this device"));
    form->Edit(QStringLiteral("Thread_Quantity"))->SetText(QStringLiteral("9"));
    clearRequests();
    form->BtnPostThreadClick();
    settle();
    ASSERT_EQ(postedRecords().size(), 1);
    const auto row = onlyRow(postedRecords()[0]);
    EXPECT_EQ(row.value("Thread_GUID", ""), kFirstThread.toStdString()) << "the navigated thread is changed";
    const QString stored = QString::fromStdString(row.value("Thread_Images_List", ""));
    // An uploaded picture's identifier begins with the firm's folder.
    EXPECT_TRUE(stored.startsWith(kFirm + u'/')) << stored.toStdString();

    // Shown again, the thread's picture comes from its metafiles.
    form = open();
    form->Navigate(QStringLiteral("FIRST_REC"));
    ASSERT_EQ(form->FImageList->Count(), 1);
    const QString line = form->FImageList->Strings(0);
    EXPECT_TRUE(line.contains(QStringLiteral(";FROMCLOUD:https://"))) << line.toStdString();
    EXPECT_EQ(form->MvOrImageList->Count(), 1);
    EXPECT_EQ(form->MvOrImageList->Tag(), 2);
    // A cloud line is the metafile id, a semicolon, and further parts ending in ;FROMCLOUD: and
    // the link. The id is the first section.
    const QString metaFileID = line.section(u';', 0, 0);

    // Checks that some rec_metafiles row has this id and a link that the line ends with.
    bool known = false;
    for (const auto &file : table(QStringLiteral("rec_metafiles")))
        known = known || (std::to_string(file.value("MetaFile_ID", 0)) == metaFileID.toStdString() &&
                          line.endsWith(QString::fromStdString(file.value("MetaFile_LINK", ""))));
    EXPECT_TRUE(known) << "the line is the metafile's id and link";

    // Posting it again uploads nothing: the kept picture is named by its id.
    clearRequests();
    form->BtnPostThreadClick();
    settle();
    EXPECT_EQ(postedRecords().size(), 1);
    // Nothing is uploaded, since the only line is already marked FROMCLOUD.
    EXPECT_TRUE(cloud.requests(QStringLiteral("/upload/")).empty());
}

TEST_F(ThreadForm, APictureTheMediaServerRefusesHoldsThePostUntilItIsIn)
{
    // The thread's post answers no key, so a thread stored without a picture
    // could never get it: the post waits, the user is told which picture,
    // and the next press stores one thread with every picture, sending only
    // the refused one again.
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs}});
    const struct {
        const char *language;
        QString held;
    } cases[] = {
        {"en", QStringLiteral("The record is not saved yet: the media server did not take these pictures: 1. Post "
                              "again to try once more, or take them out of the list.")},
        {"tr", QStringLiteral("Kayıt henüz kaydedilmedi: resim sunucusu şu resimleri almadı: 1. Yeniden denemek için "
                              "tekrar gönderin ya da onları listeden çıkarın.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        services::ScopedUILanguage ui{QLatin1String(c.language)};
        TFrmThread *form = open();
        // What the chooser leaves: two pictures chosen on this device.
        toolkit::TBitmap first(8, 8), second(8, 8);
        first.Clear(0xFF3366CC);
        second.Clear(0xFFCC6633);
        form->MvOrImageList->Clear();
        // Both lists are emptied so the two pictures below start them in step.
        form->FImageList->Clear();
        form->MvOrImageList->Add(&first);
        form->FImageList->Add(QStringLiteral("chosen on this device"));
        form->MvOrImageList->Add(&second);
        form->FImageList->Add(QStringLiteral("chosen on this device"));
        const QString typed = QStringLiteral("with pictures ") + QLatin1String(c.language);
        windowinput::Type(*form->Edit(QStringLiteral("Thread_Value_Str")), typed);
        // One 503 answer is queued for any path under /upload/. It meets the first upload, which
        // the message then names as picture 1: pictures are numbered from 1.
        cloud.queueCanned({{"path", "/upload/"}, {"path_is_prefix", true}, {"status", 503}, {"body", "busy"}});
        clearRequests();
        windowinput::Click(*form->BtnPostThread);
        settle();
        EXPECT_TRUE(postedRecords().isEmpty()) << "nothing is stored without its picture";
        // Both uploads are tried even after the first is refused, so the message can name every
        // picture the server did not take.
        EXPECT_EQ(cloud.requests(QStringLiteral("/upload/")).size(), 2u);
        EXPECT_EQ(dialogs.messages().last(), c.held);
        EXPECT_TRUE(!form->ThreadSuccessScreen || !form->ThreadSuccessScreen->Visible()) << "no success is claimed";
        ASSERT_TRUE(form->Visible()) << "the entry and its pictures stay for another try";
        ASSERT_TRUE(form->BtnPostThread->Enabled());
        EXPECT_EQ(form->Edit(QStringLiteral("Thread_Value_Str"))->Text(), typed);

        clearRequests();
        windowinput::Click(*form->BtnPostThread);
        settle();
        // Only the refused picture is sent again; the one already taken is kept from the first
        // press.
        EXPECT_EQ(cloud.requests(QStringLiteral("/upload/")).size(), 1u) << "the taken picture is not sent again";
        ASSERT_EQ(postedRecords().size(), 1);
        // The stored row lists both pictures, separated by commas, each under the firm's and
        // project's folders.
        const QStringList ids =
            QString::fromStdString(onlyRow(postedRecords()[0]).value("Thread_Images_List", "")).split(u',');
        ASSERT_EQ(ids.size(), 2);
        for (const QString &id : ids)
            EXPECT_TRUE(id.startsWith(kFirm + u'/' + kProject + u'/')) << id.toStdString();
        int stored = 0;
        for (const auto &thread : table(QStringLiteral("rec_threads")))
            stored += thread["Thread_Value_Str"].is_string() && thread["Thread_Value_Str"] == typed.toStdString() ? 1 : 0;
        EXPECT_EQ(stored, 1);
        EXPECT_FALSE(form->Visible());
        if (form->ThreadSuccessScreen)
            form->ThreadSuccessScreen->SetVisible(false);
    }
}

TEST_F(ThreadForm, AnEmptyPlaceOfTheDeviceAsksBeforeOverwritingTheRecordsPlace)
{
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs}});
    // "0|0" from the device is treated as an empty place. Yes overwrites the field's place with
    // it; No posts the field's place. Either way exactly one row is stored and the one queued
    // answer is used.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        TFrmThread *form = open();
        app().fLocationValue = QStringLiteral("0|0");
        form->Edit(QStringLiteral("Rec_Location"))->SetText(QStringLiteral("41.01|28.97"));
        yes ? dialogs.answerYes() : dialogs.answerNo();
        clearRequests();
        form->BtnPostThreadClick();
        settle();
        ASSERT_EQ(postedRecords().size(), 1);
        EXPECT_EQ(onlyRow(postedRecords()[0]).value("Rec_Location", ""), yes ? "0|0" : "41.01|28.97");
        EXPECT_EQ(dialogs.unusedAnswers(), 0);
    }
}

// The delete goes through the post procedure as a row holding only the GUID and Rec_Deleted "1".
// It then empties the form, and LAST_REC afterwards finds the first thread, because the deleted
// one has left the list.
TEST_F(ThreadForm, DeleteSendsTheThreadGuidAndClearsTheForm)
{
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs},
               {QStringLiteral("THREADS.CanDeleteThread"), QStringLiteral("Active"), QString(), 1}});
    TFrmThread *form = open();
    form->Navigate(QStringLiteral("LAST_REC"));
    // The yes answer is queued before the click; the delete asks its question first.
    dialogs.answerYes();
    clearRequests();
    form->BtnDeleteRecordClick();
    EXPECT_EQ(postedRecords(), QStringList{QStringLiteral("[{\"Thread_GUID\":\"%1\",\"Rec_Deleted\":\"1\"}]").arg(kSecondThread)});
    EXPECT_TRUE(guid(form).isEmpty());
    form->Navigate(QStringLiteral("LAST_REC"));
    EXPECT_EQ(guid(form), kFirstThread) << "the deleted thread is gone from the list";
}

TEST_F(ThreadForm, TheKeyboardReadsTheFormFromTheTopAndEscapeGoesBack)
{
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"),
                QStringLiteral("Thread_GUID,Thread_Item_GUID,Thread_Quantity,Thread_Value_Str")}});
    // The list as tall as the form, both whole on the screen.
    listForm.SetLeft(200);
    listForm.SetTop(16);
    listForm.SetClientWidth(600);
    listForm.SetClientHeight(760);
    listForm.Show();
    TFrmThread *form = open();
    ASSERT_TRUE(form->Visible());
    const QRect list = listForm.window()->geometry();
    const QRect shown = form->window()->geometry();
    // A few pixels of slack allow for rounding between the two windows' frames.
    EXPECT_LE((list.center() - shown.center()).manhattanLength(), 4) << "centred over the list it came from";
    EXPECT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("Thread_GUID")) << "the first field";
    // Row by row from the top, left to right: the GUID row with its
    // navigation, the item with its guide, the date (Tab steps through its
    // day, month and year), the quantity, the text, then round to the top
    // bar: back, add, PDF, post.
    const QStringList order{QStringLiteral("BtnFirstThread"), QStringLiteral("BtnPriorThread"),
                            QStringLiteral("BtnNextThread"), QStringLiteral("BtnLastThread"),
                            QStringLiteral("Thread_Item_GUID"), QStringLiteral("BtnItem"),
                            QStringLiteral("Thread_Date"), QStringLiteral("Thread_Date"),
                            QStringLiteral("Thread_Date"), QStringLiteral("Thread_Quantity"),
                            QStringLiteral("Thread_Value_Str"), QStringLiteral("BtnGoBack"),
                            QStringLiteral("BtnAddNewRecord"), QStringLiteral("BtnExportPDF"),
                            QStringLiteral("BtnPostThread"), QStringLiteral("Thread_GUID")};
    // Sixteen Tabs from the focused first field go once round the form, ending back on
    // Thread_GUID.
    const QStringList walked = tabwalk::WalkTab(*form->BtnGoBack, *form, int(order.size()));
    EXPECT_EQ(walked, order) << walked.join(u',').toStdString();

    // Typing lands where the walk stopped; Escape then asks before the
    // typed quantity goes: No keeps it, Yes goes back.
    tabwalk::WalkTab(*form->BtnGoBack, *form, int(order.indexOf(QStringLiteral("Thread_Quantity"))) + 1);
    ASSERT_EQ(tabwalk::FocusedControlName(*form), QStringLiteral("Thread_Quantity"));
    tabwalk::TypeHere(*form->BtnGoBack, QStringLiteral("12"));
    EXPECT_EQ(text(form, "Thread_Quantity"), QStringLiteral("12"));
    dialogs.answerNo();
    // Answered No, Escape asks before the typed quantity is lost, and the form and its text stay.
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Escape);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, services::PickLangText(shell::kDiscardEntriesQuestion));
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(text(form, "Thread_Quantity"), QStringLiteral("12"));
    dialogs.answerYes();
    // Answered Yes, the same question lets the form go back and hide. With no answers left over,
    // each Escape asked exactly once.
    tabwalk::PressKey(*form->BtnGoBack, Qt::Key_Escape);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    // Hidden so later tests do not find the list form shown.
    listForm.Hide();
}

TEST_F(ThreadForm, AtItsSmallestEveryControlStillFits)
{
    // Delete and details are turned on so all six top bar buttons are shown at the smallest size.
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs},
               {QStringLiteral("THREADS.CanDeleteThread"), QStringLiteral("Active"), QString(), 1},
               {QStringLiteral("THREADS.DETAILS"), QStringLiteral("Active"), QString(), 1}});
    TFrmThread *form = open();
    // 200 by 200 is below the minimum. After the events run, the window is expected to stay at
    // kThreadFormMinimum, 380 by 300.
    form->window()->resize(200, 200);
    QCoreApplication::processEvents();
    const QSize smallest = form->window()->size();
    EXPECT_EQ(smallest, kThreadFormMinimum);
    // The top bar's buttons side by side, none cut or over another, and
    // every field row's controls inside the window.
    std::vector<QRect> bar;
    for (toolkit::TControl *button : {static_cast<toolkit::TControl *>(form->BtnGoBack),
                                      static_cast<toolkit::TControl *>(form->BtnAddNewRecord),
                                      static_cast<toolkit::TControl *>(form->BtnDeleteRecord),
                                      static_cast<toolkit::TControl *>(form->BtnThreadDetails),
                                      static_cast<toolkit::TControl *>(form->BtnExportPDF),
                                      static_cast<toolkit::TControl *>(form->BtnPostThread)}) {
        SCOPED_TRACE(button->Name().toStdString());
        ASSERT_TRUE(button->Visible());
        // The button's place is mapped into window coordinates, so it can be tested against the
        // window's rectangle and against the buttons already placed.
        const QRect place(button->view()->mapTo(form->window(), QPoint(0, 0)), button->view()->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), smallest).contains(place));
        for (const QRect &other : bar)
            EXPECT_FALSE(other.intersects(place));
        bar.push_back(place);
    }
    // One control from each of several field rows: each must lie inside the window's width and
    // keep at least 30 pixels.
    for (const char *name : {"Thread_GUID", "BtnLastThread", "Thread_Item_GUID", "BtnItem", "Rec_Location"}) {
        SCOPED_TRACE(name);
        auto *control = qobject_cast<toolkit::TControl *>(form->FindComponent(QLatin1String(name)));
        ASSERT_NE(control, nullptr);
        const QRect place(control->view()->mapTo(form->window(), QPoint(0, 0)), control->view()->size());
        EXPECT_GE(place.left(), 0);
        EXPECT_LE(place.right(), smallest.width());
        EXPECT_GE(place.width(), 30) << "too narrow to use";
    }
}

TEST_F(ThreadForm, GuidesOfferAddingWhenTheirParameterSaysSoAndFillTheirField)
{
    // CustomersGuideAddNew turns on adding for the customer guide only. The customer guide then
    // opens with record option 1, and the item guide with 0.
    setParams({{QStringLiteral("THREADS"), QStringLiteral("INPUTFIELDS"), kAllInputs},
               {QStringLiteral("THREADS.CustomersGuideAddNew"), QStringLiteral("Active"), QString(), 1}});
    TFrmThread *form = open();
    QList<QPair<int, int>> opened;
    // The replacement does what a guide list would: it writes the pick into SelectedInfo, which
    // the form then copies into the field.
    form->OpenGuide = [&](int kind, int option) {
        opened.append({kind, option});
        services::SetSelectedInfo(*services::SelectedInfo, kind, QStringLiteral("G-%1").arg(kind), QString(),
                                  QStringLiteral("Picked %1").arg(kind));
    };
    form->CommonGuideCall(services::ftCustomers, QStringLiteral("BtnCustomer"));
    form->CommonGuideCall(services::ftItems, QStringLiteral("BtnItem"));
    EXPECT_EQ(opened, (QList<QPair<int, int>>{{services::ftCustomers, 1}, {services::ftItems, 0}}));
    // The field shows the picked name ("Picked 3" for ftCustomers) and keeps the picked GUID in
    // its TagString.
    EXPECT_EQ(text(form, "Thread_Customer_GUID"), QStringLiteral("Picked 3"));
    EXPECT_EQ(form->Edit(QStringLiteral("Thread_Customer_GUID"))->TagString(), QStringLiteral("G-3"));
    EXPECT_EQ(text(form, "Thread_Item_GUID"), QStringLiteral("Picked 1"));

    // A guide's OnBeforeClick may keep the list closed.
    setParams({{QStringLiteral("THREADS.SCRIPT.BtnItem"), QStringLiteral("OnBeforeClick"),
                QStringLiteral("begin Morvane.ResumeLocalEvent := False; end.")}});
    opened.clear();
    form->CommonGuideCall(services::ftItems, QStringLiteral("BtnItem"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ThreadForm, OpeningAgainReusesTheFormAndRunsItsCreationHookAgain)
{
    // The creation hook counts its runs in GlobalVariableInteger: two openings make 2.
    setParams({{QStringLiteral("THREADS.SCRIPT.Form"), QStringLiteral("OnCreate"),
                QStringLiteral("begin Morvane.GlobalVariableInteger := Morvane.GlobalVariableInteger + 1; end.")}});
    app().fGlobalVariableInteger = 0;
    TFrmThread *first = open();
    // Disabled by hand, the post button must be enabled again when the form is reopened, since
    // reopening reruns the creation handler on the same form.
    first->BtnPostThread->SetEnabled(false);
    TFrmThread *second = open();
    EXPECT_EQ(first, second);
    EXPECT_EQ(app().fGlobalVariableInteger, 2);
    EXPECT_TRUE(second->BtnPostThread->Enabled());
}

} // namespace
