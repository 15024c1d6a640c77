// Keys, confirmations and windows as a user meets them: Enter and Escape on
// questions that confirm what cannot be undone, Escape, the back button and
// the window's close on screens holding entries not posted, Enter in a frame
// laid over a window, windows that fit the screen, an empty date's calendar,
// and what looks disabled or failed. The program runs against the stand-in
// cloud with a seed of these roads (testdata/keys_seed.json); input goes to
// the windows.

#include "shell/user_roads/testsupport/user_road.h"

#include "host/app/mrv_app.h"
#include "host/app/script_console.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/syntax_memo.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/overlays/console_window.h"
#include "platform/scripted_dialogs.h"
#include "rtl/date_time.h"
#include "services/cloud/cloud_procedures.h"
#include "services/form_template.h"
#include "services/lang_texts.h"
#include "shell/account/accepted_mails.h"
#include "shell/account/frame_account_validation.h"
#include "shell/account/frame_join_project.h"
#include "shell/account/frame_profile.h"
#include "shell/account/frm_base_register.h"
#include "shell/account/frm_menu_right.h"
#include "shell/account/slide_animation.h"
#include "shell/login/frm_base_login.h"
#include "shell/pollex/frm_pollex_answers.h"
#include "shell/pollex/open_pollex_answers.h"
#include "shell/projects/frm_project_list.h"
#include "shell/templates/detail/add_new_record.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/frm_thread.h"
#include "shell/templates/template_form.h"
#include "shell/typed_entries.h"
#include "shell/window_dialogs.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/list_widget.h"
#include "toolkit/controls/timer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QComboBox>
#include <cstdio>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <cstdlib>
#include <optional>

// Named, not anonymous: the test files of a batch share one translation unit.
namespace keysroads {

using roadtest::UserRoad;
using shell::FrmProjectList;
using shell::templates::T_FrmBaseTemplateForm;
using shell::templates::detail::CurrentTemplateDetail;
using shell::templates::detail::CurrentThreadForm;
using Kind = platform::ScriptedDialogs::Kind;

const QString kKeysSeed = QStringLiteral(MORVANE_TEST_DATA "/user_roads/testdata/keys_seed.json");
const QString kAcceptedMails = QStringLiteral(MORVANE_TEST_DATA "/account/testdata/accepted_mails.json");

QString discardQuestion() { return services::PickLangText(shell::kDiscardEntriesQuestion); }

T_FrmBaseTemplateForm *shownList(const QString &caption)
{
    return qobject_cast<T_FrmBaseTemplateForm *>(UserRoad::visibleFormCaptioned(caption));
}

T_FrmBaseTemplateForm *surveyList()
{
    for (toolkit::TCommonCustomForm *form : toolkit::TCommonCustomForm::allForms())
        if (auto *list = qobject_cast<T_FrmBaseTemplateForm *>(form);
            list && list->Visible() && list->CallTemplate == services::ftPollexs)
            return list;
    return nullptr;
}

shell::templates::detail::TFrmAddNewRecord *quickAddOn(T_FrmBaseTemplateForm *list)
{
    if (!list)
        return nullptr;
    for (toolkit::TFmxObject *child : list->children())
        if (auto *frame = qobject_cast<shell::templates::detail::TFrmAddNewRecord *>(child))
            return frame;
    return nullptr;
}

shell::TFrmPollexAnswers *shownSurvey()
{
    shell::TFrmPollexAnswers *form = shell::FrmPollexAnswers();
    return form && form->Visible() ? form : nullptr;
}

bool projectListUsable() { return UserRoad::usable(FrmProjectList()) && !FrmProjectList()->loadingScreen->Visible(); }

// A key as a user presses it: to the window that is active.
void press(toolkit::TCommonCustomForm &form, Qt::Key key)
{
    QWidget *window = form.window();
    ASSERT_TRUE(window->isVisible()) << "the window \"" << window->windowTitle().toStdString() << "\" is not on screen";
    // An open drop-down takes the keys while it is open, as on screen.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        QTest::keyClick(popup->windowHandle(), key);
        return;
    }
    QApplication::setActiveWindow(window);
    QTest::keyClick(window->windowHandle(), key);
}

void clickTemplateRow(T_FrmBaseTemplateForm &list, int row, int fromRightEdge = -1)
{
    auto *rows = list.FormListView->listWidget();
    const QRect box = rows->visualRect(rows->model()->index(row, 0));
    const QPoint spot = fromRightEdge < 0 ? box.center() : QPoint(box.right() - fromRightEdge, box.center().y());
    UserRoad::clickAt(rows->viewport(), spot);
}

// A user takes more than the second in which a list ignores a further pick.
void waitOutTheClickGuard(T_FrmBaseTemplateForm &list)
{
    for (int tick = 0; tick < 10 && list.ClickGuardTimer(); ++tick)
        (void)list.ClickGuardTimer()->OnTimer.fire(list.ClickGuardTimer());
}

