// The registration form and its activation frame against the stand-in
// cloud: the checks that send nothing, the answers of the service, the
// countdown of the resend button and the whole road to a signed-in account.

#include "shell/account/frm_base_register.h"

#include "services/lang_texts.h"
#include "shell/account/account_messages.h"
#include "shell/account/account_screens.h"
#include "shell/account/frame_account_validation.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/testsupport/screen_keys.h"
#include "shell/login/frm_base_login.h"
#include "shell/shell_screens.h"
#include "toolkit/forms/application.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/timer.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace accounttest;
using services::PickLangText;

// The same text as the form's own constant, which sits in an unnamed namespace in the form's file
// and cannot be reached from here.
const QString kNotValidMail = QStringLiteral("Not a valid email adress|Geçersiz E-Posta Adresi");
// The dialog showActivation shows when the service answers "2" or "-1".
const QString kCodeSent = QStringLiteral(
    "An activation code has been sent to your e-mail address. You need to verify your e-mail address by entering "
    "this code. Please Check Your Emails!|E Posta adresinize aktivasyon kodu gönderildi. Bu kodu girerek mail "
    "adresinizi doğrulamanız gerekiyor. Lütfen Maillerinizi Kontrol Ediniz!");

// A sign-in form is made and left hidden, and a registration form with no owner is made and shown.
// The sign-in form must exist, because showActivation copies the address and password into its
// fields.
class Registration : public AccountStandInTest {
protected:
    Registration()
    {
        login = std::make_unique<shell::TFrmBaseLogin>(nullptr);
        form = std::make_unique<shell::TFrmBaseRegister>(nullptr);
        form->Show();
    }
    ~Registration() override
    {
        // Destroyed in the reverse order of creation.
        form.reset();
        login.reset();
    }
    // The reference defaults to empty, so RefEdit is overwritten on every call.
    void type(const QString &name, const QString &mail, const QString &password, const QString &reference = {})
    {
        form->EdtName->SetText(name);
        form->MailEdit->SetText(mail);
        form->PasswordEdit->SetText(password);
        form->RefEdit->SetText(reference);
    }
    // Always valid while the form lives, since the constructor makes the frame.
    shell::TFrameAccoundValidation &activation() { return *form->AccountValidationFrame(); }
    // Reads only these three labels, in this fixed order. DateError and GenderError are never
    // compared.
    QStringList visibleErrors() const
    {
        QStringList names;
        for (const toolkit::TLabel *label : {form->NameError, form->MailError, form->PasswordError})
            if (label->Visible())
                names << label->Name();
        return names;
    }

    std::unique_ptr<shell::TFrmBaseLogin> login;
    std::unique_ptr<shell::TFrmBaseRegister> form;
};

