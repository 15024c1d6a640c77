// The base form of script forms: the event kinds and their keys, the event
// table, the dispatch order, the details the handlers store, closing and
// freeing, the waiting indicator, list-view check marks and sensors.

#include "host/forms/basis/basis_form.h"

#include "host/ai/script_event_dispatch.h"
#include "host/app/registration_tables.h"
#include "host/app/testsupport/script_host_fixture.h"
#include "host/forms/basis/testsupport/event_trace.h"
#include "host/controls/lists/mv_list_view.h"
#include "host/controls/wrappers/qr_code.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/controls/skin/skin_controls.h"
#include "host/forms/basis/basis_actions.h"
#include "host/forms/basis/basis_control.h"
#include "host/forms/basis/device_standins.h"
#include "engine/compiler/script.h"
#include "engine/vm/live_scripts.h"
#include "languages/app_scripter.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/list_view_item.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

using host::TBasisEvent;
using host::TFrmMorvaneBasisForm;

using basistest::appendTrace;
using basistest::trace;
using basistest::scriptWithRoutine;

// Keeps each form in a QPointer, so the destructor deletes only forms still alive. A form already
// freed by a script, by Close or by the test leaves a null pointer, and deleting null does
// nothing.
class BasisForm : public hosttest::ScriptHostTest {
protected:
    // A form that nothing owns; freed at the end unless a test frees it.
    TFrmMorvaneBasisForm &newForm()
    {
        // With no owner, nothing else frees the form, so this list is what frees it.
        forms.emplace_back(new TFrmMorvaneBasisForm(nullptr));
        return *forms.back();
    }
    host::controls::TMvButton &newButton(TFrmMorvaneBasisForm &form, const QString &name)
    {
        // The cast assumes that AddNewButton creates a TMvButton; the name doubles as the caption.
        return *static_cast<host::controls::TMvButton *>(form.AddNewButton(&form, name, name));
    }
    ~BasisForm() override
    {
        for (const QPointer<TFrmMorvaneBasisForm> &form : forms)
            delete form.data();
    }

    std::vector<QPointer<TFrmMorvaneBasisForm>> forms;
};

TEST(BasisEvents, NamesSuffixesAndNumbersAgreeWithTheScriptConstants)
{
    // The script constants name every kind but OnFormResize, with its number.
    int named = 0;
    // Scans both constant blocks. Each constant whose name starts with "tbe" must map, by its
    // value, to a kind whose name is that same constant.
    for (const auto &block : {host::FirstConstantBlock(), host::SecondConstantBlock()})
        for (const host::ScriptConstant &constant : block)
            if (QLatin1String(constant.name).startsWith(QLatin1String("tbe"))) {
                ++named;
                ASSERT_TRUE(host::BasisEventOfNumber(constant.value)) << constant.name;
                EXPECT_EQ(host::BasisEventName(*host::BasisEventOfNumber(constant.value)),
                          QLatin1String(constant.name));
            }
    // One fewer than kBasisEventCount, because tbeOnFormResize has no script constant; its name is
    // checked on its own next.
    EXPECT_EQ(named, host::kBasisEventCount - 1);
    EXPECT_EQ(host::BasisEventName(TBasisEvent::tbeOnFormResize), QStringLiteral("tbeOnFormResize"));

    struct Case {
        TBasisEvent kind;
        const char *suffix;
    };
    // Each suffix is a dot plus the kind's name without "tbe". A table key joins it to a
    // component's name, as in "FrmShop.OnFormResize" further on.
    for (const Case &c : {Case{TBasisEvent::tbeOnClick, ".OnClick"},
                          Case{TBasisEvent::tbeOnFormCloseQuery, ".OnFormCloseQuery"},
                          Case{TBasisEvent::tbeOnGetQRCode, ".OnGetQRCode"},
                          Case{TBasisEvent::tbeOnMQTTPublishReceived, ".OnMQTTPublishReceived"},
                          Case{TBasisEvent::tbeOnKeyDown, ".OnKeyDown"}})
        EXPECT_EQ(host::BasisEventSuffix(c.kind), QLatin1String(c.suffix));
    // Numbers outside the kinds give no kind. AddNewEvent rejects the same 29 with EListError
    // further on.
    EXPECT_FALSE(host::BasisEventOfNumber(-1));
    EXPECT_FALSE(host::BasisEventOfNumber(29));
}

