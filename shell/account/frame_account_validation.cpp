/*
 * Drives the activation-code panel shown over registration: it reads its form text, looks up its
 * parts and sets their captions. A resend button with two timers limits how soon another code may
 * be requested, and an edit with a confirm button sends the typed code. Resend and confirm both
 * pass the address in the mail label to the auth service through CallAccountService, map its
 * string reply to a message, and stop early when no reply comes back. TopLabelSecond's tag is
 * shared state: a successful confirm sets it to 1, and ExitButtonClick reads it to decide whether
 * to leave the registration form for the sign-in form.
 */
#include "shell/account/frame_account_validation.h"
#include "host/forms/screen_form_text.h"

#include "services/lang_texts.h"
#include "shell/account/account_messages.h"
#include "shell/account/frm_base_register.h"
#include "shell/login/frm_base_login.h"
#include "services/cloud/auth_service.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/streaming/form_parts.h"

namespace shell {

namespace {

using services::PickLangText;

// Each of these texts holds two alternatives split by '|' and goes through PickLangText before it
// is shown; the resend caption is shared by the idle state and the countdown.
const QString kAgainCaption = QStringLiteral("request code again|Tekrar kod iste");
const QString kMailEmpty = QStringLiteral("Mail address could not be empty.|Mail adresi boş olamaz.");
const QString kCodeEmpty = QStringLiteral("Activation code could not be empty.|Aktivasyon kodu boş olamaz.");

} // namespace

TFrameAccoundValidation::TFrameAccoundValidation(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    // The form text must be read first, because findParts looks the parts up by name among what it
    // created, and FrameResize writes through those pointers.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frame_account_validation.form"));
    findParts();
    FrameResize();
}

void TFrameAccoundValidation::findParts()
{
    using toolkit::FormPart;
    Background = FormPart<toolkit::TRectangle>(this, QStringLiteral("Background"));
    TopLabelFirst = FormPart<toolkit::TLabel>(this, QStringLiteral("TopLabelFirst"));
    ExitButton = FormPart<toolkit::TButton>(this, QStringLiteral("ExitButton"));
    TopLabelSecond = FormPart<toolkit::TLabel>(this, QStringLiteral("TopLabelSecond"));
    ConfirmationEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("ConfirmationEdit"));
    ConfirmationButton = FormPart<toolkit::TButton>(this, QStringLiteral("ConfirmationButton"));
    AgainButton = FormPart<toolkit::TButton>(this, QStringLiteral("AgainButton"));
    DorvakLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("DorvakLabel"));
    DorvakLoginLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("DorvakLoginLabel"));
    mail = FormPart<toolkit::TLabel>(this, QStringLiteral("mail"));
    Timer1 = FormPart<toolkit::TTimer>(this, QStringLiteral("Timer1"));
    TimerSayac = FormPart<toolkit::TTimer>(this, QStringLiteral("TimerSayac"));
}


// Sets only fixed captions and the edit's prompt, so calling it again leaves state alone; a call
// during the countdown shows the plain resend caption until the next tick rewrites it.
void TFrameAccoundValidation::FrameResize(QObject *)
{
    TopLabelFirst->SetText(PickLangText(QStringLiteral("Confirmation code|Onay Kodu Girişi")));
    TopLabelSecond->SetText(PickLangText(QStringLiteral(
        "Please enter the confirmation code sent to your e-mail address to complete the transactions.|İşlemleri "
        "tamamlamak için lütfen e-posta adresinize gelen onay kodunu giriniz.")));
    ConfirmationEdit->SetTextPrompt(PickLangText(QStringLiteral("Enter Activation code|Onay kodunu giriniz")));
    AgainButton->SetText(PickLangText(kAgainCaption));
    ConfirmationButton->SetText(PickLangText(QStringLiteral("verify code|Kodu doğrula")));
    // Set as is, without going through PickLangText.
    DorvakLabel->SetText(QStringLiteral("Vazev Urudid Ezoded"));
    DorvakLoginLabel->SetText(PickLangText(QStringLiteral("Login|Giriş")));
}

// Counts down in the timer's own tag: AgainButtonClick starts it at kResendSeconds (60), so the
// first tick shows the caption followed by (59), the next by (58).
void TFrameAccoundValidation::TimerSayacTimer(QObject *)
{
    TimerSayac->SetTag(TimerSayac->Tag() - 1);
    AgainButton->SetText(PickLangText(kAgainCaption) + u'(' + QString::number(TimerSayac->Tag()) + u')');
}