// A form whose opening is over: on screen, and the keyboard in it (the
// opening ends by putting it into the first field).
bool settled(const toolkit::TCommonCustomForm *form)
{
    QWidget *focus = QApplication::focusWidget();
    return UserRoad::usable(form) && focus && focus->window() == form->window();
}

QMessageBox *shownQuestionBox() { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); }

// Where the road's pictures go, to be looked at.
void savePicture(QWidget &widget, const QString &name)
{
    const QString folder = QStringLiteral(MORVANE_TEST_WORK "/keys_roads");
    QDir().mkpath(folder);
    widget.grab().toImage().save(folder + u'/' + name + QStringLiteral(".png"));
}

// The next question box of the window system, once on screen, is answered
// by a key; the text of its default button is noted.
void answerTheNextBox(Qt::Key key, QStringList &defaults, const QString &picture = QStringLiteral("question_box"))
{
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [key, &defaults, attempt, picture] {
        QMessageBox *box = shownQuestionBox();
        if (!box) {
            QTimer::singleShot(5, *attempt);
            return;
        }
        savePicture(*box, picture);
        defaults << (box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString());
        QApplication::setActiveWindow(box);
        QTest::keyClick(box->windowHandle(), key);
        *attempt = {};
    };
    QTimer::singleShot(0, *attempt);
}

int questionsAsked(const platform::ScriptedDialogs &dialogs)
{
    int asked = 0;
    for (const auto &shown : dialogs.shown())
        asked += shown.kind == Kind::Question ? 1 : 0;
    return asked;
}


class KeysRoads : public UserRoad {
protected:
    KeysRoads() : UserRoad(kKeysSeed) {}

    // Signed in through the form, the project opened by a click.
    void openProject(const QString &name)
    {
        startProgram();
        signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
        then(QStringLiteral("the project list is on screen"), projectListUsable,
             [name] { clickProject(*FrmProjectList(), name); });
    }
    // The list of the project closed by its window's close, and the
    // project list back.
    void closeListOf(const QString &caption)
    {
        then(QStringLiteral("the list is usable again"), [caption] { return usable(shownList(caption)); },
             [caption] { closeWindow(*shownList(caption)); });
        then(QStringLiteral("the project list is back"),
             [caption] { return shownList(caption) == nullptr && projectListUsable(); });
    }
    // The survey list's first record picked and its answering started.
    void startTheSurvey()
    {
        openProject(QStringLiteral("Surveys"));
        then(QStringLiteral("the survey list is on screen"), [] { return usable(surveyList()); },
             [] { clickTemplateRow(*surveyList(), 0); });
        then(QStringLiteral("the survey is on screen"), [] { return settled(shownSurvey()); },
             [] { click(*shownSurvey()->BtnStartSurvey); });
    }
    bool stillAMember() const
    {
        const auto rows = cloud.control("GET", QStringLiteral("members?email=") + shelltest::kAnaMail);
        return rows.is_array() && !rows.empty();
    }
};

const QString kDeskItems = QStringLiteral("Desk/Items");

// ---- 1: questions that confirm what cannot be undone ------------------------------------------

// The program's own question boxes: Enter takes No, Escape answers No. The
// profile's account deletion and the list's leave are asked with the
// window system's boxes, answered by keys.
TEST_F(KeysRoads, EnterAndEscapeOnAQuestionOfWhatCannotBeUndoneAnswerNo)
{
    shell::WindowDialogs windowDialogs;
    platform::ScopedDialogs installed{windowDialogs};
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    QStringList defaults;
    bool asked = false;
    then(QStringLiteral("the project list is on screen"), projectListUsable, [&] {
        click(*FrmProjectList()->ImgMenu);
        QPointer<shell::TFrameProfile> profile = shell::ProfilePage();
        ASSERT_NE(profile, nullptr);
        profile->FloatContainerAnimation->Finish();
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Escape");
            answerTheNextBox(key, defaults);
            click(*profile->RecDeleteAccount);
            EXPECT_TRUE(stillAMember()) << "the account was deleted";
            ASSERT_TRUE(profile && profile->Visible());
            EXPECT_TRUE(projectListUsable());
        }
        press(*FrmProjectList(), Qt::Key_Escape);
        EXPECT_FALSE(profile->Visible()) << "Escape left the profile open";
        // Leaving a project: a right click on its tile.
        answerTheNextBox(Qt::Key_Return, defaults);
        clickProject(*FrmProjectList(), QStringLiteral("Desk"), Qt::RightButton);
        bool member = false;
        for (const services::TProjectInfo &project : services::ListOfMemberProjects())
            member = member || project.Project_Name == QLatin1String("Desk");
        EXPECT_TRUE(member) << "Enter left the project";
        asked = true;
    });
    then(QStringLiteral("the project list is usable after the questions"),
         [&asked] { return asked && projectListUsable(); });
    drive();
    EXPECT_EQ(defaults, (QStringList{QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("No")}));
}