TEST(BasisEventTableRules, KeysIgnoreCaseAndASecondRegistrationReplaces)
{
    host::TBasisEventTable table;
    QObject first, second;
    struct Step {
        const char *key;
        QObject *control;
        const char *code;
        int count;   // lines afterwards
        int line;    // where the key is
    };
    for (const Step &s : {Step{"BtnOk.OnClick", &first, "A", 1, 0}, Step{"BtnOk.OnEnter", &first, "B", 2, 1},
                          Step{"btnok.onclick", &second, "C", 2, 0}, Step{"Other.OnClick", &second, "D", 3, 2}}) {
        table.Register(QLatin1String(s.key), s.control, QLatin1String(s.code));
        EXPECT_EQ(table.Count(), s.count) << s.key;
        ASSERT_EQ(table.IndexOf(QLatin1String(s.key)), s.line) << s.key;
        EXPECT_EQ(table.Code(s.line), QLatin1String(s.code));
        EXPECT_EQ(table.Control(s.line), s.control);
    }
    // The key keeps the spelling it was first registered with.
    EXPECT_EQ(table.Key(0), QStringLiteral("BtnOk.OnClick"));
    // A key that was never registered gives -1.
    EXPECT_EQ(table.IndexOf(QStringLiteral("BtnOk.OnExit")), -1);
}

TEST_F(BasisForm, ClickTextsRunAndASecondRegistrationReplacesTheFirst)
{
    TFrmMorvaneBasisForm &form = newForm();
    auto &button = newButton(form, QStringLiteral("BtnGo"));
    form.AddNewEvent(&button, TBasisEvent::tbeOnClick, appendTrace(QStringLiteral("1")));
    // The kind is accepted as an enum or an int. The second registration under the same key
    // replaces the first, so the table has one line and the click runs only "2".
    form.AddNewEvent(&button, int(TBasisEvent::tbeOnClick), appendTrace(QStringLiteral("2")));
    EXPECT_EQ(form.EventTable().Count(), 1);
    button.Click();
    EXPECT_EQ(trace(app()), QStringLiteral("2")) << qPrintable(consoleText());
    // After the click, mvSender is the button and FormScriptText holds the text that ran.
    EXPECT_EQ(form.mvSender, &button);
    EXPECT_EQ(form.FormScriptText(), appendTrace(QStringLiteral("2")));
    // An out-of-range kind number throws rather than adding a line.
    EXPECT_THROW(form.AddNewEvent(&button, 29, QStringLiteral("x")), toolkit::EListError);
}

TEST_F(BasisForm, RegisteringAClickKeepsAHandlerTheControlHasAlready)
{
    TFrmMorvaneBasisForm &form = newForm();
    auto *button = new host::controls::TMvButton(&form);
    button->SetName(QStringLiteral("BtnOwn"));
    int ownClicks = 0;
    // The control has its own click handler before any registration.
    button->OnClick = toolkit::TNotifyEvent([&](QObject *) { ++ownClicks; });
    // Registration leaves an assigned OnClick in place. The own handler counts once and the script
    // text never runs, though the table still gets its line.
    form.AddNewEvent(button, TBasisEvent::tbeOnClick, appendTrace(QStringLiteral("x")));
    button->Click();
    EXPECT_EQ(ownClicks, 1);
    EXPECT_EQ(trace(app()), QString());
    EXPECT_EQ(form.EventTable().Count(), 1);
    // Other kinds hook nothing: the table has the text, the control no handler.
    auto *bare = new host::controls::TMvButton(&form);
    bare->SetName(QStringLiteral("BtnBare"));
    // A kind other than click only stores the text; neither OnEnter nor OnClick is assigned on the
    // control.
    form.AddNewEvent(bare, TBasisEvent::tbeOnEnter, appendTrace(QStringLiteral("y")));
    EXPECT_FALSE(bare->OnEnter.assigned());
    EXPECT_FALSE(bare->OnClick.assigned());
}