TEST_F(Registration, BadInputShowsItsTextsSendsNothingAndKeepsWhatWasTyped)
{
    // Each row gives the labels, dialogs and optional mail line text a bad input must produce. For
    // "no @", the 15 characters pass the length rule, the missing '@' shows the line, the format
    // check replaces its text, and the list check adds the dialog.
    const struct {
        const char *name;
        QString user, mail, password;
        QStringList errors;
        QStringList messages;
        QString mailErrorText;
    } rows[] = {
        {"short name", QStringLiteral("A"), QStringLiteral("ana.new@example.com"), QStringLiteral("abc123"),
         {QStringLiteral("NameError")}, {}, {}},
        {"nine characters, well formed", QStringLiteral("Ana"), QStringLiteral("a@ex.test"), QStringLiteral("abc123"),
         {QStringLiteral("MailError")}, {}, {}},
        {"no @", QStringLiteral("Ana"), QStringLiteral("ana.example.com"), QStringLiteral("abc123"),
         {QStringLiteral("MailError")}, {kNotValidMail},
         QStringLiteral("Please enter a valid email Format.|Geçerli Formatta E-Posta Adresi Giriniz")},
        {"Turkish letter", QStringLiteral("Ayşe"), QStringLiteral("ayşe@example.com"), QStringLiteral("abc123"),
         {QStringLiteral("MailError")}, {kNotValidMail},
         QStringLiteral("Please enter a valid email Format.|Geçerli Formatta E-Posta Adresi Giriniz")},
        {"domain not accepted", QStringLiteral("Ana"), QStringLiteral("ana@elsewhere.net"), QStringLiteral("abc123"),
         {QStringLiteral("MailError")}, {kNotValidMail},
         QStringLiteral("Please enter a valid email Format.|Geçerli Formatta E-Posta Adresi Giriniz")},
        {"password of 5", QStringLiteral("Ana"), QStringLiteral("ana.new@example.com"), QStringLiteral("abc12"),
         {QStringLiteral("PasswordError")}, {}, {}},
        {"password of 51", QStringLiteral("Ana"), QStringLiteral("ana.new@example.com"),
         QStringLiteral("a") + QString(50, u'1'), {QStringLiteral("PasswordError")}, {}, {}},
        {"password without digit", QStringLiteral("Ana"), QStringLiteral("ana.new@example.com"),
         QStringLiteral("abcdefg"), {QStringLiteral("PasswordError")}, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Show runs FormShow, which empties the fields but leaves the labels; the click recomputes
        // all three labels anyway.
        form->Show();
        const qsizetype shownBefore = dialogs.messages().size();
        type(row.user, row.mail, row.password);
        form->RegisterButton->Click();
        EXPECT_EQ(visibleErrors(), row.errors);
        QStringList expected;
        for (const QString &message : row.messages)
            expected << PickLangText(message);
        EXPECT_EQ(dialogs.messages().mid(shownBefore), expected);
        if (!row.mailErrorText.isEmpty()) {
            EXPECT_EQ(form->MailError->Text(), PickLangText(row.mailErrorText));
        }
        // No row reaches the register call.
        EXPECT_EQ(callsTo("cDoRegister"), 0);
        EXPECT_EQ(form->EdtName->Text(), row.user);
        // Typed text is kept as it was, untrimmed.
        EXPECT_EQ(form->PasswordEdit->Text(), row.password);
        // The guard in RegisterButtonClick re-enabled the button even after the early return.
        EXPECT_TRUE(form->RegisterButton->Enabled());
        EXPECT_FALSE(activation().Visible());
    }
}

TEST_F(Registration, SendsTheAddressLoweredAsASCIIAndTheReferenceAsTyped)
{
    const QLocale previous;
    // Under a Turkish default locale, lowering 'I' could give a dotless i. The expected
    // "irmak.ide" shows the lowering is ASCII.
    QLocale::setDefault(QLocale(QStringLiteral("tr_TR")));
    // "-5" only brings a dialog, so the click ends without the activation frame, and only the sent
    // values are checked.
    answerOnce("cDoRegister", QStringLiteral("-5"));
    type(QStringLiteral(" Irmak "), QStringLiteral(" Irmak.IDE@example.com "), QStringLiteral(" Secret9 "),
         QStringLiteral(" INV42 "));
    form->RegisterButton->Click();
    // Restored right after the click so later tests do not run under tr_TR.
    QLocale::setDefault(previous);
    const auto call = lastCall("cDoRegister");
    EXPECT_EQ(call.value("DisplayName", ""), "Irmak");
    EXPECT_EQ(call.value("Email", ""), "irmak.ide@example.com");
    EXPECT_EQ(call.value("AGender", ""), "0");
    EXPECT_EQ(call.value("ABirthDate", ""), "");
    // The reference is trimmed before the "RefCode:" part is added; the blanks typed around INV42
    // are gone.
    EXPECT_EQ(call.value("AInviter_GUID", ""), "App:Morvane;RefCode:INV42");
}

TEST_F(Registration, TheAnswersOfTheService)
{
    const QString used = QStringLiteral("This mail address was used. Please register with a different mail "
                                        "address.|Bu EPosta adresi zaten kullanılıyor. Başka bir adres deneyiniz.");
    const QString passive = QStringLiteral(
        "Your mail address was registered but was not activated. You can active it by sign in.|Mail adresi kayıtlı "
        "fakat hesap durumu pasif. Giriş yaparak ayarlardan durumunuzu aktif hale getirebilirsiniz.");
    // One canned answer per row. "-2" gives both the name label and a dialog, only "-1" opens the
    // activation frame, and "7" and "2\n" fall through to the unknown-answer text.
    const struct {
        const char *answer;
        QStringList errors;
        QStringList messages;
        bool activation;
    } rows[] = {
        {"-1", {}, {kCodeSent}, true},
        {"-4", {QStringLiteral("MailError")}, {}, false},
        {"-3", {QStringLiteral("PasswordError")}, {}, false},
        {"-2", {QStringLiteral("NameError")}, {passive}, false},
        {"1", {}, {used}, false},
        {"-5", {}, {QStringLiteral("An error occured. Please try again later.|Bir hata oluştu lütfen tekrar deneyiniz.")},
         false},
        {"-6", {}, {QStringLiteral("Invalid Reference Code. Please try write Correct Code or Empty.|Geçersiz Referans "
                                   "Kodu. Lütfen Doğru Kodu veya Boş Yazmayı Deneyin.")}, false},
        {"7", {}, {shell::kUnknownAnswerMessage.arg(QStringLiteral("7"))}, false},
        {"2\n", {}, {shell::kUnknownAnswerMessage.arg(QStringLiteral("2\\u000a"))}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.answer);
        form->Show();
        // Hidden on every row, so only the "-1" row shows it again.
        activation().SetVisible(false);
        const qsizetype shownBefore = dialogs.messages().size();
        answerOnce("cDoRegister", QString::fromUtf8(row.answer));
        type(QStringLiteral("Ana"), QStringLiteral("ana.new@example.com"), QStringLiteral("abc123"));
        form->RegisterButton->Click();
        EXPECT_EQ(visibleErrors(), row.errors);
        QStringList expected;
        for (const QString &message : row.messages)
            expected << PickLangText(message);
        EXPECT_EQ(dialogs.messages().mid(shownBefore), expected);
        EXPECT_EQ(activation().Visible(), row.activation);
        // The field holds the cleaned address that mailListCheck wrote back.
        EXPECT_EQ(form->MailEdit->Text(), QStringLiteral("ana.new@example.com"));
        EXPECT_TRUE(form->RegisterButton->Enabled());
    }
}

TEST_F(Registration, AFailingServiceIsToldAndTheFormStaysUsable)
{
    // A failing call gives only the general service-failed dialog. The button comes back through
    // the guard, and the frame stays hidden.
    failOnce("cDoRegister");
    type(QStringLiteral("Ana"), QStringLiteral("ana.new@example.com"), QStringLiteral("abc123"));
    form->RegisterButton->Click();
    EXPECT_EQ(dialogs.messages(), QStringList{PickLangText(shell::kAccountServiceFailedMessage)});
    EXPECT_TRUE(form->RegisterButton->Enabled());
    EXPECT_FALSE(activation().Visible());
}

// No canned answers: the service itself registers the member, refuses a wrong code and accepts the
// stored one.
TEST_F(Registration, RegisterActivateAndSignIn)
{
    // The sign-in form starts hidden, so the later check proves a successful activation brings it
    // up.
    ASSERT_FALSE(login->Visible());
    type(QStringLiteral("Newcomer"), QStringLiteral("newcomer@example.com"), QStringLiteral("Fresh123"));
    form->RegisterButton->Click();
    ASSERT_EQ(dialogs.messages(), QStringList{PickLangText(kCodeSent)});
    ASSERT_TRUE(activation().Visible());
    EXPECT_EQ(activation().mail->Text(), QStringLiteral("newcomer@example.com"));
    EXPECT_EQ(login->EditUsername->Text(), QStringLiteral("newcomer@example.com"));
    EXPECT_EQ(login->editPassword->Text(), QStringLiteral("Fresh123"));

    // A wrong code finds no pending record.
    activation().ConfirmationEdit->SetText(QStringLiteral("000000"));
    activation().ConfirmationButton->Click();
    EXPECT_EQ(dialogs.messages().last(),
              PickLangText(QStringLiteral("Member record not found.|Hesap kaydı bulunamadı.")));
    EXPECT_TRUE(activation().Visible());

    // The code the service stored for the new member, read from its record.
    const std::string code = member(QStringLiteral("newcomer@example.com")).value("activation_code", "");
    ASSERT_FALSE(code.empty());
    activation().ConfirmationEdit->SetText(QString::fromStdString(code));
    activation().ConfirmationButton->Click();
    // The tag becomes 1 only on success. The answer table below shows it stays 0 for every other
    // reply.
    EXPECT_EQ(activation().TopLabelSecond->Tag(), 1);
    EXPECT_FALSE(activation().Visible());
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(login->Visible());
    EXPECT_EQ(member(QStringLiteral("newcomer@example.com")).value("status", ""), "active");
    EXPECT_TRUE(auth.UserLogin(login->EditUsername->Text(), login->editPassword->Text(), services::cltNormal));
}

TEST_F(Registration, TheSignInFormsLinkMakesTheFormOnceAndTheBackLabelHidesIt)
{
    // Installs the account screen hooks so that AccButton reaches ShowRegistrationForm. The
    // fixture's form is dropped first, so the click has to make a new one.
    shell::InstallAccountScreens();
    form.reset();
    ASSERT_EQ(shell::FrmBaseRegister(), nullptr);
    login->AccButton->Click();
    // A QPointer, so the test would see null if the form were deleted behind it.
    QPointer<shell::TFrmBaseRegister> made = shell::FrmBaseRegister();
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(made->Owner(), toolkit::Application());
    EXPECT_TRUE(made->Visible());
    // FormShow hides the gender panel.
    EXPECT_FALSE(made->GenderPanel->Visible());
    made->EdtName->SetText(QStringLiteral("Ana"));
    made->MailEdit->SetText(QStringLiteral("ana@example.com"));
    made->DorvakLoginLabel->Click();
    EXPECT_FALSE(made->Visible());
    EXPECT_EQ(made->EdtName->Text(), QString());
    EXPECT_EQ(made->MailEdit->Text(), QString());
    // The second click reuses the same hidden form rather than making another.
    login->AccButton->Click();
    EXPECT_EQ(shell::FrmBaseRegister(), made.data());
    EXPECT_TRUE(made->Visible());
    // The form belongs to the application, so it is freed here, and the screen hooks are reset for
    // later tests.
    made->Free();
    shell::ShellScreens() = shell::TShellScreens();
}

// Shows the frame with a pending address, without going through registration.
class Activation : public Registration {
protected:
    Activation()
    {
        activation().SetVisible(true);
        activation().mail->SetText(QStringLiteral("pending@example.com"));
    }
};

TEST_F(Activation, TheResendButtonCountsDownAMinute)
{
    // The timers are never waited on; their handlers are called by hand.
    shell::TFrameAccoundValidation &frame = activation();
    const QString caption = PickLangText(QStringLiteral("request code again|Tekrar kod iste"));
    EXPECT_FALSE(frame.AgainButton->Enabled());
    EXPECT_TRUE(frame.Timer1->Enabled());
    EXPECT_TRUE(frame.TimerSayac->Enabled());
    EXPECT_EQ(frame.Timer1->Interval(), 60000);
    EXPECT_EQ(frame.TimerSayac->Interval(), 1000);
    // After tick n the caption shows 60 - n, so tick 1 gives (59) and tick 59 gives (1).
    for (int second = 1; second <= 59; ++second) {
        frame.TimerSayacTimer();
        if (second == 1) {
            EXPECT_EQ(frame.AgainButton->Text(), caption + QStringLiteral("(59)"));
        }
    }
    EXPECT_EQ(frame.AgainButton->Text(), caption + QStringLiteral("(1)"));
    EXPECT_FALSE(frame.AgainButton->Enabled());
    // The minute timer unlocks the button, restores the plain caption, stops both timers and sets
    // the counter tag back to 60. The next count therefore starts again at (59).
    frame.Timer1Timer();
    EXPECT_TRUE(frame.AgainButton->Enabled());
    EXPECT_EQ(frame.AgainButton->Text(), caption);
    EXPECT_FALSE(frame.Timer1->Enabled());
    EXPECT_FALSE(frame.TimerSayac->Enabled());
    EXPECT_EQ(frame.TimerSayac->Tag(), 60);

    // A resend locks the button again and starts the count anew.
    answerOnce("cValMemResendActCode", QStringLiteral("2"));
    frame.AgainButton->Click();
    EXPECT_EQ(lastCall("cValMemResendActCode").value("AEmail", ""), "pending@example.com");
    EXPECT_FALSE(frame.AgainButton->Enabled());
    EXPECT_TRUE(frame.Timer1->Enabled());
    EXPECT_TRUE(frame.TimerSayac->Enabled());
    frame.TimerSayacTimer();
    EXPECT_EQ(frame.AgainButton->Text(), caption + QStringLiteral("(59)"));
}

TEST_F(Activation, TheAnswersOfTheResendAndOfTheVerification)
{
    enum Call { Resend, Verify };
    // The "closes" rows are the ones where the frame hides: "-4" for both calls and "-5" for
    // resend. In every row the form stays shown and the success tag stays 0.
    const struct {
        Call call;
        const char *answer;
        QString message;
        bool closes;
    } rows[] = {
        {Resend, "-4", QStringLiteral("Mail address could not be empty.|Mail adresi boş olamaz."), true},
        {Resend, "2", QStringLiteral("There is pending activation.|Aktivasyon bekleniyor."), false},
        {Resend, "-5", QStringLiteral("Mail address was not found.|Mail adresi bulunamadı."), true},
        {Resend, "1", QStringLiteral("Mail address is registered and activated.|EPosta adresi kayıtlı ve durumu aktif."),
         false},
        {Resend, "-2",
         QStringLiteral("Mail address is registered but inactivated.|Mail adresi kayıtlı ve durumu pasif."), false},
        {Resend, "2\n", shell::kUnknownAnswerMessage.arg(QStringLiteral("2\\u000a")), false},
        {Verify, "-4", QStringLiteral("Mail address could not be empty.|Mail adresi boş olamaz."), true},
        {Verify, "-3", QStringLiteral("Activation code could not be empty.|Aktivasyon kodu boş olamaz."), false},
        {Verify, "-1", QStringLiteral("Activation has been done before.|Daha Önce aktivasyon yapılmış."), false},
        {Verify, "-2",
         QStringLiteral("Mail address is registered but  inactivated.|Mail adresi kayıtlı ve durumu pasif."), false},
        {Verify, "2", QStringLiteral("Member record not found.|Hesap kaydı bulunamadı."), false},
        {Verify, "0", shell::kUnknownAnswerMessage.arg(QStringLiteral("0")), false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.call == Resend ? "resend " : "verify ") + row.answer);
        // Shown again on each row, because the closing rows hide it.
        activation().SetVisible(true);
        if (row.call == Resend) {
            answerOnce("cValMemResendActCode", QString::fromUtf8(row.answer));
            activation().AgainButton->Click();
        } else {
            answerOnce("cValMemActCode", QString::fromUtf8(row.answer));
            activation().ConfirmationEdit->SetText(QStringLiteral(" 123456 "));
            activation().ConfirmationButton->Click();
            // The code goes as typed.
            EXPECT_EQ(lastCall("cValMemActCode").value("AActivationCode", ""), " 123456 ");
        }
        EXPECT_EQ(dialogs.messages().last(), PickLangText(row.message));
        EXPECT_EQ(activation().Visible(), !row.closes);
        EXPECT_EQ(activation().TopLabelSecond->Tag(), 0);
        EXPECT_TRUE(form->Visible());
    }
}

