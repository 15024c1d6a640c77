/*
 * Builds the registration form from its form text and checks the typed name, mail and password
 * locally. Only when no error label is visible does it send them to the cloud register call, then
 * maps the answer to error labels, messages or the activation frame. A file-scope pointer to the
 * live form is set when the form is constructed and cleared when it is destroyed. FrmBaseRegister
 * returns that pointer, and ShowRegistrationForm uses it to make the form only once.
 * RegisterButtonClick runs the checks and hands over to registerChecked. A code-sent answer goes
 * on to showActivation, which fills the sign-in form and lays the validation frame over the
 * background.
 */
#include "shell/account/frm_base_register.h"
#include "host/forms/screen_form_text.h"

#include "host/services/base_web_view.h"
#include "services/base_text.h"
#include "services/cloud/auth_service.h"
#include "services/internet_check.h"
#include "services/lang_texts.h"
#include "shell/account/account_checks.h"
#include "shell/account/account_messages.h"
#include "shell/account/frame_account_validation.h"
#include "shell/login/frm_base_login.h"
#include "shell/tab_chain.h"
#include "shell/window_placement.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/strings.h"
#include "toolkit/forms/application.h"
#include "toolkit/streaming/form_parts.h"

namespace shell {

namespace {

using services::PickLangText;

// The one live form. The end of the constructor sets it, and the destructor clears it, but only
// while it still points at the form being destroyed.
TFrmBaseRegister *currentRegisterForm = nullptr;

// Shown as a dialog whenever the accepted-mail list check fails, both on leaving the mail field
// and on Register.
const QString kNotValidMail = QStringLiteral("Not a valid email adress|Geçersiz E-Posta Adresi");
inline constexpr int kMinMailLength = 10;
// The bands stacked from the top with every error line shown, and the
// contact line at the bottom, take 612 pixels.
inline constexpr int kMinimumWidth = 320;
inline constexpr int kMinimumHeight = 620;

} // namespace

// Null before the first form is made and after the last one is destroyed.
TFrmBaseRegister *FrmBaseRegister() { return currentRegisterForm; }

void ShowRegistrationForm()
{
    // The constructor stores itself in currentRegisterForm, so the pointer from new is not kept;
    // the application component owns the form. Later calls only show the existing hidden form
    // again.
    if (!currentRegisterForm)
        new TFrmBaseRegister(toolkit::Application());
    currentRegisterForm->Show();
    // Placed after Show, centred over whatever form FrmBaseLogin returns.
    CentreOverWindow(*currentRegisterForm, FrmBaseLogin());
}

// A given set of accepted mails is moved in; without one, AcceptedMails() supplies it.
TFrmBaseRegister::TFrmBaseRegister(toolkit::TComponent *AOwner, std::optional<TAcceptedMails> acceptedMails)
    : TForm(AOwner), accepted_(acceptedMails ? std::move(*acceptedMails) : AcceptedMails())
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frm_base_register.form"),
                       {&toolkit::TComboBox::staticMetaObject, &toolkit::TDateEdit::staticMetaObject});
    // Must follow the read, because every part pointer is looked up by name among the components
    // the form text made.
    findParts();
    // The fields top down, then the button that sends them; the close
    // button of the top band last, as on the sign-in form.
    ChainTabOrder({EdtName, MailEdit, PasswordEdit, PasswordEye, DateEdit, DateEdit2, GenderComboBox, RefEdit,
                   RegisterButton, ExitButton});
    // Every band fits at this size with all its error lines shown.
    KeepMinimumClientSize(*this, QSize(kMinimumWidth, kMinimumHeight));

    // What the accepted mails say: the hint under the mail edit, and the
    // addresses a mail must contain.
    MailError->SetText(PickLangText(accepted_.hint));
    // Each line of accepted_.contains becomes one line of the memo.
    for (const QString &line : accepted_.contains)
        MemValidMails->Lines()->Add(line);
    // Made hidden here and shown only by showActivation, so the pointer is never null while the
    // form lives.
    accountValidationFrame_ = new TFrameAccoundValidation(this);
    accountValidationFrame_->SetVisible(false);

    // Published before FormCreate, so FrmBaseRegister already returns this form while the texts
    // are being set.
    currentRegisterForm = this;
    FormCreate();
}