// Ends the wait: it re-enables the button, stops both timers and puts the tag back to
// kResendSeconds, so the next countdown starts from the full value.
void TFrameAccoundValidation::Timer1Timer(QObject *)
{
    AgainButton->SetEnabled(true);
    Timer1->SetEnabled(false);
    TimerSayac->SetEnabled(false);
    TimerSayac->SetTag(kResendSeconds);
    AgainButton->SetText(PickLangText(kAgainCaption));
}

void TFrameAccoundValidation::AgainButtonClick(QObject *)
{
    // The button is disabled and both timers started before the call, so the wait runs even when
    // the service gives no answer.
    AgainButton->SetEnabled(false);
    Timer1->SetEnabled(true);
    TimerSayac->SetEnabled(true);
    TimerSayac->SetTag(kResendSeconds);
    const QString address = mail->Text();
    const std::optional<QString> answer =
        CallAccountService([&](services::TAuthService &auth) { return auth.ValMemResendActCode(address); });
    // No value means CallAccountService produced no reply; nothing more is shown, and the button
    // stays disabled until Timer1Timer re-enables it.
    if (!answer)
        return;
    // Replies -4 and -5 show their message and close the panel; 2, 1 and -2 only show a message;
    // any other reply goes to ShowUnknownAnswer.
    if (*answer == QStringLiteral("-4")) {
        ShowAccountMessage(kMailEmpty);
        // Closing here only hides the panel unless TopLabelSecond's tag was already set to 1.
        ExitButtonClick();
    } else if (*answer == QStringLiteral("2")) {
        ShowAccountMessage(QStringLiteral("There is pending activation.|Aktivasyon bekleniyor."));
    } else if (*answer == QStringLiteral("-5")) {
        ShowAccountMessage(QStringLiteral("Mail address was not found.|Mail adresi bulunamadı."));
        ExitButtonClick();
    } else if (*answer == QStringLiteral("1")) {
        ShowAccountMessage(
            QStringLiteral("Mail address is registered and activated.|EPosta adresi kayıtlı ve durumu aktif."));
    } else if (*answer == QStringLiteral("-2")) {
        ShowAccountMessage(
            QStringLiteral("Mail address is registered but inactivated.|Mail adresi kayıtlı ve durumu pasif."));
    } else {
        ShowUnknownAnswer(*answer);
    }
}

void TFrameAccoundValidation::ConfirmationButtonClick(QObject *)
{
    // A blank or all-whitespace code is refused locally with no call; the code that is sent is the
    // untrimmed text.
    if (ConfirmationEdit->Text().trimmed().isEmpty()) {
        ShowAccountMessage(kCodeEmpty);
        return;
    }
    const QString address = mail->Text();
    const QString code = ConfirmationEdit->Text();
    const std::optional<QString> answer =
        CallAccountService([&](services::TAuthService &auth) { return auth.ValMemActCode(address, code); });
    if (!answer)
        return;
    // Replies -4 and 1 close the panel; -3, -1, -2 and 2 only show their message; anything else
    // goes to ShowUnknownAnswer.
    if (*answer == QStringLiteral("-4")) {
        ShowAccountMessage(kMailEmpty);
        ExitButtonClick();
    } else if (*answer == QStringLiteral("-3")) {
        ShowAccountMessage(kCodeEmpty);
    } else if (*answer == QStringLiteral("1")) {
        // The tag must be set before ExitButtonClick runs, because that method reads it to move on
        // to the sign-in form.
        TopLabelSecond->SetTag(1);
        TopLabelSecond->SetText(PickLangText(QStringLiteral("Successfully activated.|Aktivasyon işlemi tamamlandı.")));
        ExitButtonClick();
    } else if (*answer == QStringLiteral("-1")) {
        ShowAccountMessage(QStringLiteral("Activation has been done before.|Daha Önce aktivasyon yapılmış."));
    } else if (*answer == QStringLiteral("-2")) {
        ShowAccountMessage(
            QStringLiteral("Mail address is registered but  inactivated.|Mail adresi kayıtlı ve durumu pasif."));
    } else if (*answer == QStringLiteral("2")) {
        ShowAccountMessage(QStringLiteral("Member record not found.|Hesap kaydı bulunamadı."));
    } else {
        ShowUnknownAnswer(*answer);
    }
}

void TFrameAccoundValidation::ExitButtonClick(QObject *)
{
    // Always hides the panel. Only when TopLabelSecond's tag is 1 does it also hide the
    // registration form (when xBaseRegister is set) and show the sign-in form (when FrmBaseLogin
    // returns one).
    SetVisible(false);
    if (TopLabelSecond->Tag() != 1)
        return;
    if (xBaseRegister)
        xBaseRegister->Hide();
    if (TFrmBaseLogin *login = FrmBaseLogin())
        login->Show();
}

} // namespace shell