// ---- 2: entries typed and not posted ---------------------------------------------------------

// The thread entry form: Escape, "<" and the window's close ask before the
// typed entry goes; No keeps it, Yes lets it go. Enter on the real
// question box keeps it too. A form nothing was typed into goes at once.
TEST_F(KeysRoads, TheThreadFormAsksBeforeTypedEntriesGo)
{
    shell::WindowDialogs windowDialogs;
    // The next step waits for this one's keys: a key's delivery runs the
    // event loop, in which the road goes on.
    bool threadLeft = false;
    openProject(QStringLiteral("Desk"));
    then(QStringLiteral("the item list is on screen"), [] { return usable(shownList(kDeskItems)); },
         [] { clickTemplateRow(*shownList(kDeskItems), 1); });
    then(QStringLiteral("the thread form is on screen"), [] { return settled(CurrentThreadForm()); }, [&] {
        auto &thread = *CurrentThreadForm();
        type(*thread.Edit(QStringLiteral("Thread_Value_Str")), QStringLiteral("unsavedE"));
        const struct {
            const char *road;
            std::function<void()> leave;
        } roads[] = {
            {"Escape", [&thread] { press(thread, Qt::Key_Escape); }},
            {"back button", [&thread] { click(*thread.BtnGoBack); }},
            {"window's close", [&thread] { closeWindow(thread); }},
        };
        for (const auto &road : roads) {
            SCOPED_TRACE(road.road);
            const int before = questionsAsked(dialogs);
            dialogs.answerNo();
            road.leave();
            ASSERT_EQ(questionsAsked(dialogs), before + 1) << "nothing was asked";
            EXPECT_EQ(dialogs.shown().back().text, discardQuestion());
            EXPECT_TRUE(thread.Visible());
            EXPECT_EQ(thread.Edit(QStringLiteral("Thread_Value_Str"))->Text(), QStringLiteral("unsavedE"));
        }
        // Enter on the window system's box: No, the entry stays. Asked in
        // Turkish too.
        QStringList defaults;
        {
            platform::ScopedDialogs realBoxes{windowDialogs};
            answerTheNextBox(Qt::Key_Return, defaults);
            press(thread, Qt::Key_Escape);
        }
        {
            services::ScopedUILanguage turkish(QStringLiteral("tr"));
            dialogs.answerNo();
            press(thread, Qt::Key_Escape);
            EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Girdiğiniz bilgiler gönderilmedi. Silinsin mi?"));
            platform::ScopedDialogs realBoxes{windowDialogs};
            answerTheNextBox(Qt::Key_Return, defaults, QStringLiteral("question_box_tr"));
            press(thread, Qt::Key_Escape);
        }
        EXPECT_EQ(defaults, (QStringList{QStringLiteral("No"), QStringLiteral("No")}));
        EXPECT_TRUE(thread.Visible()) << "Enter threw the entry away";
        EXPECT_EQ(thread.Edit(QStringLiteral("Thread_Value_Str"))->Text(), QStringLiteral("unsavedE"));
        dialogs.answerYes();
        press(thread, Qt::Key_Escape);
        EXPECT_FALSE(thread.Visible());
        threadLeft = true;
    });
    then(QStringLiteral("back on the item list"), [&threadLeft] { return threadLeft && usable(shownList(kDeskItems)); }, [] {
        T_FrmBaseTemplateForm &items = *shownList(kDeskItems);
        waitOutTheClickGuard(items);
        clickTemplateRow(items, 0);
    });
    then(QStringLiteral("the thread form again, nothing typed"), [] { return settled(CurrentThreadForm()); },
         [this] {
             const int before = questionsAsked(dialogs);
             press(*CurrentThreadForm(), Qt::Key_Escape);
             EXPECT_EQ(questionsAsked(dialogs), before) << "a form without entries asked";
             EXPECT_FALSE(CurrentThreadForm()->Visible());
         });
    closeListOf(kDeskItems);
    drive();
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
}