TEST_F(Activation, AnEmptyCodeOrAFailingServiceSendsOrBreaksNothing)
{
    // A code of blanks counts as empty and is refused before any call, yet a non-blank code is
    // sent with its blanks, as the table above shows.
    activation().ConfirmationEdit->SetText(QStringLiteral("   "));
    activation().ConfirmationButton->Click();
    EXPECT_EQ(callsTo("cValMemActCode"), 0);
    EXPECT_EQ(dialogs.messages().last(),
              PickLangText(QStringLiteral("Activation code could not be empty.|Aktivasyon kodu boş olamaz.")));

    for (const char *method : {"cValMemActCode", "cValMemResendActCode"}) {
        SCOPED_TRACE(method);
        // Each pass makes its own call fail once; the frame shows the general message and stays
        // open.
        failOnce(method);
        activation().ConfirmationEdit->SetText(QStringLiteral("123456"));
        if (std::string(method) == "cValMemActCode")
            activation().ConfirmationButton->Click();
        else
            activation().AgainButton->Click();
        EXPECT_EQ(dialogs.messages().last(), PickLangText(shell::kAccountServiceFailedMessage));
        EXPECT_TRUE(activation().Visible());
    }
}

} // namespace

namespace {

// The keyboard on the form as a user meets it: focus in the name field,
// Tab top down with the eye after its password, Escape back to sign-in.
TEST_F(Registration, TheKeyboardWalksTheFormTopDownAndEscapeCloses)
{
    // FormShow put focus in the name field, so the walk starts there; 6 steps give seven names.
    QWidget &window = *form->window();
    const QStringList walked =
        screenkeys::Walk(window,
                      {form->EdtName, form->MailEdit, form->PasswordEdit, form->PasswordEye, form->RefEdit,
                       form->RegisterButton, form->ExitButton},
                      6);
    EXPECT_EQ(walked, (QStringList{"EdtName", "MailEdit", "PasswordEdit", "PasswordEye", "RefEdit", "RegisterButton",
                                   "ExitButton"}));
    // Escape hides the form, just as the exit button does.
    screenkeys::PressEscape(window);
    EXPECT_FALSE(form->Visible());
}

} // namespace