TEST_F(BasisForm, TextsRunInTheFormsScripterThenTheActiveOneThenANewOne)
{
    // The form takes the newest listed scripter of a running project.
    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("Hit"), QStringLiteral("F")) ));
    // Created after the first project runs, the form takes that project's scripter, which is then
    // the active one.
    TFrmMorvaneBasisForm &form = newForm();
    ASSERT_NE(form.FormScripter(), nullptr);
    EXPECT_EQ(form.FormScripter(), app().ActiveScripter());
    // A newer active scripter with a routine of the same name and one more.
    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("Hit"), QStringLiteral("A")) +
                                              QStringLiteral("\r\n")));
    // Each later ExecScriptInNewScripter changes the active scripter, while the form keeps the one
    // it took.
    ASSERT_NE(form.FormScripter(), app().ActiveScripter()) << "the form holds its scripter";
    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("OnlyActive"), QStringLiteral("O"))));

    struct Case {
        const char *text;
        const char *traceAfter;
    };
    // The trace is GlobalVariableString, so it starts empty here.
    app().fGlobalVariableString.clear();
    // Trace of the cases. "Hit" runs the form's scripter's Hit and appends F, not the newer
    // scripter's A. "hit" finds the same routine regardless of case, giving FF. "OnlyActive"
    // exists only in the active scripter, adding O. A blank text runs nothing. A full text runs as
    // a script in which BasisForm is this form, appending its default name.
    for (const Case &c : {Case{"Hit", "F"}, Case{"hit", "FF"}, Case{"OnlyActive", "FFO"}, Case{"   ", "FFO"},
                          Case{"begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + "
                               "BasisForm.Name; end;",
                               "FFOFrmMorvaneBasisForm"}}) {
        form.TBasisCommonExecScript(QLatin1String(c.text));
        EXPECT_EQ(trace(app()), QLatin1String(c.traceAfter)) << c.text << qPrintable(consoleText());
    }
}

TEST_F(BasisForm, AFailingTextIsReportedWithTheFormHeaderAndTheFormStays)
{
    TFrmMorvaneBasisForm &form = newForm();
    auto &button = newButton(form, QStringLiteral("BtnBad"));
    form.AddNewEvent(&button, TBasisEvent::tbeOnClick,
                     QStringLiteral("var x: Integer; begin x := 0; x := 1 div x; end;"));
    button.Click();
    EXPECT_TRUE(consoleText().contains(QStringLiteral("BasisForm"))) << qPrintable(consoleText());
    EXPECT_TRUE(consoleText().contains(QStringLiteral("Division by zero"))) << qPrintable(consoleText());
    form.AddNewEvent(&button, TBasisEvent::tbeOnClick, appendTrace(QStringLiteral("ok")));
    button.Click();
    EXPECT_EQ(trace(app()), QStringLiteral("ok"));
}

TEST_F(BasisForm, RoutineLabelsRunOnlyThroughALiveScriptOfTheScripter)
{
    ASSERT_TRUE(app().ExecScriptInNewScripter(scriptWithRoutine(QStringLiteral("Hit"), QStringLiteral("L"))));
    TFrmMorvaneBasisForm &form = newForm();
    KSTScripter *scripter = form.FormScripter();
    ASSERT_NE(scripter, nullptr);
    // The label names Hit inside the scripter's current live script, and running it runs that
    // routine.
    const QString live = LiveScripts::RoutineLabel(*scripter->CurrentScript, QStringLiteral("Hit"));
    app().fGlobalVariableString.clear();
    form.TBasisCommonExecScript(live);
    EXPECT_EQ(trace(app()), QStringLiteral("L"));
    // A made-up id and an id of no live script run nothing, not even as a
    // script of their own.
    for (const QString &label : {QStringLiteral("[999999]Hit"), QStringLiteral("[0]Hit")}) {
        form.TBasisCommonExecScript(label);
        EXPECT_EQ(trace(app()), QStringLiteral("L")) << qPrintable(label);
    }
    EXPECT_FALSE(consoleText().contains(QStringLiteral("[999999]"))) << qPrintable(consoleText());
}