// The record form of a list row.
TEST_F(KeysRoads, TheRecordFormAsksBeforeTypedEntriesGo)
{
    openProject(QStringLiteral("Desk"));
    then(QStringLiteral("the item list is on screen"), [] { return usable(shownList(kDeskItems)); },
         [] { clickTemplateRow(*shownList(kDeskItems), 2, 40); });
    then(QStringLiteral("the record form is on screen"), [] { return settled(CurrentTemplateDetail()); }, [this] {
        auto &record = *CurrentTemplateDetail();
        auto *name = qobject_cast<toolkit::TEdit *>(record.Input(QStringLiteral("Item_Name")));
        ASSERT_NE(name, nullptr);
        type(*name, QStringLiteral("Ripe"));
        dialogs.answerNo();
        press(record, Qt::Key_Escape);
        ASSERT_EQ(questionsAsked(dialogs), 1);
        EXPECT_EQ(dialogs.shown().back().text, discardQuestion());
        EXPECT_TRUE(record.Visible());
        EXPECT_TRUE(name->Text().contains(QStringLiteral("Ripe"))) << name->Text().toStdString();
        dialogs.answerYes();
        closeWindow(record);
        EXPECT_EQ(questionsAsked(dialogs), 2);
        EXPECT_FALSE(record.Visible());
    });
    closeListOf(kDeskItems);
    drive();
}

// The quick-add frame over a list: its entries are asked for, and Escape
// in it closes the frame, never the list under it.
TEST_F(KeysRoads, TheQuickAddFrameAsksBeforeTypedEntriesGoAndEscapeLeavesTheListUnderIt)
{
    openProject(QStringLiteral("Desk"));
    then(QStringLiteral("the item list is on screen"), [] { return usable(shownList(kDeskItems)); },
         [] { click(*shownList(kDeskItems)->BtnAddNewRecord); });
    then(QStringLiteral("the quick-add frame is over the list"),
         [] {
             auto *frame = quickAddOn(shownList(kDeskItems));
             return frame && frame->Visible();
         },
         [this] {
             T_FrmBaseTemplateForm &items = *shownList(kDeskItems);
             auto &frame = *quickAddOn(&items);
             frame.FloatContainerAnimation->Stop();
             type(*frame.Record_Name, QStringLiteral("Fig"));
             dialogs.answerNo();
             press(items, Qt::Key_Escape);
             ASSERT_EQ(questionsAsked(dialogs), 1);
             EXPECT_EQ(dialogs.shown().back().text, discardQuestion());
             EXPECT_TRUE(frame.Visible());
             EXPECT_EQ(frame.Record_Name->Text(), QStringLiteral("Fig"));
             // The list's close sees the frame's entry too (the modal
             // list asks from its own loop).
             dialogs.answerNo();
             closeWindow(items);
         });
    then(QStringLiteral("the list's close is asked"), [this] { return questionsAsked(dialogs) == 2; }, [this] {
        T_FrmBaseTemplateForm &items = *shownList(kDeskItems);
        auto &frame = *quickAddOn(&items);
        EXPECT_TRUE(items.Visible());
        EXPECT_TRUE(frame.Visible());
        dialogs.answerYes();
        type(*frame.Record_Name, QStringLiteral("s"));
        press(items, Qt::Key_Escape);
        frame.FloatContainerAnimation->Stop();
        EXPECT_EQ(questionsAsked(dialogs), 3);
        EXPECT_FALSE(frame.Visible()) << "Yes closes the frame";
        EXPECT_TRUE(items.Visible()) << "Escape in the frame closed the list under it";
    });
    closeListOf(kDeskItems);
    drive();
    EXPECT_EQ(questionsAsked(dialogs), 3) << "the list asked again for the frame's entries";
}

// Amounts typed into a basket's rows.
TEST_F(KeysRoads, TheBasketAsksBeforeTypedAmountsGo)
{
    const QString basketItems = QStringLiteral("Basket/Items");
    openProject(QStringLiteral("Basket"));
    then(QStringLiteral("the basket is on screen"),
         [basketItems] {
             T_FrmBaseTemplateForm *basket = shownList(basketItems);
             return usable(basket) && basket->FormListBasket->Count() == 3;
         },
         [this, basketItems] {
             T_FrmBaseTemplateForm &basket = *shownList(basketItems);
             auto *amount = qobject_cast<toolkit::TControl *>(
                 basket.FormListBasket->ListItems(0)->FindComponent(QStringLiteral("EdtQuantity")));
             ASSERT_NE(amount, nullptr);
             type(*amount, QStringLiteral("7"));
             dialogs.answerNo();
             press(basket, Qt::Key_Escape);
             ASSERT_EQ(questionsAsked(dialogs), 1);
             EXPECT_EQ(dialogs.shown().back().text, discardQuestion());
             EXPECT_TRUE(basket.Visible());
             dialogs.answerNo();
             closeWindow(basket);
         });
    then(QStringLiteral("the close is asked"), [this] { return questionsAsked(dialogs) == 2; }, [this, basketItems] {
        T_FrmBaseTemplateForm &basket = *shownList(basketItems);
        EXPECT_TRUE(basket.Visible());
        dialogs.answerYes();
        click(*basket.BtnGoBack);
    });
    then(QStringLiteral("the basket is gone, asked once more"),
         [basketItems] { return shownList(basketItems) == nullptr && projectListUsable(); },
         [this] { EXPECT_EQ(questionsAsked(dialogs), 3); });
    drive();
}