namespace {

// The form comes up over the sign-in form it is opened from, and at its
// smallest every shown control, error lines included, stays inside it.
TEST_F(Registration, OpensOverTheSignInFormAndKeepsItsControlsAtItsSmallest)
{
    // The fixture's form is dropped so that ShowRegistrationForm makes an application-owned form
    // centred over the moved sign-in form.
    form.reset();
    login->Show();
    login->window()->move(40, 30);
    shell::ShowRegistrationForm();
    shell::TFrmBaseRegister *shown = shell::FrmBaseRegister();
    ASSERT_NE(shown, nullptr);
    // Lets the window geometry settle before it is measured.
    QCoreApplication::processEvents();
    const QPoint loginCentre = login->window()->geometry().center();
    const QPoint formCentre = shown->window()->geometry().center();
    // Within the few pixels that rounding and the window frame take.
    EXPECT_LE((loginCentre - formCentre).manhattanLength(), 12)
        << formCentre.x() << "," << formCentre.y() << " over " << loginCentre.x() << "," << loginCentre.y();

    // All three error lines are shown, the case the minimum height has to fit.
    for (toolkit::TLabel *label : {shown->NameError, shown->MailError, shown->PasswordError})
        label->SetVisible(true);
    // 100 by 100 is below 320 by 620, so the form's minimum client size must hold the window
    // larger.
    shown->window()->resize(100, 100);
    QCoreApplication::processEvents();
    const QRect inside = shown->window()->rect();
    for (toolkit::TControl *control :
         std::initializer_list<toolkit::TControl *>{shown->EdtName, shown->NameError, shown->MailEdit,
                                                    shown->MailError, shown->PasswordEdit, shown->PasswordError,
                                                    shown->RefEdit, shown->RegisterButton, shown->DorvakLoginLabel,
                                                    shown->ExitButton}) {
        const QWidget *view = control->view();
        // The control's rectangle mapped into the window's coordinates.
        const QRect placed(view->mapTo(shown->window(), QPoint()), view->size());
        EXPECT_TRUE(inside.contains(placed)) << control->Name().toStdString() << " at " << placed.y() << "+"
                                             << placed.height() << " in " << inside.height();
    }
    // Freed here because the application owns it.
    shown->Free();
}

} // namespace