TEST_F(BasisForm, AnActiveScripterWithNoListedScripterLeavesTheFormItsOwn)
{
    // A scripter that is active but not in the scripter list.
    KSTScripter outside(slPascal);
    app().SetActiveScripter(&outside);
    ASSERT_TRUE(app().ScripterList().empty());
    TFrmMorvaneBasisForm &form = newForm();
    // The form then makes its own scripter instead of taking the unlisted active one.
    ASSERT_NE(form.FormScripter(), nullptr);
    EXPECT_NE(form.FormScripter(), &outside);
    // ActivateFormScripts makes the form's scripter active. Deleting the form must then clear the
    // active scripter, so nothing is left pointing at the freed one.
    form.ActivateFormScripts();
    EXPECT_EQ(app().ActiveScripter(), form.FormScripter());
    delete &form;
    EXPECT_EQ(app().ActiveScripter(), nullptr) << "a freed form's scripter is forgotten";
}

TEST_F(BasisForm, CloseQueryTakesTheScriptsAnswerOnlyWhenAnEntryExists)
{
    TFrmMorvaneBasisForm &form = newForm();
    form.Show();
    bool canClose = true;
    // Called directly with no close-query entry, canClose keeps the value passed in.
    form.FormCloseQuery(&form, canClose);
    EXPECT_TRUE(canClose) << "without an entry the platform's value stands";
    form.AddNewEvent(&form, TBasisEvent::tbeOnFormCloseQuery,
                     QStringLiteral("begin BasisForm.mvCanClose := False; end;"));
    // The entry sets mvCanClose to False, so Close leaves the form shown and not freed, even after
    // pending events run.
    form.Close();
    QApplication::processEvents();
    ASSERT_FALSE(forms.back().isNull());
    EXPECT_TRUE(form.Visible());
    // This registration replaces the refusing text, so Close now goes through, and the form is
    // freed when deferred deletes are sent.
    form.AddNewEvent(&form, TBasisEvent::tbeOnFormCloseQuery, QStringLiteral("begin BasisForm.mvCanClose := True; end;"));
    form.Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(forms.back().isNull()) << "a closed script form is freed";
}

