/*
 * Runs the two-step password reset laid over the sign-in form. ShowPasswordResetFrame reuses or
 * makes the frame, chains its Tab order and focuses the mail field. Submit first checks the
 * connection, then either finds the account (step 1) or changes the password (step 2); the
 * visibility of NewPasswordPanel is the only record of which step is current. The service answers
 * with code strings: kChangeAnswers turns the change codes into texts in both languages, and
 * localChangeRefusal produces the same codes before anything is sent. The exit button clears
 * everything and returns to step 1, and a successful change calls it.
 */
#include "shell/account/frame_reset_password.h"
#include "host/forms/screen_form_text.h"

#include "services/cloud/auth_service.h"
#include "services/internet_check.h"
#include "services/lang_texts.h"
#include "shell/account/account_messages.h"
#include "shell/login/frm_base_login.h"
#include "shell/tab_chain.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/streaming/form_parts.h"

namespace shell {

namespace {

using services::PickLangText;

// The new password and its repeat must each be at least 6 characters, counted after trimming;
// shorter ones get "-4" or "-3".
inline constexpr int kMinNewPasswordLength = 6;

// One answer code with its text, written as "English|Turkish".
struct TChangeAnswer {
    const char *code;
    const char *text;
};

// The answers of the password change; the same texts answer the local
// checks made before anything is sent.
const TChangeAnswer kChangeAnswers[] = {
    {"-9", "Activation code cannot be empty.|Aktivasyon kodu boş olamaz."},
    {"-8", "New password cannot be empty|Yeni parola boş olamaz"},
    {"-7", "Email address cannot be empty|Mail adresi boş olamaz"},
    {"-6", "Duplicate password cannot be empty|Tekrar edilen parola boş olamaz"},
    {"-4", "The new password must be at least 6 characters|Yeni parola en az 6 karakter olmalı"},
    {"-3", "Duplicate password must be at least 6 characters|Tekrar edilen parola en az 6 karakter olmalı"},
    {"-2", "The new password and the repeated password are not equal|Yeni parola ile tekrar edilen parola "
           "birbirine eşit değil"},
    {"-1", "Email address or activation code entered incorrectly|Mail adresi veya aktivasyon kodu yanlış girildi"},
};

// Finds the text by a linear search over the table; a code that is not listed, such as "1" or
// "-5", gives an empty string, which changePassword shows as an unknown answer.
QString changeAnswerText(const QString &code)
{
    for (const TChangeAnswer &row : kChangeAnswers)
        if (code == QLatin1String(row.code))
            return QString::fromUtf8(row.text);
    return QString();
}

// The password is sent hashed, so the service cannot see an empty or short
// one: the same rules are checked here and answered with the service's codes.
QString localChangeRefusal(const QString &mail, const QString &code, const QString &password, const QString &again)
{
    // The first failed rule wins: the mail, the code, the password and its repeat are checked for
    // emptiness before any length, so a password "abc" with an empty repeat gives "-6", not "-4".
    if (mail.isEmpty())
        return QStringLiteral("-7");
    if (code.isEmpty())
        return QStringLiteral("-9");
    if (password.isEmpty())
        return QStringLiteral("-8");
    if (again.isEmpty())
        return QStringLiteral("-6");
    // With a minimum of 6, "abcde" gives "-4" and "abcdef" passes.
    if (password.size() < kMinNewPasswordLength)
        return QStringLiteral("-4");
    if (again.size() < kMinNewPasswordLength)
        return QStringLiteral("-3");
    // Both values were trimmed by the caller, so "secret1 " and "secret1" count as equal.
    if (password != again)
        return QStringLiteral("-2");
    return QString();
}

} // namespace

void ShowPasswordResetFrame(TFrmBaseLogin &loginForm)
{
    // A frame already owned by the sign-in form is reused with its state; otherwise one is made
    // with the form as its owner.
    auto *frame = qobject_cast<TFrameResetPassword *>(loginForm.FindComponent(QStringLiteral("PasswordFrame")));
    if (!frame)
        frame = new TFrameResetPassword(&loginForm);
    frame->SetVisible(true);
    frame->SetParent(&loginForm);
    // The frame fills the sign-in form and is raised above its controls.
    frame->SetAlign(toolkit::TAlignLayout::Client);
    frame->BringToFront();
    // Once on the sign-in form's window, Tab walks the frame top down, each
    // eye after its field; typing goes to its first field.
    ChainTabOrder({frame->MailEdit, frame->MailActivationEdit, frame->NewPasswordEdit, frame->NewPasswordEye,
                   frame->NewPasswordAgainEdit, frame->NewPasswordAgainEye, frame->SubmitButton, frame->ExitButton});
    frame->MailEdit->SetFocus();
}

TFrameResetPassword::TFrameResetPassword(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    // The form text must be read first, because findParts looks up what it made and FrameResize
    // writes to those parts.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frame_reset_password.form"));
    findParts();
    FrameResize();
}

void TFrameResetPassword::findParts()
{
    using toolkit::FormPart;
    Background = FormPart<toolkit::TRectangle>(this, QStringLiteral("Background"));
    TopLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("TopLabel"));
    ExitButton = FormPart<toolkit::TButton>(this, QStringLiteral("ExitButton"));
    MailEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("MailEdit"));
    MailError = FormPart<toolkit::TLabel>(this, QStringLiteral("MailError"));
    NewPasswordPanel = FormPart<toolkit::TLayout>(this, QStringLiteral("NewPasswordPanel"));
    MailActivationEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("MailActivationEdit"));
    NewPasswordLayout = FormPart<toolkit::TLayout>(this, QStringLiteral("NewPasswordLayout"));
    NewPasswordEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("NewPasswordEdit"));
    NewPasswordEye = FormPart<toolkit::TButton>(this, QStringLiteral("NewPasswordEye"));
    NewPasswordAgainLayout = FormPart<toolkit::TLayout>(this, QStringLiteral("NewPasswordAgainLayout"));
    NewPasswordAgainEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("NewPasswordAgainEdit"));
    NewPasswordAgainEye = FormPart<toolkit::TButton>(this, QStringLiteral("NewPasswordAgainEye"));
    NewPasswordInfo = FormPart<toolkit::TLabel>(this, QStringLiteral("NewPasswordInfo"));
    SubmitButton = FormPart<toolkit::TButton>(this, QStringLiteral("SubmitButton"));
    DorvakLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("DorvakLabel"));
    DorvakLoginLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("DorvakLoginLabel"));
}