// Each name must match a component in frm_base_register.form. FormPart is given the expected
// control type for each one.
void TFrmBaseRegister::findParts()
{
    using toolkit::FormPart;
    BG = FormPart<toolkit::TRectangle>(this, QStringLiteral("BG"));
    ScrollContent = FormPart<toolkit::TLayout>(this, QStringLiteral("ScrollContent"));
    TopLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("TopLabel"));
    ExitButton = FormPart<toolkit::TButton>(this, QStringLiteral("ExitButton"));
    Logo = FormPart<toolkit::TLabel>(this, QStringLiteral("Logo"));
    EdtName = FormPart<toolkit::TEdit>(this, QStringLiteral("EdtName"));
    NameError = FormPart<toolkit::TLabel>(this, QStringLiteral("NameError"));
    MailEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("MailEdit"));
    MailError = FormPart<toolkit::TLabel>(this, QStringLiteral("MailError"));
    PasswordLayout = FormPart<toolkit::TLayout>(this, QStringLiteral("PasswordLayout"));
    PasswordEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("PasswordEdit"));
    PasswordEye = FormPart<toolkit::TButton>(this, QStringLiteral("PasswordEye"));
    PasswordError = FormPart<toolkit::TLabel>(this, QStringLiteral("PasswordError"));
    DateEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("DateEdit"));
    DateEdit2 = FormPart<toolkit::TDateEdit>(this, QStringLiteral("DateEdit2"));
    DateError = FormPart<toolkit::TLabel>(this, QStringLiteral("DateError"));
    GenderPanel = FormPart<toolkit::TLayout>(this, QStringLiteral("GenderPanel"));
    GenderComboBox = FormPart<toolkit::TComboBox>(this, QStringLiteral("GenderComboBox"));
    GenderError = FormPart<toolkit::TLabel>(this, QStringLiteral("GenderError"));
    RefEdit = FormPart<toolkit::TEdit>(this, QStringLiteral("RefEdit"));
    RegisterPanel = FormPart<toolkit::TLayout>(this, QStringLiteral("RegisterPanel"));
    TermsLabel1 = FormPart<toolkit::TLabel>(this, QStringLiteral("TermsLabel1"));
    TermsLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("TermsLabel"));
    RegisterButton = FormPart<toolkit::TButton>(this, QStringLiteral("RegisterButton"));
    DorvakLoginLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("DorvakLoginLabel"));
    ContactPanel = FormPart<toolkit::TLayout>(this, QStringLiteral("ContactPanel"));
    ContactWebLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("ContactWebLabel"));
    ContactMailLabel = FormPart<toolkit::TLabel>(this, QStringLiteral("ContactMailLabel"));
    ContactMailImage = FormPart<toolkit::TRectangle>(this, QStringLiteral("ContactMailImage"));
    MemValidMails = FormPart<toolkit::TMemo>(this, QStringLiteral("MemValidMails"));
}

TFrmBaseRegister::~TFrmBaseRegister()
{
    // The check keeps a form that is destroyed late from clearing the pointer of a newer form.
    if (currentRegisterForm == this)
        currentRegisterForm = nullptr;
}


// Fixed captions and prompts, each passed through PickLangText. The gender list is rebuilt with
// four items, with the prompt at index 0. Item 3 is selected here, but FormShow selects index 0 on
// every show.
void TFrmBaseRegister::FormCreate()
{
    Logo->SetWidth(100);
    ContactMailLabel->SetVisible(false);
    ContactMailImage->SetVisible(false);
    TopLabel->SetText(PickLangText(QStringLiteral("Register|Hesap Oluşturma")));
    EdtName->SetTextPrompt(PickLangText(QStringLiteral("Account Name|Hesap İsmi")));
    NameError->SetText(PickLangText(
        QStringLiteral("Your name must consist of at least 2 characters.|İsim En Az 2 Karekter Olmalı")));
    MailEdit->SetTextPrompt(PickLangText(QStringLiteral("E-Mail Address|E-Posta Adresi")));
    PasswordEdit->SetTextPrompt(PickLangText(QStringLiteral("Password|Şifre")));
    PasswordError->SetText(PickLangText(
        QStringLiteral("Your password must be 6-50 characters and contain at least one number and one "
                       "letter.|Şifreniz En Az Bir Sayı ve Bir Harf İçermeli ve 6-50 Karekter Arasında Olmalı")));
    GenderComboBox->Items()->Clear();
    for (const char *item : {"your gender|Cinsiyetiniz", "Female|Kadın", "Male|Erkek",
                             "I do not want to specify|Belirtmek İstemiyorum"})
        GenderComboBox->Items()->Add(PickLangText(QString::fromUtf8(item)));
    GenderComboBox->SetItemIndex(3);
    GenderError->SetText(
        PickLangText(QStringLiteral("Please enter a valid gender.|Lütfen Cinsiyet İçin Uygun Birini Seçiniz")));
    TermsLabel1->SetText(
        PickLangText(QStringLiteral("By clicking register you agree|Kayıt Olarak Koşulları Kabul Etmiş Olursunuz")));
    TermsLabel->SetText(
        PickLangText(QStringLiteral("Terms of Use and Policies|Kullanım Koşulları ve Politikalar")));
    RegisterButton->SetText(PickLangText(QStringLiteral("Register|Kayıt Ol")));
    DorvakLoginLabel->SetText(PickLangText(QStringLiteral("Return To Login|Giriş Sayfasına Git")));
    RefEdit->SetTextPrompt(PickLangText(QStringLiteral("Reference|Referans")));
}