TEST_F(BasisForm, AFormClosedOrFreedFromItsOwnHandlerGoesSafely)
{
    // Closing and freeing from inside the click's own text both end in deletion. The fixture's
    // pointer is checked only after the click has returned and deferred deletes are sent.
    for (const char *text : {"begin BasisForm.Close; end;", "begin BasisForm.Free; end;"}) {
        TFrmMorvaneBasisForm &form = newForm();
        form.Show();
        auto &button = newButton(form, QStringLiteral("BtnQuit"));
        form.AddNewEvent(&button, TBasisEvent::tbeOnFormClose, appendTrace(QStringLiteral("c")));
        form.AddNewEvent(&button, TBasisEvent::tbeOnClick, QLatin1String(text));
        QTest::mouseClick(button.view(), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(forms.back().isNull()) << text << qPrintable(consoleText());
    }
}

// Closed or freed while it is being shown modally, the form ends its loop:
// RunModal returns and the form goes once control is back in the event loop.
TEST_F(BasisForm, AModalFormClosedOrFreedInItsOwnShowReturns)
{
    for (const char *text : {"begin BasisForm.Close; end;", "begin BasisForm.Free; end;"}) {
        TFrmMorvaneBasisForm &form = newForm();
        form.AddNewEvent(&form, TBasisEvent::tbeOnFormShow, QLatin1String(text));
        // Only a loop that never ends meets this: it ends it, so the test fails
        // instead of hanging.
        QPointer<TFrmMorvaneBasisForm> guarded(&form);
        // The 20-second single-shot timer fires only if RunModal never returns. It then marks
        // stuck and ends the loop with mrAbort, so the expectations fail instead of the test
        // hanging.
        bool stuck = false;
        QTimer safety;
        safety.setSingleShot(true);
        QObject::connect(&safety, &QTimer::timeout, [&] {
            stuck = true;
            if (guarded)
                guarded->SetModalResult(toolkit::mrAbort);
        });
        safety.start(20000);
        // Both Close and Free inside OnFormShow end the modal loop with mrCancel.
        EXPECT_EQ(form.RunModal(), toolkit::mrCancel) << text;
        EXPECT_FALSE(stuck) << text;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the Free case checks that the form is gone; the closed modal form's lifetime is not
        // checked here.
        if (QLatin1String(text).contains(QLatin1String("Free"))) {
            EXPECT_TRUE(forms.back().isNull()) << text << qPrintable(consoleText());
        }
    }
}

TEST_F(BasisForm, FormEventsUseTheFormsNameAndResizeOfAControlRunsNothing)
{
    TFrmMorvaneBasisForm &form = newForm();
    form.SetName(QStringLiteral("FrmShop"));
    auto &button = newButton(form, QStringLiteral("BtnSize"));
    form.AddNewEvent(&form, TBasisEvent::tbeOnFormResize, appendTrace(QStringLiteral("R")));
    // A resize entry registered on the button never runs. Resizing the button leaves the trace
    // empty, though it still sets mvSender to the button.
    form.AddNewEvent(&button, TBasisEvent::tbeOnFormResize, appendTrace(QStringLiteral("x")));
    form.AddNewEvent(&form, TBasisEvent::tbeOnFormShow, appendTrace(QStringLiteral("S")));
    form.AddNewEvent(&form, TBasisEvent::tbeOnKeyDown,
                     QStringLiteral("begin Morvane.GlobalVariableString := Morvane.GlobalVariableString + "
                                    "IntToStr(BasisForm.mvSenderKey); end;"));
    // The form's own entry is keyed by the form's name plus the suffix.
    EXPECT_EQ(form.EventTable().Key(0), QStringLiteral("FrmShop.OnFormResize"));
    button.SetWidth(300);
    EXPECT_EQ(trace(app()), QString());
    EXPECT_EQ(form.mvSender, &button);
    form.Show();
    form.SetClientWidth(500);
    // Show runs S, and changing the client width then runs R.
    EXPECT_EQ(trace(app()), QStringLiteral("SR")) << qPrintable(consoleText());
    // Escape pressed on the form's window runs the key-down text, which appends 27, the key number
    // the form stores.
    QTest::keyClick(form.window(), Qt::Key_Escape);
    EXPECT_EQ(trace(app()), QStringLiteral("SR27")) << qPrintable(consoleText());
}

TEST_F(BasisForm, KeysReachTheFormsFieldsAsThePlatformNumbersThem)
{
    TFrmMorvaneBasisForm &form = newForm();
    auto *edit = form.AddNewEdit(&form, QStringLiteral("EdtKeys"), QString());
    form.Show();
    edit->SetFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int platformKey;
        char16_t keyChar;
        bool shift;
    };
    // Qt keys map to the platform's key numbers: Return 13, Left 37, Down 40, F5 116, A 65 and
    // Delete 46. Only A with Shift also gives a key char, 'a', and sets the shift flag in
    // mvSenderKeyShift.
    for (const Case &c : {Case{Qt::Key_Return, {}, 13, 0, false}, Case{Qt::Key_Left, {}, 37, 0, false},
                          Case{Qt::Key_Down, {}, 40, 0, false}, Case{Qt::Key_F5, {}, 116, 0, false},
                          Case{Qt::Key_A, Qt::ShiftModifier, 65, u'a', true},
                          Case{Qt::Key_Delete, {}, 46, 0, false}}) {
        QTest::keyPress(edit->view(), c.key, c.modifiers);
        EXPECT_EQ(form.mvSenderKey, c.platformKey) << c.key;
        EXPECT_EQ(form.mvSenderKeyChar, QChar(c.keyChar)) << c.key;
        EXPECT_EQ(form.mvSenderKeyShift.Mask.testFlag(toolkit::ssShift), c.shift) << c.key;
        // Each key is released so that the next press starts with no key held.
        QTest::keyRelease(edit->view(), c.key, c.modifiers);
    }
}