void TFrameResetPassword::NewPasswordEyeClick(QObject *)
{
    NewPasswordEdit->SetPassword(NewPasswordEye->IsPressed());
}

void TFrameResetPassword::NewPasswordAgainEyeClick(QObject *)
{
    NewPasswordAgainEdit->SetPassword(NewPasswordAgainEye->IsPressed());
}


// Only sets every caption and prompt in the current language; it runs at construction and again
// whenever the form text's binding calls it.
void TFrameResetPassword::FrameResize(QObject *)
{
    TopLabel->SetText(PickLangText(QStringLiteral("Reset Password|Şifreyi Sıfırla")));
    MailEdit->SetTextPrompt(PickLangText(QStringLiteral(
        "Write your e-mail address and press the send button.|E-Posta adresinizi yazıp gönder butonuna basınız")));
    MailError->SetText(
        PickLangText(QStringLiteral("Please enter a valid email address.|Lütfen Geçerli Bir E-Posta Adresi Giriniz")));
    MailActivationEdit->SetTextPrompt(PickLangText(QStringLiteral(
        "Enter the confirmation code sent to your e-mail address|E-Posta Adresinize Gönderilen Doğrulama Kodunu "
        "Giriniz")));
    NewPasswordEdit->SetTextPrompt(PickLangText(QStringLiteral("Enter Your New Password|Yeni Şifrenizi Giriniz")));
    NewPasswordAgainEdit->SetTextPrompt(
        PickLangText(QStringLiteral("Enter your new password|Yeni Şifrenizi Giriniz")));
    NewPasswordInfo->SetText(PickLangText(QStringLiteral("Fill in the information and send.|Bilgileri Doldurup Gönderin")));
    // This puts back the step 1 caption even while step 2 is showing.
    SubmitButton->SetText(PickLangText(QStringLiteral("Find My Account|Hesabımı Bul")));
    DorvakLabel->SetText(PickLangText(QStringLiteral("Vazev Urudid Ezoded|Bulut Mobil Sistem")));
    DorvakLoginLabel->SetText(PickLangText(QStringLiteral("Login|Giriş")));
}