// The survey: answers ticked and not sent.
TEST_F(KeysRoads, TheSurveyAsksBeforeAnswersNotSentGo)
{
    startTheSurvey();
    then(QStringLiteral("the first question is on screen"),
         [] { return settled(shownSurvey()) && !shownSurvey()->ChoiceRows().empty(); },
         [this] {
             shell::TFrmPollexAnswers &survey = *shownSurvey();
             // Nothing answered yet: nothing to ask.
             EXPECT_FALSE(survey.HoldsTypedEntries());
             QWidget *box = survey.ChoiceRows()[0].control->view();
             clickAt(box, QPoint(8, box->height() / 2));
             dialogs.answerNo();
             press(survey, Qt::Key_Escape);
             ASSERT_EQ(questionsAsked(dialogs), 1);
             EXPECT_EQ(dialogs.shown().back().text, discardQuestion());
             EXPECT_TRUE(survey.Visible());
             click(*survey.BtnNext);
         });
    then(QStringLiteral("the matrix is on screen"),
         [] { return settled(shownSurvey()) && shownSurvey()->ShownLayout() == shell::TFrmPollexAnswers::lkMatrix; },
         [this] {
             // Answered on a page left behind: still asked.
             shell::TFrmPollexAnswers &survey = *shownSurvey();
             dialogs.answerNo();
             click(*survey.BtnGoBack);
             EXPECT_EQ(questionsAsked(dialogs), 2);
             EXPECT_TRUE(survey.Visible());
             dialogs.answerYes();
             closeWindow(survey);
             EXPECT_EQ(questionsAsked(dialogs), 3);
             EXPECT_FALSE(survey.Visible());
         });
    then(QStringLiteral("the survey list is usable again"), [] { return usable(surveyList()); },
         [] { closeWindow(*surveyList()); });
    then(QStringLiteral("the project list is back"), [] { return surveyList() == nullptr && projectListUsable(); });
    drive();
}

// Escape goes to what lies over the list first: its side menu, an open
// drop-down.
TEST_F(KeysRoads, EscapeClosesTheSideMenuAndAnOpenDropDownBeforeTheList)
{
    // The menu's step waits for the drop-down's keys (a key's delivery
    // runs the event loop, in which the road goes on).
    bool droppedDown = false;
    openProject(QStringLiteral("Desk"));
    then(QStringLiteral("the item list is on screen, its sort choice dropped down"),
         [] { return usable(shownList(kDeskItems)); },
         [&droppedDown] {
             T_FrmBaseTemplateForm &items = *shownList(kDeskItems);
             // Into the sort choice, then its list down by the keyboard.
             QWidget *choices = items.CmbSortField->view();
             clickAt(choices, choices->rect().center());
             if (!QApplication::activePopupWidget())
                 press(items, Qt::Key_F4);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the drop-down did not open";
             press(items, Qt::Key_Escape);
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the drop-down stayed open";
             EXPECT_TRUE(items.Visible()) << "Escape closed the list under its drop-down";
             droppedDown = true;
         });
    then(QStringLiteral("the list again, its side menu open"),
         [&droppedDown] { return droppedDown && usable(shownList(kDeskItems)); }, [this] {
        T_FrmBaseTemplateForm &items = *shownList(kDeskItems);
        // Opened as its button opens it (the click itself is the side
        // menu's own test).
        items.BtnFormMenuClick();
        QPointer<shell::TFrmMenuRight> menu = shell::FrmMenuRight();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->Visible());
        menu->FloatContainerAnimation->Finish();
        press(items, Qt::Key_Escape);
        ASSERT_TRUE(menu);
        EXPECT_TRUE(menu->isOnClose) << "Escape did not close the side menu";
        menu->FloatContainerAnimation->Finish();
        EXPECT_TRUE(!menu || !menu->Visible());
        EXPECT_TRUE(items.Visible()) << "Escape closed the list under its menu";
        EXPECT_TRUE(dialogs.shown().empty());
    });
    closeListOf(kDeskItems);
    drive();
}

// ---- 3: Enter in a frame -------------------------------------------------------------------