TEST_F(BasisForm, TheWaitingIndicatorStopsOnATimerThatDiesWithTheForm)
{
    TFrmMorvaneBasisForm &form = newForm();
    // With a delay of 0, the indicator starts and no delayed stop is queued.
    form.StartProcessMessages(0);
    EXPECT_TRUE(form.FormWaiting->Active());
    EXPECT_EQ(delayed.Pending(), 0);
    form.StopProcessMessages();
    EXPECT_FALSE(form.FormWaiting->Visible());

    // A positive delay queues one stop with that delay. Firing it stops and hides the indicator.
    form.StartProcessMessages(1500);
    ASSERT_EQ(delayed.Delays().back(), 1500);
    EXPECT_TRUE(form.FormWaiting->Visible());
    delayed.FireAll();
    EXPECT_FALSE(form.FormWaiting->Active());
    EXPECT_FALSE(form.FormWaiting->Visible());

    // A stop queued before the form is deleted must do nothing when it fires after the deletion.
    form.StartProcessMessages(800);
    delete &form;
    delayed.FireAll();  // the form is gone: nothing runs
}

TEST_F(BasisForm, NamedComponentsAScriptFreedAreLeftAlone)
{
    TFrmMorvaneBasisForm &form = newForm();
    // A script frees three named components of the form. The form's pointers to them become null,
    // as the next checks show.
    form.TBasisCommonExecScript(
        QStringLiteral("begin FormWaiting.Free; FormMvListView.Free; FormPicture.Free; end;"));
    ASSERT_TRUE(form.FormWaiting.isNull()) << qPrintable(consoleText());
    ASSERT_TRUE(form.FormMvListView.isNull());
    // The indicator calls and the share button then complete with those components freed. Adding a
    // list view throws EInvalidOperation once the form's own list view is gone.
    form.StartProcessMessages(100);
    form.StopProcessMessages();
    form.BtnFormPictureShare->Click();
    EXPECT_THROW(form.AddNewListView(&form, QStringLiteral("Lv")), toolkit::EInvalidOperation);
}

TEST_F(BasisForm, ACheckedListToggles_CheckMarksAndRunsNoText)
{
    TFrmMorvaneBasisForm &form = newForm();
    host::TMvListView *list = form.FormMvListView;
    form.AddNewListView(&form, QStringLiteral("LvItems"));
    // The item-click entry is registered on the form's own list view.
    form.AddNewEvent(list, TBasisEvent::tbeOnItemClick, appendTrace(QStringLiteral("I")));
    toolkit::TListViewItem *item = list->Items()->Add();
    item->SetDetail(QStringLiteral("GUID-1"));
    // On an unchecked list, a click runs the registered text, appending I.
    form.FormMvListViewItemClick(list, item);
    EXPECT_EQ(trace(app()), QStringLiteral("I"));

    // With CheckedProperty set, each click toggles the item's CheckItem drawable and adds or
    // removes the item's detail in CheckedItemGUIDs. No text runs, so the trace stays "I".
    list->CheckedProperty = true;
    toolkit::TListItemDrawable *check = item->Objects()->FindDrawable(QStringLiteral("CheckItem"));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->Visible());
    form.FormMvListViewItemClick(list, item);
    EXPECT_TRUE(check->Visible());
    EXPECT_EQ(list->CheckedItemGUIDs()->IndexOf(QStringLiteral("GUID-1")), 0);
    form.FormMvListViewItemClick(list, item);
    EXPECT_FALSE(check->Visible());
    EXPECT_EQ(list->CheckedItemGUIDs()->Count(), 0);
    EXPECT_EQ(trace(app()), QStringLiteral("I"));
}