// Each show starts clean: the name, mail and password are emptied, the gender panel is hidden,
// focus goes to the name field and gender goes back to the prompt. Error labels are left as they
// were; the next Register click recomputes them.
void TFrmBaseRegister::FormShow(QObject *)
{
    ScrollContent->SetVisible(true);
    EdtName->SetText(QString());
    MailEdit->SetText(QString());
    PasswordEdit->SetText(QString());
    GenderPanel->SetVisible(false);
    EdtName->SetFocus();
    GenderComboBox->SetItemIndex(0);
}

// Clears the same three fields and the gender choice as FormShow, then hides the form.
void TFrmBaseRegister::ExitButtonClick(QObject *)
{
    EdtName->SetText(QString());
    MailEdit->SetText(QString());
    PasswordEdit->SetText(QString());
    GenderComboBox->SetItemIndex(0);
    Hide();
}

// Passes the eye's pressed state straight to SetPassword on the password edit.
void TFrmBaseRegister::PasswordEyeClick(QObject *) { PasswordEdit->SetPassword(PasswordEye->IsPressed()); }

void TFrmBaseRegister::TermsLabelClick(QObject *)
{
    // An empty policy URL opens nothing.
    const QString url = PrivacyPolicyURL();
    if (!url.isEmpty())
        host::OpenWebViewForm(url);
}

// Writes the cleaned address back into the edit, so the field shows exactly what was checked.
// Blanks are removed first. An address left empty returns false without calling
// PassesMailListCheck.
bool TFrmBaseRegister::mailListCheck()
{
    MailEdit->SetText(RemoveMailBlanks(MailEdit->Text()));
    if (MailEdit->Text().trimmed().isEmpty())
        return false;
    MailEdit->SetText(MailEdit->Text().trimmed());
    return PassesMailListCheck(MailEdit->Text(), accepted_);
}

// Leaving an empty field says nothing. Only a non-empty address that fails the list check brings
// up the dialog.
void TFrmBaseRegister::MailEditExit(QObject *)
{
    MailEdit->SetText(RemoveMailBlanks(MailEdit->Text()));
    if (!MailEdit->Text().trimmed().isEmpty() && !mailListCheck())
        ShowAccountMessage(kNotValidMail);
}

void TFrmBaseRegister::RegisterButtonClick(QObject *)
{
    // Disabled while the form asks the cloud, so a second click waits.
    RegisterButton->SetEnabled(false);
    // Its destructor re-enables the button on every way out: the early return on a visible error,
    // the missing-internet return and the end of the cloud call.
    struct Reenable {
        toolkit::TButton *button;
        ~Reenable() { button->SetEnabled(true); }
    } reenable{RegisterButton};

    const QString name = EdtName->Text().trimmed();
    // Every click recomputes the visibility of each label, so errors left from an earlier click do
    // not stick.
    NameError->SetVisible(!IsValidAccountName(name));

    const QString mail = services::AsciiLowerCase(MailEdit->Text().trimmed());
    // A short address only shows the line; its text stays the hint or whatever an earlier click
    // wrote.
    if (mail.size() < kMinMailLength) {
        MailError->SetVisible(true);
    } else {
        // Once the length is enough, the line is hidden first. A missing '@' shows it again with
        // its own text, and the format check below may overwrite that text. For example,
        // "ana.example.com" ends with the format text and the dialog.
        MailError->SetVisible(false);
        if (!mail.contains(u'@')) {
            MailError->SetText(PickLangText(
                QStringLiteral("Please enter a valid email address.|Geçerli E-Posta Adresinizi Giriniz")));
            MailError->SetVisible(true);
        }
    }
    // Runs whatever the length, so a short malformed address can get the format text as well.
    if (!PassesMailFormatCheck(mail, accepted_)) {
        MailError->SetText(PickLangText(
            QStringLiteral("Please enter a valid email Format.|Geçerli Formatta E-Posta Adresi Giriniz")));
        MailError->SetVisible(true);
    }
    // mailListCheck rewrites MailEdit, but mail keeps the lowered value read above, and that value
    // is what gets sent.
    if (!mailListCheck()) {
        ShowAccountMessage(kNotValidMail);
        MailError->SetVisible(true);
    }

    const QString password = PasswordEdit->Text().trimmed();
    PasswordError->SetVisible(!IsValidAccountPassword(password));

    // Any visible label stops the send. DateError and GenderError are never set here, so their
    // visibility comes from the form text or other code.
    for (const toolkit::TLabel *label : {NameError, MailError, PasswordError, DateError, GenderError})
        if (label->Visible())
            return;
    registerChecked(name, mail, password);
}