// The activation frame lies in the registration window, whose Register is
// its default button: Enter in the code field verifies the code, once, and
// registers nobody again.
TEST_F(KeysRoads, EnterInTheActivationCodeVerifiesItAndRegistersNoMore)
{
    setSetting(shell::kAcceptedMailsFile, kAcceptedMails);
    const QString mail = QStringLiteral("newcomer@example.com");
    const auto registrations = [this] {
        return cloud.requests(QStringLiteral("/vadivudazeruzu/auth/LoginService/cDoRegister")).size();
    };
    startProgram();
    then(QStringLiteral("the sign-in form is on screen"), [] { return usable(shell::FrmBaseLogin()); },
         [] { click(*shell::FrmBaseLogin()->AccButton); });
    then(QStringLiteral("the registration form is on screen"), [] { return usable(shell::FrmBaseRegister()); },
         [mail] {
             shell::TFrmBaseRegister &form = *shell::FrmBaseRegister();
             type(*form.EdtName, QStringLiteral("Newcomer"));
             type(*form.MailEdit, mail);
             type(*form.PasswordEdit, QStringLiteral("Fresh123"));
             click(*form.RegisterButton);
         });
    then(QStringLiteral("the activation frame asks for the code"),
         [] { return shell::FrmBaseRegister() && shell::FrmBaseRegister()->AccountValidationFrame()->Visible(); },
         [this, mail, &registrations] {
             ASSERT_EQ(registrations(), 1u);
             const auto rows = cloud.control("GET", QStringLiteral("members?email=") + mail);
             ASSERT_TRUE(rows.is_array() && !rows.empty());
             const QString code = QString::fromStdString(rows[0].value("activation_code", std::string()));
             ASSERT_FALSE(code.isEmpty());
             shell::TFrameAccoundValidation &frame = *shell::FrmBaseRegister()->AccountValidationFrame();
             type(*frame.ConfirmationEdit, code);
             press(*shell::FrmBaseRegister(), Qt::Key_Return);
         });
    then(QStringLiteral("the sign-in form is back after the activation"),
         [] { return usable(shell::FrmBaseLogin()) && !shell::FrmBaseRegister()->Visible(); },
         [this, mail, &registrations] {
             EXPECT_EQ(registrations(), 1u) << "Enter registered again";
             const auto rows = cloud.control("GET", QStringLiteral("members?email=") + mail);
             ASSERT_TRUE(rows.is_array() && !rows.empty());
             EXPECT_EQ(rows[0].value("status", std::string()), "active");
         });
    drive();
}

// ---- 9: windows inside the screen ------------------------------------------------------------

// A script's form of no other form comes up in the middle of the screen; one
// taller than the screen is made to fit it. The thread form, centred over
// its list, stays on the screen too.
TEST_F(KeysRoads, WindowsComeUpInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    openProject(QStringLiteral("Hello"));
    then(QStringLiteral("the script's forms are on screen"),
         [] {
             return visibleFormCaptioned(QStringLiteral("Hello form")) &&
                    visibleFormCaptioned(QStringLiteral("Tall form"));
         },
         [area] {
             const QRect hello = visibleFormCaptioned(QStringLiteral("Hello form"))->window()->frameGeometry();
             EXPECT_LE((hello.center() - area.center()).manhattanLength(), 2)
                 << "at " << hello.x() << "," << hello.y() << " " << hello.width() << "x" << hello.height()
                 << ", not in the middle of the screen";
             QWidget &tall = *visibleFormCaptioned(QStringLiteral("Tall form"))->window();
             savePicture(tall, QStringLiteral("tall_form_fitted"));
             EXPECT_TRUE(area.contains(tall.frameGeometry()))
                 << "the tall form runs off the screen: " << tall.frameGeometry().y() << "+"
                 << tall.frameGeometry().height() << " on " << area.height();
             EXPECT_LE(std::abs(tall.frameGeometry().center().x() - area.center().x()), 2);
             for (const QString &caption : {QStringLiteral("Hello form"), QStringLiteral("Tall form")})
                 visibleFormCaptioned(caption)->Close();
             clickProject(*FrmProjectList(), QStringLiteral("Desk"));
         });
    then(QStringLiteral("the item list is on screen"), [] { return usable(shownList(kDeskItems)); },
         [] { clickTemplateRow(*shownList(kDeskItems), 1); });
    then(QStringLiteral("the thread form is on screen"), [] { return settled(CurrentThreadForm()); }, [area] {
        QWidget &window = *CurrentThreadForm()->window();
        EXPECT_TRUE(area.contains(window.frameGeometry()))
            << "the thread form runs off the screen: " << window.frameGeometry().y() << "+"
            << window.frameGeometry().height() << " on " << area.height();
        for (QWidget *other : {shownList(kDeskItems)->window(), FrmProjectList()->window()})
            EXPECT_TRUE(area.contains(other->frameGeometry())) << other->windowTitle().toStdString();
        click(*CurrentThreadForm()->BtnGoBack);
    });
    closeListOf(kDeskItems);
    drive();
}

// ---- 10: an empty date's calendar --------------------------------------------------------------