TEST_F(BasisForm, TheOrientationSensorChoiceTakesTheFirstFittingSensor)
{
    struct Case {
        std::vector<host::TOrientationSensorOffer> sensors;
        int type;
        int chosen;
        const char *message;
    };
    // Each offer is a pair of flags. Type 0 takes the first offer whose first flag is set: in the
    // first case that is index 1, and with none, "Inclinometer not available". Type 1 takes the
    // first offer whose second flag is set: index 0 in the second case, and with none, or with no
    // offers at all, "Compass not available".
    const std::vector<Case> cases = {
        {{{false, true}, {true, false}, {true, true}}, 0, 1, nullptr},
        {{{false, true}, {true, false}}, 1, 0, nullptr},
        {{{false, true}}, 0, 7, "Inclinometer not available"},
        {{{true, false}}, 1, 7, "Compass not available"},
        {{}, 1, 7, "Compass not available"},
    };
    for (const Case &c : cases) {
        // Starts at 7 so an index left untouched shows when no sensor fits. A message is shown
        // only in that case.
        int index = 7;
        const int messagesBefore = int(dialogs.messages().size());
        host::ChooseOrientationSensor(c.sensors, c.type, index);
        EXPECT_EQ(index, c.chosen);
        if (c.message) {
            EXPECT_EQ(dialogs.messages().back(), QLatin1String(c.message));
        } else {
            EXPECT_EQ(int(dialogs.messages().size()), messagesBefore);
        }
    }
}

TEST_F(BasisForm, AQRCodeFillsTheGlobalBitmapOnlyForARegisteredText)
{
    TFrmMorvaneBasisForm &form = newForm();
    auto *code = static_cast<host::controls::TMvQRCodeGenerator *>(
        form.AddNewQRCodeGenerator(&form, QStringLiteral("QrPay"), QStringLiteral("first")));
    // A generator with no OnGetQRCode entry leaves GlobalBitmap null. Its TagString is the name it
    // was given.
    EXPECT_EQ(app().GlobalBitmap(), nullptr);
    EXPECT_EQ(code->TagString(), QStringLiteral("QrPay"));
    form.AddNewEvent(code, TBasisEvent::tbeOnGetQRCode,
                     QStringLiteral("begin Morvane.GlobalVariableString := IntToStr(Morvane.GlobalBitmap.Width); end;"));
    // Once the entry exists, changing the text fills GlobalBitmap with the code's image and then
    // runs the text. The text reads the bitmap's width, so the trace equals the image width.
    code->SetText(QStringLiteral("second"));
    ASSERT_NE(app().GlobalBitmap(), nullptr);
    EXPECT_EQ(app().GlobalBitmap()->Width(), code->CodeImage().width());
    EXPECT_EQ(trace(app()), QString::number(code->CodeImage().width())) << qPrintable(consoleText());
}