void TFrmBaseRegister::registerChecked(const QString &name, const QString &mail, const QString &password)
{
    // Without internet, only the check-internet message is shown and nothing is sent.
    if (!services::IsInternetAvailable()) {
        ShowAccountMessage(kCheckInternetMessage);
        return;
    }
    // Gender is always sent as "0" and the birth date as empty. The inviter is "App:Morvane" plus
    // ReferencePart of the reference field; for example, " INV42 " gives
    // "App:Morvane;RefCode:INV42".
    const QString gender = QStringLiteral("0");
    const QString birthDate;
    const QString inviter = QStringLiteral("App:Morvane") + ReferencePart(RefEdit->Text());
    const std::optional<QString> answer = CallAccountService([&](services::TAuthService &auth) {
        return auth.DoRegister(name, mail, password, birthDate, gender, inviter);
    });
    // No answer means the call failed. The only dialog seen then is the general service-failed
    // one, and nothing else happens here.
    if (!answer)
        return;
    const QString &result = *answer;
    // Several rows can apply to one answer ("-2"), in this order.
    if (result == QStringLiteral("2") || result == QStringLiteral("-1"))
        showActivation(mail, password);
    if (result == QStringLiteral("-4"))
        MailError->SetVisible(true);
    if (result == QStringLiteral("-3"))
        PasswordError->SetVisible(true);
    if (result == QStringLiteral("-2"))
        NameError->SetVisible(true);
    if (result == QStringLiteral("1"))
        ShowAccountMessage(QStringLiteral("This mail address was used. Please register with a different mail "
                                          "address.|Bu EPosta adresi zaten kullanılıyor. Başka bir adres deneyiniz."));
    if (result == QStringLiteral("-2"))
        ShowAccountMessage(QStringLiteral(
            "Your mail address was registered but was not activated. You can active it by sign in.|Mail adresi "
            "kayıtlı fakat hesap durumu pasif. Giriş yaparak ayarlardan durumunuzu aktif hale getirebilirsiniz."));
    if (result == QStringLiteral("-5"))
        ShowAccountMessage(
            QStringLiteral("An error occured. Please try again later.|Bir hata oluştu lütfen tekrar deneyiniz."));
    if (result == QStringLiteral("-6"))
        ShowAccountMessage(QStringLiteral("Invalid Reference Code. Please try write Correct Code or Empty.|Geçersiz "
                                          "Referans Kodu. Lütfen Doğru Kodu veya Boş Yazmayı Deneyin."));
    // Answers are matched exactly, so "2\n" is not "2" and goes to ShowUnknownAnswer. Each value
    // in the list is handled by one of the rows above.
    static const QStringList known{QStringLiteral("2"),  QStringLiteral("-1"), QStringLiteral("-4"),
                                   QStringLiteral("-3"), QStringLiteral("-2"), QStringLiteral("1"),
                                   QStringLiteral("-5"), QStringLiteral("-6")};
    if (!known.contains(result))
        ShowUnknownAnswer(result);
}

// The address and password go into the sign-in form's fields when that form exists, so after
// activation the user signs in with what they registered. Then the code-sent message is shown and
// the validation frame is laid over BG, filling it.
void TFrmBaseRegister::showActivation(const QString &mail, const QString &password)
{
    if (TFrmBaseLogin *login = FrmBaseLogin()) {
        login->EditUsername->SetText(mail);
        login->editPassword->SetText(password);
    }
    ShowAccountMessage(QStringLiteral(
        "An activation code has been sent to your e-mail address. You need to verify your e-mail address by "
        "entering this code. Please Check Your Emails!|E Posta adresinize aktivasyon kodu gönderildi. Bu kodu "
        "girerek mail adresinizi doğrulamanız gerekiyor. Lütfen Maillerinizi Kontrol Ediniz!"));
    // A pointer back to this form. After a successful activation the registration form is found
    // hidden and the sign-in form shown.
    accountValidationFrame_->xBaseRegister = this;
    accountValidationFrame_->SetParent(BG);
    accountValidationFrame_->SetAlign(toolkit::TAlignLayout::Client);
    accountValidationFrame_->SetVisible(true);
    accountValidationFrame_->BringToFront();
    // The frame's resend and verify calls use this address.
    accountValidationFrame_->mail->SetText(mail);
}

} // namespace shell