// The survey's date entry is empty until the user picks: its calendar opens
// at today's month, and Escape closes the calendar, not the survey.
TEST_F(KeysRoads, AnEmptyDatesCalendarOpensAtTodayAndEscapeClosesIt)
{
    const QDate today = rtl::QDateTimeFromDateTime(rtl::Date()).date();
    const auto tick = [](toolkit::TControl &choice) {
        QWidget *box = choice.view();
        clickAt(box, QPoint(8, box->height() / 2));
    };
    startTheSurvey();
    then(QStringLiteral("the first question"),
         [] { return settled(shownSurvey()) && !shownSurvey()->ChoiceRows().empty(); },
         [tick] {
             tick(*shownSurvey()->ChoiceRows()[0].control);
             click(*shownSurvey()->BtnNext);
         });
    then(QStringLiteral("the matrix"),
         [] { return settled(shownSurvey()) && shownSurvey()->ShownLayout() == shell::TFrmPollexAnswers::lkMatrix; },
         [tick] {
             for (int row = 0; row < 3; ++row)
                 tick(*shownSurvey()->MatrixCell(row, 1));
             click(*shownSurvey()->BtnGridNext);
         });
    then(QStringLiteral("the page with a date"),
         [] { return settled(shownSurvey()) && shownSurvey()->ShownLayout() == shell::TFrmPollexAnswers::lkBody; },
         [this, today] {
             shell::TFrmPollexAnswers &survey = *shownSurvey();
             toolkit::TDateEdit *date = nullptr;
             for (const auto &row : survey.ChoiceRows())
                 if (auto *found = qobject_cast<toolkit::TDateEdit *>(row.entry.data()))
                     date = found;
             ASSERT_NE(date, nullptr) << "no date on the page";
             ASSERT_TRUE(date->IsEmpty());
             // A click into the field first, then its drop-down button.
             click(*date);
             const QRect edit = date->view()->rect();
             clickAt(date->view(), QPoint(edit.right() - 5, edit.center().y()));
             auto *calendar = date->view()->findChild<QCalendarWidget *>();
             ASSERT_TRUE(calendar && calendar->isVisible()) << "the calendar did not open";
             savePicture(*calendar->window(), QStringLiteral("empty_date_calendar"));
             EXPECT_EQ(calendar->yearShown(), today.year());
             EXPECT_EQ(calendar->monthShown(), today.month());
             const int before = questionsAsked(dialogs);
             press(survey, Qt::Key_Escape);
             EXPECT_FALSE(calendar->isVisible()) << "Escape left the calendar open";
             EXPECT_TRUE(survey.Visible()) << "Escape reached the survey";
             EXPECT_EQ(questionsAsked(dialogs), before);
             EXPECT_TRUE(date->IsEmpty()) << "opening the calendar picked a day";
             // Opened again, it is at today's month again.
             clickAt(date->view(), QPoint(edit.right() - 5, edit.center().y()));
             ASSERT_TRUE(calendar->isVisible());
             EXPECT_EQ(calendar->monthShown(), today.month());
             press(survey, Qt::Key_Escape);
             dialogs.answerYes();
             press(survey, Qt::Key_Escape);
             EXPECT_FALSE(survey.Visible());
         });
    then(QStringLiteral("the survey list is usable again"), [] { return usable(surveyList()); },
         [] { closeWindow(*surveyList()); });
    then(QStringLiteral("the project list is back"), [] { return surveyList() == nullptr && projectListUsable(); });
    drive();
}

// ---- 11: what looks disabled, what failed, what is code --------------------------------------

// The share of dark pixels in a button: its caption drawn in full ink, or
// faded.
double inkOf(QWidget &button)
{
    const QImage picture = button.grab().toImage();
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += qGray(picture.pixel(x, y)) < 80 ? 1 : 0;
    return double(dark) / (picture.width() * picture.height());
}

TEST_F(KeysRoads, JoinLooksDisabledUntilTheCodeIsWhole)
{
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        // Signed out between the languages: the sign-in form again, in
        // English; the project list and its join frame in the language.
        mainForm.reset();
        shelltest::resetShellGlobals();
        std::optional<services::ScopedUILanguage> ui;
        startProgram();
        then(QStringLiteral("the sign-in form is up"), [] { return usable(shell::FrmBaseLogin()); },
             [&ui, language] { ui.emplace(QString::fromLatin1(language)); });
        signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
        then(QStringLiteral("the project list is on screen"), projectListUsable, [language] {
            click(*FrmProjectList()->BtnJoinProject);
            shell::TFrameJoinProject *join = nullptr;
            for (toolkit::TFmxObject *child : FrmProjectList()->children())
                if (auto *frame = qobject_cast<shell::TFrameJoinProject *>(child))
                    join = frame;
            ASSERT_TRUE(join && join->Visible());
            toolkit::TButton &button = *join->BtnJoin;
            ASSERT_FALSE(button.Enabled());
            savePicture(*FrmProjectList()->window(), QStringLiteral("join_disabled_%1").arg(QLatin1String(language)));
            const double faded = inkOf(*button.view());
            type(*join->EdtFirmID, QStringLiteral("ABCDE"));
            type(*join->EdtProjectID, QStringLiteral("FGHIJ"));
            ASSERT_TRUE(button.Enabled());
            savePicture(*FrmProjectList()->window(), QStringLiteral("join_enabled_%1").arg(QLatin1String(language)));
            const double inked = inkOf(*button.view());
            EXPECT_GT(inked, 0.001) << "the enabled caption shows no ink";
            EXPECT_LT(faded, inked / 3) << "the disabled JOIN looks as ready as the enabled one";
            click(*join->BtnCloseFrame);
        });
        then(QStringLiteral("the project list is usable"), projectListUsable);
        drive();
    }
}