void TFrameResetPassword::SubmitButtonClick(QObject *)
{
    // Without a connection neither step runs and only the message is shown.
    if (!services::IsInternetAvailable()) {
        ShowAccountMessage(
            QStringLiteral("Please check your internet connection|Lütfen internet bağlantınızı kontrol ediniz!"));
        return;
    }
    if (NewPasswordPanel->Visible())
        changePassword();
    else
        findAccount();
}

void TFrameResetPassword::findAccount()
{
    // The trimmed address is written back, so the field shows exactly what is sent.
    MailEdit->SetText(MailEdit->Text().trimmed());
    const QString address = MailEdit->Text();
    const std::optional<QString> answer =
        CallAccountService([&](services::TAuthService &auth) { return auth.DoRecoverPassword(address); });
    // An empty optional from CallAccountService ends the step with no further action from this
    // method.
    if (!answer)
        return;
    // "2" means the account was found: the address is locked, the code and password panel opens,
    // and Submit becomes "Send", so the next press runs step 2.
    if (*answer == QStringLiteral("2")) {
        MailEdit->SetEnabled(false);
        NewPasswordPanel->SetVisible(true);
        MailError->SetVisible(false);
        SubmitButton->SetText(PickLangText(QStringLiteral("Send|Gönder")));
    } else if (*answer == QStringLiteral("-4") || *answer == QStringLiteral("-5")) {
        MailError->SetVisible(true);
    } else if (*answer == QStringLiteral("-1")) {
        ShowAccountMessage(QStringLiteral("Your e-mail address is registered but not activated.|Mail adresiniz "
                                          "kayıtlı fakat önce aktivasyon yapılmalı."));
    } else if (*answer == QStringLiteral("-2")) {
        ShowAccountMessage(QStringLiteral(
            "Since the e-mail address is registered but the account status is inactive, password change cannot be "
            "done.|Mail adresi kayıtlı fakat hesap durumu pasif olduğu için şifre değiştirme işlemi yapılamaz."));
    } else {
        // Any other code is passed on as an unknown answer.
        ShowUnknownAnswer(*answer);
    }
}

void TFrameResetPassword::changePassword()
{
    // The address is trimmed again, even though the locked field already holds the trimmed text
    // from step 1.
    const QString address = MailEdit->Text().trimmed();
    const QString code = MailActivationEdit->Text().trimmed();
    const QString password = NewPasswordEdit->Text().trimmed();
    const QString again = NewPasswordAgainEdit->Text().trimmed();
    // A local refusal shows its text and sends nothing to the service.
    if (const QString refusal = localChangeRefusal(address, code, password, again); !refusal.isEmpty()) {
        ShowAccountMessage(changeAnswerText(refusal));
        return;
    }
    const std::optional<QString> answer = CallAccountService(
        [&](services::TAuthService &auth) { return auth.DoChangePassword(address, code, password, again); });
    if (!answer)
        return;
    // "1" means success: the panel closes, the address is cleared, the message is shown, and
    // ExitButtonClick then resets the frame and hides it.
    if (*answer == QStringLiteral("1")) {
        NewPasswordPanel->SetVisible(false);
        MailEdit->SetText(QString());
        ShowAccountMessage(QStringLiteral("Password Updated|Parola Güncellendi"));
        ExitButtonClick();
        return;
    }
    // Other codes are looked up in the same table; a code the table lacks, such as "-5", is shown
    // as an unknown answer.
    const QString text = changeAnswerText(*answer);
    if (text.isEmpty())
        ShowUnknownAnswer(*answer);
    else
        ShowAccountMessage(text);
}

void TFrameResetPassword::ExitButtonClick(QObject *)
{
    // All four fields are emptied, so a reopened frame keeps no address, code or password.
    for (toolkit::TEdit *edit : {MailEdit, MailActivationEdit, NewPasswordEdit, NewPasswordAgainEdit})
        edit->SetText(QString());
    NewPasswordPanel->SetVisible(false);
    MailError->SetVisible(false);
    // The next opening starts again at step 1.
    MailEdit->SetEnabled(true);
    SubmitButton->SetText(PickLangText(QStringLiteral("Find My Account|Hesabımı Bul")));
    // Only hidden: the frame stays owned by the sign-in form, and ShowPasswordResetFrame can find
    // it again.
    SetVisible(false);
}

} // namespace shell