TEST_F(BasisForm, ThePhonesPartsComeThroughTheirStandIns)
{
    struct FakeShare final : host::IShareSheet {
        void ShareBitmap(const QImage &picture) override { shared.push_back(picture); }
        std::vector<QImage> shared;
    } share;
    struct FakeCamera final : host::ICameraService {
        QString TakePhotoFile() override { return file; }
        QString file;
    } camera;
    // Each Scoped hook installs its fake for the rest of the test.
    host::ShareSheetHook::Scoped installedShare{share};
    host::CameraServiceHook::Scoped installedCamera{camera};
    TFrmMorvaneBasisForm &form = newForm();

    // The share button shares the form's picture.
    form.FormPicture->Bitmap()->SetSize(4, 3);
    // The share button passes the form's picture, at its 4 by 3 size, to the share sheet.
    form.BtnFormPictureShare->Click();
    ASSERT_EQ(share.shared.size(), 1u);
    EXPECT_EQ(share.shared[0].size(), QSize(4, 3));

    // The camera: nothing when the user gives up, else the picture.
    form.TakePhotoFromCamera->Execute();
    EXPECT_TRUE(form.TakePhotoFromCamera->Bitmap()->image().isNull());
    QImage photo(5, 5, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    camera.file = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(photo.save(camera.file));
    form.TakePhotoFromCamera->Execute();
    EXPECT_EQ(form.TakePhotoFromCamera->Bitmap()->image().size(), QSize(5, 5));

    // The virtual keyboard's rectangle reaches the form's fields.
    form.AddNewEvent(&form, TBasisEvent::tbeOnVirtualKeyboardShown,
                     QStringLiteral("begin Morvane.GlobalVariableString := FloatToStr(BasisForm.mvVKBoundsHeight); end;"));
    // The rectangle runs from top 300 to bottom 480 and from left 0 to right 320. That gives a
    // width of 320 and a height of 480 - 300 = 180, which the text reports.
    emit host::VirtualKeyboard().Shown(true, toolkit::TRectF{0, 300, 320, 480});
    EXPECT_TRUE(form.mvVKVisible);
    EXPECT_EQ(form.mvVKBoundsWidth, 320);
    EXPECT_EQ(trace(app()), QStringLiteral("180")) << qPrintable(consoleText());
    emit host::VirtualKeyboard().Hidden(false, toolkit::TRectF{});
    EXPECT_FALSE(form.mvVKVisible);
}

TEST_F(BasisForm, TheBackButtonClosesTheFormAndTheMenuButtonAsksTheSideMenu)
{
    struct FakeMenu final : host::ISideMenu {
        void ShowOn(TFrmMorvaneBasisForm &form) override { shownOn = &form; }
        void FreeShared() override { ++freed; }
        TFrmMorvaneBasisForm *shownOn = nullptr;
        int freed = 0;
    } menu;
    host::SideMenuHook::Scoped installed{menu};
    TFrmMorvaneBasisForm &form = newForm();
    form.Show();
    // The menu button asks the side menu to show on this form. The back button frees the shared
    // menu once and closes the form, which is gone after deferred deletes are sent.
    form.BtnFormMenu->Click();
    EXPECT_EQ(menu.shownOn, &form);
    form.BtnGoBack->Click();
    EXPECT_EQ(menu.freed, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(forms.back().isNull());
}

TEST_F(BasisForm, HostComponentsRunTheirEventsThroughTheFormsDispatch)
{
    TFrmMorvaneBasisForm &form = newForm();
    // runScriptEvent with the form as sender runs the text through the form's dispatch.
    host::runScriptEvent(&form, appendTrace(QStringLiteral("H")));
    EXPECT_EQ(trace(app()), QStringLiteral("H")) << qPrintable(consoleText());
}

TEST_F(BasisForm, ABasisControlRegistersWithItsForm)
{
    TFrmMorvaneBasisForm &form = newForm();
    auto *control = new host::TBasisControl(&form);
    control->SetName(QStringLiteral("Custom"));
    // Event takes the kind by number and registers it with the owning form, so the click runs "B".
    // A control with no form throws EInvalidOperation instead.
    control->Event(int(TBasisEvent::tbeOnClick), appendTrace(QStringLiteral("B")));
    control->Click();
    EXPECT_EQ(trace(app()), QStringLiteral("B"));
    host::TBasisControl loose;
    EXPECT_THROW(loose.Event(0, QStringLiteral("x")), toolkit::EInvalidOperation);
}

TEST_F(BasisForm, FormsOfOneOwnerGetNamesOfTheirOwn)
{
    toolkit::TComponent owner;
    auto *first = new TFrmMorvaneBasisForm(&owner);
    auto *second = new TFrmMorvaneBasisForm(&owner);
    auto *main = new host::TAppMainForm(&owner);
    // The second form of the same owner gets "_1" appended. The test's main form also gets "_1",
    // because the application's own main form, under another owner, already holds "AppMainForm".
    EXPECT_EQ(first->Name(), QStringLiteral("FrmMorvaneBasisForm"));
    EXPECT_EQ(second->Name(), QStringLiteral("FrmMorvaneBasisForm_1"));
    // The application object's own main form holds the plain name.
    EXPECT_EQ(app().FormMain()->Name(), QStringLiteral("AppMainForm"));
    EXPECT_EQ(main->Name(), QStringLiteral("AppMainForm_1"));
}

} // namespace