TEST_F(KeysRoads, AFailedSignInIsToldAsAnError)
{
    startProgram();
    signInThroughForm(shelltest::kAnaMail, QStringLiteral("Wrong9"));
    then(QStringLiteral("the user is told"), [this] { return !dialogs.shown().empty(); }, [this] {
        const auto shown = dialogs.shown();
        const auto &told = shown.back();
        EXPECT_EQ(told.text, QStringLiteral("Please check your credential"));
        EXPECT_EQ(told.kind, Kind::Error) << "told with the information icon";
        EXPECT_TRUE(usable(shell::FrmBaseLogin()));
    });
    drive();
}

// The words of each console line coloured as code.
QStringList colouredWords(host::TFrmmvConsole &window)
{
    auto *output = qobject_cast<QPlainTextEdit *>(window.MemConsole->view());
    QStringList coloured;
    for (QTextBlock block = output->document()->begin(); block.isValid(); block = block.next())
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            coloured << block.text().mid(range.start, range.length);
    return coloured;
}

// A failing script's report: its source is coloured as code, the error
// message (whose words include keywords) is not; nor is a line a script
// writes.
TEST_F(KeysRoads, TheConsoleColoursNoWordOfAnErrorMessage)
{
    const auto consoleShows = [](const QString &text) {
        host::TmvConsole *console = host::ScriptConsole();
        return console && console->ConsoleForm() && console->ConsoleForm()->Visible() &&
               console->ConsoleForm()->OutputText().contains(text);
    };
    startProgram();
    signInThroughForm(shelltest::kAnaMail, shelltest::kAnaPassword);
    then(QStringLiteral("the project list is on screen"), projectListUsable, [] {
        // The last tile, below the others: scrolled into view first.
        toolkit::TListViewWidget *rows = FrmProjectList()->ListProjects->listWidget();
        rows->scrollTo(rows->model()->index(FrmProjectList()->ListProjects->ItemCount() - 1, 0));
        clickProject(*FrmProjectList(), QStringLiteral("Faulty"));
    });
    then(QStringLiteral("the console shows the failing script's report"),
         [consoleShows] { return consoleShows(QStringLiteral("begin again with a new one")); },
         [] {
             host::TFrmmvConsole &window = *host::ScriptConsole()->ConsoleForm();
             savePicture(*window.window(), QStringLiteral("console_report"));
             EXPECT_TRUE(colouredWords(window).contains(QStringLiteral("var"))) << "the source is not coloured";
             // The message's own line: not one word of it coloured.
             auto *output = qobject_cast<QPlainTextEdit *>(window.MemConsole->view());
             int messageLines = 0;
             for (QTextBlock block = output->document()->begin(); block.isValid(); block = block.next())
                 if (block.text().startsWith(QStringLiteral("'The record is not found"))) {
                     ++messageLines;
                     EXPECT_TRUE(block.layout()->formats().isEmpty()) << "coloured as code: "
                                                                     << block.text().toStdString();
                 }
             EXPECT_EQ(messageLines, 1) << window.OutputText().toStdString();
         });
    then(QStringLiteral("the project list is usable"), projectListUsable,
         [] { clickProject(*FrmProjectList(), QStringLiteral("Hello")); });
    then(QStringLiteral("the console shows what the script writes"),
         [consoleShows] { return consoleShows(QStringLiteral("try again or begin")); },
         [] {
             host::TFrmmvConsole &window = *host::ScriptConsole()->ConsoleForm();
             savePicture(*window.window(), QStringLiteral("console_error_line"));
             EXPECT_TRUE(colouredWords(window).isEmpty())
                 << "coloured as code: " << colouredWords(window).join(u'|').toStdString();
         });
    then(QStringLiteral("the script's form is on screen"),
         [] { return visibleFormCaptioned(QStringLiteral("Hello form")) != nullptr; });
    drive();
}

} // namespace keysroads
